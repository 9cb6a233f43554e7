#include "reports/StockReport.h"

#include "data/BoundStatement.h"
#include "reports/ListReport.h"
#include "reports/QueryRows.h"

#include <functional>

namespace bazarnova {

namespace {

QSqlQuery stock(const QSqlDatabase &db, const std::function<QString(BoundStatement &)> &condition)
{
    // A stock written by binary arithmetic in an older file (2.9999999999999996) is the
    // thousandth it stands for.
    BoundStatement statement(
        QStringLiteral("SELECT Code, GroupK, Name, PriceView, round(NumberK, 3) AS NumberK, Price FROM Data_Anbar"));
    if (condition)
        statement.where(condition(statement));
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    return statement.run(db);
}

} // namespace

QSqlQuery StockList::all() const
{
    return stock(m_db, {});
}

QSqlQuery StockList::byCode(const QString &typed) const
{
    return stock(m_db, [&](BoundStatement &statement) {
        return PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typed.trimmed());
    });
}

QSqlQuery StockList::byName(const QString &typed) const
{
    return stock(m_db, [&](BoundStatement &statement) {
        return PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typed.trimmed());
    });
}

QSqlQuery StockList::byGroup(const QString &typed) const
{
    return stock(m_db, [&](BoundStatement &statement) {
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

QList<ReportPage> stockListPages(QSqlQuery &&listed, const QString &shopName)
{
    ReportLayout layout(stockListTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StockTexts::ListTitle);
    return layout.pages();
}

} // namespace bazarnova
