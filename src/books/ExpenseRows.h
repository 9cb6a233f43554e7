// The rows of the shop's expenses (Hazeneh).
#pragma once

#include "data/Operation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

// The columns of the expense listings, as the expenses screen and the printed list name them.
namespace ExpenseListColumns {
inline const QString Date = QStringLiteral("DDate");
inline const QString AmountText = QStringLiteral("PriceView");
inline const QString Description = QStringLiteral("Sharh");
inline const QString Row = QStringLiteral("R");
inline const QString DayKey = QStringLiteral("DD");
inline const QString DateTime = QStringLiteral("DM");
inline const QString Amount = QStringLiteral("Price");
} // namespace ExpenseListColumns

// An expense row. Its date is kept three ways, written together: the text yyyy/mm/dd
// (DDate), its key yyyymmdd (DD, made here from the text) and the calendar date-time (DM).
struct ExpenseRow {
    qint64 key = 0;
    QString date;
    QString dateTime;
    qint64 price = 0; // Price, and PriceView as its text
    QString description;
};

class ExpenseRows {
public:
    explicit ExpenseRows(const QSqlDatabase &db);

    // Dated from fromKey to toKey (date keys, both included) and, unless it is empty, with a
    // description that begins with the text; by date, then in the order they were entered.
    // Columns: DDate, PriceView, Sharh, R, DD, DM, Price.
    QSqlQuery listed(int fromKey, int toKey, const QString &description) const;
    std::optional<ExpenseRow> find(qint64 key) const;

    // The new row's R, given by the database; none when it was not written.
    std::optional<qint64> insert(Operation &operation, const ExpenseRow &row);
    // The row of the expense's R (false unless it is there).
    bool update(Operation &operation, const ExpenseRow &row);
    bool remove(Operation &operation, qint64 key);

private:
    QSqlDatabase m_db;
    PreparedStatement m_insert;
    PreparedStatement m_update;
    PreparedStatement m_remove;
};

} // namespace bazarnova
