// The prices a return takes by default from the invoice it returns: the rule over lines, and the lines read from the
// books.
#include "invoices/ReturnPrices.h"

#include "support/PurchaseScene.h"
#include "values/Amount.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// "goods|N2|N3;…": lines as stored.
QList<InvoiceLineRow> lines(const QString &text)
{
    QList<InvoiceLineRow> rows;
    // Empty lines are kept, so "||" yields a row without goods. Each line needs its two bars, as
    // three parts are read.
    for (const QString &line : text.split(QLatin1Char(';'))) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // The count is fixed at 1 and the total left empty, since the tables vary only goods and
        // prices.
        rows.append(lineFromTexts(parts[0], parts[1], parts[2], QStringLiteral("1"), QString()));
    }
    return rows;
}

// "goods=price;…" in name order.
QString pricesText(const QHash<QString, qint64> &prices)
{
    QStringList texts;
    // A QHash has no defined order, so the texts are sorted afterwards. Without that the
    // comparison could fail from run to run.
    for (auto it = prices.constBegin(); it != prices.constEnd(); ++it)
        texts << it.key() + QLatin1Char('=') + QString::number(it.value());
    texts.sort();
    return texts.join(QLatin1Char(';'));
}

} // namespace

class ReturnPricesTest : public QObject {
    Q_OBJECT
private slots:
    void chargedPrices_data();
    void chargedPrices();
    void pricedAsCharged_data();
    void pricedAsCharged();
    void readsTheReturnedInvoice();
};

void ReturnPricesTest::chargedPrices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("prices");
    // The column is declared as int, so kinds are stored as numbers and cast back in the test.
    const int saleReturn = int(InvoiceKind::SaleReturn);
    QTest::newRow("a sale's unit price") << saleReturn << "دفتر||20,000"
                                         << "دفتر=20000";
    // 18,000 is replaced by 20,000, the goods' last line, while the other goods between them keeps
    // its own price.
    QTest::newRow("the last of several lines of the goods") << saleReturn << "دفتر||18,000;قلم||10,000;دفتر||20,000"
                                                            << "دفتر=20000;قلم=10000";
    QTest::newRow("a later line without a price leaves the earlier one's") << saleReturn << "دفتر||18,000;دفتر||"
                                                                           << "دفتر=18000";
    // Text that is no number counts like a missing price: the 18,000 already found stays, and
    // nothing is reported.
    QTest::newRow("a price that does not read is passed over") << saleReturn << "دفتر||18,000;دفتر||1..2"
                                                               << "دفتر=18000";
    QTest::newRow("empty rows give nothing, names are trimmed") << saleReturn << "||;  دفتر ||5,000"
                                                                << "دفتر=5000";
    QTest::newRow("a purchase's purchase price, not its sale price")
        << int(InvoiceKind::PurchaseReturn) << "دفتر|16,000|21,000"
        << "دفتر=16000";
    // There is no fallback to the sale price of 21,000. The goods is left out of the result
    // altogether.
    QTest::newRow("a purchase line without its purchase price")
        << int(InvoiceKind::PurchaseReturn) << "دفتر||21,000" << QString();
}

void ReturnPricesTest::chargedPrices()
{
    QFETCH(int, kind);
    QFETCH(QString, lines);
    QFETCH(QString, prices);
    // Both qualifiers are needed: the slot hides the function of the same name, and the fetched
    // variable hides the helper that parses the lines.
    QCOMPARE(pricesText(bazarnova::chargedPrices(InvoiceKind(kind), ::lines(lines))), prices);
}

void ReturnPricesTest::pricedAsCharged_data()
{
    // The catalogue's دفتر: sale price 25,000, purchase price 17,500.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("prices"); // price|priceView|purchasePrice afterwards
    // A sale return replaces the price and its displayed text together, 20000 and "20,000", and
    // leaves the purchase price alone.
    QTest::newRow("sale return of goods the sale holds") << int(InvoiceKind::SaleReturn) << "دفتر"
                                                         << "20000|20,000|17500";
    // Goods without a charged price keep what the catalogue says.
    QTest::newRow("sale return of goods the sale does not hold") << int(InvoiceKind::SaleReturn) << "مداد"
                                                                 << "25000|25,000|17500";
    // Here the purchase price changes from 17500 to 16000, and the sale price stays as it was.
    QTest::newRow("purchase return of goods the purchase holds") << int(InvoiceKind::PurchaseReturn) << "دفتر"
                                                                 << "25000|25,000|16000";
}

void ReturnPricesTest::pricedAsCharged()
{
    QFETCH(int, kind);
    QFETCH(QString, goods);
    QFETCH(QString, prices);
    GoodsItem item;
    item.name = goods;
    item.price = 25000;
    item.priceView = QStringLiteral("25,000");
    item.purchasePrice = 17500;
    // Holds a single goods, so the table's other name tests the lookup that finds nothing.
    const QHash<QString, qint64> charged{
        {QStringLiteral("دفتر"), kind == int(InvoiceKind::SaleReturn) ? 20000 : 16000}};
    const GoodsItem priced = bazarnova::pricedAsCharged(item, InvoiceKind(kind), charged);
    QCOMPARE(QStringLiteral("%1|%2|%3").arg(priced.price).arg(priced.priceView).arg(priced.purchasePrice), prices);
    QCOMPARE(priced.name, goods);
}

void ReturnPricesTest::readsTheReturnedInvoice()
{
    PurchaseScene scene;
    // Purchase 1 and sale 1 share their code: each return reads its own kind's lines.
    const qint64 purchase = scene.storePurchase("1405/09/20", 1, {{"دفتر", "10", "16,000", "21,000"}});
    // The first goods is sold on two lines at different prices, so reading from the books must
    // also keep the line order for the last price, 20,000, to win.
    const qint64 sale = scene.storeSale("1405/09/20", "علي", "رضايي", 1,
                                        {{"دفتر", "2", "18,000"}, {"قلم", "1", "10,000"}, {"دفتر", "3", "20,000"}});
    // The checks below depend on this: with different codes, a read that ignored the kind could go
    // unnoticed.
    QCOMPARE(sale, purchase);
    QCOMPARE(pricesText(scene.books.make<ReturnPrices>(InvoiceKind::SaleReturn).of(sale)),
             QStringLiteral("دفتر=20000;قلم=10000"));
    QCOMPARE(pricesText(scene.books.make<ReturnPrices>(InvoiceKind::PurchaseReturn).of(purchase)),
             QStringLiteral("دفتر=16000"));
    // No sale is stored under the next code, and the result is an empty set of prices.
    QCOMPARE(pricesText(scene.books.make<ReturnPrices>(InvoiceKind::SaleReturn).of(sale + 1)), QString());
    // Kinds that are no returns have no invoice to take prices from.
    QCOMPARE(pricesText(scene.books.make<ReturnPrices>(InvoiceKind::Sale).of(sale)), QString());
}

QTEST_MAIN(ReturnPricesTest)
#include "tst_return_prices.moc"
