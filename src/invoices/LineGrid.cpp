/*
 * Keeps the rows of an open invoice in memory and works out line totals, their sums and the
 * discounted total. Row edits go straight into the rows; computeLineTotal turns a count and a unit
 * price into a stored total, and totals() adds up what the rows hold without recomputing it. After
 * a count or price changes, recomputeLineTotals therefore has to run before the sums are read. The
 * rules of the invoice kind decide which price a total comes from and which rows move stock. Row
 * indexes are used unchecked, so callers must pass one below rowCount().
 */
#include "invoices/LineGrid.h"

#include "invoices/PostingRules.h"
#include "values/Amount.h"

namespace bazarnova {

LineGrid::LineGrid(InvoiceKind kind, int rowCount) : m_kind(kind)
{
    setRowCount(rowCount);
}

void LineGrid::setRowCount(int rowCount)
{
    // Rows are only added here: asking for 15 on a grid of 20 leaves all 20, so no entered line is
    // lost.
    while (m_rows.size() < rowCount)
        m_rows.append(GridLine{});
}

bool LineGrid::addRow()
{
    if (m_rows.size() >= kMaxRows)
        return false;
    m_rows.append(GridLine{});
    return true;
}

bool LineGrid::hasGoods() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const GridLine &line) { return !line.isEmpty(); });
}

bool LineGrid::isStockRow(int index) const
{
    const GridLine &line = m_rows[index];
    if (line.goods.isEmpty() || !line.isFilled(LineCell::Count))
        return false;
    // A kind that sets goods prices also needs a filled sale price before the row moves stock.
    // Text that does not read still counts as filled.
    return !rulesOf(m_kind).setsGoodsPrices || line.isFilled(LineCell::SalePrice);
}

bool LineGrid::limitCountToStock(int index, bool finishedToo)
{
    GridLine &line = m_rows[index];
    // A filled total marks the line as finished, so it is skipped unless finishedToo is set. With
    // 5 on hand, a count of 8 becomes 5 and a count of 5 stays; the total is not recomputed here.
    if (!isOutgoing(m_kind) || (!finishedToo && line.isFilled(LineCell::Total)) || !line.count
        || *line.count <= line.stockOnHand)
        return false;
    line.count = line.stockOnHand;
    return true;
}

std::optional<LineGrid::PriceProblem> LineGrid::priceProblem(int index) const
{
    const InvoiceKindRules &rules = rulesOf(m_kind);
    for (const PriceField field : {PriceField::Purchase, PriceField::Sale}) {
        const bool kept = field == PriceField::Sale ? rules.keepsSalePrice : rules.keepsPurchasePrice;
        if (!kept)
            continue;
        // Only text that failed to read is a problem, so an empty price passes. The purchase price
        // is looked at first and is the one reported when both are bad.
        if (const QString text = m_rows[index].unreadableText(cellOf(field)); !text.isEmpty())
            return PriceProblem{field, parseAmount(text).error()}; // why it does not read
    }
    return std::nullopt;
}

Status LineGrid::computeLineTotal(int index, std::optional<PriceField> *refused)
{
    GridLine &line = m_rows[index];
    const PriceField unitField = rulesOf(m_kind).unitPrice;
    // Preset for the price refusals further down; the count refusals reset it to none, and an
    // unreadable price replaces it with its own field.
    if (refused)
        *refused = unitField;
    if (const std::optional<PriceProblem> problem = priceProblem(index)) {
        if (refused)
            *refused = problem->field;
        // Unreadable input returns with the old total still in place, unlike the negative cases
        // below, which clear it.
        return failed(problem->message, Problem::Unreadable);
    }
    if (!line.count) {
        if (refused)
            refused->reset();
        return failed(InvoiceTexts::Unreadable, Problem::Unreadable);
    }
    if (line.count->isNegative()) {
        if (refused)
            refused->reset();
        line.clear(LineCell::Total);
        return failed(InvoiceTexts::NegativeNumber);
    }
    const qint64 price = priceOfLine(line.price(unitField));
    if (price < 0) {
        line.clear(LineCell::Total);
        return failed(InvoiceTexts::NegativeNumber);
    }
    const Outcome<qint64> total = lineTotal(*line.count, price);
    if (!total) {
        line.clear(LineCell::Total);
        return failed(total.error(), total.problem());
    }
    line.total = total.value();
    return succeeded();
}

void LineGrid::recomputeLineTotals()
{
    for (int index = 0; index < m_rows.size(); ++index) {
        const GridLine &line = m_rows[index];
        if (!line.goods.isEmpty() && line.isFilled(LineCell::Count) && hasUnitPrice(index)) {
            // A copy is needed because line refers to the very row that computeLineTotal changes;
            // putting it back restores a total cleared on the way to an unreadable result.
            const GridLine before = line;
            if (const Status computed = computeLineTotal(index); !computed && computed.problem() == Problem::Unreadable)
                m_rows[index] = before;
        }
    }
}

Outcome<LineGrid::Totals> LineGrid::totals() const
{
    Totals totals;
    Quantity count;
    WideInt price = 0;
    for (int index = 0; index < m_rows.size(); ++index) {
        const GridLine &line = m_rows[index];
        // One bad cell leaves the whole row out of both sums, so a readable count is not added
        // without its total.
        if (!line.unreadableText(LineCell::Count).isEmpty() || !line.unreadableText(LineCell::Total).isEmpty()) {
            totals.unreadable << index;
            continue;
        }
        count += line.count.value_or(Quantity());
        price += line.total.value_or(0);
    }
    // The range is checked once, on the finished sum, and a failure returns no totals at all.
    const Outcome<qint64> checked = checkedAmount(price);
    if (!checked)
        return Outcome<Totals>::failure(checked.error());
    totals.count = count;
    totals.price = checked.value();
    return Outcome<Totals>::success(totals);
}

QStringList LineGrid::goodsNameSlots() const
{
    QStringList names;
    // The list has 97 entries whatever the grid's size: missing rows give empty names, and rows
    // past the 97th are left out.
    for (int index = 0; index < kNameSlots; ++index)
        names << (index < m_rows.size() ? m_rows[index].goods : QString());
    return names;
}

void LineGrid::removeLine(int index, QList<DeletedLine> &log)
{
    const GridLine removed = m_rows.takeAt(index);
    // Once the log is full the row is still removed, but its goods and count are no longer
    // recorded.
    if (log.size() < kNameSlots)
        log.append({removed.goods, removed.count.value_or(Quantity())});
    m_rows.append(GridLine{});
}

Outcome<qint64> netTotal(qint64 lineTotalSum, const QString &discount, bool discountIsAmount)
{
    // A blank discount counts as 0. With a sum of 1000, a typed 10 gives 990 as an amount and 900
    // as a percentage.
    const QString typed = discount.trimmed().isEmpty() ? QStringLiteral("0") : discount.trimmed();
    const Outcome<qint64> value = parseAmount(typed);
    if (!value)
        return value;
    if (discountIsAmount)
        return subtractAmounts(lineTotalSum, value.value());
    return netAfterPercent(lineTotalSum, value.value());
}

} // namespace bazarnova
