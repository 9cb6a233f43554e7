// An invoice stored with its tender (new or changed), or settled by one, on both engines: whole with its payments, its
// card approvals and its shift's entries, or not at all.
#include "invoices/TenderStore.h"
#include "money/CardPayments.h"
#include "money/Settlements.h"
#include "money/Shifts.h"
#include "money/TenderSettlement.h"
#include "reports/AccountStatement.h"
#include "support/SaleScene.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A sale of 2 notebooks (40,000) on the scene's day, and a card approval of an amount.
struct Scene : SaleScene {
    // The base is built first, so db() is ready when the two stores take it. The sale is only
    // prepared here; each test stores it itself.
    Scene() : SaleScene(currentBackend()), tenders(db()), cards(db())
    {
        sale = store.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
        GridLine &line = sale.grid.row(0);
        line.goods = QStringLiteral("دفتر");
        line.setText(LineCell::SalePrice, QStringLiteral("20000"));
        line.setText(LineCell::Count, QStringLiteral("2"));
        // Must follow the price and count and come before the totals are read below: 20,000 times
        // 2 gives the 40,000 that the header takes.
        sale.grid.computeLineTotal(0);
        sale.header.name = QStringLiteral("علي");
        // The customer whose account statement settledByATender reads back.
        sale.header.party = 1;
        sale.header.count = sale.grid.totals().value().count;
        sale.header.total = sale.grid.totals().value().price;
    }
    // Takes an approval through the card journal as a terminal would: a request is opened, then
    // its answer is recorded under the same key. The payment returned carries that key, and the
    // approval stays unfinished until an invoice or settlement records it.
    TenderPayment approvedCard(qint64 amount)
    {
        const qint64 key = cards.open(TerminalRequest::Purpose::Sale, amount, "tcp t:1", "3-1").value().payment;
        TerminalAnswer answer{true, key, amount, QStringLiteral("5551"), {}, QStringLiteral("603799******1234")};
        // QVERIFY returns without a value and cannot be used in a function that returns one, so a
        // failure is thrown.
        if (!cards.record(key, TerminalOutcome{TerminalState::Approved, answer, {}}))
            throw std::runtime_error("approval not recorded");
        return TenderPayment{PaymentKind::Card, amount, QStringLiteral("5551"), answer.card, key};
    }
    // A picture of all rows in the tables a tender can touch. Equal texts before and after a
    // refused or failed write show that nothing of it was left behind, in the stock, the card
    // journal and the shift entries too.
    QString books() const
    {
        QStringList all;
        for (const char *table :
             {"Data_FactKh1", "Data_FactKh2", "Data_Anbar", "Tasvehesab", "TerminalPayments", "ShiftEntries"})
            all << tableRows(db(), table);
        return all.join('\n');
    }
    LoadedInvoice sale;
    TenderStore tenders;
    CardPayments cards;
};

} // namespace

class TenderStoreTest : public QObject {
    Q_OBJECT
private slots:
    // These rows are global test data, so each test below runs once for each engine, and Scene
    // opens the one whose turn it is.
    void initTestCase_data() { addBackendRows(); }
    void storedWithItsPayments();
    void aFailedWriteStoresNothing();
    void anApprovalPaysOneInvoiceOnly();
    void settledByATender_data();
    void settledByATender();
    void aChangeTendersWhatItsPaymentsLeave();
};

// A mixed tender: of 40,000, 10,000 is cash, 15,000 card and 5,000 transfer, leaving 10,000. Cash
// goes into the invoice's own paid amount, while card and transfer each get a settlement row,
// numbered in the order given.
void TenderStoreTest::storedWithItsPayments()
{
    Scene scene;
    const TenderPayment card = scene.approvedCard(15000);
    const TenderPayment transfer{PaymentKind::Transfer, 5000, QStringLiteral("777"), {}, std::nullopt};
    QVERIFY(scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 10000, {card, transfer}));
    // Cash is the invoice's paid amount; 10,000 left owing by the customer.
    QCOMPARE(scene.value("SELECT PP || ':' || Rem || ':' || RemView FROM Data_FactKh1").toString(),
             QStringLiteral("10000:10000:10,000"));
    const auto payment = [&](int row) {
        return scene
            .value(QStringLiteral("SELECT TypeDP || ':' || Priced || ':' || NumCh || ':' || \"Desc\" FROM Tasvehesab "
                                  "WHERE R = %1")
                       .arg(row))
            .toString();
    };
    QCOMPARE(payment(1), "كارتخوان:15000:5551:" + PaymentKindTexts::CardDetails.arg("603799******1234", "5551"));
    QCOMPARE(payment(2), QStringLiteral("انتقال وجه:5000:777:مرجع 777"));
    QCOMPARE(scene.cards.unfinished().size(), 0);
    // The journal entry now points to settlement row 1, the card's.
    QCOMPARE(scene.cards.find(*card.journal)->payment, 1);
    // Two of the ten notebooks in stock are sold.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("8"));
}

// Makes the store fail at statement 0, then 1, and so on, until a run gets through because the
// failing point lies beyond its last statement. After each failure the books must be as before and
// the approval still waiting, so that the same card can be used in the next round.
void TenderStoreTest::aFailedWriteStoresNothing()
{
    Scene scene;
    const TenderPayment card = scene.approvedCard(30000);
    int failures = 0;
    for (int at = 0;; ++at) {
        const QString before = scene.books();
        scene.tenders.failAtStatement(at);
        const Status stored = scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 10000, {card});
        if (stored.ok())
            break;
        // Ends the loop if storing fails for some other reason, which no higher number would cure,
        // and shows the error.
        QVERIFY2(at < 10, qPrintable(stored.error()));
        QCOMPARE(scene.books(), before);
        // The approval waits for the cashier until an invoice records it.
        QCOMPARE(scene.cards.unfinished().size(), 1);
        ++failures;
    }
    // Shows that the failures really happened: had the first run succeeded, the checks inside the
    // loop would have been skipped.
    QVERIFY(failures >= 2);
    QCOMPARE(scene.cards.unfinished().size(), 0);
}

// The approval pays the first invoice in full. Offering the same journal key for a second one must
// be refused, or one card charge would count as 40,000 received twice.
void TenderStoreTest::anApprovalPaysOneInvoiceOnly()
{
    Scene scene;
    const TenderPayment card = scene.approvedCard(40000);
    QVERIFY(scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 0, {card}));
    const QString before = scene.books();
    LoadedInvoice second = scene.store.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
    second.grid = scene.sale.grid;
    second.header = scene.sale.header;
    // The copied header gets the next number, so the refusal cannot come from a number already in
    // use.
    second.header.code = second.header.code + 1;
    QVERIFY(!scene.tenders.storeNew(second.header, second.grid, 0, {card}));
    QCOMPARE(scene.books(), before);
}

// Each row settles a sale with 30,000 open. 5,000 + 20,000 + 5,000 closes it, 12,000 leaves
// 18,000, and 5,000 + 20,000 + 6,000 is 1,000 too much and refused. The last two rows differ only
// in whether the till's shift is open.
void TenderStoreTest::settledByATender_data()
{
    QTest::addColumn<qint64>("cash");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<qint64>("transfer");
    QTest::addColumn<QString>("shift"); // "": none kept, "open", "closed": kept, none open
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("rows"); // the settlement rows stored, by kind and amount
    QTest::addColumn<qint64>("remainder");
    const QString noShift = ShiftTexts::NoOpenShift.arg("1");
    QTest::newRow("split three ways") << qint64(5000) << qint64(20000) << qint64(5000) << "" << QString()
                                      << "نقدي 5000|كارتخوان 20000|انتقال وجه 5000" << qint64(0);
    QTest::newRow("card alone, the rest left owing")
        << qint64(0) << qint64(12000) << qint64(0) << "" << QString() << "كارتخوان 12000" << qint64(18000);
    QTest::newRow("beyond the remainder")
        << qint64(5000) << qint64(20000) << qint64(6000) << "" << SettlementTexts::NotValid << "" << qint64(30000);
    QTest::newRow("into the till's open shift") << qint64(5000) << qint64(10000) << qint64(0) << "open" << QString()
                                                << "نقدي 5000|كارتخوان 10000" << qint64(15000);
    QTest::newRow("the till has no open shift")
        << qint64(5000) << qint64(10000) << qint64(0) << "closed" << noShift << "" << qint64(30000);
}

// Stores the sale, settles it by the row's tender, then reads the result from each place that
// shows it: the payment list, the customer's statement, the invoice's remainder, the card journal
// and the shift.
void TenderStoreTest::settledByATender()
{
    QFETCH(qint64, cash);
    QFETCH(qint64, card);
    QFETCH(qint64, transfer);
    QFETCH(QString, shift);
    QFETCH(QString, refusal);
    QFETCH(QString, rows);
    QFETCH(qint64, remainder);
    Scene scene;
    // The sale stored with 10,000 received: 30,000 open.
    QVERIFY(scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 10000, {}));
    Shifts shifts(scene.db());
    TenderSettlement settling(scene.db());
    // "open" and "closed" both tie the settlement to till 1. Only "open" then opens a shift, so
    // "closed" meets a till that must have one and does not.
    if (!shift.isEmpty())
        settling.keepShiftsOf(QStringLiteral("1"));
    if (shift == "open")
        QVERIFY(shifts.open("1", "admin", "1405/09/24", "1405-09-24T08:00:00", 100000));
    Settlements settlements(scene.db());
    // Read after the sale is stored, so that it describes the invoice with its 10,000 already
    // received.
    const SettledInvoice invoice = settlements.invoice(InvoiceKind::Sale, scene.sale.header.code).value();
    QList<TenderPayment> payments;
    // A card amount of 0 must not open a journal entry, since that would leave an approval
    // waiting.
    if (card > 0)
        payments << scene.approvedCard(card);
    if (transfer > 0)
        payments << TenderPayment{PaymentKind::Transfer, transfer, QStringLiteral("778"), {}, std::nullopt};
    // Taken after approvedCard, which itself writes to TerminalPayments; an earlier copy would
    // differ even when the settlement stores nothing.
    const QString before = scene.books();
    const Status stored = settling.store(invoice, cash, payments, QStringLiteral("1405/09/26"));
    QCOMPARE(stored.error(), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(scene.books(), before);
        // The approval waits for the cashier until a settlement records it.
        QCOMPARE(scene.cards.unfinished().size(), 1);
        return;
    }
    QStringList kinds;
    QSqlQuery listed = settlements.payments(invoice);
    while (listed.next()) {
        kinds << QStringLiteral("%1 %2").arg(listed.value(PaymentListColumns::Form).toString().trimmed(),
                                             listed.value(PaymentListColumns::Amount).toString());
        // The rows carry the day of the settlement, not the 24th on which the sale was made.
        QCOMPARE(listed.value(PaymentListColumns::Date).toString(), QStringLiteral("1405/09/26"));
    }
    QCOMPARE(kinds.join('|'), rows);
    // The customer's statement shows each with its kind and reference.
    QStringList shown;
    for (const StatementPayment &payment : AccountStatement(scene.db()).payments(StatementKind::Customers, 1))
        shown << QStringLiteral("%1 %2").arg(payment.kind, payment.reference);
    QStringList expected;
    // Turns an expected "kind amount" into "kind reference". The section drops only the last word,
    // so a kind of two words stays whole: "انتقال وجه 5000" becomes "انتقال وجه 778". Cash has no
    // reference and keeps just the space after its kind.
    for (const QString &row : rows.split('|'))
        expected << row.section(' ', 0, -2) + ' '
                        + (row.startsWith(PaymentKindTexts::Card)       ? QStringLiteral("5551")
                           : row.startsWith(PaymentKindTexts::Transfer) ? QStringLiteral("778")
                                                                        : QString());
    QCOMPARE(shown, expected);
    QCOMPARE(scene.value("SELECT Rem FROM Data_FactKh1").toLongLong(), remainder);
    QCOMPARE(scene.cards.unfinished().size(), 0);
    if (shift == "open") {
        // The 10,000 received with the sale is not among these entries, because the sale was
        // stored before the shift was opened.
        const QList<ShiftEntryRow> entries = shifts.entries(shifts.openShift("1")->key);
        QStringList kept;
        for (const ShiftEntryRow &entry : entries)
            kept << QStringLiteral("%1 %2 %3").arg(entry.kind).arg(entry.amount).arg(entry.code.value_or(0));
        const QString code = QString::number(scene.sale.header.code);
        // The settlement's cash and card, of the sale settled.
        QCOMPARE(kept, QStringList({"0 5000 " + code, "1 10000 " + code}));
    }
}

// Follows one invoice through a sale, a later payment and a change of price, to show how much of
// the new total a tender may still cover.
void TenderStoreTest::aChangeTendersWhatItsPaymentsLeave()
{
    Scene scene;
    // 30,000 paid at the sale and 10,000 since; then its price is raised to 60,000.
    QVERIFY(scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 30000, {}));
    const qint64 code = scene.sale.header.code;
    Settlements settlements(scene.db());
    QVERIFY(settlements.payCash(settlements.invoice(InvoiceKind::Sale, code).value(), "1405/09/25", 10000, {}));
    LoadedInvoice loaded = scene.store.load(InvoiceKind::Sale, code, 10).value();
    // Counts only the payment made since; the 30,000 paid at the sale is the invoice's own paid
    // amount.
    QCOMPARE(loaded.settled, 10000);
    loaded.grid.row(0).setText(LineCell::SalePrice, QStringLiteral("30000"));
    loaded.grid.computeLineTotal(0);
    // A copy, so that loaded.header keeps the stored total for storeChange while this one takes
    // the new total.
    InvoiceHeader header = loaded.header;
    header.total = loaded.grid.totals().value().price;
    // 60,000 less the 10,000 settled since. The 30,000 paid at the sale is not taken off, because
    // the change tenders that part again.
    QCOMPARE(TenderStore::changeTenderTotal(header.total, loaded), 50000);
    const TenderPayment card = scene.approvedCard(25000);
    QVERIFY(scene.tenders.storeChange(header, loaded.grid, loaded, 20000, {card}, QStringLiteral("1405/09/26")));
    // Cash is its paid amount; the card a row of its own dated the day of the change; 5,000 owing.
    QCOMPARE(scene.value(QStringLiteral("SELECT SumP || ':' || PP || ':' || Rem FROM Data_FactKh1")).toString(),
             QStringLiteral("60000:20000:5000"));
    // The cash payment of the 25th stays as it was and the card adds one row; the 20,000 cash of
    // the change makes none.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 2);
    QCOMPARE(scene.value("SELECT DateChD FROM Tasvehesab WHERE TypeDP = 'كارتخوان'").toString(),
             QStringLiteral("1405/09/26"));
    QCOMPARE(scene.cards.unfinished().size(), 0);
    // A tender beyond what is left is refused whole.
    loaded = scene.store.load(InvoiceKind::Sale, code, 10).value();
    const QString before = scene.books();
    // The invoice was loaded again because the card row now counts as settled: 60,000 less 10,000
    // and 25,000 leaves 25,000 to tender, so 30,000 is too much.
    QVERIFY(!scene.tenders.storeChange(header, loaded.grid, loaded, 30000, {}, QStringLiteral("1405/09/26")));
    QCOMPARE(scene.books(), before);
}

// Nothing here needs a window or fonts, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TenderStoreTest)
#include "tst_tender_store.moc"
