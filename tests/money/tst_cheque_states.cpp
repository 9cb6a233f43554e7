#include "data/YearDatabase.h"
#include "kernel/ShopSettings.h"
#include "money/ChequeStates.h"
#include "money/Cheques.h"
#include "money/DueCheques.h"
#include "money/Settlements.h"
#include "support/MoneyScene.h"
#include "support/YearFileFixtures.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

const QString kToday = QStringLiteral("1405/09/24");

// Sale 1 of customer 1 (90,000, nothing paid at the till) settled in part by cheque 7
// (30,000, received); purchase 2 of 50,000 still unpaid; cheques on their own: 8
// received (20,000) and 9 issued (15,000).
struct Life : MoneyScene {
    Life() : MoneyScene(currentBackend()), states(db()), settlements(db())
    {
        addInvoice(InvoiceKind::Sale, 1, "1405/09/01", 90000, 0);
        exec("UPDATE Data_FactKh1 SET CodeF = 1");
        addInvoice(InvoiceKind::Purchase, 2, "1405/09/02", 50000, 0, "رضا", "عطار");
        addCheque(7, "1405/09/20", 30000, "700");
        addCheque(8, "1405/09/30", 20000, "800");
        addCheque(9, "1405/09/26", 15000, "900", "خود فروشگاه");
        exec("UPDATE CheckBank SET TypeCh = 'صادره' WHERE R = 9");
        const SettledInvoice sale = settlements.invoice(InvoiceKind::Sale, 1).value();
        if (!settlements.payByCheque(sale, 7))
            qFatal("cheque 7 not taken");
        saleCheque = value("SELECT MAX(R) FROM CheckBank").toLongLong(); // taken in under a new key
    }
    SettledInvoice invoice(InvoiceKind kind, qint64 code) { return settlements.invoice(kind, code).value(); }
    ChequeStates states;
    Settlements settlements;
    qint64 saleCheque = 0;
};

QString stateNameOf(ChequeBook &book, qint64 key)
{
    QSqlQuery rows = book.listed(ChequeView::All, 0, 0);
    while (rows.next())
        if (rows.value(0).toLongLong() == key)
            return rows.value(QStringLiteral("StateName")).toString();
    return {};
}

} // namespace

class ChequeStatesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addBackendRows(); }
    void changesTheStateAllows_data();
    void changesTheStateAllows();
    void aBouncedChequeIsOwedAgain();
    void passingOnPaysAPurchase();
    void aPassedOnChequeIsAPayment();
    void passingOnIsRefused_data();
    void passingOnIsRefused();
    void aFailedChangeLeavesEverything();
    void theStateFilterNarrowsTheViews();
    void olderFilesStartInHandOrIssued();
    void theReminderKeepsTwoLists();
};

void ChequeStatesTest::changesTheStateAllows_data()
{
    // Steps taken one after the other on cheque 8 (received) or 9 (issued): d deposit,
    // c clear, b bounce; the state reached, or none when the last step is refused.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("reached"); // empty: the last step was refused
    QTest::newRow("received deposited") << 8 << "d" << ChequeStateTexts::Deposited;
    QTest::newRow("deposited, cleared") << 8 << "dc" << ChequeStateTexts::Cleared;
    QTest::newRow("deposited, bounced") << 8 << "db" << ChequeStateTexts::Bounced;
    QTest::newRow("cleared at the counter") << 8 << "c" << ChequeStateTexts::Cleared;
    QTest::newRow("deposited twice") << 8 << "dd" << QString();
    QTest::newRow("cleared cheque bounces") << 8 << "cb" << QString();
    QTest::newRow("bounced cheque deposited") << 8 << "bd" << QString();
    QTest::newRow("issued paid") << 9 << "c" << ChequeStateTexts::Paid;
    QTest::newRow("issued bounced") << 9 << "b" << ChequeStateTexts::Bounced;
    QTest::newRow("issued deposited") << 9 << "d" << QString();
    QTest::newRow("paid cheque bounces") << 9 << "cb" << QString();
}

void ChequeStatesTest::changesTheStateAllows()
{
    QFETCH(int, key);
    QFETCH(QString, steps);
    QFETCH(QString, reached);
    Life scene;
    ChequeBook book(scene.db());
    Status last = succeeded();
    int day = 24;
    for (QChar step : steps) {
        const QString date = QStringLiteral("1405/09/%1").arg(day++);
        const QString note = QStringLiteral("گام ") + step;
        if (step == 'd')
            last = scene.states.deposit(key, date, note);
        else if (step == 'c')
            last = scene.states.clear(key, date, note);
        else
            last = scene.states.bounce(key, date, note);
    }
    if (reached.isEmpty()) {
        QCOMPARE(last.error(), ChequeStateTexts::NotAllowed);
        // The refused step left no trace: one step recorded per change that went through.
        QCOMPARE(scene.value(QStringLiteral("SELECT COUNT(*) FROM ChequeSteps WHERE Cheque = %1").arg(key)).toInt(),
                 steps.size() - 1);
        return;
    }
    QVERIFY(last.ok());
    QCOMPARE(stateNameOf(book, key), reached);
    const QString lastDate = QStringLiteral("1405/09/%1").arg(day - 1);
    QCOMPARE(book.find(key)->stateDate, lastDate);
    QSqlQuery history(scene.db());
    QVERIFY(
        history.exec(QStringLiteral("SELECT StateDate, Note FROM ChequeSteps WHERE Cheque = %1 ORDER BY R").arg(key)));
    for (int i = 0; i < steps.size(); ++i) {
        QVERIFY(history.next());
        QCOMPARE(history.value(0).toString(), QStringLiteral("1405/09/%1").arg(24 + i));
        QCOMPARE(history.value(1).toString(), QStringLiteral("گام ") + steps[i]);
    }
}

// The bounced cheque's payment stays on the sale, marked, but no longer pays: the
// remainder and the customer's balance rise by its amount, and stay so when the sale
// is changed later.
void ChequeStatesTest::aBouncedChequeIsOwedAgain()
{
    Life scene;
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 60000);
    QCOMPARE(scene.customerDebtors(), QStringList{"1:60,000"});
    QVERIFY(scene.states.deposit(scene.saleCheque, "1405/09/20", {}).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 60000); // deposited still pays
    QVERIFY(scene.states.bounce(scene.saleCheque, "1405/09/24", QStringLiteral("كسر موجودي")).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 90000);
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(), QStringLiteral("90,000"));
    QCOMPARE(scene.customerDebtors(), QStringList{"1:90,000"});

    const SettledInvoice sale = scene.invoice(InvoiceKind::Sale, 1);
    QSqlQuery payments = scene.settlements.payments(sale);
    QVERIFY(payments.next());
    QCOMPARE(payments.value(QStringLiteral("Priced")).toLongLong(), 30000);
    QCOMPARE(payments.value(QStringLiteral("ChequeState")).toString(), ChequeStateTexts::Bounced);
    const SettlementFigures figures = scene.settlements.figures(sale).value();
    QCOMPARE(figures.remainder, 90000);
    QCOMPARE(figures.rows, 0); // no payment counts
    // A new payment can cover the whole sale again; the bounced cheque cannot be taken anew.
    QVERIFY(scene.settlements.payCash(sale, kToday, 90000, {}).ok());
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 0);
    // The store counts payments the same way when it reads the sale for a change.
    QCOMPARE(scene.store.load(InvoiceKind::Sale, 1, 15).value().settled, 90000);
}

// Passed on, the cheque pays the purchase and is no longer in hand; deleting that
// payment brings it back into the shop's hands as it was.
void ChequeStatesTest::passingOnPaysAPurchase()
{
    Life scene;
    ChequeBook book(scene.db());
    const ChequeStateFilter inHand = chequeStateFilters().at(1);
    QCOMPARE(inHand.caption, ChequeStateTexts::InHand);
    const auto keysInHand = [&] {
        QList<qint64> keys;
        QSqlQuery rows = book.listed(ChequeView::All, 0, 0, inHand);
        while (rows.next())
            keys << rows.value(0).toLongLong();
        return keys;
    };
    QCOMPARE(keysInHand(), (QList<qint64>{scene.saleCheque, 8}));

    QVERIFY(scene.states.passOn(scene.saleCheque, 2, "1405/09/24", QStringLiteral("به رضا عطار")).ok());
    QCOMPARE(scene.rem(InvoiceKind::Purchase, 2).toLongLong(), 20000);
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 60000); // the sale stays paid by it
    QCOMPARE(keysInHand(), QList<qint64>{8});
    QCOMPARE(stateNameOf(book, scene.saleCheque), ChequeStateTexts::PassedOn);
    const SettledInvoice purchase = scene.invoice(InvoiceKind::Purchase, 2);
    QSqlQuery payment = scene.settlements.payments(purchase);
    QVERIFY(payment.next());
    QCOMPARE(payment.value(QStringLiteral("R_ChB")).toLongLong(), scene.saleCheque);
    QCOMPARE(payment.value(QStringLiteral("TypeDP")).toString(), SettlementTexts::ByCheque);
    QCOMPARE(payment.value(QStringLiteral("NumCh")).toString(), QStringLiteral("700"));
    payment.finish();


    // The purchase's payment deleted: the cheque is in hand again, its passing on forgotten.
    QVERIFY(scene.settlements.deletePayment(purchase, 1).ok());
    QCOMPARE(scene.rem(InvoiceKind::Purchase, 2).toLongLong(), 50000);
    QCOMPARE(keysInHand(), (QList<qint64>{scene.saleCheque, 8}));
    QVERIFY(book.find(scene.saleCheque)->stateDate.isEmpty());
    QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
    // Passed on again, then the purchase deleted: the same.
    QVERIFY(scene.states.passOn(scene.saleCheque, 2, "1405/09/24", {}).ok());
    QVERIFY(scene.store.deleteInvoice(InvoiceKind::Purchase, 2, 9, 2).ok());
    QCOMPARE(book.find(scene.saleCheque)->state, ChequeState::Open);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab WHERE Type = 1").toInt(), 0);
}

void ChequeStatesTest::aPassedOnChequeIsAPayment()
{
    {
        // A cheque on its own passed on: the register cannot delete it, nor a
        // settlement take it.
        Life scene;
        QVERIFY(scene.states.passOn(8, 2, kToday, {}).ok());
        QCOMPARE(ChequeBook(scene.db()).remove(8).error(), ChequeTexts::DeleteThroughSettlement);
        scene.addInvoice(InvoiceKind::Sale, 3, "1405/09/01", 90000, 0);
        QCOMPARE(scene.settlements.payByCheque(scene.invoice(InvoiceKind::Sale, 3), 8).error(),
                 ChequeStateTexts::NotAllowed);
    }
    {
        // If it bounces, the seller is owed and the customer owes again.
        Life scene;
        QVERIFY(scene.states.passOn(scene.saleCheque, 2, "1405/09/24", {}).ok());
        QVERIFY(scene.states.bounce(scene.saleCheque, "1405/09/25", {}).ok());
        QCOMPARE(scene.rem(InvoiceKind::Purchase, 2).toLongLong(), 50000);
        QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 90000);
    }
}

void ChequeStatesTest::passingOnIsRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("purchase");
    QTest::addColumn<QString>("message");
    QTest::newRow("issued cheque") << 9 << qint64(2) << ChequeStateTexts::NotAllowed;
    QTest::newRow("no such purchase") << 8 << qint64(5) << ChequeStateTexts::NotAPurchase;
    QTest::newRow("a sale's code") << 8 << qint64(1) << ChequeStateTexts::NotAPurchase;
    QTest::newRow("more than the remainder") << 8 << qint64(4) << SettlementTexts::NotValid;
    QTest::newRow("due before the year") << 11 << qint64(2)
                                         << SettlementTexts::ChequeBeforeYear.arg("1404/12/20", "1405/01/01");
}

void ChequeStatesTest::passingOnIsRefused()
{
    QFETCH(int, key);
    QFETCH(qint64, purchase);
    QFETCH(QString, message);
    Life scene;
    scene.addInvoice(InvoiceKind::Purchase, 4, "1405/09/02", 15000, 0);
    scene.addInvoice(InvoiceKind::Purchase, 6, "1405/10/01", 90000, 0);
    scene.addCheque(11, "1404/12/20", 1000, "1100"); // carried over from last year
    const QString before = scene.moneyTables();
    QCOMPARE(scene.states.passOn(key, purchase, kToday, {}).error(), message);
    QCOMPARE(scene.moneyTables(), before);
}

void ChequeStatesTest::aFailedChangeLeavesEverything()
{
    // The state written or the step recorded fails: the remainder, the purchase's
    // payment and the state stay as they were.
    for (int failAt = 0; failAt < 2; ++failAt) {
        Life scene;
        const QString before = scene.moneyTables();
        scene.states.failAtStatement(failAt);
        QVERIFY(!scene.states.bounce(scene.saleCheque, kToday, {}).ok());
        QCOMPARE(scene.moneyTables(), before);
        scene.states.failAtStatement(failAt);
        QVERIFY(!scene.states.passOn(8, 2, kToday, {}).ok());
        QCOMPARE(scene.moneyTables(), before);
        QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
        QVERIFY(scene.states.passOn(8, 2, kToday, {}).ok()); // the next one goes through
    }
}

void ChequeStatesTest::theStateFilterNarrowsTheViews()
{
    Life scene;
    QVERIFY(scene.states.deposit(8, kToday, {}).ok());
    QVERIFY(scene.states.clear(9, kToday, {}).ok());
    ChequeBook book(scene.db());
    QStringList found;
    for (const ChequeStateFilter &filter : chequeStateFilters()) {
        QStringList numbers;
        QSqlQuery rows = book.listed(ChequeView::All, 0, 0, filter);
        while (rows.next())
            numbers << rows.value(QStringLiteral("NumCh")).toString();
        found << filter.caption + '=' + numbers.join(',');
    }
    QCOMPARE(found, (QStringList{"همه=700,900,800", "نزد صندوق=700", "در جريان وصول=800",
                                 "وصول شده=", "خرج شده=", "صادر شده=", "پاس شده=900", "برگشتي="}));
    // The printed order: by state, then by due date.
    QSqlQuery printed = book.listed(ChequeView::All, 0, 0, {}, true);
    QStringList order;
    while (printed.next())
        order << printed.value(QStringLiteral("NumCh")).toString();
    QCOMPARE(order, (QStringList{"700", "800", "900"}));
}

void ChequeStatesTest::olderFilesStartInHandOrIssued()
{
    if (currentBackend() == Backend::Server)
        QSKIP("older year files are upgraded where they lie; the server's years are made new");
    TempYearFolder folder;
    const QString path = folder.pathFor(1389);
    makeLegacyYearFile(path);
    {
        ScratchConnection older(path);
        execOrFail(older.db(), "INSERT INTO CheckBank (R, AD, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced) VALUES "
                               "(1, 2, 'وارده', 'علي', '11', '1389/05/01', 13890501, 1000), "
                               "(2, 2, 'صادره', 'خود', '22', '1389/05/02', 13890502, 2000)");
    }
    YearDatabase database;
    QCOMPARE(database.open(path), YearDatabase::OpenStatus::Opened);
    QVERIFY(database.upgradeSchema().ok);
    ChequeBook book(database.connection());
    QCOMPARE(stateNameOf(book, 1), ChequeStateTexts::InHand);
    QCOMPARE(stateNameOf(book, 2), ChequeStateTexts::Issued);
    ChequeStates states(database.connection());
    QVERIFY(states.deposit(1, "1389/05/01", {}).ok());
    QVERIFY(states.clear(2, "1389/05/02", {}).ok());
    QCOMPARE(stateNameOf(book, 1), ChequeStateTexts::Deposited);
    QCOMPARE(stateNameOf(book, 2), ChequeStateTexts::Paid);
    QCOMPARE(SettingsStore(database.connection()).loginCache().chequeDays, SettingsLimits::DefaultChequeDays);
}

// Today 1405/09/24, three days ahead: received cheques still in hand due today, and the
// shop's own unpaid cheques due from today to 1405/09/27, each list in due order.
void ChequeStatesTest::theReminderKeepsTwoLists()
{
    MoneyScene scene(currentBackend());
    scene.addCheque(1, "1405/09/24", 1000, "11", "علي رضايي");
    scene.addCheque(2, "1405/09/24", 2000, "12", "مريم احمدي"); // deposited already
    scene.addCheque(3, "1405/09/25", 3000, "13", "حسن كريمي");  // received, due tomorrow
    scene.addCheque(4, "1405/09/27", 4000, "14", "فروشگاه");    // issued, in three days
    scene.addCheque(5, "1405/09/24", 5000, "15", "فروشگاه");    // issued, today
    scene.addCheque(6, "1405/09/28", 6000, "16", "فروشگاه");    // issued, in four days
    scene.addCheque(7, "1405/09/23", 7000, "17", "فروشگاه");    // issued, yesterday
    scene.addCheque(8, "1405/09/25", 8000, "18", "فروشگاه");    // issued, paid
    scene.exec("UPDATE CheckBank SET TypeCh = 'صادره' WHERE R >= 4");
    ChequeStates states(scene.db());
    QVERIFY(states.deposit(2, kToday, {}).ok());
    QVERIFY(states.clear(8, kToday, {}).ok());

    const DueReminder due = dueReminder(scene.db(), kToday, 3);
    const auto numbers = [](const QList<DueCheque> &cheques) {
        QStringList found;
        for (const DueCheque &cheque : cheques)
            found << cheque.number;
        return found;
    };
    QCOMPARE(numbers(due.receivedToday), QStringList{"11"});
    QCOMPARE(numbers(due.issuedAhead), (QStringList{"15", "14"}));
    QVERIFY(due.anyDueOn(kToday));
    QCOMPARE(due.text(), QStringLiteral("چك هاي دريافتي سررسيد امروز:\n"
                                        "11 - علي رضايي - 1,000 ريال\n\n"
                                        "چك هاي صادره سررسيد امروز تا 3 روز آينده:\n"
                                        "1405/09/24 - 15 - فروشگاه - 5,000 ريال\n"
                                        "1405/09/27 - 14 - فروشگاه - 4,000 ريال"));
    // No days ahead: only today's; an issued cheque a day ahead alone is not due today.
    QCOMPARE(numbers(dueReminder(scene.db(), kToday, 0).issuedAhead), QStringList{"15"});
    const DueReminder tomorrow = dueReminder(scene.db(), "1405/09/26", 1);
    QCOMPARE(numbers(tomorrow.issuedAhead), QStringList{"14"});
    QVERIFY(tomorrow.receivedToday.isEmpty());
    QVERIFY(!tomorrow.anyDueOn("1405/09/26"));
}

QTEST_GUILESS_MAIN(ChequeStatesTest)
#include "tst_cheque_states.moc"
