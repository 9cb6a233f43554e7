#include "reports/StockReport.h"

#include "catalogue/LowStock.h"
#include "data/BoundStatement.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

namespace bazarnova {

namespace {

// A stock written by binary arithmetic in an older file (2.9999999999999996) is the
// thousandth it stands for.
const QString kStockColumns =
    QStringLiteral("SELECT Code, GroupK, Name, PriceView, round(NumberK, 3) AS NumberK, Price FROM Data_Anbar");
// The seller is the one on the last purchase entered with a line of the goods (the
// highest code: the one entered last), found by one seek of the
// purchased goods' index.
const QString kPurchaseColumns = QStringLiteral(
    "SELECT Code, Name, GroupK, round(NumberK, 3) AS NumberK, round(MinStock, 3) AS MinStock, PKH, "
    "(SELECT trim(COALESCE(h.NameF, '') || ' ' || COALESCE(h.FamilyF, '')) FROM Data_FactKh1 h "
    "WHERE h.Type = 1 AND h.Code = (SELECT MAX(l.Code) FROM Data_FactKh2 l "
    "WHERE l.N1 = Data_Anbar.Name AND l.N1 <> '' AND l.Type = 1)) AS Seller "
    "FROM Data_Anbar");

} // namespace

QSqlQuery StockList::rows(const std::function<QString(BoundStatement &)> &condition) const
{
    BoundStatement statement(m_listing == StockListing::Purchase ? kPurchaseColumns : kStockColumns);
    if (condition)
        statement.where(condition(statement));
    if (onlyLow())
        statement.where(LowStock::condition());
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    return statement.run(m_db);
}

QSqlQuery StockList::all() const
{
    return rows({});
}

QSqlQuery StockList::byCode(const QString &typed) const
{
    return rows([&](BoundStatement &statement) {
        return PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typed.trimmed());
    });
}

QSqlQuery StockList::byName(const QString &typed) const
{
    return rows([&](BoundStatement &statement) {
        return PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typed.trimmed());
    });
}

QSqlQuery StockList::byGroup(const QString &typed) const
{
    return rows([&](BoundStatement &statement) {
        return PrefixSearch::nameCondition(statement, QStringLiteral("GroupK"), typed.trimmed());
    });
}

ReportTemplate stockListTemplate()
{
    return listReport({{QStringLiteral("كد كالا"), QStringLiteral("Code"), 22},
                       {QStringLiteral("گروه"), QStringLiteral("GroupK"), 38},
                       {QStringLiteral("نام كالا"), QStringLiteral("Name"), 68},
                       {QStringLiteral("قيمت فروش كالا\n(ريال)"), QStringLiteral("Price"), 34, ColumnFormat::Amount},
                       {QStringLiteral("تعداد كالا"), QStringLiteral("NumberK"), 30, ColumnFormat::Quantity, true}});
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
    return listReport({{QStringLiteral("كد كالا"), QStringLiteral("Code"), 18},
                       {QStringLiteral("نام كالا"), QStringLiteral("Name"), 48},
                       {QStringLiteral("گروه"), QStringLiteral("GroupK"), 30},
                       {QStringLiteral("موجودي"), QStringLiteral("NumberK"), 20, ColumnFormat::Quantity},
                       {QStringLiteral("حداقل\nموجودي"), QStringLiteral("MinStock"), 20, ColumnFormat::Quantity},
                       {QStringLiteral("آخرين قيمت خريد\n(ريال)"), QStringLiteral("PKH"), 28, ColumnFormat::Amount},
                       {QStringLiteral("فروشنده آخرين خريد"), QStringLiteral("Seller"), 32}},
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
