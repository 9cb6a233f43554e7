#pragma once

#include "reports/ReportLayout.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace bazarnova {

namespace StockTexts {
inline const QString Caption = QStringLiteral("موجودي انبار");
inline const QString ListTitle = QStringLiteral("ليست موجودي انبار ");
} // namespace StockTexts

// The stock of every goods of Data_Anbar, whole or found by one typed prefix: of the
// code, the name or the group (names read with either yeh and kaf). Every list comes in
// code order. Columns: Code, GroupK, Name, PriceView, NumberK (to the thousandth), Price.
class StockList {
public:
    explicit StockList(QSqlDatabase db) : m_db(std::move(db)) {}

    QSqlQuery all() const;
    QSqlQuery byCode(const QString &typed) const;
    QSqlQuery byName(const QString &typed) const;
    QSqlQuery byGroup(const QString &typed) const;

private:
    QSqlDatabase m_db;
};

// The printed stock list (A4): code, group, name, sale price and stock of each goods
// listed, with the stock's page totals, added exactly.
ReportTemplate stockListTemplate();
QList<ReportPage> stockListPages(QSqlQuery &&listed, const QString &shopName);

} // namespace bazarnova
