/*
 * Puts an SQL statement together piece by piece while its values are collected beside it, then
 * runs it with those values bound. The PrefixSearch conditions bind their values on the statement
 * first and return text holding the placeholders, which the caller still has to hand to where().
 * Such a text belongs to the statement it was made on. Running changes neither text nor values, so
 * one statement can run again.
 */
#include "data/BoundStatement.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/ServerLine.h"
#include "data/Transaction.h"
#include "data/WriteFailure.h"
#include "values/TextSearch.h"

#include <QSqlError>

#include <tuple>
#include <utility>

namespace bazarnova {

// The name comes from the count before the value is added, so value i is :Pi, as run() expects.
QString BoundStatement::bind(const QVariant &value)
{
    const QString name = QStringLiteral(":P%1").arg(m_values.size());
    m_values << value;
    return name;
}

BoundStatement &BoundStatement::where(const QString &condition)
{
    if (condition.isEmpty())
        return *this;
    m_sql += (m_hasWhere ? QLatin1String(" AND ") : QLatin1String(" WHERE ")) + condition;
    m_hasWhere = true;
    return *this;
}

BoundStatement &BoundStatement::append(const QString &sql)
{
    m_sql += QLatin1Char(' ') + sql;
    return *this;
}

QSqlQuery BoundStatement::run(const QSqlDatabase &db) const
{
    const auto runOnce = [&] {
        ServerLine::restore(db);
        QSqlQuery query(db);
        query.prepare(m_sql);
        for (int i = 0; i < m_values.size(); ++i)
            query.bindValue(QStringLiteral(":P%1").arg(i), m_values[i]);
        const bool ran = query.exec();
        return std::pair{std::move(query), ran};
    };
    // A write is not tried again, as it may have taken effect before the line broke; nor is
    // anything inside a held transaction, whose earlier steps a new connection would not have.
    auto [query, ran] = runOnce();
    // A read that met a line broken since the last step runs again on a new one.
    if (!ran && ServerLine::isDown(db) && !transactionHeld(db) && ServerLine::isRead(m_sql) && ServerLine::restore(db))
        std::tie(query, ran) = runOnce();
    if (!ran) {
        noteSqlFailure(query.lastError());
        qCWarning(sqlLog).noquote() << "statement failed:" << m_sql << "|" << query.lastError().text();
    }
    return query;
}

namespace PrefixSearch {

QString codeCondition(BoundStatement &statement, const QString &column, const QString &typed)
{
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return {};
    if (digits.size() > 10
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return QStringLiteral("0");
    QStringList ranges;
    qint64 low = digits.toLongLong();
    qint64 high = low;
    const QString quotedColumn = Schema::quoted(column);
    // One range for each possible length. "12" gives = 12, then 120 to 129, 1200 to 1299, and so
    // on up to 1200000000 to 1299999999.
    for (qsizetype length = digits.size(); length <= 10; ++length) {
        if (low == high) {
            ranges << QStringLiteral("%1 = %2").arg(quotedColumn, statement.bind(low));
        } else {
            // Bound one after the other: the order of a call's arguments is not fixed.
            const QString from = statement.bind(low);
            const QString to = statement.bind(high);
            ranges << QStringLiteral("%1 BETWEEN %2 AND %3").arg(quotedColumn, from, to);
        }
        low = low * 10;
        high = high * 10 + 9;
        if (digits.startsWith(QLatin1Char('0')))
            break; // a code is never written with a leading zero
    }
    // Without the parentheses an AND added by where() would bind to one range only.
    return QLatin1Char('(') + ranges.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

namespace {

// Where text compares by code point, "ab" takes in "ab" and "abc" but not "ac".
QString beginsWith(BoundStatement &statement, const QString &expression, const QString &key)
{
    const QString past = key + QString::fromUcs4(U"\U0010FFFF"); // beyond any text that begins with key
    const QString from = statement.bind(key);
    const QString to = statement.bind(past);
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(expression, from, to);
}

} // namespace

// The typed text is compared with the search key, not the name, so both must be normalized alike.
QString nameCondition(BoundStatement &statement, const QString &column, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    return beginsWith(statement, Schema::searchKey(column), normalizeForSearch(typed));
}

QString textCondition(BoundStatement &statement, const QString &column, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    return beginsWith(statement, Schema::quoted(column), typed);
}

} // namespace PrefixSearch
} // namespace bazarnova
