#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace bazarnova {

// A statement with its values, every one of them bound (:P0, :P1, …), never spliced in.
class BoundStatement {
public:
    explicit BoundStatement(QString head) : m_sql(std::move(head)) {}

    // A placeholder for this value.
    QString bind(const QVariant &value);
    // Adds "AND condition" (or "WHERE condition" for the first one); an empty one is skipped.
    BoundStatement &where(const QString &condition);
    BoundStatement &append(const QString &sql);

    QString sql() const { return m_sql; }
    const QVariantList &values() const { return m_values; }
    // Runs it; the query can be read or handed to a list model (which refuses forward-only ones).
    QSqlQuery run(const QSqlDatabase &db) const;

private:
    QString m_sql;
    QVariantList m_values;
    bool m_hasWhere = false;
};

namespace PrefixSearch {

// Codes whose decimal digits begin with the typed digits, as ranges the code index
// serves: "1" is 1, 10–19, 100–199, … up to ten digits. Empty text: no condition.
// Text that is not digits matches nothing.
QString codeCondition(BoundStatement &statement, const QString &column, const QString &typed);

// Names that begin with the typed text, read as written with either yeh and kaf: a
// range over the indexed search key. The text is a value, so "'" and "%" are letters.
QString nameCondition(BoundStatement &statement, const QString &column, const QString &typed);

// Texts that begin with the typed text as it stands (barcodes): a range over the column.
QString textCondition(BoundStatement &statement, const QString &column, const QString &typed);

} // namespace PrefixSearch
} // namespace bazarnova
