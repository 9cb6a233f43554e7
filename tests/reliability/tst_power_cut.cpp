// Power-cut tests: a worker stores, changes, deletes and settles invoices, takes cheques and
// moves them on, backs up and restores, or makes the next year's file, on SQLite files that
// lose what was not synced when the power goes (PowerCutVfs), and the power goes at a write or
// sync the test picks. After every cut the year file must open as the next start opens it,
// pass SQLite's integrity check and the program's own, and hold whole invoices and exact stock.
// First the layer itself: synced commits survive its cuts, unsynced ones need not.
// BAZARNOVA_POWER_CUTS sets the number of cuts of the whole test (default 50), shared out
// among the operations; BAZARNOVA_POWER_CUT_SEED runs again the cuts of a seed printed before.
#include "data/YearDatabase.h"
#include "data/YearFileCheck.h"
#include "data/YearFiles.h"
#include "reliability/CrashChecks.h"
#include "reliability/PowerCutVfs.h"
#include "shell/Backup.h"
#include "shell/DatabaseStartup.h"
#include "support/YearFileFixtures.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

constexpr int kYear = kCrashYear;

// The operation's share (in tenths) of the test's cuts.
int cutsFor(int tenths)
{
    return std::max(1, countFromEnvironment("BAZARNOVA_POWER_CUTS", 50) * tenths / 10);
}

quint32 testSeed()
{
    bool ok = false;
    const quint32 seed = quint32(qEnvironmentVariable("BAZARNOVA_POWER_CUT_SEED").toUInt(&ok));
    return ok ? seed : QRandomGenerator::global()->generate();
}

enum class Ending { Cut, Finished, Failed };

struct Run {
    Ending ending = Ending::Failed;
    qint64 events = 0; // how many writes, syncs and truncations a finished run made
    QByteArray output;
};

// The number after a word the worker printed ("events 45"), or -1.
qint64 printed(const QByteArray &output, const QByteArray &word)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(word + ' '))
            return line.mid(word.size() + 1).toLongLong();
    return -1;
}

// The worker on its work until the power goes at its cutAt-th write, sync or truncation.
Run runUntilCut(const QStringList &work, qint64 cutAt, quint32 seed)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(CRASH_WORKER),
                 QStringList{"cut", QString::number(cutAt), QString::number(seed)} + work);
    if (!worker.waitForFinished(120000)) {
        worker.kill();
        worker.waitForFinished();
        return {};
    }
    const QByteArray output = worker.readAllStandardOutput();
    if (worker.exitStatus() != QProcess::NormalExit)
        return {};
    if (worker.exitCode() == PowerCut::kCutExitCode)
        return {Ending::Cut, cutAt, output};
    if (worker.exitCode() != 0 || printed(output, "events") < 0)
        return {};
    return {Ending::Finished, printed(output, "events"), output};
}

// The year file opened as the next start opens it (what a cut left beside it cleared, a
// missing year made), and checked: both integrity checks pass, and (for a shop) every
// invoice is whole and every goods' stock its moves. Empty when it is all sound.
QString faultsAfterCut(YearDatabase &database, const YearFiles &files, int year,
                       const QHash<QString, Quantity> &opening)
{
    const StartupResult started = openDatabase(database, files, year, [] { return std::optional<QString>(); });
    if (started.status != StartupStatus::Opened)
        return QStringLiteral("the year file does not open");
    if (const QString integrity = integrityOf(database.connection()); integrity != QLatin1String("ok"))
        return QStringLiteral("integrity: ") + integrity;
    if (!YearFileCheck::passes(database.connection()))
        return QStringLiteral("the program's check of the year file fails");
    if (!opening.isEmpty())
        return faultsOfInvoices(database.connection(), opening).mid(0, 10).join(QStringLiteral("; "));
    return {};
}

QString where(quint32 seed, int cut, const Run &run)
{
    return QStringLiteral("seed %1, cut %2 (at event %3): ").arg(seed).arg(cut).arg(run.events);
}

} // namespace

class PowerCutTest : public QObject {
    Q_OBJECT
private slots:
    void theLayerLosesOnlyWhatWasNotSynced_data();
    void theLayerLosesOnlyWhatWasNotSynced();
    void invoicesStayWholeThroughCuts_data();
    void invoicesStayWholeThroughCuts();
    void backupsAndRestoresSurviveCuts();
    void rolloverSurvivesCuts();
};

void PowerCutTest::theLayerLosesOnlyWhatWasNotSynced_data()
{
    QTest::addColumn<QString>("synchronous");
    QTest::addColumn<bool>("synced");
    QTest::newRow("commits synced") << "FULL" << true;
    QTest::newRow("commits left to the system") << "OFF" << false;
}

// The power goes at the first write after the 50th commit: synced commits all survive every
// cut, and unsynced ones do not (the seeds are fixed: the same cuts every run).
void PowerCutTest::theLayerLosesOnlyWhatWasNotSynced()
{
    QFETCH(QString, synchronous);
    QFETCH(bool, synced);
    QTemporaryDir folder;
    const QString file = folder.filePath("durability.db");
    const QStringList work{"durability", file, synchronous};
    const Run whole = runUntilCut(work, std::numeric_limits<qint64>::max(), 1);
    QCOMPARE(whole.ending, Ending::Finished);
    const qint64 committed = printed(whole.output, "committed");
    QVERIFY(committed > 0);
    int lost = 0;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        removeWithCompanions(file);
        QCOMPARE(runUntilCut(work, committed + 1, seed).ending, Ending::Cut);
        const QVariant stored = scalar(file, QStringLiteral("SELECT COUNT(*) FROM Stored"));
        if (synced)
            QCOMPARE(stored.toInt(), 50);
        lost += !stored.isValid() || stored.toInt() < 50;
    }
    QCOMPARE(lost > 0, !synced);
}

void PowerCutTest::invoicesStayWholeThroughCuts_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<bool>("withCheques");
    // Stores of sales and purchases, changes, deletions, cash settlements.
    QTest::newRow("invoices") << "invoices" << 3 << false;
    // The same with cheques taken into settlements, deposited, cleared, bounced, passed on.
    QTest::newRow("cheques") << "cheques" << 3 << true;
}

void PowerCutTest::invoicesStayWholeThroughCuts()
{
    QFETCH(QString, mode);
    QFETCH(int, tenths);
    QFETCH(bool, withCheques);
    TempYearFolder folder;
    const QHash<QString, Quantity> opening = makeShop(folder.files());
    QVERIFY(!opening.isEmpty());
    const quint32 seed = testSeed();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    int cuts = 0;
    for (int cut = 0; cut < cutsFor(tenths); ++cut) {
        // A commit is a few writes and a sync of the WAL; the checkpoint that writes the main
        // file and starts the WAL again comes after some 2,000 events.
        const Run run = runUntilCut({mode, folder.pathFor(kYear), QString::number(random.generate())},
                                    random.bounded(1, 2500), random.generate());
        QVERIFY2(run.ending == Ending::Cut, qPrintable(where(seed, cut, run) + QStringLiteral("the worker failed")));
        ++cuts;
        YearDatabase year(QStringLiteral("power-cut-check"));
        const QString faults = faultsAfterCut(year, folder.files(), kYear, opening);
        QVERIFY2(faults.isEmpty(), qPrintable(where(seed, cut, run) + faults));
    }
    Opened year(folder.pathFor(kYear));
    const qint64 cheques = rowsOf(year.db(), QStringLiteral("CheckBank"));
    qInfo("%d cuts, %lld invoices and %lld cheques stored at the end", cuts,
          rowsOf(year.db(), QStringLiteral("Data_FactKh1")), cheques);
    QVERIFY(rowsOf(year.db(), QStringLiteral("Data_FactKh1")) > 0);
    QCOMPARE(cheques > 0, withCheques);
}

void PowerCutTest::backupsAndRestoresSurviveCuts()
{
    TempYearFolder folder;
    QTemporaryDir drive;
    QTemporaryDir program;
    const QHash<QString, Quantity> opening = makeShop(folder.files());
    QVERIFY(!opening.isEmpty());
    const QString yearFile = folder.pathFor(kYear);
    const QString working = QDir(program.path()).filePath("BackUp");
    QVERIFY(Backup::backUp({yearFile, kYear, working, drive.path(), {}}).ok());
    const quint32 seed = testSeed();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int cut = 0; cut < cutsFor(2); ++cut) {
        const Run run =
            runUntilCut({"books-and-backups", yearFile, working, drive.path(), QString::number(random.generate())},
                        random.bounded(1, 300), random.generate());
        QVERIFY2(run.ending == Ending::Cut, qPrintable(where(seed, cut, run) + QStringLiteral("the worker failed")));
        // The drive keeps a whole backup: the previous one or the new one.
        {
            TempYearFolder unpacked;
            QVERIFY2(Backup::restore({unpacked.pathFor(kYear), kYear, drive.path()}).ok(),
                     qPrintable(where(seed, cut, run) + QStringLiteral("the drive's backup does not restore")));
            YearDatabase restored(QStringLiteral("power-cut-restored"));
            const QString faults = faultsAfterCut(restored, unpacked.files(), kYear, opening);
            QVERIFY2(faults.isEmpty(), qPrintable(where(seed, cut, run) + QStringLiteral("the backup: ") + faults));
        }
        YearDatabase year(QStringLiteral("power-cut-check"));
        const QString faults = faultsAfterCut(year, folder.files(), kYear, opening);
        QVERIFY2(faults.isEmpty(), qPrintable(where(seed, cut, run) + faults));
        QCOMPARE(QDir(folder.path()).entryList({"*.restore*"}, QDir::Files), QStringList());
    }
}

void PowerCutTest::rolloverSurvivesCuts()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), kYear);
    const int next = kYear + 1;
    const QStringList work{"rollover", folder.path(), QString::number(next)};
    // One whole rollover counts its events, so that the cuts fall anywhere within one.
    const Run whole = runUntilCut(work, std::numeric_limits<qint64>::max(), 1);
    QCOMPARE(whole.ending, Ending::Finished);
    QVERIFY(whole.events > 0);
    const quint32 seed = testSeed();
    qInfo("seed %u, %lld events in a rollover", seed, whole.events);
    QRandomGenerator random(seed);
    int cuts = 0;
    for (int cut = 0; cut < cutsFor(2); ++cut) {
        const Run run = runUntilCut(work, random.bounded(1, int(whole.events) + 1), random.generate());
        QVERIFY2(run.ending != Ending::Failed, qPrintable(where(seed, cut, run) + QStringLiteral("the worker failed")));
        cuts += run.ending == Ending::Cut;
        YearDatabase year(QStringLiteral("power-cut-check"));
        const QString faults = faultsAfterCut(year, folder.files(), next, {});
        QVERIFY2(faults.isEmpty(), qPrintable(where(seed, cut, run) + faults));
        // The new year whole: the goods kept, the business of the last year gone.
        QCOMPARE(contentOf(year.connection()), (Content{1, 0, 0}));
        QCOMPARE(rowsOf(year.connection(), QStringLiteral("Settings")), 1);
        QCOMPARE(rowsOf(year.connection(), QStringLiteral("System")), 1);
        year.closeDatabase();
        // The last year as it was.
        Opened last(folder.pathFor(kYear));
        QVERIFY2(last.ok() && integrityOf(last.db()) == QLatin1String("ok"),
                 qPrintable(where(seed, cut, run) + QStringLiteral("the last year is damaged")));
    }
    qInfo("%d of %d rollovers cut before they finished", cuts, cutsFor(2));
}

QTEST_GUILESS_MAIN(PowerCutTest)
#include "tst_power_cut.moc"
