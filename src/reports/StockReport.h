#pragma once

#include "printing/ReportLayout.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace bazarnova {

class BoundStatement;

namespace StockTexts {
inline const QString Caption = QStringLiteral("موجودي انبار");
inline const QString ListTitle = QStringLiteral("ليست موجودي انبار ");
inline const QString OnlyLow = QStringLiteral("در حد يا زير حداقل موجودي");
inline const QString LowListTitle = QStringLiteral("ليست کالاهاي در حد يا زير حداقل موجودي");
inline const QString PurchaseCaption = QStringLiteral("ليست خريد");
inline const QString PurchaseTitle = QStringLiteral("ليست خريد");
inline const QString PurchaseDate = QStringLiteral("تاريخ: ");
} // namespace StockTexts

// What a list of goods shows. The stock list: Code, GroupK, Name, PriceView, NumberK
// (to the thousandth), Price. The purchase list, of the goods at or below their minimum
// only: Code, Name, GroupK, NumberK, MinStock (both to the thousandth), PKH (the price of
// the last purchase) and Seller (the name and family on this year's last purchase of the
// goods, the one entered last; empty when it has none).
enum class StockListing { Stock, Purchase };

// The goods of Data_Anbar, whole or found by one typed prefix: of the code, the name or
// the group (names read with either yeh and kaf). Every list comes in code order.
class StockList {
public:
    explicit StockList(QSqlDatabase db, StockListing listing = StockListing::Stock)
        : m_db(std::move(db)), m_listing(listing)
    {
    }

    // Only the goods at or below their minimum (the purchase list lists no others).
    void setOnlyLow(bool onlyLow) { m_onlyLow = onlyLow; }
    bool onlyLow() const { return m_onlyLow || m_listing == StockListing::Purchase; }

    QSqlQuery all() const;
    QSqlQuery byCode(const QString &typed) const;
    QSqlQuery byName(const QString &typed) const;
    QSqlQuery byGroup(const QString &typed) const;

private:
    QSqlQuery rows(const std::function<QString(BoundStatement &)> &condition) const;

    QSqlDatabase m_db;
    StockListing m_listing;
    bool m_onlyLow = false;
};

// The printed stock list (A4): code, group, name, sale price and stock of each goods
// listed, with the stock's page totals, added exactly. The title says which goods.
ReportTemplate stockListTemplate();
QList<ReportPage> stockListPages(QSqlQuery &&listed, const QString &shopName,
                                 const QString &title = StockTexts::ListTitle);

// The printed purchase list (A4): the purchase list's columns, dated, without totals
// (the stocks of different goods add up to nothing a shop buys by).
ReportTemplate purchaseListTemplate();
QList<ReportPage> purchaseListPages(QSqlQuery &&listed, const QString &shopName, const QString &today);

} // namespace bazarnova
