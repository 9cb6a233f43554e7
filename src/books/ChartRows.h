// The rows of the profit charts: the sums of a period's sales, sale returns and expenses, and the bars kept in Nemodar.
#pragma once

#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The columns of a chart's bars as its report binds them.
namespace ChartColumns {
inline const QString Number = QStringLiteral("R");
inline const QString Label = QStringLiteral("Mah");
inline const QString Profit = QStringLiteral("Sod");
} // namespace ChartColumns

// One bar of a chart: its number (month 1–12 or day 1–31), label and profit.
struct ChartPoint {
    int key = 0;
    QString label;
    qint64 profit = 0;
};

// A period's sums, each of 64-bit amounts: the sales' and the sale returns' totals
// (SumP) and purchase costs (MainSum), and the expenses (Price).
struct PeriodSums {
    qint64 sales = 0;
    qint64 salesCost = 0;
    qint64 returns = 0;
    qint64 returnsCost = 0;
    qint64 expenses = 0;
};

class ChartRows {
public:
    // The invoice kinds of the sales and of their returns.
    ChartRows(QSqlDatabase db, int sale, int saleReturn);

    // The sums of the date keys fromKey to toKey, both included; none when a read failed.
    // Prepared once for all the periods of a chart.
    std::optional<PeriodSums> sums(int fromKey, int toKey);

    // Nemodar holds these bars and no others.
    bool replaceBars(Operation &operation, const QList<ChartPoint> &bars);
    // The kept bars in their order; none when they could not be read.
    std::optional<QList<ChartPoint>> bars() const;

private:
    QSqlDatabase m_db;
    int m_sale;
    int m_saleReturn;
    PreparedStatement m_invoices;
    PreparedStatement m_vat;
    PreparedStatement m_expenses;
    PreparedStatement m_clear;
    RowStatement m_insert;
};

} // namespace bazarnova
