// Kill tests: a worker process stores, changes, deletes and settles invoices, backs up and
// restores, or makes the year's file, and is killed with SIGKILL at random moments. After
// every kill the files must be sound and whole, as the next start of the program finds them.
// BAZARNOVA_CRASH_KILLS sets the number of kills of each test (default 20).
#include "data/Backup.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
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

constexpr int kYear = 1405;

int killCount()
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("BAZARNOVA_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 20;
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

QString integrityOf(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return QStringLiteral("integrity check did not run");
    return query.value(0).toString();
}

// The goods with their stock before any invoice.
QHash<QString, Quantity> openingStock(const QSqlDatabase &db)
{
    QHash<QString, Quantity> stock;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
    while (query.next())
        stock.insert(query.value(0).toString(), Quantity::fromStored(query.value(1).toDouble()));
    return stock;
}

// A year file made by the program's own code, with goods in stock and their prices.
QHash<QString, Quantity> makeShop(const YearFiles &files)
{
    if (!files.createFresh(kYear, QStringLiteral("مدير"), QStringLiteral("not-a-real-hash")))
        return {};
    YearDatabase database(QStringLiteral("crash-setup"));
    if (database.open(files.pathFor(kYear)) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok)
        return {};
    const QSqlDatabase db = database.connection();
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                       "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)"));
    for (int code = 1; code <= 12; ++code) {
        const double stock = code * 7.5;
        const qint64 price = 1000 * code + 500;
        query.addBindValue(code);
        query.addBindValue(code);
        query.addBindValue(QStringLiteral("کالا %1").arg(code));
        query.addBindValue(stock);
        query.addBindValue(stock);
        query.addBindValue(price);
        query.addBindValue(QString::number(price));
        query.addBindValue(price - 300);
        if (!query.exec())
            return {};
    }
    return openingStock(db);
}

// Every invoice whole or absent, every goods' stock its opening stock moved by the counts
// of the stored lines, every remainder its total less what was paid on it.
QStringList faultsOfInvoices(const QSqlDatabase &db, const QHash<QString, Quantity> &opening)
{
    QStringList faults;
    if (const QString integrity = integrityOf(db); integrity != QLatin1String("ok"))
        return {QStringLiteral("integrity: ") + integrity};
    QSqlQuery query(db);

    struct Lines {
        int rows = 0;
        int highestRow = 0;
        Quantity count;
    };
    QHash<QPair<int, qint64>, Lines> lines;
    QHash<QString, Quantity> expected = opening;
    query.exec(QStringLiteral("SELECT Type, Code, R, N1, N4 FROM Data_FactKh2"));
    while (query.next()) {
        const int kind = query.value(0).toInt();
        Lines &invoice = lines[{kind, query.value(1).toLongLong()}];
        ++invoice.rows;
        invoice.highestRow = std::max(invoice.highestRow, query.value(2).toInt());
        const QString goods = query.value(3).toString();
        const std::optional<Quantity> count = Quantity::parse(query.value(4).toString());
        if (goods.isEmpty() || !count)
            continue;
        invoice.count += *count;
        if (kind == 1 || kind == 4)
            expected[goods] += *count;
        else
            expected[goods] -= *count;
    }
    query.exec(QStringLiteral("SELECT Type, Code, SumT, SumP, PP, Rem, DateS FROM Data_FactKh1"));
    QSqlQuery paid(db);
    paid.prepare(
        QStringLiteral("SELECT COALESCE(SUM(Priced), 0) FROM Tasvehesab WHERE Type = ? AND Code = ? AND DateChD >= ?"));
    while (query.next()) {
        const QPair<int, qint64> key{query.value(0).toInt(), query.value(1).toLongLong()};
        const QString name = QStringLiteral("invoice %1/%2").arg(key.first).arg(key.second);
        const Lines invoice = lines.take(key);
        if (invoice.rows == 0 || invoice.rows != invoice.highestRow)
            faults << name + QStringLiteral(": %1 lines, last row %2").arg(invoice.rows).arg(invoice.highestRow);
        if (Quantity::fromStored(query.value(2).toDouble()) != invoice.count)
            faults
                << name + QStringLiteral(": SumT %1, lines %2").arg(query.value(2).toString(), invoice.count.toText());
        paid.addBindValue(key.first);
        paid.addBindValue(key.second);
        paid.addBindValue(query.value(6));
        paid.exec();
        paid.next();
        const qint64 remainder = query.value(3).toLongLong() - query.value(4).toLongLong() - paid.value(0).toLongLong();
        if (query.value(5).toLongLong() != remainder)
            faults << name + QStringLiteral(": Rem %1, expected %2").arg(query.value(5).toLongLong()).arg(remainder);
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        faults << QStringLiteral("lines without a header: %1/%2").arg(it.key().first).arg(it.key().second);
    query.exec(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
    while (query.next()) {
        const QString goods = query.value(0).toString();
        const Quantity stock = Quantity::fromStored(query.value(1).toDouble());
        if (stock != expected.value(goods))
            faults
                << goods
                       + QStringLiteral(": stock %1, lines say %2").arg(stock.toText(), expected.value(goods).toText());
    }
    return faults;
}

qint64 rowsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// What the kill tests compare a year file by.
struct Content {
    qint64 goods = -1;
    qint64 invoices = -1;
    qint64 lines = -1;
    bool operator==(const Content &) const = default;
};

Content contentOf(const QSqlDatabase &db)
{
    return {rowsOf(db, QStringLiteral("Data_Anbar")), rowsOf(db, QStringLiteral("Data_FactKh1")),
            rowsOf(db, QStringLiteral("Data_FactKh2"))};
}

// A file opened as the program opens its year file: exclusively, its journal applied.
class Opened {
public:
    explicit Opened(const QString &path) : m_database(QStringLiteral("crash-check"))
    {
        m_ok = m_database.open(path) == YearDatabase::OpenStatus::Opened;
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return m_database.connection(); }

private:
    YearDatabase m_database;
    bool m_ok = false;
};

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
