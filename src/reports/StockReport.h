#pragma once

#include "books/StockListRows.h"
#include "printing/ReportLayout.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace bazarnova {

namespace StockTexts {
inline const QString Caption = QStringLiteral("موجودي انبار");
inline const QString ListTitle = QStringLiteral("ليست موجودي انبار ");
inline const QString OnlyLow = QStringLiteral("در حد يا زير حداقل موجودي");
inline const QString LowListTitle = QStringLiteral("ليست کالاهاي در حد يا زير حداقل موجودي");
inline const QString PurchaseCaption = QStringLiteral("ليست خريد");
inline const QString PurchaseTitle = QStringLiteral("ليست خريد");
inline const QString PurchaseDate = QStringLiteral("تاريخ: ");
inline const QString ValueHeading = QStringLiteral("ارزش موجودي\n(ريال)");
} // namespace StockTexts

namespace StockReportFields {
// The printed stock list's column worked out from the listed rows: stock × purchase price.
inline const QString Value = QStringLiteral("StockValue");
} // namespace StockReportFields

// The goods as a StockListing shows them, whole or found by one typed prefix: of the
// code, the name or the group (names read with either yeh and kaf). Every list comes in
// code order.
class StockList {
public:
    explicit StockList(QSqlDatabase db, StockListing listing = StockListing::Stock)
        : m_rows(std::move(db), listing), m_listing(listing)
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
    QSqlQuery rows(StockSearch search, const QString &typed) const;

    StockListRows m_rows;
    StockListing m_listing;
    bool m_onlyLow = false;
};

// Whether the lists show what the goods cost the shop (the purchase prices and the stock's
// value): a user without the right to see costs gets the lists without those columns.
enum class Costs { Shown, Hidden };

// The printed stock list (A4): code, group, name, sale price, stock and stock value of
// each goods listed, with page totals of the stocks (added exactly) and of the values.
// The title says which goods; the pages are laid out as they are shown or printed.
// Without costs, the value column and its totals are left out.
ReportTemplate stockListTemplate(Costs costs = Costs::Shown);
ReportPages stockListPages(QSqlQuery &&listed, const QString &shopName, const QString &title = StockTexts::ListTitle,
                           const QString &today = {}, Costs costs = Costs::Shown);
// What a stock is worth at a price, to the rial (half a rial away from zero).
qint64 stockValue(Quantity stock, qint64 purchasePrice);

// The printed purchase list (A4): the purchase list's columns, dated, without totals
// (the stocks of different goods add up to nothing a shop buys by).
// Without costs, the last purchase price is left out.
ReportTemplate purchaseListTemplate(Costs costs = Costs::Shown);
QList<ReportPage> purchaseListPages(QSqlQuery &&listed, const QString &shopName, const QString &today,
                                    Costs costs = Costs::Shown);

} // namespace bazarnova
