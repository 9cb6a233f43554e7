#pragma once

#include "data/PreparedStatement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

namespace bazarnova {

// A statement over the rows of an invoice (its lines, its goods). On a server every
// statement is a round trip made while the invoice lock is held, so there all the rows go
// in one statement that takes each column as an array and unnests them. A year file has no
// round trips: there a statement for one row is prepared once and run for each row.
class RowStatement {
public:
    // perRow takes one row's values by position; allRows takes the same columns, each as
    // an array of the server (its placeholders bound to array texts, in the same order).
    RowStatement(QSqlDatabase db, const QString &perRow, const QString &allRows);

    // Prepares it ahead of its first run.
    bool prepare() { return m_statement.prepare(); }
    // Runs it for the rows (each of the same columns): each(statement, values) runs it with
    // the values, one row's or one array per column, and reads its rows if any; false at
    // the first run that failed. No rows, no run.
    bool run(const QList<QVariantList> &rows,
             const std::function<bool(PreparedStatement &statement, const QVariantList &values)> &each);

    // The values as the text of an array of the server: {1,NULL,"a \"b\""}.
    static QString arrayText(const QVariantList &values);

private:
    bool m_allAtOnce;
    PreparedStatement m_statement;
};

} // namespace bazarnova
