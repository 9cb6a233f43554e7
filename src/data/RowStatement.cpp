// A statement over many rows: one statement per row in a year file, one over arrays on a server.
#include "data/RowStatement.h"

#include "data/SqlDialect.h"

#include <QLocale>
#include <QStringList>

namespace bazarnova {

// m_allAtOnce is declared before m_statement and so is set first; the choice of SQL text here
// relies on that order.
RowStatement::RowStatement(QSqlDatabase db, const QString &perRow, const QString &allRows)
    : m_allAtOnce(SqlDialect::of(db).isPostgreSQL()), m_statement(db, m_allAtOnce ? allRows : perRow)
{
}

QString RowStatement::arrayText(const QVariantList &values)
{
    QStringList elements;
    elements.reserve(values.size());
    for (const QVariant &value : values) {
        // Tested before the types, as a null variant can still carry one: a null of type QString
        // would come out as "" instead of NULL.
        if (value.isNull()) {
            elements << QStringLiteral("NULL");
        } else if (value.typeId() == QMetaType::QString) {
            // Quoted, so that commas, braces, spaces and the word NULL stay text.
            QString text = value.toString();
            // Backslashes go first: a"b becomes a\"b, and doubling them afterwards would give
            // a\\"b, whose quote ends the element early.
            text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            elements << QLatin1Char('"') + text + QLatin1Char('"');
        } else if (value.typeId() == QMetaType::Double) {
            elements << QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        } else {
            elements << value.toString(); // a whole number
        }
    }
    return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool RowStatement::run(const QList<QVariantList> &rows,
                       const std::function<bool(PreparedStatement &, const QVariantList &)> &each)
{
    if (rows.isEmpty())
        return true;
    if (!m_allAtOnce) {
        // Rows before a failed one have already run; undoing them is left to the caller.
        for (const QVariantList &row : rows)
            if (!each(m_statement, row))
                return false;
        return true;
    }
    QVariantList arrays;
    for (qsizetype column = 0; column < rows.first().size(); ++column) {
        QVariantList values;
        values.reserve(rows.size());
        // Turns rows into columns: (1, a) and (2, b) give {1,2} and {"a","b"}. The first row sets
        // the number of columns, and a shorter row yields NULL for those it lacks.
        for (const QVariantList &row : rows)
            values << row.value(column);
        arrays << arrayText(values);
    }
    return each(m_statement, arrays);
}

} // namespace bazarnova
