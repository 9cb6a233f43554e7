/*
 * Checks the rules an invoice is typed in by, with plain values and no window. Typed texts go
 * through checkSave, whose problem is turned into the message shown, and impossibleDateText picks
 * out the dates the calendar lacks. InvoiceAmounts holds total, paid, settled and remainder, and
 * is tried both from a header already shown and from the lines of a grid. In the grid path the
 * line totals are computed first, then summed by sumLines, and a discount is applied last, because
 * each step reads what the one before it left.
 */
#include "invoices/InvoiceEntry.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QTest>

using namespace bazarnova;

class InvoiceEntryTest : public QObject {
    Q_OBJECT
private slots:
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void impossibleDateIsNamed_data();
    void impossibleDateIsNamed();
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
    QTest::addColumn<QString>("message"); // empty: may be stored; an impossible date is named
    QTest::newRow("fine") << "علي"
                          << "1405/09/24"
                          << "50,000"
                          << "10"
                          << "108,000"
                          << "";
    // The upper edge of what may be paid: 108,000 on 108,000 leaves a remainder of 0 and is
    // stored.
    QTest::newRow("paid equals total") << "علي"
                                       << "1405/09/24"
                                       << "108,000"
                                       << "0"
                                       << "108,000"
                                       << "";
    // The date of another year and the empty paid and discount boxes are wrong here as well, so
    // the message shows that the name is checked ahead of them.
    QTest::newRow("no name or family, before all else") << ""
                                                        << "1404/01/01"
                                                        << ""
                                                        << ""
                                                        << "0" << EntryTexts::NoParty;
    // The date exists, but its year is not the 1405 handed to checkSave. It gets the same message
    // as a date or an amount left unfilled.
    QTest::newRow("date of last year") << "علي"
                                       << "1404/09/24"
                                       << "0"
                                       << "0"
                                       << "0" << EntryTexts::Incomplete;
    QTest::newRow("date not complete") << "علي"
                                       << "1405/09/2 "
                                       << "0"
                                       << "0"
                                       << "0" << EntryTexts::Incomplete;
    QTest::newRow("paid empty") << "علي"
                                << "1405/09/24"
                                << ""
                                << "0"
                                << "0" << EntryTexts::Incomplete;
    // A discount of one space counts as empty.
    QTest::newRow("discount empty") << "علي"
                                    << "1405/09/24"
                                    << "0"
                                    << " "
                                    << "0" << EntryTexts::Incomplete;
    QTest::newRow("paid over the total") << "علي"
                                         << "1405/09/24"
                                         << "200,000"
                                         << "10"
                                         << "108,000" << rulesOf(InvoiceKind::Sale).overPayment;
    // This amount is above the total too, so the row also fixes the order: the limit is reported
    // before the overpayment.
    QTest::newRow("paid beyond the limit") << "علي"
                                           << "1405/09/24"
                                           << "3,000,000,000"
                                           << "0"
                                           << "108,000" << AmountTexts::BeyondLimit;
    // Only days the calendar has: these were stored once, with keys outside every month.
    QTest::newRow("Esfand 30 of a common year") << "علي"
                                                << "1405/12/30"
                                                << "0"
                                                << "0"
                                                << "0" << DateTexts::doesNotExist("1405/12/30");
    QTest::newRow("Mehr 31") << "علي"
                             << "1405/07/31"
                             << "0"
                             << "0"
                             << "0" << DateTexts::doesNotExist("1405/07/31");
    QTest::newRow("month 13") << "علي"
                              << "1405/13/45"
                              << "0"
                              << "0"
                              << "0" << DateTexts::doesNotExist("1405/13/45");
    QTest::newRow("month and day 0") << "علي"
                                     << "1405/00/00"
                                     << "0"
                                     << "0"
                                     << "0" << DateTexts::doesNotExist("1405/00/00");
    QTest::newRow("Shahrivar 31 exists") << "علي"
                                         << "1405/06/31"
                                         << "0"
                                         << "0"
                                         << "0"
                                         << "";
}

void InvoiceEntryTest::saveChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, paid);
    QFETCH(QString, discount);
    QFETCH(QString, total);
    QFETCH(QString, message);
    const SaveFields fields{name, QString(), date, paid, discount};
    // The total is the net one, after the discount, so 108,000 beside a discount of 10 is not
    // reduced again. The last argument is the year the date must lie in.
    const std::optional<SaveProblem> problem = checkSave(fields, parseAmount(total).value(), 1405);
    // An invoice that may be stored gives no problem, which compares as an empty message.
    QCOMPARE(problem ? saveProblemText(InvoiceKind::Sale, *problem, fields) : QString(), message);
}

void InvoiceEntryTest::impossibleDateIsNamed_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("named"); // none for a date the calendar has or one not written in full
    QTest::newRow("Esfand 30 of a common year") << "1405/12/30"
                                                << "1405/12/30";
    QTest::newRow("Mehr 31") << "1405/07/31"
                             << "1405/07/31";
    QTest::newRow("month 13") << "1405/13/45"
                              << "1405/13/45";
    // The blanks around the date are dropped before it is named in the message.
    QTest::newRow("month and day 0") << " 1405/00/00 "
                                     << "1405/00/00";
    QTest::newRow("Shahrivar 31 exists") << "1405/06/31"
                                         << "";
    // 1403 is a leap year of the calendar and 1405 is not, so the same day 30 passes here and is
    // named above.
    QTest::newRow("Esfand 30 of a leap year") << "1403/12/30"
                                              << "";
    // A date with blanks among its digits is not called impossible; checkSave reports it as
    // incomplete instead.
    QTest::newRow("not filled in") << "1405/1 /  "
                                   << "";
}

void InvoiceEntryTest::impossibleDateIsNamed()
{
    QFETCH(QString, date);
    QFETCH(QString, named);
    QCOMPARE(impossibleDateText(date).value_or(QString()),
             named.isEmpty() ? QString() : DateTexts::doesNotExist(named));
}

void InvoiceEntryTest::remainderKeepsItsTextWhenPaidIsMore_data()
{
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("remainder");
    QTest::newRow("total above paid") << qint64(50000) << qint64(58000);
    QTest::newRow("paid 0") << qint64(0) << qint64(108000);
    QTest::newRow("paid above total: unchanged") << qint64(200000) << qint64(7);
}

void InvoiceEntryTest::remainderKeepsItsTextWhenPaidIsMore()
{
    QFETCH(qint64, paid);
    QFETCH(qint64, remainder);
    // The three numbers do not agree on purpose: 108,000 less 108,007 would be -7, while the box
    // shows 7. A remainder of 7 after setPaid therefore means it was left alone, not computed
    // anew. With 50,000 paid it becomes 108,000 - 50,000 = 58,000.
    InvoiceHeader shown;
    shown.total = 108000;
    shown.remainder = 7;
    shown.paid = 108007;
    InvoiceAmounts amounts(shown);
    amounts.setPaid(paid);
    QCOMPARE(amounts.remainder(), remainder);
    QCOMPARE(amounts.paid(), paid);
    // Payments recorded after entry lower what the remainder box shows, as they lower Rem.
    amounts.setSettled(1000);
    // With 50,000 paid the 1,000 settled brings 58,000 down to 57,000. With 200,000 paid, more
    // than the total, the 7 stays even now.
    QCOMPARE(amounts.remainder(), paid <= 108000 ? remainder - 1000 : 7);
}

void InvoiceEntryTest::pickedGoodsBringTheKindsPrice()
{
    // Name and price carry blanks at both ends, to show that placeGoods trims them on their way
    // into the line.
    GoodsItem goods;
    goods.name = QStringLiteral(" دفتر ");
    goods.priceView = QStringLiteral(" 20,000 ");
    goods.purchasePrice = 15000;
    goods.stock = Quantity::fromWhole(4);
    LineGrid sale(InvoiceKind::Sale, 3);
    placeGoods(sale, 1, goods);
    QCOMPARE(sale.row(1).goods, QStringLiteral("دفتر"));
    QCOMPARE(sale.row(1).text(LineCell::SalePrice), QStringLiteral("20,000"));
    QCOMPARE(sale.row(1).stockOnHand, Quantity::fromWhole(4));
    // A purchase return brings the price the goods were bought at, as grouped text, and leaves the
    // sale price empty.
    LineGrid purchaseReturn(InvoiceKind::PurchaseReturn, 3);
    placeGoods(purchaseReturn, 0, goods);
    QCOMPARE(purchaseReturn.row(0).text(LineCell::PurchasePrice), QStringLiteral("15,000"));
    QVERIFY(purchaseReturn.row(0).text(LineCell::SalePrice).isEmpty());
    // A purchase brings the name alone: both prices are left to be typed from the new bill.
    LineGrid purchase(InvoiceKind::Purchase, 3);
    placeGoods(purchase, 0, goods);
    QCOMPARE(purchase.row(0).goods, QStringLiteral("دفتر"));
    QVERIFY(purchase.row(0).text(LineCell::PurchasePrice).isEmpty()
            && purchase.row(0).text(LineCell::SalePrice).isEmpty());
}

void InvoiceEntryTest::discountOnTheGrid()
{
    LineGrid grid(InvoiceKind::Sale, 3);
    // 3,333 × 1.5 is 4,999.5, rounded to 5,000; with the 2,000 of row 2 the sum is 7,000. Row 1
    // stays empty in between and is passed over by the sum.
    grid.row(0) = GridLine(lineFromTexts("دفتر", "", "3,333", "1.5", ""));
    QVERIFY(grid.computeLineTotal(0).ok());
    grid.row(2) = GridLine(lineFromTexts("قلم", "", "1,000", "2", ""));
    QVERIFY(grid.computeLineTotal(2).ok());
    InvoiceAmounts amounts;
    // The value of sumLines lists the rows that could not be read, so an empty list means both
    // filled lines were counted.
    QVERIFY(amounts.sumLines(grid).value().isEmpty());
    QCOMPARE(amounts.count().toText(), QStringLiteral("3.5"));
    QCOMPARE(amounts.total(), 7000);
    // Each discount starts from the 7,000 of the lines, not from the total the last one left: 10
    // percent gives 6,300, an empty one returns to 7,000, and an amount of 1,500 gives 5,500.
    const QList<std::tuple<QString, bool, qint64>> discounts{
        {"10", false, 6300}, {"", false, 7000}, {"1,500", true, 5500}};
    for (const auto &[discount, isAmount, total] : discounts) {
        QVERIFY(amounts.applyDiscount(grid, discount, isAmount).ok());
        QCOMPARE(amounts.total(), total);
        QCOMPARE(amounts.remainder(), total); // nothing paid yet
    }
    QVERIFY(!amounts.applyDiscount(grid, "abc", false).ok());
    QCOMPARE(amounts.total(), 5500); // a refused discount leaves the total as shown
}

// Runs on a QCoreApplication, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(InvoiceEntryTest)
#include "tst_invoice_entry.moc"
