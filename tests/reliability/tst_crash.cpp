// Kill tests: a worker process stores, changes, deletes and settles invoices, backs up and
// restores, or makes the year's file, and is killed with SIGKILL at random moments. After
// every kill the files must be sound and whole, as the next start of the program finds them.
// BAZARNOVA_CRASH_KILLS sets the number of kills of each test (default 20).
#include "audit/AuditTrail.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "reliability/CrashChecks.h"
#include "shell/Backup.h"
#include "support/YearFileFixtures.h"
#include "values/Quantity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

constexpr int kYear = kCrashYear;

int killCount()
{
    return countFromEnvironment("BAZARNOVA_CRASH_KILLS", 20);
}

// Starts the worker, lets it work for a random moment once it is ready, and kills it.
// False when it had finished on its own by then or never became ready.
bool runAndKill(const QStringList &arguments, QRandomGenerator &random, int maxMilliseconds)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(CRASH_WORKER), arguments);
    if (!worker.waitForStarted(10000))
        return false;
    if (!worker.waitForReadyRead(30000) || !worker.readAllStandardOutput().startsWith("ready")) {
        worker.kill();
        worker.waitForFinished();
        return false;
    }
    if (worker.waitForFinished(random.bounded(5, maxMilliseconds)))
        return false;
    worker.kill(); // SIGKILL: no handler, no flush, no clean-up
    worker.waitForFinished(10000);
    return true;
}

// How long the worker works, from ready to its end, when it is left to finish.
int workingMilliseconds(const QStringList &arguments)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(CRASH_WORKER), arguments);
    if (!worker.waitForStarted(10000) || !worker.waitForReadyRead(30000))
        return 600000;
    QElapsedTimer timer;
    timer.start();
    if (!worker.waitForFinished(60000) || worker.exitCode() != 0)
        return 600000;
    return int(timer.elapsed());
}

} // namespace

class CrashTest : public QObject {
    Q_OBJECT
private slots:
    void invoicesStayWholeThroughKills();
    void backupsAndRestoresSurviveKills();
    void rolloverNeverLeavesAHalfMadeYear();
};

void CrashTest::invoicesStayWholeThroughKills()
{
    TempYearFolder folder;
    const QHash<QString, Quantity> opening = makeShop(folder.files());
    QVERIFY(!opening.isEmpty());
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int killed = 0;
    qint64 invoices = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        killed += runAndKill({"invoices", folder.pathFor(kYear), QString::number(random.generate())}, random, 400);
        Opened year(folder.pathFor(kYear));
        QVERIFY2(year.ok(), qPrintable(QStringLiteral("kill %1: the year file does not open").arg(kill)));
        const QStringList faults = faultsOfInvoices(year.db(), opening);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("kill %1: ").arg(kill) + faults.mid(0, 10).join("; ")));
        invoices = rowsOf(year.db(), QStringLiteral("Data_FactKh1"));
        // Each invoice stored and not deleted has its entry, and no entry tells of a change
        // the kill undid.
        const ChainCheck chain = verifyChain(year.db(), ChainScope::Whole);
        QVERIFY2(chain.intact(), qPrintable(QStringLiteral("kill %1: ").arg(kill) + chain.message));
        const AuditRows trail(year.db());
        const qint64 kept = trail.find({{}, {}, {}, int(Change::InvoiceStored), {}}).size()
                            - trail.find({{}, {}, {}, int(Change::InvoiceDeleted), {}}).size();
        QCOMPARE(kept, invoices);
    }
    qInfo("%d kills in the middle of work, %lld invoices stored at the end", killed, invoices);
    QVERIFY(invoices > 0);
}

void CrashTest::backupsAndRestoresSurviveKills()
{
    TempYearFolder folder;
    QTemporaryDir drive;
    QTemporaryDir program;
    makeYearFileWithBusiness(folder.files(), kYear);
    const QString yearFile = folder.pathFor(kYear);
    const QString working = QDir(program.path()).filePath("BackUp");
    // A year file big enough for a kill to land inside its compression (empty grid rows,
    // so that the books still agree).
    Content expected;
    {
        Opened year(yearFile);
        QVERIFY(year.ok());
        QSqlQuery query(year.db());
        QVERIFY(query.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO Data_FactKh2 (Type, Code, R, N1, N2) SELECT 3, 1, 2 + i, '', hex(randomblob(40)) FROM n"));
        expected = contentOf(year.db());
    }
    QVERIFY(Backup::backUp({yearFile, kYear, working, drive.path(), {}}).ok());

    QRandomGenerator random(QRandomGenerator::global()->generate());
    int killed = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        killed +=
            runAndKill({"backup", yearFile, working, drive.path(), QString::number(random.generate())}, random, 400);
        // The drive keeps a whole backup of the same books: the previous one or the new one.
        TempYearFolder unpacked;
        QVERIFY2(Backup::restore({unpacked.pathFor(kYear), kYear, drive.path()}).ok(),
                 qPrintable(QStringLiteral("kill %1: the drive's backup does not restore").arg(kill)));
        {
            Opened restored(unpacked.pathFor(kYear));
            QVERIFY(restored.ok());
            QCOMPARE(contentOf(restored.db()), expected);
        }
        // The next start clears what a killed restore left and finds the year file sound.
        folder.files().removeLeftovers(kYear);
        QCOMPARE(QDir(folder.path()).entryList({"*.restore*"}, QDir::Files), QStringList());
        Opened year(yearFile);
        QVERIFY2(year.ok(), qPrintable(QStringLiteral("kill %1: the year file does not open").arg(kill)));
        QCOMPARE(integrityOf(year.db()), QStringLiteral("ok"));
        QCOMPARE(contentOf(year.db()), expected);
    }
    qInfo("%d kills in the middle of backups and restores", killed);
}

void CrashTest::rolloverNeverLeavesAHalfMadeYear()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), kYear);
    {
        Opened last(folder.pathFor(kYear));
        QSqlQuery query(last.db());
        QVERIFY(query.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
            "INSERT INTO Data_FactKh2 (Type, Code, R, N1, N2) SELECT 3, 1, 2 + i, '', hex(randomblob(40)) FROM n"));
    }
    const int next = kYear + 1;
    // One whole rollover in the worker, timed, so that the kills fall anywhere within one.
    const QStringList arguments{"rollover", folder.path(), QString::number(next)};
    const int window = std::max(20, workingMilliseconds(arguments) * 3 / 2);
    QVERIFY(window < 600000);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int killed = 0;
    for (int kill = 0; kill < killCount(); ++kill) {
        killed += runAndKill(arguments, random, window);
        // What the start does: leftovers away, then a year file that is there is opened as the year.
        const YearFiles files(folder.path());
        files.removeLeftovers(next);
        if (!files.exists(next))
            QVERIFY2(files.rollOverYear(next).ok(),
                     qPrintable(QStringLiteral("kill %1: the rollover fails now").arg(kill)));
        Opened year(files.pathFor(next));
        QVERIFY2(year.ok(), qPrintable(QStringLiteral("kill %1: the new year does not open").arg(kill)));
        QCOMPARE(integrityOf(year.db()), QStringLiteral("ok"));
        QCOMPARE(contentOf(year.db()), (Content{1, 0, 0}));
        QCOMPARE(rowsOf(year.db(), QStringLiteral("Settings")), 1);
        QCOMPARE(rowsOf(year.db(), QStringLiteral("System")), 1);
    }
    qInfo("%d of %d rollovers killed before they finished", killed, killCount());
}

QTEST_GUILESS_MAIN(CrashTest)
#include "tst_crash.moc"
