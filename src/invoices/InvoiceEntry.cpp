#include "invoices/InvoiceEntry.h"

#include "data/Amount.h"

namespace bazarnova {

bool isDateOfYear(const QString &date, int year)
{
    const QString trimmed = date.trimmed();
    return trimmed.size() == 10 && trimmed.left(4) == QString::number(year);
}

QString remainderAfter(const QString &total, const QString &paid, const QString &shownRemainder)
{
    const Outcome<qint64> totalAmount = parseAmount(total.trimmed());
    const Outcome<qint64> paidAmount = parseAmount(paid.trimmed());
    if (!totalAmount || !paidAmount || totalAmount.value() < paidAmount.value())
        return shownRemainder;
    return amountText(totalAmount.value() - paidAmount.value());
}

void placeGoods(LineGrid &grid, int row, const GoodsItem &goods)
{
    GridLine &line = grid.row(row);
    line.n1 = goods.name.trimmed();
    if (grid.kind() == InvoiceKind::Sale || grid.kind() == InvoiceKind::SaleReturn)
        line.n3 = goods.priceView.trimmed();
    else if (grid.kind() == InvoiceKind::PurchaseReturn)
        line.n2 = amountText(goods.purchasePrice);
    line.stockOnHand = goods.stock;
}

std::optional<SaleProblem> checkSale(const InvoiceHeader &header, int currentYear)
{
    if (header.name.isEmpty() && header.family.isEmpty())
        return SaleProblem::NoParty;
    if (!isDateOfYear(header.date, currentYear) || header.paid.trimmed().isEmpty()
        || header.discount.trimmed().isEmpty())
        return SaleProblem::Incomplete;
    const Outcome<qint64> paid = parseAmount(header.paid.trimmed());
    const Outcome<qint64> total = parseAmount(header.total.trimmed());
    if (!paid || !total)
        return SaleProblem::BadAmount;
    if (total.value() < paid.value())
        return SaleProblem::OverReceipt;
    return std::nullopt;
}

QString saleProblemText(SaleProblem problem)
{
    switch (problem) {
    case SaleProblem::NoParty:
        return SaleTexts::NoParty;
    case SaleProblem::Incomplete:
        return SaleTexts::Incomplete;
    case SaleProblem::BadAmount:
        return AmountTexts::BeyondLimit;
    case SaleProblem::OverReceipt:
        return SaleTexts::OverReceipt;
    }
    return {};
}

Outcome<GridSums> gridSums(const LineGrid &grid)
{
    const Outcome<LineGrid::Totals> totals = grid.totals();
    if (!totals)
        return Outcome<GridSums>::failure(totals.error());
    return Outcome<GridSums>::success(
        {totals.value().count, amountText(totals.value().price), totals.value().unreadable});
}

Outcome<QString> totalAfterDiscount(const LineGrid &grid, const QString &discount, bool discountIsAmount)
{
    const Outcome<LineGrid::Totals> totals = grid.totals();
    if (!totals)
        return Outcome<QString>::failure(totals.error());
    const Outcome<qint64> net = netTotal(totals.value().price, StripThousands(discount), discountIsAmount);
    if (!net)
        return Outcome<QString>::failure(net.error());
    return Outcome<QString>::success(amountText(net.value()));
}

} // namespace bazarnova
