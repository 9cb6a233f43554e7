#include "data/Amount.h"
#include "invoices/InvoiceEntry.h"

#include <QTest>

using namespace bazarnova;

class InvoiceEntryTest : public QObject {
    Q_OBJECT
private slots:
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void remainderKeepsItsTextWhenPaidIsMore_data();
    void remainderKeepsItsTextWhenPaidIsMore();
    void pickedGoodsBringTheKindsPrice();
    void discountOnTheGrid();
};

void InvoiceEntryTest::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message"); // empty: may be stored
    QTest::newRow("fine") << "علي" << "1405/09/24" << "50,000" << "10" << "108,000" << "";
    QTest::newRow("paid equals total") << "علي" << "1405/09/24" << "108,000" << "0" << "108,000" << "";
    QTest::newRow("no name or family, before all else") << "" << "1404/01/01" << "" << "" << "0" << SaleTexts::NoParty;
    QTest::newRow("date of last year") << "علي" << "1404/09/24" << "0" << "0" << "0" << SaleTexts::Incomplete;
    QTest::newRow("date not complete") << "علي" << "1405/09/2 " << "0" << "0" << "0" << SaleTexts::Incomplete;
    QTest::newRow("paid empty") << "علي" << "1405/09/24" << "" << "0" << "0" << SaleTexts::Incomplete;
    QTest::newRow("discount empty") << "علي" << "1405/09/24" << "0" << " " << "0" << SaleTexts::Incomplete;
    QTest::newRow("paid over the total") << "علي" << "1405/09/24" << "200,000" << "10" << "108,000"
                                         << SaleTexts::OverReceipt;
    QTest::newRow("paid beyond the limit") << "علي" << "1405/09/24" << "3,000,000,000" << "0" << "108,000"
                                           << AmountTexts::BeyondLimit;
}

void InvoiceEntryTest::saveChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, total);
    QFETCH(QString, message);
    InvoiceHeader header;
    header.name = name;
    header.date = date;
    header.paid = paid;
    header.discount = discount;
    header.total = total;
    const std::optional<SaleProblem> problem = checkSale(header, 1405);
    QCOMPARE(problem ? saleProblemText(*problem) : QString(), message);
}

void InvoiceEntryTest::remainderKeepsItsTextWhenPaidIsMore_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("remainder");
    QTest::newRow("total above paid") << "108,000" << "50,000" << "58,000";
    QTest::newRow("paid empty counts 0") << "108,000" << "" << "108,000";
    QTest::newRow("paid above total: unchanged") << "108,000" << "200,000" << "7";
    QTest::newRow("unreadable: unchanged") << "108,000" << "12a" << "7";
}

void InvoiceEntryTest::remainderKeepsItsTextWhenPaidIsMore()
{
    QFETCH(QString, total);
    QFETCH(QString, paid);
    QFETCH(QString, remainder);
    QCOMPARE(remainderAfter(total, paid, QStringLiteral("7")), remainder);
}

void InvoiceEntryTest::pickedGoodsBringTheKindsPrice()
{
    GoodsItem goods;
    goods.name = QStringLiteral(" دفتر ");
    goods.priceView = QStringLiteral(" 20,000 ");
    goods.purchasePrice = 15000;
    goods.stock = Quantity::fromWhole(4);
    LineGrid sale(InvoiceKind::Sale, 3);
    placeGoods(sale, 1, goods);
    QCOMPARE(sale.row(1).n1, QStringLiteral("دفتر"));
    QCOMPARE(sale.row(1).n3, QStringLiteral("20,000"));
    QCOMPARE(sale.row(1).stockOnHand, Quantity::fromWhole(4));
    LineGrid purchaseReturn(InvoiceKind::PurchaseReturn, 3);
    placeGoods(purchaseReturn, 0, goods);
    QCOMPARE(purchaseReturn.row(0).n2, QStringLiteral("15,000"));
    QVERIFY(purchaseReturn.row(0).n3.isEmpty());
    LineGrid purchase(InvoiceKind::Purchase, 3);
    placeGoods(purchase, 0, goods);
    QCOMPARE(purchase.row(0).n1, QStringLiteral("دفتر"));
    QVERIFY(purchase.row(0).n2.isEmpty() && purchase.row(0).n3.isEmpty());
}

void InvoiceEntryTest::discountOnTheGrid()
{
    LineGrid grid(InvoiceKind::Sale, 3);
    grid.row(0) = {"دفتر", "", "3,333", "1.5", "", Quantity()};
    QVERIFY(grid.computeLineTotal(0).ok());
    grid.row(2) = {"قلم", "", "1,000", "2", "", Quantity()};
    QVERIFY(grid.computeLineTotal(2).ok());
    const Outcome<GridSums> sums = gridSums(grid);
    QCOMPARE(sums.value().count, QStringLiteral("3.5"));
    QCOMPARE(sums.value().price, QStringLiteral("7,000"));
    QCOMPARE(totalAfterDiscount(grid, "10", false).value(), QStringLiteral("6,300"));
    QCOMPARE(totalAfterDiscount(grid, "", false).value(), QStringLiteral("7,000"));
    QCOMPARE(totalAfterDiscount(grid, "1,500", true).value(), QStringLiteral("5,500"));
    QVERIFY(!totalAfterDiscount(grid, "abc", false).ok());
}

QTEST_GUILESS_MAIN(InvoiceEntryTest)
#include "tst_invoice_entry.moc"
