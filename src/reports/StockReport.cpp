#include "reports/StockReport.h"

#include "catalogue/LowStock.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

namespace bazarnova {

QSqlQuery StockList::rows(StockSearch search, const QString &typed) const
{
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

ReportTemplate stockListTemplate()
{
    return listReport({{QStringLiteral("كد كالا"), StockListColumns::Code, 22},
                       {QStringLiteral("گروه"), StockListColumns::Group, 38},
                       {QStringLiteral("نام كالا"), StockListColumns::Name, 68},
                       {QStringLiteral("قيمت فروش كالا\n(ريال)"), StockListColumns::Price, 34, ColumnFormat::Amount},
                       {QStringLiteral("تعداد كالا"), StockListColumns::Stock, 30, ColumnFormat::Quantity, true}});
}

QList<ReportPage> stockListPages(QSqlQuery &&listed, const QString &shopName, const QString &title)
{
    ReportLayout layout(stockListTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), title);
    return layout.pages();
}

ReportTemplate purchaseListTemplate()
{
    return listReport({{QStringLiteral("كد كالا"), StockListColumns::Code, 18},
                       {QStringLiteral("نام كالا"), StockListColumns::Name, 48},
                       {QStringLiteral("گروه"), StockListColumns::Group, 30},
                       {QStringLiteral("موجودي"), StockListColumns::Stock, 20, ColumnFormat::Quantity},
                       {QStringLiteral("حداقل\nموجودي"), StockListColumns::MinStock, 20, ColumnFormat::Quantity},
                       {QStringLiteral("آخرين قيمت خريد\n(ريال)"), StockListColumns::LastPurchasePrice, 28,
                        ColumnFormat::Amount},
                       {QStringLiteral("فروشنده آخرين خريد"), StockListColumns::Seller, 32}},
                      QSizeF(210, 297), ListTotals::None);
}

QList<ReportPage> purchaseListPages(QSqlQuery &&listed, const QString &shopName, const QString &today)
{
    ReportLayout layout(purchaseListTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StockTexts::PurchaseTitle);
    layout.setText(QStringLiteral("Memo4"), StockTexts::PurchaseDate + today);
    return layout.pages();
}

} // namespace bazarnova
