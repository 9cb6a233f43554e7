/*
 * Checks how an invoice is settled by cash and by cheques, on each engine in turn, by calling
 * Settlements and then reading the raw tables it wrote. Each test builds its own Scene, whose sale
 * 1 starts with 58,000 left to pay, and most expected figures are worked down from that. A payment
 * adds a row to Tasvehesab, may move a cheque in CheckBank, and rewrites the invoice's stored
 * remainder; the tests check that these agree. Refused or failed operations are compared with a
 * snapshot of the money tables, which must be unchanged.
 */
#include "data/Transaction.h"
#include "money/ChequeStates.h"
#include "money/Settlements.h"
#include "support/MoneyScene.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Sale 1 of 108,000 with 50,000 received on 1405/09/20; cheque 1 of 28,000 on its own,
// due 1405/10/20, and cheque 4 of 5,000 due 1405/09/24.
struct Scene : MoneyScene {
    // The base is constructed before the member, so db() is ready when settlements takes it. The
    // 108,000 less 50,000 gives the 58,000 on which the tests count.
    Scene() : MoneyScene(currentBackend()), settlements(db())
    {
        addInvoice(InvoiceKind::Sale, 1, "1405/09/20", 108000, 50000);
        // The outer spaces in the name are there to show that a cheque's texts are trimmed when a
        // settlement takes it.
        addCheque(1, "1405/10/20", 28000, "123456", " حسن كريمي ");
        addCheque(4, "1405/09/24", 5000, "777");
    }
    // Reads the invoice afresh on each call, so a test never works from figures held since before
    // a payment.
    SettledInvoice sale() const { return settlements.invoice(InvoiceKind::Sale, 1).value(); }
    SettlementFigures figures() const { return settlements.figures(sale()).value(); }
    // Reads one column of one cheque. When no cheque has that key the result is an invalid
    // QVariant, which is how a test sees that a key is gone; a NULL column gives a valid but null
    // one.
    QVariant cheque(const QString &column, qint64 key) const
    {
        return value(QStringLiteral("SELECT %1 FROM CheckBank WHERE R = %2").arg(column).arg(key));
    }
    int count(const QString &table) const { return value("SELECT COUNT(*) FROM " + table).toInt(); }
    // Mutable so that the const helpers above can call it.
    mutable Settlements settlements;
};

} // namespace

class SettlementsTest : public QObject {
    Q_OBJECT
private slots:
    // Each test below runs once per engine, combined with its own data rows where it has them.
    void initTestCase_data() { addBackendRows(); }
    void anInvoiceWithoutPayments();
    void cashPayments_data();
    void cashPayments();
    void anOverpaidInvoiceTakesNothingMore();
    void nextRowIsTheLargestPlusOne();
    void aChequeIsTakenIntoTheSettlement();
    void aChequeSettlesOneInvoiceOnly();
    void aChequeBeyondTheRemainderIsRefused();
    void deletingAPayment_data();
    void deletingAPayment();
    void aFailedWriteRollsTheWholeChangeBack_data();
    void aFailedWriteRollsTheWholeChangeBack();
    void sumsBeyondTheLimitAreRefused();
    void rowsOfAnEarlierYearAreLeftOut();
    void aPaymentBeforeItsInvoiceCounts_data();
    void aPaymentBeforeItsInvoiceCounts();
    void anInvoiceMovedLaterKeepsItsPayments();
    void wordingFollowsTheMoney_data();
    void wordingFollowsTheMoney();
    void aPaymentWaitsForAnotherTillsWrite();
};

// What was paid on the invoice itself counts as received but is not a payment row: 50,000 received
// with 0 rows, leaving 58,000.
void SettlementsTest::anInvoiceWithoutPayments()
{
    Scene scene;
    const SettledInvoice sale = scene.sale();
    QCOMPARE(sale.party, QStringLiteral("علي رضايي"));
    QCOMPARE(sale.paid, 50000);
    QCOMPARE(sale.total, 108000);
    const SettlementFigures figures = scene.figures();
    QCOMPARE(figures.rows, 0);
    QCOMPARE(figures.received, 50000);
    QCOMPARE(figures.remainder, 58000);
    // An invoice is found by kind and number together, so sale 1 does not answer for purchase 1.
    QVERIFY(!scene.settlements.invoice(InvoiceKind::Purchase, 1).ok());
}

// The remainder column holds what must be left afterwards. For a refused payment that is the
// untouched 58,000.
void SettlementsTest::cashPayments_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("refusal"); // empty when it is stored
    QTest::addColumn<qint64>("remainder");
    QTest::newRow("a part") << qint64(30000) << "1405/09/24" << QString() << qint64(28000);
    // The whole remainder may be paid, and the next but one row shows that a single rial more is
    // refused.
    QTest::newRow("all that is left") << qint64(58000) << "1405/09/24" << QString() << qint64(0);
    QTest::newRow("on the invoice's day") << qint64(1000) << "1405/09/20" << QString() << qint64(57000);
    QTest::newRow("one rial above the remainder")
        << qint64(58001) << "1405/09/24" << SettlementTexts::NotValid << qint64(58000);
    QTest::newRow("nothing") << qint64(0) << "1405/09/24" << SettlementTexts::NotValid << qint64(58000);
    QTest::newRow("less than nothing") << qint64(-5) << "1405/09/24" << SettlementTexts::NotValid << qint64(58000);
    // A payment may be dated before its invoice. The bound is the first day of the year, which is
    // itself allowed, and the day before it is refused.
    QTest::newRow("before the invoice") << qint64(1000) << "1405/09/19" << QString() << qint64(57000);
    QTest::newRow("on the year's first day") << qint64(1000) << "1405/01/01" << QString() << qint64(57000);
    QTest::newRow("before the year") << qint64(1000) << "1404/12/29"
                                     << SettlementTexts::CashBeforeYear.arg("1404/12/29", "1405/01/01")
                                     << qint64(58000);
    // One above 2,147,483,647, the largest signed 32-bit number. It also exceeds the remainder,
    // yet the limit is the reason given, so that check comes first.
    QTest::newRow("past the limit") << qint64(2147483648) << "1405/09/24" << AmountTexts::BeyondLimit << qint64(58000);
}

// Pays once and checks the stored remainder, the computed one and the number of rows; an accepted
// payment has each column of its row checked as well.
void SettlementsTest::cashPayments()
{
    QFETCH(qint64, amount);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    QFETCH(qint64, remainder);
    Scene scene;
    const Status paid = scene.settlements.payCash(scene.sale(), date, amount, " نقد ");
    QCOMPARE(paid.error(), refusal);
    // The stored remainder, kept with the invoice, is compared apart from the figures, which are
    // worked out from the payments. The two must not drift apart.
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), refusal.isEmpty() ? remainder : 58000);
    QCOMPARE(scene.figures().remainder, remainder);
    QCOMPARE(scene.count("Tasvehesab"), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty())
        return;
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(), amountText(remainder));
    QSqlQuery row(scene.db());
    // Desc is a reserved word in SQL, so the column's name has to be quoted.
    QVERIFY(row.exec("SELECT R, Code, Type, TypeDP, TypeCh, NumCh, NF_Ch, R_ChB, DateChD, Priced, PricedView, \"Desc\" "
                     "FROM Tasvehesab"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toInt(), 1);
    // Type holds the kind of invoice, 3 for a sale. Together with Code it ties the row to its
    // invoice.
    QCOMPARE(row.value(2).toInt(), 3);
    QCOMPARE(row.value(3).toString(), QStringLiteral("نقدي"));
    // A cash row has no cheque: two of its cheque columns read as empty text, while the name and
    // the cheque's key are NULL. Searches for cheque rows by R_ChB IS NOT NULL rely on the latter.
    QCOMPARE(row.value(4).toString(), QString(""));
    QCOMPARE(row.value(5).toString(), QString(""));
    QVERIFY(row.value(6).isNull());
    QVERIFY(row.value(7).isNull());
    // Despite its cheque-like name, this column carries the day of a cash payment too.
    QCOMPARE(row.value(8).toString(), date);
    QCOMPARE(row.value(9).toLongLong(), amount);
    QCOMPARE(row.value(10).toString(), amountText(amount));
    QCOMPARE(row.value(11).toString(), QStringLiteral(" نقد ")); // as typed
}

void SettlementsTest::anOverpaidInvoiceTakesNothingMore()
{
    // An older file may hold payments beyond the total: the remainder reads below 0,
    // and neither cash nor a cheque is taken on it.
    Scene scene;
    // Written straight into the table, because payCash() would refuse it: 58,000 less 60,000
    // leaves -2,000.
    scene.exec("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced) VALUES (1, 1, 3, 'نقدي', '1405/09/21', "
               "60000)");
    QCOMPARE(scene.figures().remainder, -2000);
    const QString before = scene.moneyTables();
    // Even 1 rial is refused, and so is cheque 4 of 5,000, both for the same reason as any amount
    // above the remainder.
    QCOMPARE(scene.settlements.payCash(scene.sale(), "1405/09/24", 1, {}).error(), SettlementTexts::NotValid);
    QCOMPARE(scene.settlements.payByCheque(scene.sale(), 4).error(), SettlementTexts::NotValid);
    QCOMPARE(scene.moneyTables(), before);
    // Closing must still work on such an invoice, storing the negative remainder as it is and not
    // as 0.
    QVERIFY(scene.settlements.writeRemainder(scene.sale()).ok());
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(), QStringLiteral("-2,000"));
}

void SettlementsTest::nextRowIsTheLargestPlusOne()
{
    // Rows 1, 5 and 3 in that table order: the next is 6, not the last read plus one.
    Scene scene;
    for (int r : {1, 5, 3})
        scene.exec(QStringLiteral("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced, PricedView) "
                                  "VALUES (%1, 1, 3, 'نقدي', '1405/09/21', 1000, '1,000')")
                       .arg(r));
    // The three rows of 1,000 and this payment of 2,000 make 5,000. A number taken from the last
    // row read would be 4, and one taken from the count of rows would be 4 too.
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 2000, {}).ok());
    QCOMPARE(scene.value("SELECT R FROM Tasvehesab WHERE Priced = 2000").toInt(), 6);
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 58000 - 5000);
    // Another invoice numbers its own rows.
    scene.addInvoice(InvoiceKind::Purchase, 1, "1405/09/22", 9000, 0);
    QVERIFY(scene.settlements
                .payCash(scene.settlements.invoice(InvoiceKind::Purchase, 1).value(), "1405/09/24", 100, {})
                .ok());
    // Purchase 1 shares its number with the sale, yet its first payment is row 1: numbering goes
    // by kind and number together.
    QCOMPARE(scene.value("SELECT R FROM Tasvehesab WHERE Type = 1").toInt(), 1);
}

// Cash of 30,000 and the cheque of 28,000 use up the 58,000 exactly. The test then follows the
// cheque to its new record and to the payment row that points at it.
void SettlementsTest::aChequeIsTakenIntoTheSettlement()
{
    Scene scene;
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 30000, {}).ok());
    QVERIFY(scene.settlements.payByCheque(scene.sale(), 1).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 0);
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(), QStringLiteral("0"));
    // Stored again under a key above every other, tied to the sale, its texts trimmed.
    QCOMPARE(scene.count("CheckBank"), 2);
    // The scene has cheques 1 and 4. Cheque 1 disappears and returns as 5, one above the largest
    // key, so the book still holds two.
    QVERIFY(!scene.cheque("R", 1).isValid());
    // AD is 1 for a cheque tied to an invoice and 2 for one on its own; the tests that free a
    // cheque expect the 2.
    QCOMPARE(scene.cheque("AD", 5).toInt(), 1);
    QCOMPARE(scene.cheque("Type_Fact", 5).toString(), QStringLiteral("فروش"));
    QCOMPARE(scene.cheque("Code_Fact", 5).toInt(), 1);
    QCOMPARE(scene.cheque("NF_Ch", 5).toString(), QStringLiteral("حسن كريمي"));
    // The due date 1405/10/20 is also kept as the plain number 14051020, which must follow the
    // text.
    QCOMPARE(scene.cheque("Dc", 5).toInt(), 14051020);
    QCOMPARE(scene.cheque("PricedView", 5).toString(), QStringLiteral("28,000"));
    QSqlQuery row(scene.db());
    QVERIFY(row.exec("SELECT R, TypeDP, R_ChB, TypeCh, NF_Ch, NumCh, DateChD, Priced, PricedView FROM Tasvehesab "
                     "WHERE R_ChB IS NOT NULL"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 2);
    QCOMPARE(row.value(1).toString(), QStringLiteral("چکي"));
    // The payment row must hold the cheque's new key. The old key, 1, would point at a record that
    // no longer exists.
    QCOMPARE(row.value(2).toInt(), 5);
    QCOMPARE(row.value(3).toString(), QStringLiteral("وارده"));
    QCOMPARE(row.value(4).toString(), QStringLiteral("حسن كريمي"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("123456"));
    // For a cheque this is its due date and not the day it was taken in, so the check against the
    // year's first day applies to the due date.
    QCOMPARE(row.value(6).toString(), QStringLiteral("1405/10/20"));
    QCOMPARE(row.value(7).toInt(), 28000);
    QCOMPARE(row.value(8).toString(), QStringLiteral("28,000"));
    // Settled: the book will not let the cheque go on its own.
    QCOMPARE(scene.settlements.cheques().remove(5).error(), ChequeTexts::DeleteThroughSettlement);
}

// Tries the same cheque on a second sale and again on the first. Sale 2 has 40,000 open, enough
// for 28,000, so only the existing tie can cause the refusal.
void SettlementsTest::aChequeSettlesOneInvoiceOnly()
{
    Scene scene;
    scene.addInvoice(InvoiceKind::Sale, 2, "1405/09/21", 40000, 0, "مريم", "احمدي");
    QVERIFY(scene.settlements.payByCheque(scene.sale(), 1).ok());
    const QString before = scene.moneyTables();
    const SettledInvoice other = scene.settlements.invoice(InvoiceKind::Sale, 2).value();
    const Status again = scene.settlements.payByCheque(other, 5);
    QCOMPARE(again.error(), ChequeTexts::AlreadySettles);
    QCOMPARE(scene.moneyTables(), before);
    // Nor twice for the same invoice.
    QCOMPARE(scene.settlements.payByCheque(scene.sale(), 5).error(), ChequeTexts::AlreadySettles);
    QCOMPARE(scene.figures().remainder, 58000 - 28000);
}

// Two separate reasons to refuse a cheque: its amount is above what is left, or its due date lies
// before the year.
void SettlementsTest::aChequeBeyondTheRemainderIsRefused()
{
    Scene scene;
    // Leaves 58,000 - 40,000 = 18,000, less than the cheque.
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 40000, {}).ok());
    const QString before = scene.moneyTables();
    QCOMPARE(scene.settlements.payByCheque(scene.sale(), 1).error(), SettlementTexts::NotValid); // 28,000 > 18,000
    QCOMPARE(scene.moneyTables(), before);
    // A cheque due before the year's first day would not count among its payments.
    scene.addCheque(7, "1404/12/01", 1000, "55");
    // At 1,000 this cheque would fit, which leaves its date as the only reason.
    QCOMPARE(scene.settlements.payByCheque(scene.sale(), 7).error(),
             SettlementTexts::ChequeBeforeYear.arg("1404/12/01", "1405/01/01"));
    // The snapshot has one line per row, so cheque 7, added after it was taken, accounts for
    // exactly one more line.
    QCOMPARE(scene.moneyTables().count('\n'), before.count('\n') + 1); // only the new cheque
}

void SettlementsTest::deletingAPayment_data()
{
    QTest::addColumn<bool>("cheque");
    QTest::newRow("cash") << false;
    QTest::newRow("cheque") << true;
}

// The cash payment becomes row 1 and the cheque row 2, which is why the number to delete depends
// on the case. Deleting the cash leaves 58,000 - 28,000 = 30,000 open; deleting the cheque leaves
// 58,000 - 30,000 = 28,000.
void SettlementsTest::deletingAPayment()
{
    QFETCH(bool, cheque);
    Scene scene;
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 30000, {}).ok());
    QVERIFY(scene.settlements.payByCheque(scene.sale(), 1).ok());
    QVERIFY(scene.settlements.deletePayment(scene.sale(), cheque ? 2 : 1).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), cheque ? 28000 : 30000);
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(),
             cheque ? QStringLiteral("28,000") : QStringLiteral("30,000"));
    QCOMPARE(scene.count("Tasvehesab"), 1);
    // The cheque the shop still holds is back in the book on its own, not gone.
    QCOMPARE(scene.count("CheckBank"), 2);
    // Freeing a cheque keeps its key 5, unlike taking it in. Only the tie is cleared: the
    // invoice's kind becomes empty and its number NULL.
    QCOMPARE(scene.cheque("AD", 5).toInt(), cheque ? 2 : 1);
    QCOMPARE(scene.cheque("Type_Fact", 5).toString(), cheque ? QString("") : QStringLiteral("فروش"));
    QCOMPARE(scene.cheque("Code_Fact", 5).isNull(), cheque);
    QCOMPARE(scene.cheque("Priced", 5).toInt(), 28000);
    if (cheque) {
        // Free again: it may settle another invoice, or go.
        scene.addInvoice(InvoiceKind::Sale, 2, "1405/09/21", 40000, 0);
        QVERIFY(scene.settlements.payByCheque(scene.settlements.invoice(InvoiceKind::Sale, 2).value(), 5).ok());
        // 40,000 less the freed cheque of 28,000.
        QCOMPARE(scene.rem(InvoiceKind::Sale, 2).toLongLong(), 12000);
    }
    // A row that is not there deletes nothing.
    const QString before = scene.moneyTables();
    // An unknown row number is reported as a failure and not passed over as already deleted.
    QCOMPARE(scene.settlements.deletePayment(scene.sale(), 9).problem(), Problem::Failed);
    QCOMPARE(scene.moneyTables(), before);
}

void SettlementsTest::aFailedWriteRollsTheWholeChangeBack_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation :
         {"cash", "cheque", "delete cash", "delete cheque", "close", "add cheque", "remove cheque"})
        QTest::newRow(operation) << QString(operation);
}

// Repeats one operation, making its first write fail, then its second and so on, and expects the
// tables unchanged after each failure. The loop ends when the operation succeeds, so it also
// covers writes added to an operation later.
void SettlementsTest::aFailedWriteRollsTheWholeChangeBack()
{
    QFETCH(QString, operation);
    Scene scene;
    // The payments to delete have to exist before any failure is set up: cash as row 1, the cheque
    // as row 2.
    if (operation.startsWith("delete")) {
        QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 30000, {}).ok());
        QVERIFY(scene.settlements.payByCheque(scene.sale(), 1).ok());
    }
    // It also makes the stored remainder wrong on purpose, so the last check passes only if the
    // operation really rewrote it.
    scene.exec("UPDATE Data_FactKh1 SET Rem = 1, RemView = '1'"); // for the close to write
    const auto run = [&]() -> Status {
        Settlements &s = scene.settlements;
        if (operation == "cash")
            return s.payCash(scene.sale(), "1405/09/24", 1000, {});
        if (operation == "cheque")
            return s.payByCheque(scene.sale(), 1);
        if (operation == "delete cash")
            return s.deletePayment(scene.sale(), 1);
        if (operation == "delete cheque")
            return s.deletePayment(scene.sale(), 2);
        if (operation == "close")
            return s.writeRemainder(scene.sale());
        if (operation == "add cheque") {
            // add() returns the new key and the other operations return none, so its result is
            // turned into a Status that keeps both the message and the kind of problem.
            const Outcome<qint64> added = s.cheques().add({ChequeTexts::Issued, "x", "1405/09/30", "9", "1,000", {}});
            return added ? succeeded() : failed(added.error(), added.problem());
        }
        // Cheque 4 is on its own; a cheque tied to an invoice would be refused here for that
        // reason.
        return s.cheques().remove(4);
    };
    // Each write in turn fails, until the operation has no write left to fail at.
    int failures = 0;
    for (int at = 0;; ++at) {
        const QString before = scene.moneyTables();
        // Has to be set again on each round, after the snapshot and just before the operation, so
        // that the chosen write belongs to the operation.
        scene.settlements.failAtStatement(at); // the book shares the settlements' count
        const Status done = run();
        if (done.ok())
            break;
        // Stops the loop if an operation keeps failing for some other cause, and prints its
        // message.
        QVERIFY2(at < 10, qPrintable(done.error()));
        QCOMPARE(done.error(), MessageTexts::OperationFailed);
        QCOMPARE(scene.moneyTables(), before);
        ++failures;
    }
    // Had no write failed, the loop would have ended at once and shown nothing about rolling back.
    QVERIFY(failures >= 1);
    // Adding or removing a cheque on its own touches no invoice, so the remainder stays at the
    // wrong 1 and is not checked. The space in " cheque" matters: the plain "cheque" operation
    // does pay the sale and must go on to the check.
    if (operation.endsWith(" cheque") && !operation.startsWith("delete"))
        return;
    // Works the remainder out afresh from the table. Only sale 1 has payments here, so the sum
    // needs no filter, and COALESCE gives 0 when no row exists, as after the close.
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(),
             scene.sale().total - scene.sale().paid
                 - scene.value("SELECT COALESCE(SUM(Priced), 0) FROM Tasvehesab").toLongLong());
}

// The amount paid and the two rows are each within the limit, but together they make
// 6,000,000,000, far above 2,147,483,647. The sum has to be refused and not wrapped round.
void SettlementsTest::sumsBeyondTheLimitAreRefused()
{
    // Rows written by an older program that never checked its sums.
    Scene scene;
    scene.addInvoice(InvoiceKind::Sale, 2, "1405/09/21", 2147483647, 2000000000);
    for (int r : {1, 2})
        scene.exec(QStringLiteral("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced) "
                                  "VALUES (%1, 2, 3, 'نقدي', '1405/09/22', 2000000000)")
                       .arg(r));
    const SettledInvoice big = scene.settlements.invoice(InvoiceKind::Sale, 2).value();
    const Outcome<SettlementFigures> figures = scene.settlements.figures(big);
    QCOMPARE(figures.error(), AmountTexts::BeyondLimit);
    QCOMPARE(figures.problem(), Problem::BeyondLimit);
    const QString before = scene.moneyTables();
    // No new payment and no close is possible while the figures cannot be worked out, and neither
    // may leave a partial write.
    QCOMPARE(scene.settlements.payCash(big, "1405/09/24", 1, {}).error(), AmountTexts::BeyondLimit);
    QCOMPARE(scene.settlements.writeRemainder(big).error(), AmountTexts::BeyondLimit);
    QCOMPARE(scene.moneyTables(), before);
}

// The row from 1404 carries the same kind and number as sale 1 of this year, so only its date
// tells them apart.
void SettlementsTest::rowsOfAnEarlierYearAreLeftOut()
{
    // A file whose rollover copied last year's rows keeps a row of sale 1 from 1404.
    Scene scene;
    scene.exec(
        "INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced) VALUES (1, 1, 3, 'نقدي', '1404/11/02', 9000)");
    // Were the old 9,000 counted, this would read 49,000.
    QCOMPARE(scene.figures().remainder, 58000);
    QCOMPARE(scene.figures().rows, 0);
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 8000, {}).ok());
    // The old row is left out of the sums but not out of the numbering. Starting again at 1 would
    // give two rows the same kind, invoice and number.
    QCOMPARE(scene.value("SELECT R FROM Tasvehesab WHERE Priced = 8000").toInt(), 2); // never the old row's number
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 50000);
    QVERIFY(scene.settlements.deletePayment(scene.sale(), 2).ok());
    QCOMPARE(scene.count("Tasvehesab"), 1);
    // Row 1 exists in the table, but deleting it through this year's sale must fail and leave it
    // in place.
    QCOMPARE(scene.settlements.deletePayment(scene.sale(), 1).problem(), Problem::Failed); // not this invoice's
    QCOMPARE(scene.count("Tasvehesab"), 1);
}

void SettlementsTest::aPaymentBeforeItsInvoiceCounts_data()
{
    // Each pays 6,000 dated before its invoice: cash or a cheque (number 900, on its own,
    // due on the date) taken into sale 1 of 1405/09/20, or that cheque passed on to
    // purchase 2 of 1405/09/22.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("date");
    QTest::newRow("cash the day before") << "cash"
                                         << "1405/09/19";
    QTest::newRow("cash on the year's first day") << "cash"
                                                  << "1405/01/01";
    QTest::newRow("a cheque written a month before") << "cheque"
                                                     << "1405/08/20";
    QTest::newRow("a cheque passed on, due before the purchase") << "passed on"
                                                                 << "1405/09/01";
}

// Runs one payment of 6,000 through its whole life: made, counted, kept by a close, listed and
// deleted. The three forms differ only in how the payment is made.
void SettlementsTest::aPaymentBeforeItsInvoiceCounts()
{
    QFETCH(QString, form);
    QFETCH(QString, date);
    Scene scene;
    scene.addInvoice(InvoiceKind::Purchase, 2, "1405/09/22", 50000, 0, "رضا", "عطار");
    scene.addCheque(9, date, 6000, "900");
    // Cash and a cheque taken in settle sale 1, while a cheque is passed on to a purchase, here
    // number 2.
    const InvoiceKind kind = form == "passed on" ? InvoiceKind::Purchase : InvoiceKind::Sale;
    const qint64 code = kind == InvoiceKind::Sale ? 1 : 2;
    const SettledInvoice invoice = scene.settlements.invoice(kind, code).value();
    // 58,000 for the sale and 50,000 for the purchase, so the expected remainder is 52,000 or
    // 44,000.
    const qint64 owed = invoice.total - invoice.paid;
    ChequeStates states(scene.db());
    const Status paid = form == "cash"     ? scene.settlements.payCash(invoice, date, 6000, {})
                        : form == "cheque" ? scene.settlements.payByCheque(invoice, 9)
                                           : states.passOn(9, 2, "1405/09/24", {});
    QVERIFY2(paid.ok(), qPrintable(paid.error()));
    // Counted, listed, and kept by the remainder the close writes.
    QCOMPARE(scene.settlements.figures(invoice).value().rows, 1);
    QCOMPARE(scene.rem(kind, code).toLongLong(), owed - 6000);
    // The close works the remainder out again from the rows. If it left out early dates, it would
    // undo what the payment had just written.
    QVERIFY(scene.settlements.writeRemainder(invoice).ok());
    QCOMPARE(scene.rem(kind, code).toLongLong(), owed - 6000);
    QSqlQuery listed = scene.settlements.payments(invoice);
    QVERIFY(listed.next());
    QCOMPARE(listed.value(PaymentListColumns::Date).toString(), date);
    const qint64 key = listed.value(PaymentListColumns::Row).toLongLong();
    // Ends the reading of the list before the deletion changes the table behind it.
    listed.finish();
    // Deleted as any payment is: a cheque back in the book on its own, and in hand.
    QVERIFY(scene.settlements.deletePayment(invoice, key).ok());
    QCOMPARE(scene.rem(kind, code).toLongLong(), owed);
    QCOMPARE(scene.count("Tasvehesab"), 0);
    if (form == "cash")
        return;
    // Looked up by its number 900, because the cheque taken into the sale has a new key while the
    // one passed on may be found under its old one.
    QCOMPARE(scene.value("SELECT AD FROM CheckBank WHERE NumCh = '900'").toInt(), 2);
    // Exactly one record: the cheque is neither lost nor doubled by the way there and back.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM CheckBank WHERE NumCh = '900'").toInt(), 1);
    QCOMPARE(scene.settlements.cheques()
                 .find(scene.value("SELECT R FROM CheckBank WHERE NumCh = '900'").toLongLong())
                 ->state,
             ChequeState::Open);
}

void SettlementsTest::anInvoiceMovedLaterKeepsItsPayments()
{
    // A stored sale of 100,000 paid in part, in cash on 1405/09/21 and by cheque 4 (5,000,
    // due 1405/09/24), then moved by a change to 1405/09/28, after both.
    Scene scene;
    // Five at 20,000 make the 100,000, with nothing paid on the invoice itself.
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "5", "20,000"}});
    const SettledInvoice stored = scene.settlements.invoice(InvoiceKind::Sale, code).value();
    QVERIFY(scene.settlements.payCash(stored, "1405/09/21", 25000, {}).ok());
    QVERIFY(scene.settlements.payByCheque(stored, 4).ok());
    LoadedInvoice loaded = scene.store.load(InvoiceKind::Sale, code, 15).value();
    loaded.header.date = QStringLiteral("1405/09/28");
    // The loaded invoice is handed over beside the changed header and grid, so the store has the
    // state that the change started from.
    QVERIFY(scene.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    // 100,000 less 25,000 in cash and 5,000 by cheque. Storing the change must take off payments
    // dated before the new day.
    QCOMPARE(scene.rem(InvoiceKind::Sale, code).toLongLong(), 70000);

    // The settlement still counts and lists both, and its close writes the same remainder.
    const SettledInvoice moved = scene.settlements.invoice(InvoiceKind::Sale, code).value();
    QCOMPARE(moved.date, QStringLiteral("1405/09/28"));
    QCOMPARE(scene.settlements.figures(moved).value().rows, 2);
    QCOMPARE(scene.settlements.figures(moved).value().remainder, 70000);
    QVERIFY(scene.settlements.writeRemainder(moved).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, code).toLongLong(), 70000);
    QSqlQuery listed = scene.settlements.payments(moved);
    int rows = 0;
    while (listed.next())
        ++rows;
    QCOMPARE(rows, 2);
    listed.finish();

    // Another change counts them as well.
    const LoadedInvoice again = scene.store.load(InvoiceKind::Sale, code, 15).value();
    // The invoice store counts payments by its own route, and has to arrive at the same two rows
    // and 30,000 as the settlement.
    QCOMPARE(again.payments, 2);
    QCOMPARE(again.settled, 30000);
    // Storing it again unchanged must not take the payments off twice.
    QVERIFY(scene.store.storeChange(again.header, again.grid, again).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, code).toLongLong(), 70000);

    // The cheque payment can still be deleted, its cheque (taken in as 5) back on its own.
    QVERIFY(scene.settlements.deletePayment(moved, 2).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, code).toLongLong(), 75000);
    QCOMPARE(scene.cheque("AD", 5).toInt(), 2);
    QVERIFY(scene.cheque("Code_Fact", 5).isNull());
}

// The kinds are written as their stored numbers, 1 to 4. The shop pays on a purchase and on a sale
// return, and receives on the other two, so the captions pair up crosswise and not by purchase or
// sale.
void SettlementsTest::wordingFollowsTheMoney_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("remainder");
    QTest::newRow("purchase: the shop pays") << 1 << "مبلغ پرداختي:"
                                             << "بدهكار:";
    QTest::newRow("purchase return: it receives") << 2 << "مبلغ دريافتي:"
                                                  << "بستانكار:";
    QTest::newRow("sale: it receives") << 3 << "مبلغ دريافتي:"
                                       << "بستانكار:";
    QTest::newRow("sale return: it pays") << 4 << "مبلغ پرداختي:"
                                          << "بدهكار:";
}

void SettlementsTest::wordingFollowsTheMoney()
{
    QFETCH(int, kind);
    QFETCH(QString, received);
    QFETCH(QString, remainder);
    // The numbers are cast straight to InvoiceKind, so renumbering its values would break these
    // rows.
    QCOMPARE(receivedCaption(InvoiceKind(kind)), received);
    QCOMPARE(remainderCaption(InvoiceKind(kind)), remainder);
}

// Remainders are read and written again: on a shared server a payment waits until
// another till's invoice or payment is committed, never writing beside it.
void SettlementsTest::aPaymentWaitsForAnotherTillsWrite()
{
    // Only the server lets two tills write to the same book, so the other engine has nothing to
    // wait for.
    if (currentBackend() != Backend::Server)
        QSKIP("a year file has one writer");
    Scene scene;
    // A second connection to the same schema plays the other till, all within this one thread.
    YearDatabase otherTill(QStringLiteral("other till"));
    QCOMPARE(otherTill.openOnServer(scene.database.server(), scene.database.schema()),
             YearDatabase::OpenStatus::Opened);
    {
        Transaction storing(otherTill.connection()); // the other till is storing an invoice
        // The lock is held until the transaction ends, which is why the refused payment has to be
        // tried inside this block.
        QVERIFY(lockBookWrites(otherTill.connection()));
        // Without a limit the test would hang: the commit that frees the lock comes later in this
        // same thread, so the payment would wait for ever. The server reads the number as
        // milliseconds.
        scene.exec("SET lock_timeout = 300"); // this till gives up waiting after 0.3 s
        QVERIFY(!scene.settlements.payCash(scene.sale(), "1405/09/24", 1000, {}));
        // The payment that gave up waiting must not have left a row behind.
        QCOMPARE(scene.count("Tasvehesab"), 0);
        QVERIFY(storing.commit());
    }
    // The same payment goes through once the other till has committed, leaving 58,000 - 1,000 =
    // 57,000. The earlier failure must not have left this connection unusable.
    QVERIFY(scene.settlements.payCash(scene.sale(), "1405/09/24", 1000, {}));
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 57000);
}

QTEST_GUILESS_MAIN(SettlementsTest)
#include "tst_settlements.moc"
