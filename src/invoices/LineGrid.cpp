#include "invoices/LineGrid.h"

#include "data/Amount.h"

namespace bazarnova {

LineGrid::LineGrid(InvoiceKind kind, int rowCount) : m_kind(kind)
{
    setRowCount(rowCount);
}

void LineGrid::setRowCount(int rowCount)
{
    while (m_rows.size() < rowCount)
        m_rows.append(GridLine{});
}

bool LineGrid::hasGoods() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const GridLine &line) { return !line.isEmpty(); });
}

bool LineGrid::isStockRow(int index) const
{
    const GridLine &line = m_rows[index];
    if (line.n1.isEmpty() || line.n4.trimmed().isEmpty())
        return false;
    return m_kind != InvoiceKind::Purchase || !line.n3.trimmed().isEmpty();
}

QString LineGrid::unitPrice(int index) const
{
    const GridLine &line = m_rows[index];
    return m_kind == InvoiceKind::Sale || m_kind == InvoiceKind::SaleReturn ? line.n3 : line.n2;
}

bool LineGrid::limitCountToStock(int index)
{
    GridLine &line = m_rows[index];
    const std::optional<Quantity> count = Quantity::parse(line.n4);
    if (!isOutgoing(m_kind) || !line.n5.trimmed().isEmpty() || !count || *count <= line.stockOnHand)
        return false;
    line.n4 = line.stockOnHand.toText();
    return true;
}

Status LineGrid::computeLineTotal(int index)
{
    GridLine &line = m_rows[index];
    QString &price = m_kind == InvoiceKind::Sale || m_kind == InvoiceKind::SaleReturn ? line.n3 : line.n2;
    price = InsertThousands(StripThousands(price.trimmed()));
    const std::optional<Quantity> count = Quantity::parse(line.n4);
    const Outcome<qint64> unit = parseAmount(price);
    if (!count || !unit)
        return failed(unit ? InvoiceTexts::Unreadable : unit.error());
    const Outcome<qint64> total = lineTotal(*count, unit.value());
    if (!total)
        return failed(total.error());
    line.n5 = amountText(total.value());
    return succeeded();
}

void LineGrid::recomputeLineTotals()
{
    for (int index = 0; index < m_rows.size(); ++index) {
        const GridLine &line = m_rows[index];
        if (!line.n1.isEmpty() && !line.n4.trimmed().isEmpty() && !unitPrice(index).trimmed().isEmpty()) {
            const GridLine before = line;
            if (!computeLineTotal(index))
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
        const std::optional<Quantity> rowCount =
            line.n4.trimmed().isEmpty() ? std::optional<Quantity>(Quantity()) : Quantity::parse(line.n4);
        const Outcome<qint64> rowTotal = parseAmount(line.n5);
        if (!rowCount || !rowTotal) {
            totals.unreadable << index;
            continue;
        }
        count += *rowCount;
        price += rowTotal.value();
    }
    const Outcome<qint64> checked = checkedAmount(price);
    if (!checked)
        return Outcome<Totals>::failure(checked.error());
    totals.count = count.toText();
    totals.price = checked.value();
    return Outcome<Totals>::success(totals);
}

QStringList LineGrid::goodsNameSlots() const
{
    QStringList names;
    for (int index = 0; index < kNameSlots; ++index)
        names << (index < m_rows.size() ? m_rows[index].n1 : QString());
    return names;
}

void LineGrid::removeLine(int index, QList<DeletedLine> &log)
{
    const GridLine removed = m_rows.takeAt(index);
    if (log.size() < kNameSlots)
        log.append({removed.n1, removed.n4.trimmed().isEmpty() ? QStringLiteral("0") : removed.n4});
    m_rows.append(GridLine{});
}

Outcome<qint64> netTotal(qint64 lineTotalSum, const QString &discount, bool discountIsAmount)
{
    const QString typed = discount.trimmed().isEmpty() ? QStringLiteral("0") : discount.trimmed();
    const Outcome<qint64> value = parseAmount(typed);
    if (!value)
        return value;
    if (discountIsAmount)
        return subtractAmounts(lineTotalSum, value.value());
    return netAfterPercent(lineTotalSum, value.value());
}

} // namespace bazarnova
