// The expenses' rows: the statements over Hazeneh.
#include "books/ExpenseRows.h"

#include "data/BoundStatement.h"
#include "data/SqlDialect.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QVariant>

namespace bazarnova {

namespace {

// Lists, reads and writes the shop's expenses, with this SELECT shared by the listing and the
// search by key. find takes its fields by position, so the column order here must stay in step
// with it. The writes run through the caller's Operation and derive the day key and the amount's
// text from the row, so callers supply only the date, date-time, price and description.
const QString kColumns = QStringLiteral("SELECT DDate, PriceView, Sharh, R, DD, DM, Price FROM Hazeneh");

} // namespace

ExpenseRows::ExpenseRows(const QSqlDatabase &db)
    : m_db(db)
    , m_insert(db,
               QStringLiteral("INSERT INTO Hazeneh (DDate, DD, DM, Price, PriceView, Sharh) VALUES (?, ?, ?, ?, ?, ?)"))
    , m_update(db, QStringLiteral("UPDATE Hazeneh SET DDate = ?, DD = ?, DM = ?, Price = ?, PriceView = ?, Sharh = ? "
                                  "WHERE R = ?"))
    , m_remove(db, QStringLiteral("DELETE FROM Hazeneh WHERE R = ?"))
{
}

QSqlQuery ExpenseRows::listed(int fromKey, int toKey, const QString &description) const
{
    BoundStatement statement(kColumns);
    const QString from = statement.bind(fromKey);
    const QString to = statement.bind(toKey);
    statement.where(QStringLiteral("DD >= %1 AND DD <= %2").arg(from, to));
    statement.where(PrefixSearch::nameCondition(statement, ExpenseListColumns::Description, description));
    // DD before DM: the same order as DM for every row written with its date, and by
    // date still for a row of an older file that has no DM.
    statement.append(QStringLiteral("ORDER BY DD, DM, R"));
    return statement.run(m_db);
}

std::optional<ExpenseRow> ExpenseRows::find(qint64 key) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    // Positions in kColumns: 0 is DDate, 5 DM, 6 Price and 2 Sharh. The derived PriceView and DD
    // are not read back.
    return ExpenseRow{key, query.value(0).toString(), query.value(5).toString(), query.value(6).toLongLong(),
                      query.value(2).toString()};
}

std::optional<qint64> ExpenseRows::insert(Operation &operation, const ExpenseRow &row)
{
    if (!operation.write(m_insert, {row.date, DateKey(row.date), row.dateTime, row.price, amountText(row.price),
                                    row.description}))
        return std::nullopt;
    // Asked for straight after the write, from the same statement, before another insert can
    // change the answer; the dialect knows how the database in use reports it.
    return SqlDialect::of(m_db).lastInsertId(m_db, m_insert.query()).toLongLong();
}

bool ExpenseRows::update(Operation &operation, const ExpenseRow &row)
{
    // The key comes last, for the WHERE. A key that matches no row gives false through the row
    // count, though the statement itself succeeded.
    return operation.write(m_update, {row.date, DateKey(row.date), row.dateTime, row.price, amountText(row.price),
                                      row.description, row.key})
           && m_update.query().numRowsAffected() == 1;
}

bool ExpenseRows::remove(Operation &operation, qint64 key)
{
    return operation.write(m_remove, {key});
}

} // namespace bazarnova
