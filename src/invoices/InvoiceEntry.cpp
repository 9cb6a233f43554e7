/*
 * Holds the rules of entering an invoice apart from its screen: which dates are accepted, how
 * picked or scanned goods land on the grid, how the amounts follow one another and what stops a
 * save. InvoiceAmounts takes its sums from the grid, and its setters then bring the remainder up
 * to date. checkSave() names the first problem it meets, and saveProblemText() turns that into the
 * message for the same fields.
 */
#include "invoices/InvoiceEntry.h"

#include "values/Amount.h"
#include "values/Dates.h"

#include <algorithm>

namespace bazarnova {

// The length and parse tests come first, so DateYear() is given only a full date that parses.
bool isDateOfYear(const QString &date, int year)
{
    const QString trimmed = date.trimmed();
    return trimmed.size() == 10 && parseDate(trimmed) && DateYear(trimmed) == year;
}

std::optional<QString> impossibleDateText(const QString &date)
{
    const QString trimmed = date.trimmed();
    if (trimmed.size() != 10 || trimmed.contains(QLatin1Char(' ')) || isValidDate(trimmed))
        return std::nullopt;
    return DateTexts::doesNotExist(trimmed);
}

// A sale price goes in as the catalogue's text, a purchase price as a number. Kinds that set the
// goods' prices get neither, but the stock on hand is filled in for all.
void placeGoods(LineGrid &grid, int row, const GoodsItem &goods)
{
    GridLine &line = grid.row(row);
    line.goods = goods.name.trimmed();
    const InvoiceKindRules &rules = rulesOf(grid.kind());
    if (!rules.setsGoodsPrices && rules.unitPrice == PriceField::Sale) {
        // The catalogue's price as it shows it (an older file's text that does not read stays so).
        line.setText(LineCell::SalePrice, goods.priceView.trimmed());
    } else if (!rules.setsGoodsPrices) {
        line.purchasePrice = goods.purchasePrice;
    }
    line.stockOnHand = goods.stock;
}

// Looks for the goods on another row first, so a scan can still be counted when no row is free
// (row -1).
ScanPlacement placeScannedGoods(LineGrid &grid, int row, const GoodsItem &goods, Quantity count, bool goodsRepeatable)
{
    const QString name = goods.name.trimmed();
    const bool outgoing = isOutgoing(grid.kind());
    if (!goodsRepeatable) {
        for (int other = 0; other < grid.rowCount(); ++other) {
            GridLine &line = grid.row(other);
            if (other == row || line.goods != name)
                continue;
            ScanPlacement placement{other, true, false};
            const Quantity before = line.count.value_or(Quantity());
            Quantity after = before + count;
            if (outgoing && after > line.stockOnHand) {
                // Stock 5, 4 on the row and 3 scanned: 7 is beyond the stock, so the count becomes
                // 5. If the row already held 6, max() keeps 6, as a scan must not lower a count.
                after = std::max(line.stockOnHand, before);
                placement.overStock = true;
            }
            line.count = after;
            if (grid.hasUnitPrice(other) && !grid.computeLineTotal(other))
                line.clear(LineCell::Total); // the totals leave it out until its count or price is put right
            return placement;
        }
    }
    // Tested before the free row, so the stock message is due even on a full invoice.
    if (outgoing && goods.stock <= Quantity())
        return {-1, false, true};
    if (row < 0)
        return {};
    placeGoods(grid, row, goods);
    GridLine &line = grid.row(row);
    line.count = count;
    line.clear(LineCell::Total);
    // Comes last because it needs the count just set and the stock that placeGoods() put on the
    // row.
    const bool overStock = grid.limitCountToStock(row);
    return {row, false, overStock};
}

// The remainder is taken as stored and not worked out again; settled starts at 0 until
// setSettled() is called.
InvoiceAmounts::InvoiceAmounts(const InvoiceHeader &header)
    : m_count(header.count), m_total(header.total), m_paid(header.paid), m_remainder(header.remainder)
{
}

Outcome<QList<int>> InvoiceAmounts::sumLines(const LineGrid &grid)
{
    const Outcome<LineGrid::Totals> totals = grid.totals();
    if (!totals)
        return Outcome<QList<int>>::failure(totals);
    m_count = totals.value().count;
    m_total = totals.value().price;
    updateRemainder();
    return Outcome<QList<int>>::success(totals.value().unreadable);
}

// Starts from the lines' sum and not from m_total, so applying it again does not discount twice.
// On failure no amount changes.
Status InvoiceAmounts::applyDiscount(const LineGrid &grid, const QString &discount, bool discountIsAmount)
{
    const Outcome<LineGrid::Totals> totals = grid.totals();
    if (!totals)
        return Status::failure(totals);
    const Outcome<qint64> net = netTotal(totals.value().price, StripThousands(discount), discountIsAmount);
    if (!net)
        return Status::failure(net);
    m_count = totals.value().count;
    m_total = net.value();
    updateRemainder();
    return succeeded();
}

void InvoiceAmounts::setPaid(qint64 paid)
{
    m_paid = paid;
    updateRemainder();
}

void InvoiceAmounts::setSettled(qint64 settled)
{
    m_settled = settled;
    updateRemainder();
}

// Total 1000, paid 300 and settled 200 leave 500. With 1200 paid the total does not cover it, and
// the former remainder stays.
void InvoiceAmounts::updateRemainder()
{
    if (m_total >= m_paid)
        m_remainder = m_total - m_paid - m_settled;
}

// Call it after sumLines() or applyDiscount(), as both overwrite the total with one that lacks
// this VAT.
void InvoiceAmounts::setTotalWithVat(qint64 total)
{
    m_total = total;
    updateRemainder();
}

std::optional<SaveProblem> checkSave(const SaveFields &fields, qint64 total, int currentYear, qint64 settled,
                                     bool partyRequired)
{
    if (partyRequired && fields.name.trimmed().isEmpty() && fields.family.trimmed().isEmpty())
        return SaveProblem::NoParty;
    if (!isDateOfYear(fields.date, currentYear) || fields.paid.trimmed().isEmpty()
        || fields.discount.trimmed().isEmpty())
        return SaveProblem::Incomplete;
    const Outcome<qint64> paid = parseAmount(fields.paid.trimmed());
    if (!paid)
        return SaveProblem::BadAmount;
    // Added in WideInt so that two large amounts cannot overflow. Equality passes: total 1000
    // allows 700 paid with 300 settled, but not with 301.
    if (WideInt(total) < WideInt(paid.value()) + settled)
        return SaveProblem::OverPayment;
    return std::nullopt;
}

QString saveProblemText(InvoiceKind kind, SaveProblem problem, const SaveFields &fields)
{
    switch (problem) {
    case SaveProblem::NoParty:
        return EntryTexts::NoParty;
    case SaveProblem::Incomplete:
        // A date the calendar does not have is named, not left to "fill in everything".
        return impossibleDateText(fields.date).value_or(EntryTexts::Incomplete);
    case SaveProblem::BadAmount:
        // Parses the amount again only to get its message, so the fields must be those checkSave()
        // refused.
        return parseAmount(fields.paid.trimmed()).error();
    case SaveProblem::OverPayment:
        return rulesOf(kind).overPayment;
    }
    return {};
}

QString noSuchOriginalText(InvoiceKind returned, const QString &code, const std::optional<CarriedFromRow> &from)
{
    if (!from)
        return EntryTexts::NoSuchInvoice;
    // Each arg() fills the lowest markers left, so the order has to stay kind, code, year, file.
    return EntryTexts::NotOfThisYear.arg(rulesOf(returned).name, code).arg(from->year).arg(from->source);
}

} // namespace bazarnova
