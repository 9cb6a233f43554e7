// The posting rules of invoices: stock moves, return limits, price checks and cost of goods.
#include "invoices/PostingRules.h"

#include "values/Amount.h"

#include <QStringList>

namespace bazarnova {

namespace {

// The three values go in through one arg call, so a goods name that itself contains %1 or %3 is
// not taken for a placeholder.
Status refused(const QString &message, const QString &goods, const QString &shown, Problem problem)
{
    return failed(QStringLiteral("%1\n%2: %3").arg(message, goods, shown), problem);
}

// The row as the grid numbers it.
QString rowText(int index)
{
    return QString::number(index + 1);
}

LineFault noUnitPrice(const LineGrid &grid, int index)
{
    const PriceField field = rulesOf(grid.kind()).unitPrice;
    const QString &name = field == PriceField::Sale ? InvoiceTexts::SalePriceName : InvoiceTexts::PurchasePriceName;
    return {index, cellOf(field), InvoiceTexts::NoPrice.arg(rowText(index), name), Problem::Unreadable};
}

// The first cell of the line below 0, of those the kind keeps.
std::optional<LineCell> negativeCell(const LineGrid &grid, int index)
{
    // Missing numbers count as 0 and pass here. A price the kind does not keep is not looked at,
    // so it cannot block the invoice.
    const GridLine &line = grid.row(index);
    const InvoiceKindRules &rules = rulesOf(grid.kind());
    if (line.count && line.count->isNegative())
        return LineCell::Count;
    if (rules.keepsPurchasePrice && line.purchasePrice.value_or(0) < 0)
        return LineCell::PurchasePrice;
    if (rules.keepsSalePrice && line.salePrice.value_or(0) < 0)
        return LineCell::SalePrice;
    if (line.total.value_or(0) < 0)
        return LineCell::Total;
    return std::nullopt;
}

} // namespace

QHash<QString, Quantity> stockCounts(const LineGrid &grid)
{
    QHash<QString, Quantity> counts;
    // Two rows of the same goods with counts 3 and 2 give one entry of 5, so later checks compare
    // the whole invoice with the stock rather than row by row.
    for (int index = 0; index < grid.rowCount(); ++index)
        if (grid.isStockRow(index))
            counts[grid.row(index).goods] += grid.row(index).count.value_or(Quantity());
    return counts;
}

Quantity stockWithout(InvoiceKind kind, Quantity onHand, Quantity stored)
{
    // With 7 on hand and 3 stored, an outgoing invoice gives 10, since its goods come back, and an
    // incoming one gives 4.
    return isOutgoing(kind) ? onHand + stored : onHand - stored;
}

Outcome<QList<StockMove>> movedStocks(InvoiceKind kind, const QHash<QString, Quantity> &onHand,
                                      const QHash<QString, Quantity> &before, const QHash<QString, Quantity> &after)
{
    // Goods from both sides are needed: one found only in before has left the invoice, and its new
    // count reads as 0, which puts it back to its stock without the invoice.
    QStringList goods = before.keys();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (!before.contains(it.key()))
            goods << it.key();
    goods.sort(); // the same order on every run, for the message and the writes
    const bool outgoing = isOutgoing(kind);
    QList<StockMove> moves;
    for (const QString &name : std::as_const(goods)) {
        const auto stock = onHand.constFind(name);
        if (stock == onHand.constEnd())
            continue; // goods not in the catalogue move no stock
        // Only the final stock is tested, as the middle value may be below 0. Incoming, with 4 on
        // hand, 10 stored and 6 new: 4 - 10 = -6, then 0, which passes; 5 new would give -1 and be
        // refused. Outgoing, with 7 on hand, 3 stored and 12 new: 10 without it, then -2, refused
        // showing 10.
        const Quantity without = stockWithout(kind, *stock, before.value(name));
        const Quantity moved = outgoing ? without - after.value(name) : without + after.value(name);
        if (moved.isNegative()) {
            // An outgoing invoice names what there is without it; an incoming one what is on hand.
            const QString &message = outgoing ? rulesOf(kind).overStock : InvoiceTexts::StockBelowZero;
            const Quantity shown = outgoing ? without : *stock;
            // The first goods that falls short ends the work, and the moves gathered so far are
            // dropped with it, so a caller gets either the full list or none.
            return Outcome<QList<StockMove>>::failure(refused(message, name, shown.toText(), Problem::OverStock));
        }
        moves.append({name, moved});
    }
    return Outcome<QList<StockMove>>::success(moves);
}

QHash<QString, Quantity> returnableCounts(InvoiceKind original, const QList<ReturnableLineRow> &lines)
{
    QHash<QString, Quantity> returnable;
    for (const ReturnableLineRow &line : lines) {
        Quantity &left = returnable[line.goods];
        // Lines of the original type add and all others subtract, in whatever order they come: 10
        // sold and returns of 4 and 1 leave 5.
        left = line.type == int(original) ? left + line.count : left - line.count;
    }
    return returnable;
}

Status checkReturned(InvoiceKind kind, const QHash<QString, Quantity> &returnable,
                     const QHash<QString, Quantity> &returned)
{
    const InvoiceKindRules &rules = rulesOf(kind);
    // An empty message marks a kind with no such limit, so the counts are not compared at all.
    if (rules.beyondOriginal.isEmpty())
        return succeeded();
    QStringList goods = returned.keys();
    goods.sort();
    for (const QString &name : std::as_const(goods)) {
        // Goods missing from returnable read as 0, so any positive count of them is refused.
        // Returning exactly what is left passes.
        const Quantity left = returnable.value(name);
        if (left < returned.value(name))
            return refused(rules.beyondOriginal, name, left.toText(), Problem::Refused);
    }
    return succeeded();
}

std::optional<LineFault> firstLineFault(const LineGrid &grid)
{
    for (int index = 0; index < grid.rowCount(); ++index) {
        const GridLine &line = grid.row(index);
        // Tested before the empty-row skip, so a negative number on a row without goods is also
        // found.
        if (const std::optional<LineCell> negative = negativeCell(grid, index))
            return LineFault{index, *negative, InvoiceTexts::Negative.arg(rowText(index)), Problem::Refused};
        if (line.isEmpty())
            continue;
        // Filled includes text that does not read, so such a count passes this test and is left to
        // the checks that report unreadable values.
        if (!line.isFilled(LineCell::Count))
            return LineFault{index, LineCell::Count, InvoiceTexts::NoCount.arg(rowText(index)), Problem::Unreadable};
        if (!grid.hasUnitPrice(index))
            return noUnitPrice(grid, index);
        // A total refused past the limit; a value that does not read is left to the other checks.
        const PriceField unit = rulesOf(grid.kind()).unitPrice;
        // Count and price both read, yet there is no total: computeLineTotal leaves a line like
        // this when it refuses the result. The priceProblem test keeps out lines whose other kept
        // price is unreadable, as those were refused for that price instead.
        if (line.count && line.price(unit) && !line.isFilled(LineCell::Total) && !grid.priceProblem(index))
            return LineFault{index, cellOf(unit), InvoiceTexts::NoTotal.arg(rowText(index)), Problem::Unreadable};
    }
    return std::nullopt;
}

Status checkLines(const LineGrid &grid)
{
    if (const std::optional<LineFault> fault = firstLineFault(grid))
        return failed(fault->message, fault->problem);
    return succeeded();
}

Status checkPrices(const LineGrid &grid)
{
    // A purchase writes its prices into the catalogue: one that cannot be read, or none, is
    // refused, never written as 0.
    if (!rulesOf(grid.kind()).setsGoodsPrices)
        return succeeded();
    for (int index = 0; index < grid.rowCount(); ++index)
        if (!grid.row(index).isEmpty()) {
            // The empty price needs its own test, because priceProblem reports only text that does
            // not read and would let a blank purchase price through.
            if (!grid.hasUnitPrice(index)) {
                const LineFault fault = noUnitPrice(grid, index);
                return failed(fault.message, fault.problem);
            }
            // This looks at every price the kind keeps, not just the unit price, and the message
            // shows the text as it was typed.
            if (const std::optional<LineGrid::PriceProblem> problem = grid.priceProblem(index))
                return refused(problem->message, grid.row(index).goods, grid.row(index).text(cellOf(problem->field)),
                               Problem::Unreadable);
        }
    return succeeded();
}

qint64 costOfGoods(std::optional<Quantity> count, std::optional<qint64> purchasePrice)
{
    if (!count || !purchasePrice)
        return 0;
    // A count of 2.5 at 1000 costs 2500. When the product is refused, the cost becomes 0 instead
    // of an error, so the caller cannot tell it from a missing price.
    return lineTotal(*count, *purchasePrice).valueOr(0);
}

Outcome<qint64> invoiceCost(const QList<qint64> &lineCosts)
{
    // Costs are summed in the wide type and checked only at the end, so an overlarge sum is
    // refused rather than wrapping round. No lines give 0.
    WideInt sum = 0;
    for (const qint64 cost : lineCosts)
        sum += cost;
    return checkedAmount(sum);
}

} // namespace bazarnova
