// A new invoice stored with its tender, on both engines: whole with its payments and its card approvals, or not at all.
#include "invoices/TenderStore.h"
#include "money/CardPayments.h"
#include "support/SaleScene.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A sale of 2 notebooks (40,000) on the scene's day, and a card approval of an amount.
struct Scene : SaleScene {
    Scene() : SaleScene(currentBackend()), tenders(db()), cards(db())
    {
        sale = store.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
        GridLine &line = sale.grid.row(0);
        line.goods = QStringLiteral("دفتر");
        line.setText(LineCell::SalePrice, QStringLiteral("20000"));
        line.setText(LineCell::Count, QStringLiteral("2"));
        sale.grid.computeLineTotal(0);
        sale.header.name = QStringLiteral("علي");
        sale.header.party = 1;
        sale.header.count = sale.grid.totals().value().count;
        sale.header.total = sale.grid.totals().value().price;
    }
    TenderPayment approvedCard(qint64 amount)
    {
        const qint64 key = cards.open(TerminalRequest::Purpose::Sale, amount, "tcp t:1", "3-1").value().payment;
        TerminalAnswer answer{true, key, amount, QStringLiteral("5551"), {}, QStringLiteral("603799******1234")};
        if (!cards.record(key, TerminalOutcome{TerminalState::Approved, answer, {}}))
            throw std::runtime_error("approval not recorded");
        return TenderPayment{PaymentKind::Card, amount, QStringLiteral("5551"), answer.card, key};
    }
    QString books() const
    {
        QStringList all;
        for (const char *table : {"Data_FactKh1", "Data_FactKh2", "Data_Anbar", "Tasvehesab", "TerminalPayments"})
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
    void initTestCase_data() { addBackendRows(); }
    void storedWithItsPayments();
    void aFailedWriteStoresNothing();
    void anApprovalPaysOneInvoiceOnly();
};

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
    QCOMPARE(scene.cards.find(*card.journal)->payment, 1);
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("8"));
}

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
        QVERIFY2(at < 10, qPrintable(stored.error()));
        QCOMPARE(scene.books(), before);
        // The approval waits for the cashier until an invoice records it.
        QCOMPARE(scene.cards.unfinished().size(), 1);
        ++failures;
    }
    QVERIFY(failures >= 2);
    QCOMPARE(scene.cards.unfinished().size(), 0);
}

void TenderStoreTest::anApprovalPaysOneInvoiceOnly()
{
    Scene scene;
    const TenderPayment card = scene.approvedCard(40000);
    QVERIFY(scene.tenders.storeNew(scene.sale.header, scene.sale.grid, 0, {card}));
    const QString before = scene.books();
    LoadedInvoice second = scene.store.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
    second.grid = scene.sale.grid;
    second.header = scene.sale.header;
    second.header.code = second.header.code + 1;
    QVERIFY(!scene.tenders.storeNew(second.header, second.grid, 0, {card}));
    QCOMPARE(scene.books(), before);
}

QTEST_GUILESS_MAIN(TenderStoreTest)
#include "tst_tender_store.moc"
