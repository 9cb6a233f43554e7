/*
 * Finds the goods for the stock and purchase lists and turns the found rows into printable pages.
 * The public searches of StockList all go through rows(), which adds the low-stock condition when
 * it applies. The page functions take over such a query, read its rows, lay them out by a template
 * and fill in the shop name, title and date. One Costs value decides both the template's columns
 * and the field computed for them, so the two stay in step.
 */
#include "reports/StockReport.h"

#include "catalogue/LowStock.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

namespace bazarnova {

QSqlQuery StockList::rows(StockSearch search, const QString &typed) const
{
    // The search and the low-stock limit are independent: a search by code on the purchase list
    // still finds only low goods. An empty condition means no such limit, and typed text is
    // trimmed here so the callers need not do it.
    return m_rows.listed(search, typed.trimmed(), onlyLow() ? LowStock::condition() : QString());
}

QSqlQuery StockList::all() const
{
    return rows(StockSearch::All, {});
}

QSqlQuery StockList::byCode(const QString &typed) const
{
    return rows(StockSearch::Code, typed);
}

QSqlQuery StockList::byName(const QString &typed) const
{
    return rows(StockSearch::Name, typed);
}

QSqlQuery StockList::byGroup(const QString &typed) const
{
    return rows(StockSearch::Group, typed);
}

namespace {

// The columns less the one of costs, its width given to the goods' name.
QList<ReportColumn> withoutCost(QList<ReportColumn> columns, const QString &costField, Costs costs)
{
    if (costs == Costs::Shown)
        return columns;
    double width = 0;
    // The predicate also adds up the widths it removes, so the table stays as wide as before. If
    // no column has the cost field, the width stays 0 and nothing changes.
    columns.removeIf([&](const ReportColumn &column) {
        if (column.field != costField)
            return false;
        width += column.width;
        return true;
    });
    for (ReportColumn &column : columns)
        if (column.field == StockListColumns::Name)
            column.width += width;
    return columns;
}

} // namespace

ReportTemplate stockListTemplate(Costs costs)
{
    // The widths add up to 198. With costs hidden the value column's 42 goes to the name, 58 + 42
    // = 100, and the sum is still 198.
    return listReport(
        withoutCost({{QStringLiteral("كد كالا"), StockListColumns::Code, 18},
                     {QStringLiteral("گروه"), StockListColumns::Group, 30},
                     {QStringLiteral("نام كالا"), StockListColumns::Name, 58},
                     {QStringLiteral("قيمت فروش كالا\n(ريال)"), StockListColumns::Price, 28, ColumnFormat::Amount},
                     {QStringLiteral("تعداد كالا"), StockListColumns::Stock, 22, ColumnFormat::Quantity, true},
                     {StockTexts::ValueHeading, StockReportFields::Value, 42, ColumnFormat::Amount, true}},
                    StockReportFields::Value, costs));
}

qint64 stockValue(Quantity stock, qint64 purchasePrice)
{
    // Thousandths of a unit times rials, rounded half away from zero to the rial; 128
    // bits hold any stock at any price.
    const __int128 thousandths = static_cast<__int128>(stock.thousandths()) * purchasePrice;
    // Integer division cuts toward zero, so the half must carry the sign of the product. 1.5 units
    // at 333 rials: 1500 × 333 = 499500, plus 500 is 500000, giving 500; a stock of -1.5 gives
    // -500.
    const __int128 half = thousandths < 0 ? -500 : 500;
    return static_cast<qint64>((thousandths + half) / 1000);
}

ReportPages stockListPages(QSqlQuery &&listed, const QString &shopName, const QString &title, const QString &today,
                           Costs costs)
{
    ReportRows rows = reportRowsOf(listed);
    // Each goods' stock value beside its row: the stock at its last purchase price.
    if (costs == Costs::Shown)
        rows.appendField(StockReportFields::Value, [&rows](int row) {
            // numberOf() gives the price in thousandths too, so dividing by 1000 brings it back to
            // whole rials, as stockValue() expects: 2500 rials are read as 2500000 and passed as
            // 2500.
            return QVariant(stockValue(
                ReportLayout::numberOf(rows.value(row, StockListColumns::Stock)),
                ReportLayout::numberOf(rows.value(row, StockListColumns::LastPurchasePrice)).thousandths() / 1000));
        });
    // The value field has to be appended before this line, as the rows are moved into the layout
    // here.
    ReportLayout layout(stockListTemplate(costs), std::move(rows));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), title);
    // Without a date the whole text stays empty, so no label is printed with nothing after it.
    layout.setText(QStringLiteral("Memo4"), today.isEmpty() ? QString() : ListReportTexts::PrintDate + today);
    return ReportPages(std::move(layout));
}

ReportTemplate purchaseListTemplate(Costs costs)
{
    // Here the removed price column gives its 28 to the name, 48 + 28 = 76, and the sum of the
    // widths stays 196.
    return listReport(withoutCost({{QStringLiteral("كد كالا"), StockListColumns::Code, 18},
                                   {QStringLiteral("نام كالا"), StockListColumns::Name, 48},
                                   {QStringLiteral("گروه"), StockListColumns::Group, 30},
                                   {QStringLiteral("موجودي"), StockListColumns::Stock, 20, ColumnFormat::Quantity},
                                   {QStringLiteral("حداقل\nموجودي"), StockListColumns::MinStock, 20,
                                    ColumnFormat::Quantity},
                                   {QStringLiteral("آخرين قيمت خريد\n(ريال)"), StockListColumns::LastPurchasePrice, 28,
                                    ColumnFormat::Amount},
                                   {QStringLiteral("فروشنده آخرين خريد"), StockListColumns::Seller, 32}},
                                  StockListColumns::LastPurchasePrice, costs),
                      QSizeF(210, 297), ListTotals::None);
}

QList<ReportPage> purchaseListPages(QSqlQuery &&listed, const QString &shopName, const QString &today, Costs costs)
{
    ReportLayout layout(purchaseListTemplate(costs), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StockTexts::PurchaseTitle);
    layout.setText(QStringLiteral("Memo4"), StockTexts::PurchaseDate + today);
    return layout.pages();
}

} // namespace bazarnova
