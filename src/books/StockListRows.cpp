// The stock list's and the purchase list's queries over Data_Anbar, whole or by a typed prefix.
#include "books/StockListRows.h"

#include "data/BoundStatement.h"

namespace bazarnova {

namespace {

// A stock written by binary arithmetic in an older file (2.9999999999999996) is the
// thousandth it stands for.
const QString kStockColumns =
    QStringLiteral("SELECT Code, GroupK, Name, PriceView, round(NumberK, 3) AS NumberK, Price, PKH FROM Data_Anbar");
// The seller is the one on the last purchase entered with a line of the goods (the
// highest code: the one entered last), found by one seek of the
// purchased goods' index.
const QString kPurchaseColumns =
    QStringLiteral("SELECT Code, Name, GroupK, round(NumberK, 3) AS NumberK, round(MinStock, 3) AS MinStock, PKH, "
                   "(SELECT trim(COALESCE(h.NameF, '') || ' ' || COALESCE(h.FamilyF, '')) FROM Data_FactKh1 h "
                   "WHERE h.Type = 1 AND h.Code = (SELECT MAX(l.Code) FROM Data_FactKh2 l "
                   "WHERE l.N1 = Data_Anbar.Name AND l.N1 <> '' AND l.Type = 1)) AS Seller "
                   "FROM Data_Anbar");

} // namespace

QSqlQuery StockListRows::listed(StockSearch search, const QString &typed, const QString &condition) const
{
    BoundStatement statement(m_listing == StockListing::Purchase ? kPurchaseColumns : kStockColumns);
    switch (search) {
    case StockSearch::Code:
        statement.where(PrefixSearch::codeCondition(statement, StockListColumns::Code, typed));
        break;
    case StockSearch::Name:
        statement.where(PrefixSearch::nameCondition(statement, StockListColumns::Name, typed));
        break;
    case StockSearch::Group:
        statement.where(PrefixSearch::nameCondition(statement, StockListColumns::Group, typed));
        break;
    case StockSearch::All:
        break;
    }
    statement.where(condition);
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    return statement.run(m_db);
}

} // namespace bazarnova
