// The rows of the lists of goods the stock screens show and print: the stock list and the purchase list.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace bazarnova {

// The columns of the lists of goods (and of their printed rows).
namespace StockListColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Name = QStringLiteral("Name");
inline const QString Group = QStringLiteral("GroupK");
inline const QString Price = QStringLiteral("Price");
inline const QString PriceView = QStringLiteral("PriceView");
// The stock and the minimum, to the thousandth.
inline const QString Stock = QStringLiteral("NumberK");
inline const QString MinStock = QStringLiteral("MinStock");
inline const QString LastPurchasePrice = QStringLiteral("PKH");
inline const QString Seller = QStringLiteral("Seller");
} // namespace StockListColumns

// What a list of goods shows. The stock list: Code, Group, Name, PriceView, Stock,
// Price, LastPurchasePrice (what the stock is valued at). The purchase list: Code, Name, Group, Stock, MinStock,
// LastPurchasePrice (the price of the last purchase) and Seller (the name and family on this year's last purchase of
// the goods, the one entered last; empty when it has none).
enum class StockListing { Stock, Purchase };

// Which typed prefix a list is found by: of the code, the name or the group (names read
// with either yeh and kaf).
enum class StockSearch { All, Code, Name, Group };

// The goods of Data_Anbar as a list shows them, in code order.
class StockListRows {
public:
    StockListRows(QSqlDatabase db, StockListing listing) : m_db(std::move(db)), m_listing(listing) {}

    // The goods the typed prefix finds (all of them for StockSearch::All) that also meet
    // the condition on Data_Anbar's columns, if one is given.
    QSqlQuery listed(StockSearch search, const QString &typed, const QString &condition = {}) const;

private:
    QSqlDatabase m_db;
    StockListing m_listing;
};

} // namespace bazarnova
