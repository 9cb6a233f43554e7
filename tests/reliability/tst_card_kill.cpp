// Kill test of card payments: a till paying sales by card through the fake terminal is killed at random moments;
// never a stored card payment without its approval, never an approval the next start does not show.
// BAZARNOVA_CARD_KILLS sets the number of kills (default 20; 100 in the long runs).
#include "data/YearDatabase.h"
#include "money/CardPayments.h"
#include "money/PaymentKinds.h"
#include "reliability/CrashChecks.h"
#include "support/FakeTerminalProcess.h"
#include "support/YearFileFixtures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// What is wrong with the card payments of the books, given the requests the terminal approved.
QStringList faultsOfCardPayments(const QSqlDatabase &db, const QSet<qint64> &approvedByTerminal)
{
    QStringList faults;
    QSqlQuery query(db);
    // Every card payment stored is an approved journal row tied to it, of its amount.
    query.exec(QStringLiteral("SELECT t.Code, t.R, t.Priced, (SELECT COUNT(*) FROM TerminalPayments j WHERE "
                              "j.Type = t.Type AND j.Code = t.Code AND j.TpPay = t.R AND j.TpState = 2 AND "
                              "j.TpAmount = t.Priced) FROM Tasvehesab t WHERE t.TypeDP = '%1'")
                   .arg(PaymentKindTexts::Card));
    while (query.next())
        if (query.value(3).toInt() != 1)
            faults << QStringLiteral("card payment %1/%2 of %3 without its approval")
                          .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    // Every tied journal row has its payment row, and its invoice is paid in full.
    query.exec(QStringLiteral("SELECT j.R, (SELECT COUNT(*) FROM Tasvehesab t WHERE t.Type = j.Type AND t.Code = "
                              "j.Code AND t.R = j.TpPay), (SELECT h.SumP - h.PP - j.TpAmount FROM Data_FactKh1 h "
                              "WHERE h.Type = j.Type AND h.Code = j.Code) FROM TerminalPayments j WHERE j.TpPay IS "
                              "NOT NULL"));
    while (query.next()) {
        if (query.value(1).toInt() != 1)
            faults << QStringLiteral("journal row %1 tied to no payment").arg(query.value(0).toString());
        if (query.value(2).isNull() || query.value(2).toLongLong() != 0)
            faults << QStringLiteral("journal row %1: its invoice is not paid in full").arg(query.value(0).toString());
    }
    // Every approval is either recorded in a stored payment or shown to the cashier.
    QSet<qint64> stored;
    QSet<qint64> shown;
    query.exec(QStringLiteral("SELECT R FROM TerminalPayments WHERE TpPay IS NOT NULL"));
    while (query.next())
        stored << query.value(0).toLongLong();
    for (const TerminalPaymentRow &row : CardPayments(db).unfinished())
        shown << row.key;
    for (qint64 key : approvedByTerminal)
        if (!stored.contains(key) && !shown.contains(key))
            faults << QStringLiteral("approval %1 forgotten").arg(key);
    return faults;
}

} // namespace

class CardKillTest : public QObject {
    Q_OBJECT
private slots:
    void cardPaymentsSurviveKills();
};

void CardKillTest::cardPaymentsSurviveKills()
{
    TempYearFolder folder;
    const QHash<QString, Quantity> opening = makeShop(folder.files());
    QVERIFY(!opening.isEmpty());
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp, QStringLiteral("approve"), 15);
    QVERIFY(fake.ok());
    const QString port = fake.address().section(QLatin1Char(':'), 1);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    const int kills = countFromEnvironment("BAZARNOVA_CARD_KILLS", 20);
    int killed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QStringLiteral(CARD_WORKER),
                     {folder.pathFor(kCrashYear), port, QString::number(random.generate())});
        QVERIFY(worker.waitForStarted(10000));
        QVERIFY(worker.waitForReadyRead(30000) && worker.readAllStandardOutput().startsWith("ready"));
        if (!worker.waitForFinished(random.bounded(5, 300))) {
            worker.kill(); // SIGKILL: no handler, no flush, no clean-up
            worker.waitForFinished(10000);
            ++killed;
        }
        QVERIFY2(worker.exitStatus() == QProcess::CrashExit || worker.exitCode() == 0,
                 qPrintable(QStringLiteral("the till stopped with %1").arg(worker.exitCode())));
        QSet<qint64> approved;
        for (const QString &request : fake.requests())
            approved << request.section(QLatin1Char(' '), 1, 1).toLongLong();
        Opened year(folder.pathFor(kCrashYear));
        QVERIFY2(year.ok(), qPrintable(QStringLiteral("kill %1: the year file does not open").arg(kill)));
        QStringList faults = faultsOfInvoices(year.db(), opening) + faultsOfCardPayments(year.db(), approved);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("kill %1: ").arg(kill) + faults.mid(0, 10).join("; ")));
    }
    Opened year(folder.pathFor(kCrashYear));
    const qint64 payments = rowsOf(year.db(), QStringLiteral("Tasvehesab"));
    qInfo("%d kills while paying by card, %lld card payments stored, %lld requests sent", killed, payments,
          qint64(fake.requests().size()));
    QVERIFY(payments > 0);
}

QTEST_GUILESS_MAIN(CardKillTest)
#include "tst_card_kill.moc"
