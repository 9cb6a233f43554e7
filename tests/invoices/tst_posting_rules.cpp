// The posting rules of invoices over plain values: stock moves, return limits, price checks and cost of goods.
#include "invoices/PostingRules.h"

#include "values/Amount.h"

#include <QTest>

using namespace bazarnova;

namespace {

// "X=10;Y=2.5": each goods with a quantity.
QHash<QString, Quantity> quantities(const QString &text)
{
    // An empty text gives an empty hash, which is how the tables say that nothing is stored. A
    // goods named twice would keep its last quantity, since insert replaces.
    QHash<QString, Quantity> counts;
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        // The parse result is dereferenced unchecked, so each quantity written in a table has to
        // be readable.
        counts.insert(parts[0], *Quantity::parse(parts[1]));
    }
    return counts;
}

// Keeps the order of the list, so comparing this text also checks that the moves come in name
// order. No moves give an empty text.
QString movesText(const QList<StockMove> &moves)
{
    QStringList texts;
    for (const StockMove &move : moves)
        texts << move.goods + QLatin1Char('=') + move.stock.toText();
    return texts.join(QLatin1Char(';'));
}

// Rows as "goods|count|price": the price is the kind's unit price (a purchase's both prices).
LineGrid grid(InvoiceKind kind, const QStringList &rows)
{
    // One row more than the texts, so the grid ends in an empty row and still has a row when the
    // list is empty, as for a deleted invoice.
    LineGrid g(kind, int(rows.size()) + 1);
    for (int index = 0; index < rows.size(); ++index) {
        const QStringList parts = rows[index].split(QLatin1Char('|'));
        GridLine &line = g.row(index);
        line.goods = parts[0];
        line.setText(LineCell::Count, parts[1]);
        // The kind's own rules name the cell, so the same row text serves sales, purchases and
        // their returns.
        line.setText(cellOf(rulesOf(kind).unitPrice), parts[2]);
        if (kind == InvoiceKind::Purchase)
            line.setText(LineCell::SalePrice, parts[2]);
    }
    return g;
}

// Builds the text of a refusal: the message, a line break, then the goods and the figure shown to
// the user. For example, goods X and "5" end in "X: 5".
QString refusal(const QString &message, const QString &goods, const QString &shown)
{
    return message + QLatin1Char('\n') + goods + QStringLiteral(": ") + shown;
}

} // namespace

// Each rule is tested through a table: the _data slot declares the columns and rows, and the slot
// of the same name runs once for every row. Fetched names and types must match the declared
// columns.
class PostingRulesTest : public QObject {
    Q_OBJECT
private slots:
    void stockWithoutTheInvoice_data();
    void stockWithoutTheInvoice();
    void stockMoves_data();
    void stockMoves();
    void returnLimit_data();
    void returnLimit();
    void purchasePrices_data();
    void purchasePrices();
    void lineFaults_data();
    void lineFaults();
    void refusedTotalAgreesWithTheSums_data();
    void refusedTotalAgreesWithTheSums();
    void costOfGoods_data();
    void costOfGoods();
    // Has no _data slot, so it runs once with its values written in the body.
    void invoiceCostStaysInTheStoredRange();
};

// The stock as it would be had the invoice never been stored. Kinds that take from the stock have
// their stored count added, and kinds that bring goods have it subtracted.
void PostingRulesTest::stockWithoutTheInvoice_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("onHand");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("without");
    QTest::newRow("a sale gives back what it took") << InvoiceKind::Sale << "5"
                                                    << "2"
                                                    << "7";
    // Takes from the stock as a sale does: 1 + 1.5 = 2.5.
    QTest::newRow("a purchase return too") << InvoiceKind::PurchaseReturn << "1"
                                           << "1.5"
                                           << "2.5";
    QTest::newRow("a purchase takes back what it brought") << InvoiceKind::Purchase << "10"
                                                           << "4"
                                                           << "6";
    // 2 - 5 = -3: the result is neither clamped to 0 nor refused here. Refusing is left to
    // movedStocks.
    QTest::newRow("a purchase whose goods were sold since reads below 0") << InvoiceKind::Purchase << "2"
                                                                          << "5"
                                                                          << "-3";
    QTest::newRow("a sale return takes back too") << InvoiceKind::SaleReturn << "3"
                                                  << "0.25"
                                                  << "2.75";
    QTest::newRow("a new invoice holds nothing") << InvoiceKind::Sale << "4"
                                                 << "0"
                                                 << "4";
}

void PostingRulesTest::stockWithoutTheInvoice()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, onHand);
    QFETCH(QString, stored);
    QFETCH(QString, without);
    QCOMPARE(stockWithout(kind, *Quantity::parse(onHand), *Quantity::parse(stored)).toText(), without);
}

// Each row goes from the stock on hand, through the stored counts undone, to the new grid's counts
// applied. A row expects either moves or a refusal, and leaves the other column empty.
void PostingRulesTest::stockMoves_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("onHand");
    QTest::addColumn<QString>("before");   // the stored counts
    QTest::addColumn<QStringList>("rows"); // the new grid
    QTest::addColumn<QString>("moves");    // the new stocks, in name order
    QTest::addColumn<QString>("refusal");  // or the refusal
    // The message for too little stock comes from the kind's rules, so the expected text follows
    // the rule table instead of repeating its wording.
    const QString overStock = rulesOf(InvoiceKind::Sale).overStock;
    // The rows are given as Y then X, while the moves are expected as X then Y: 10 - 2 = 8 and 3 -
    // 1 = 2.
    QTest::newRow("a new sale") << InvoiceKind::Sale << "X=10;Y=3"
                                << "" << QStringList{"Y|1|10", "X|2|1000"} << "X=8;Y=2"
                                << "";
    // The limit is inclusive: 2 + 3 uses up the 5 on hand and leaves 0.
    QTest::newRow("several rows of a goods up to its stock") << InvoiceKind::Sale << "X=5"
                                                             << "" << QStringList{"X|2|10", "X|3|10"} << "X=0"
                                                             << "";
    // Counts must be summed per goods before the check. Neither 3 nor 2.5 exceeds 5, but together
    // they make 5.5.
    QTest::newRow("several rows of a goods over its stock, each within it")
        << InvoiceKind::Sale << "X=5"
        << "" << QStringList{"X|3|10", "X|2.5|10"} << "" << refusal(overStock, "X", "5");
    // Both goods are short by 1 and Y stands first in the grid, yet X is named. The refusal
    // therefore does not depend on the order of the rows.
    QTest::newRow("over stock names the first goods by name")
        << InvoiceKind::Sale << "X=1;Y=1"
        << "" << QStringList{"Y|2|10", "X|2|10"} << "" << refusal(overStock, "X", "1");
    // The stored 2 are given back first: 3 + 2 = 5, which covers the new count of 5. Checking
    // against the 3 on hand would refuse a valid change.
    QTest::newRow("a changed sale counts what it took as there") << InvoiceKind::Sale << "X=3"
                                                                 << "X=2" << QStringList{"X|5|10"} << "X=0"
                                                                 << "";
    // The figure shown is 5, the 3 on hand plus the 2 this sale already holds, because that is the
    // most the changed sale may take.
    QTest::newRow("a changed sale over the stock without it names that stock")
        << InvoiceKind::Sale << "X=3"
        << "X=2" << QStringList{"X|6|10"} << "" << refusal(overStock, "X", "5");
    // X has no row in the new grid but is in the stored counts, so it must still move: 3 + 2 = 5.
    // Y is listed although its stock stays at 1 (1 + 1 - 1).
    QTest::newRow("goods that left a changed sale come back") << InvoiceKind::Sale << "X=3;Y=1"
                                                              << "X=2;Y=1" << QStringList{"Y|1|10"} << "X=5;Y=1"
                                                              << "";
    // Deleting is the same calculation with an empty grid: 3 + 2 - 0 = 5.
    QTest::newRow("a deleted sale gives everything back") << InvoiceKind::Sale << "X=3"
                                                          << "X=2" << QStringList{} << "X=5"
                                                          << "";
    // Z has no stock entry, so its count of 9 is passed over without a refusal and X still moves.
    QTest::newRow("goods not in the catalogue move nothing") << InvoiceKind::Sale << "X=3"
                                                             << "" << QStringList{"Z|9|10", "X|1|10"} << "X=2"
                                                             << "";
    // Purchases add, again summed over the rows: 1 + 2 + 0.5 = 3.5.
    QTest::newRow("a new purchase") << InvoiceKind::Purchase << "X=1"
                                    << "" << QStringList{"X|2|10", "X|0.5|10"} << "X=3.5"
                                    << "";
    // 4 - 10 + 5 = -1, so the change is refused. Unlike a sale, the figure shown is the 4 on hand,
    // not the stock without the invoice, which would read -6.
    QTest::newRow("a changed purchase whose goods were sold since names the stock on hand")
        << InvoiceKind::Purchase << "X=4"
        << "X=10" << QStringList{"X|5|10"} << "" << refusal(InvoiceTexts::StockBelowZero, "X", "4");
    // With no new rows the stock would be 4 - 10 = -6, so a purchase cannot be deleted once too
    // much of it has left the stock.
    QTest::newRow("a deleted purchase whose goods were sold since")
        << InvoiceKind::Purchase << "X=4"
        << "X=10" << QStringList{} << "" << refusal(InvoiceTexts::StockBelowZero, "X", "4");
    // Reaching exactly 0 is allowed. Only a result below 0 is refused.
    QTest::newRow("a deleted purchase down to 0") << InvoiceKind::Purchase << "X=10"
                                                  << "X=10" << QStringList{} << "X=0"
                                                  << "";
    // An excess of 0.001 is enough for a refusal, so counts are compared without rounding to whole
    // units.
    QTest::newRow("a purchase return over its stock")
        << InvoiceKind::PurchaseReturn << "X=1"
        << "" << QStringList{"X|1.001|10"} << "" << refusal(rulesOf(InvoiceKind::PurchaseReturn).overStock, "X", "1");
    // 0 - 1 + 3 = 2. Taking back the stored 1 passes through -1 on the way, and only the final
    // stock decides.
    QTest::newRow("a sale return") << InvoiceKind::SaleReturn << "X=0"
                                   << "X=1" << QStringList{"X|3|10"} << "X=2"
                                   << "";
}

void PostingRulesTest::stockMoves()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, onHand);
    QFETCH(QString, before);
    QFETCH(QStringList, rows);
    QFETCH(QString, moves);
    QFETCH(QString, refusal);
    // Stock and stored counts come straight from the table, while the new counts go through a real
    // grid and stockCounts, so the summing over rows is tested as well.
    const Outcome<QList<StockMove>> moved =
        movedStocks(kind, quantities(onHand), quantities(before), stockCounts(grid(kind, rows)));
    // A refused row is compared as an empty text, so its moves column must be empty. The value is
    // not read when the outcome failed.
    QCOMPARE(moved.ok() ? movesText(moved.value()) : QString(), moves);
    // Compared for successful rows too, where the error has to be empty.
    QCOMPARE(moved.error(), refusal);
    if (!moved)
        QCOMPARE(moved.problem(), Problem::OverStock);
}

// What may still be returned is the sum of the original invoice's lines less the lines of its
// other returns. The grid's counts, summed per goods, must not exceed it.
void PostingRulesTest::returnLimit_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QStringList>("stored");   // "goods|count|type": the invoice's lines and its other returns'
    QTest::addColumn<QStringList>("returned"); // the return's grid
    QTest::addColumn<QString>("refusal");
    const QString beyond = rulesOf(InvoiceKind::SaleReturn).beyondOriginal;
    // The third part of a stored line is the kind as a number. It tells the original's lines,
    // which add, from those of other returns, which subtract.
    const QString sale = QString::number(int(InvoiceKind::Sale));
    const QString saleReturn = QString::number(int(InvoiceKind::SaleReturn));
    QTest::newRow("what the sale holds") << InvoiceKind::SaleReturn << QStringList{"X|3|" + sale}
                                         << QStringList{"X|3|10"} << "";
    QTest::newRow("more than the sale holds") << InvoiceKind::SaleReturn << QStringList{"X|3|" + sale}
                                              << QStringList{"X|3.5|10"} << refusal(beyond, "X", "3");
    // The sale holds the goods on two lines: 2 + 1 - 1 = 2, and returning exactly 2 passes.
    QTest::newRow("what the other returns left")
        << InvoiceKind::SaleReturn << QStringList{"X|2|" + sale, "X|1|" + sale, "X|1|" + saleReturn}
        << QStringList{"X|2|10"} << "";
    // 3 - 1 - 0.5 = 1.5 is left. The refusal names this remainder, not the 3 that were sold.
    QTest::newRow("more than the other returns left")
        << InvoiceKind::SaleReturn << QStringList{"X|3|" + sale, "X|1|" + saleReturn, "X|0.5|" + saleReturn}
        << QStringList{"X|2|10"} << refusal(beyond, "X", "1.5");
    // Each row is within the 2 sold, but 1 + 1.5 = 2.5 is not.
    QTest::newRow("several rows of a goods add up") << InvoiceKind::SaleReturn << QStringList{"X|2|" + sale}
                                                    << QStringList{"X|1|10", "X|1.5|10"} << refusal(beyond, "X", "2");
    // Goods missing from the original count as 0 returnable, so they are refused and not skipped,
    // unlike goods outside the catalogue in stockMoves.
    QTest::newRow("goods the sale does not hold") << InvoiceKind::SaleReturn << QStringList{"X|2|" + sale}
                                                  << QStringList{"X|1|10", "Z|1|10"} << refusal(beyond, "Z", "0");
    QTest::newRow("the first goods by name") << InvoiceKind::SaleReturn << QStringList{"X|1|" + sale, "Y|1|" + sale}
                                             << QStringList{"Y|2|10", "X|2|10"} << refusal(beyond, "X", "1");
    // 5 is returned against a purchase of 1 and still passes: the limit depends on the kind, and
    // for this one the stock check is what bounds the count.
    QTest::newRow("a purchase return has no such limit")
        << InvoiceKind::PurchaseReturn << QStringList{"X|1|" + QString::number(int(InvoiceKind::Purchase))}
        << QStringList{"X|5|10"} << "";
}

void PostingRulesTest::returnLimit()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, returned);
    QFETCH(QString, refusal);
    QList<ReturnableLineRow> lines;
    for (const QString &line : std::as_const(stored)) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // A count that does not read becomes a default Quantity here, whereas the quantities
        // helper requires readable text.
        lines.append({parts[0], Quantity::parse(parts[1]).value_or(Quantity()), parts[2].toInt()});
    }
    // returnOf is dereferenced, so the rows of this table may only use kinds that return another
    // kind.
    const Status checked =
        checkReturned(kind, returnableCounts(*rulesOf(kind).returnOf, lines), stockCounts(grid(kind, returned)));
    QCOMPARE(checked.error(), refusal);
}

void PostingRulesTest::purchasePrices_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("purchasePrice");
    QTest::addColumn<QString>("salePrice");
    QTest::addColumn<QString>("refusal");
    // Thousands separators are accepted in a price.
    QTest::newRow("readable") << InvoiceKind::Purchase << "1,200"
                              << "1,500"
                              << "";
    QTest::newRow("a purchase price that is not a number") << InvoiceKind::Purchase << "12a"
                                                           << "1,500" << refusal(AmountTexts::NotANumber, "X", "12a");
    // Amounts are whole numbers, so a decimal point makes the text unreadable as a price.
    QTest::newRow("a sale price that is not a number") << InvoiceKind::Purchase << "1,200"
                                                       << "1.5" << refusal(AmountTexts::NotANumber, "X", "1.5");
    // Digits that read well but exceed the limit get their own message, so the user can tell a
    // value too large from a typing error.
    QTest::newRow("a price beyond the stored range") << InvoiceKind::Purchase << "3,000,000,000"
                                                     << "1" << refusal(AmountTexts::BeyondLimit, "X", "3,000,000,000");
    // The catalogue would take it as 0: refused, naming the row.
    QTest::newRow("an empty purchase price")
        << InvoiceKind::Purchase << ""
        << "1,500" << InvoiceTexts::NoPrice.arg("1", InvoiceTexts::PurchasePriceName);
    // The same "12a" that a purchase refuses passes here, because this check concerns prices an
    // invoice writes to the catalogue.
    QTest::newRow("a sale sets no prices") << InvoiceKind::Sale << "12a"
                                           << "1,500"
                                           << "";
}

void PostingRulesTest::purchasePrices()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, purchasePrice);
    QFETCH(QString, salePrice);
    QFETCH(QString, refusal);
    LineGrid g(kind, 2);
    // The texts go in as goods, purchase price, sale price, count and total. The total is left
    // empty, as this check does not need it.
    g.row(0) = GridLine(lineFromTexts("X", purchasePrice, salePrice, "1", {}));
    const Status checked = checkPrices(g);
    QCOMPARE(checked.error(), refusal);
    // Text that is no number, a price beyond the range and an empty price share this one problem,
    // and differ only in their message.
    if (!checked)
        QCOMPARE(checked.problem(), Problem::Unreadable);
}

namespace {

// "goods|purchase price|sale price|count|total" as the grid shows them; a count of "-n" is
// given as a number below 0 (no text reads so).
LineGrid gridOfTexts(InvoiceKind kind, const QStringList &rows)
{
    LineGrid g(kind, int(rows.size()) + 1);
    for (int index = 0; index < rows.size(); ++index) {
        // Empty parts are kept, so every row text needs its four bars. "||||" is a wholly empty
        // row.
        const QStringList cells = rows[index].split(QLatin1Char('|'));
        g.row(index) = GridLine(lineFromTexts(cells[0], cells[1], cells[2], cells[3], cells[4]));
        // The count is set after the line was built and replaces what its text gave: "-2" becomes
        // 0 - 2.
        if (cells[3].startsWith(QLatin1Char('-')))
            g.row(index).count = Quantity() - *Quantity::parse(cells[3].mid(1));
    }
    return g;
}

} // namespace

// A fault is a row, a cell and a message. Rows are counted from 0 in the row column but from 1 in
// the message, so a fault on row 2 reads as row 3.
void PostingRulesTest::lineFaults_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("row"); // -1: none
    QTest::addColumn<LineCell>("cell");
    QTest::addColumn<QString>("message");
    const QString salePrice = InvoiceTexts::SalePriceName;
    const QString purchasePrice = InvoiceTexts::PurchasePriceName;
    QTest::newRow("a whole sale line") << InvoiceKind::Sale << QStringList{"X||1,000|2|2,000"} << -1 << LineCell::Count
                                       << "";
    // Zero and empty are different: a typed 0 is accepted, while an empty cell is a missing value.
    QTest::newRow("a typed 0 price is a value")
        << InvoiceKind::Sale << QStringList{"X||0|2|0"} << -1 << LineCell::Count << "";
    QTest::newRow("a typed 0 count is a value")
        << InvoiceKind::Sale << QStringList{"X||1,000|0|0"} << -1 << LineCell::Count << "";
    QTest::newRow("a sale line with no count")
        << InvoiceKind::Sale << QStringList{"X||1,000||"} << 0 << LineCell::Count << InvoiceTexts::NoCount.arg(1);
    QTest::newRow("a sale line whose price was emptied")
        << InvoiceKind::Sale << QStringList{"X|||2|2,000"} << 0 << LineCell::SalePrice
        << InvoiceTexts::NoPrice.arg("1", salePrice);
    // The empty second row is passed over but still counted, so the number in the message matches
    // the row the user sees.
    QTest::newRow("named by its row, empty rows before it")
        << InvoiceKind::Sale << QStringList{"X||1,000|1|1,000", "||||", "Y||||"} << 2 << LineCell::Count
        << InvoiceTexts::NoCount.arg(3);
    QTest::newRow("a sale return without its price")
        << InvoiceKind::SaleReturn << QStringList{"X|||1|"} << 0 << LineCell::SalePrice
        << InvoiceTexts::NoPrice.arg("1", salePrice);
    QTest::newRow("a purchase line without a purchase price")
        << InvoiceKind::Purchase << QStringList{"X||4,000|1|0"} << 0 << LineCell::PurchasePrice
        << InvoiceTexts::NoPrice.arg("1", purchasePrice);
    // Stored, moving neither stock nor prices.
    QTest::newRow("a purchase line without a sale price")
        << InvoiceKind::Purchase << QStringList{"X|800||3|2,400"} << -1 << LineCell::Count << "";
    QTest::newRow("a purchase return without its price")
        << InvoiceKind::PurchaseReturn << QStringList{"X|||1|"} << 0 << LineCell::PurchasePrice
        << InvoiceTexts::NoPrice.arg("1", purchasePrice);
    // 20,000 × 200,000 = 4,000,000,000 passes the limit, so the line has no total. The fault
    // points at the unit price, a cell the user can edit.
    QTest::newRow("a total refused past the limit") << InvoiceKind::Sale << QStringList{"X||20,000|200000|"} << 0
                                                    << LineCell::SalePrice << InvoiceTexts::NoTotal.arg(1);
    // Left to the price check and the totals, which name what does not read.
    QTest::newRow("a price that does not read")
        << InvoiceKind::Sale << QStringList{"X||12a|2|"} << -1 << LineCell::Count << "";
    // Both the price and the total are below 0, and the price is the one named.
    QTest::newRow("a fuzzed price below 0") << InvoiceKind::Sale << QStringList{"X||-58|6|-348"} << 0
                                            << LineCell::SalePrice << InvoiceTexts::Negative.arg(1);
    QTest::newRow("a total below 0") << InvoiceKind::Sale << QStringList{"X||58|6|-348"} << 0 << LineCell::Total
                                     << InvoiceTexts::Negative.arg(1);
    // The first row is whole, so the search has to go on to the second one.
    QTest::newRow("a count below 0") << InvoiceKind::Purchase << QStringList{"X|800|1,000|1|800", "X|800|1,000|-2|0"}
                                     << 1 << LineCell::Count << InvoiceTexts::Negative.arg(2);
    QTest::newRow("a purchase's sale price below 0") << InvoiceKind::Purchase << QStringList{"X|800|-1|1|800"} << 0
                                                     << LineCell::SalePrice << InvoiceTexts::Negative.arg(1);
    // A row without goods is excused from missing values, but not from a value below 0.
    QTest::newRow("on a row without goods too") << InvoiceKind::Sale << QStringList{"X||1,000|1|1,000", "||-5||"} << 1
                                                << LineCell::SalePrice << InvoiceTexts::Negative.arg(2);
    // A sale keeps no purchase price: it is not stored, so not refused.
    QTest::newRow("a price the kind does not keep")
        << InvoiceKind::Sale << QStringList{"X|-1|1,000|1|1,000"} << -1 << LineCell::Count << "";
}

void PostingRulesTest::lineFaults()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QStringList, rows);
    QFETCH(int, row);
    QFETCH(LineCell, cell);
    QFETCH(QString, message);
    const LineGrid g = gridOfTexts(kind, rows);
    // The fault and the status are read from the same grid, because checkLines must report exactly
    // what firstLineFault finds.
    const std::optional<LineFault> fault = firstLineFault(g);
    QCOMPARE(fault.has_value(), row >= 0);
    const Status checked = checkLines(g);
    QCOMPARE(checked.error(), message);
    // A row without a fault ends here, so the cell given for it in the table is a mere
    // placeholder.
    if (!fault)
        return;
    QCOMPARE(fault->row, row);
    QCOMPARE(fault->cell, cell);
    QCOMPARE(fault->message, message);
    QCOMPARE(checked.problem(), fault->problem);
}

// When a line's total is refused, its cell must become empty and the sum must leave the line out.
// Otherwise the old total of 2,000 would still be shown or counted.
void PostingRulesTest::refusedTotalAgreesWithTheSums_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("count"); // given to the finished second line
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total"); // its total afterwards
    QTest::addColumn<qint64>("sum");
    // 3 × 1,000 = 3,000, plus the untouched first line's 2 × 1,000, gives 5,000.
    QTest::newRow("computed") << InvoiceKind::Sale << "3"
                              << "1,000"
                              << "3,000" << qint64(5000);
    QTest::newRow("a count past the limit") << InvoiceKind::Sale << "200000"
                                            << "20,000"
                                            << "" << qint64(2000);
    // 2 × 2,000,000,000 is refused, leaving the first line's 2,000 as the sum.
    QTest::newRow("a price that passes the limit with the count") << InvoiceKind::Purchase << "2"
                                                                  << "2,000,000,000"
                                                                  << "" << qint64(2000);
    QTest::newRow("a price below 0") << InvoiceKind::Sale << "2"
                                     << "-58"
                                     << "" << qint64(2000);
}

void PostingRulesTest::refusedTotalAgreesWithTheSums()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, total);
    QFETCH(qint64, sum);
    const LineCell unit = cellOf(rulesOf(kind).unitPrice);
    // A changed line can be computed alone or together with the others. Both ways must end in the
    // same total and sum.
    for (const bool byRecompute : {false, true}) {
        LineGrid g(kind, 3);
        for (int row = 0; row < 2; ++row) {
            // Both prices are 1,000, so the first total is 2 × 1,000 = 2,000 whichever price the
            // kind uses.
            g.row(row) = GridLine(lineFromTexts("X", "1,000", "1,000", "2", {}));
            QVERIFY(g.computeLineTotal(row).ok());
        }
        // The line already has its total at this point, so the edits below test that an earlier
        // result is replaced or cleared.
        g.row(1).setText(LineCell::Count, count);
        g.row(1).setText(unit, price);
        if (byRecompute) // the discount step and Save compute every line again
            g.recomputeLineTotals();
        else
            g.computeLineTotal(1);
        QCOMPARE(g.row(1).text(LineCell::Total), total);
        QCOMPARE(g.totals().value().price, sum);
    }
}

// The cost is count times purchase price, rounded to a whole number with halves going to the even
// neighbour. A missing or unusable input gives 0, not an error.
void PostingRulesTest::costOfGoods_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("purchasePrice"); // -1: not in the catalogue
    QTest::addColumn<qint64>("cost");
    QTest::newRow("whole") << "3" << qint64(1000) << qint64(3000);
    // 1.5 × 3333 = 4999.5, and of 4999 and 5000 the even one is 5000.
    QTest::newRow("a half rounds up to even") << "1.5" << qint64(3333) << qint64(5000);
    // 2.5 × 1001 = 2502.5 goes down to 2502. Plain rounding up of halves would give 2503.
    QTest::newRow("a half rounds down to even") << "2.5" << qint64(1001) << qint64(2502);
    QTest::newRow("half a rial rounds to 0") << "0.5" << qint64(1) << qint64(0);
    // 0.001 × 499 = 0.499 gives 0, and the next row's 0.501 gives 1. The two rows enclose the half
    // from both sides.
    QTest::newRow("below the half") << "0.001" << qint64(499) << qint64(0);
    QTest::newRow("above the half") << "0.001" << qint64(501) << qint64(1);
    QTest::newRow("not in the catalogue") << "2" << qint64(-1) << qint64(0);
    QTest::newRow("a count that is not a quantity") << "2x" << qint64(1000) << qint64(0);
    QTest::newRow("an empty count") << "" << qint64(1000) << qint64(0);
    // 2 × 1,100,000,000 = 2,200,000,000 does not fit the stored range, and the cost falls back to
    // 0.
    QTest::newRow("beyond the stored range") << "2" << qint64(1'100'000'000) << qint64(0);
}

void PostingRulesTest::costOfGoods()
{
    QFETCH(QString, count);
    QFETCH(qint64, purchasePrice);
    QFETCH(qint64, cost);
    // The namespace is spelled out because the slot of the same name hides the function. The parse
    // result is passed on as an optional, so unreadable counts reach the rule itself.
    QCOMPARE(bazarnova::costOfGoods(Quantity::parse(count),
                                    purchasePrice < 0 ? std::nullopt : std::optional(purchasePrice)),
             cost);
}

void PostingRulesTest::invoiceCostStaysInTheStoredRange()
{
    QCOMPARE(invoiceCost({}).value(), qint64(0));
    // The limit itself is still a valid sum. One more, as below, is refused.
    QCOMPARE(invoiceCost({kAmountLimit - 1, 1}).value(), kAmountLimit);
    // Here an overflow is an error the caller has to handle, unlike the cost of a single line,
    // which becomes 0.
    const Outcome<qint64> beyond = invoiceCost({kAmountLimit, 1});
    QVERIFY(!beyond);
    QCOMPARE(beyond.problem(), Problem::BeyondLimit);
}

// Runs on a core application without a GUI, which is enough for rules over plain values.
QTEST_GUILESS_MAIN(PostingRulesTest)
#include "tst_posting_rules.moc"
