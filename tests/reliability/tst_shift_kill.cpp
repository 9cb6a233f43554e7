// Kill test of the shifts: a till selling in its shift and closing it is killed at random moments; a Z is whole or
// absent, and every sale's cash is in exactly one shift. BAZARNOVA_SHIFT_KILLS sets the number of kills (default 20).
#include "reliability/CrashChecks.h"
#include "support/YearFileFixtures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Runs the shift worker over and over on one year file, kills it after a short random time and
// checks the books after each kill. The shift rules are checked by SQL straight on the tables and
// come back as a list of texts, empty when the books agree; the test joins them to the shared
// invoice checks and stops at the first kill with a fault. The file is not made anew between
// kills, so each worker carries on from what the last kill left.
QStringList faultsOfShifts(const QSqlDatabase &db)
{
    QStringList faults;
    QSqlQuery query(db);
    // A closed shift has exactly one Z and an open one none; a Z's expected cash is its shift's.
    query.exec(QStringLiteral(
        "SELECT s.R, s.ShClosed, (SELECT COUNT(*) FROM ZCloses z WHERE z.ZShift = s.R), "
        "(SELECT z.ZExpected FROM ZCloses z WHERE z.ZShift = s.R), s.ShFloat + (SELECT COALESCE(SUM(CASE WHEN "
        "e.SeRole IN (1, 4) THEN e.SeAmount ELSE -e.SeAmount END), 0) FROM ShiftEntries e WHERE e.SeShift = s.R AND "
        "e.SeKind = 0) FROM TillShifts s"));
    // The last column works the expected cash out again: the float, plus entries of roles 1 and 4,
    // less those of other roles, counting kind 0 only. A float of 20,000 with 350 in and 100 out
    // makes 20,250. COALESCE keeps a shift without entries at its float instead of NULL.
    while (query.next()) {
        const qint64 shift = query.value(0).toLongLong();
        // ShClosed is compared as a number with the count of Zs: 1 needs one Z, 0 needs none. A
        // close cut in half would show as 1 with 0, or 0 with 1.
        if (query.value(2).toInt() != query.value(1).toInt())
            faults << QStringLiteral("shift %1 closed %2 with %3 Z")
                          .arg(shift)
                          .arg(query.value(1).toInt())
                          .arg(query.value(2).toInt());
        if (query.value(2).toInt() == 1 && query.value(3).toLongLong() != query.value(4).toLongLong())
            faults << QStringLiteral("shift %1: Z expects %2, its rows make %3")
                          .arg(shift)
                          .arg(query.value(3).toLongLong())
                          .arg(query.value(4).toLongLong());
    }
    // The worker uses a single till, so the whole table can be counted. No open shift is fine: the
    // kill may fall between a close and the next opening.
    query.exec(QStringLiteral("SELECT COUNT(*) FROM TillShifts WHERE ShClosed = 0"));
    if (query.next() && query.value(0).toInt() > 1)
        faults << QStringLiteral("%1 open shifts on one till").arg(query.value(0).toInt());
    // Every sale's cash in exactly one shift, and no shift entry of a sale not stored.
    query.exec(QStringLiteral("SELECT h.Code, (SELECT COUNT(*) FROM ShiftEntries e WHERE e.Type = h.Type AND e.Code = "
                              "h.Code AND e.SeAmount = h.PP) FROM Data_FactKh1 h WHERE h.Type = 3 AND h.PP > 0"));
    // A count of 0 also covers an entry whose amount differs from the cash on the invoice; 2 means
    // the cash was counted twice.
    while (query.next())
        if (query.value(1).toInt() != 1)
            faults << QStringLiteral("sale %1 in %2 shifts").arg(query.value(0).toString(), query.value(1).toString());
    // The other direction: an entry that names an invoice must find it stored. Entries without a
    // Type name none and are left out.
    query.exec(QStringLiteral("SELECT e.R FROM ShiftEntries e WHERE e.Type IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                              "Data_FactKh1 h WHERE h.Type = e.Type AND h.Code = e.Code)"));
    while (query.next())
        faults << QStringLiteral("shift entry %1 of no sale").arg(query.value(0).toString());
    return faults;
}

} // namespace

class ShiftKillTest : public QObject {
    Q_OBJECT
private slots:
    void closesSurviveKills();
};

void ShiftKillTest::closesSurviveKills()
{
    TempYearFolder folder;
    const QHash<QString, Quantity> opening = makeShop(folder.files());
    QVERIFY(!opening.isEmpty());
    QRandomGenerator random(QRandomGenerator::global()->generate());
    const int kills = countFromEnvironment("BAZARNOVA_SHIFT_KILLS", 20);
    int killed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QStringLiteral(SHIFT_WORKER), {folder.pathFor(kCrashYear), QString::number(random.generate())});
        QVERIFY(worker.waitForStarted(10000));
        QVERIFY(worker.waitForReadyRead(30000) && worker.readAllStandardOutput().startsWith("ready"));
        if (!worker.waitForFinished(random.bounded(5, 300))) {
            worker.kill(); // SIGKILL: no handler, no flush, no clean-up
            worker.waitForFinished(10000);
            ++killed;
        }
        // A killed worker ends as CrashExit. One that stopped by itself with a code other than 0
        // failed at its work, and that fails the test too.
        QVERIFY2(worker.exitStatus() == QProcess::CrashExit || worker.exitCode() == 0,
                 qPrintable(QStringLiteral("the till stopped with %1").arg(worker.exitCode())));
        Opened year(folder.pathFor(kCrashYear));
        QVERIFY2(year.ok(), qPrintable(QStringLiteral("kill %1: the year file does not open").arg(kill)));
        const QStringList faults = faultsOfInvoices(year.db(), opening) + faultsOfShifts(year.db());
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("kill %1: ").arg(kill) + faults.mid(0, 10).join("; ")));
    }
    Opened year(folder.pathFor(kCrashYear));
    const qint64 closes = rowsOf(year.db(), QStringLiteral("ZCloses"));
    qInfo("%d kills while selling and closing, %lld Z closes stored", killed, closes);
    // Without a single Z stored, the checks on Zs would have passed with nothing to look at.
    QVERIFY(closes > 0);
}

QTEST_GUILESS_MAIN(ShiftKillTest)
#include "tst_shift_kill.moc"
