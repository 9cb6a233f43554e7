#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace bazarnova {

struct Column;

// Where the two engines the books live in speak differently: a year file (SQLite) and a
// year's schema on a PostgreSQL server. Everything else is one SQL for both.
class SqlDialect {
public:
    enum class Engine { SQLite, PostgreSQL };

    explicit SqlDialect(Engine engine = Engine::SQLite) : m_engine(engine) {}
    // The dialect of a connection, by its Qt driver (QSQLITE or QPSQL).
    static SqlDialect of(const QSqlDatabase &db);

    Engine engine() const { return m_engine; }
    bool isPostgreSQL() const { return m_engine == Engine::PostgreSQL; }

    // A column's declaration (name, type, key) in a CREATE TABLE or ADD COLUMN.
    // The schema's types are SQLite's; on the server they keep their meaning exactly:
    // whole rials as bigint, quantities as numeric with three decimals, texts as text
    // (SQLite never enforced a VARCHAR's width, so the server does not either).
    QString columnDefinition(const QString &table, const Column &column, bool isKey) const;
    // A table's or index's name as it is declared.
    QString declaredName(const QString &name) const;

    // The expression with the given characters taken from both of its ends.
    QString trimmed(const QString &expression, const QString &characters) const;

    // The declared types of a table's columns by lower-case name; empty when it is missing.
    QHash<QString, QString> columnTypes(const QSqlDatabase &db, const QString &table) const;

    // The key given to the row the last INSERT on this connection made.
    QVariant lastInsertId(const QSqlDatabase &db, const QSqlQuery &insert) const;

    // The hidden column that tells a table's rows apart (rowid; ctid on the server).
    QString rowId() const;
    // The whole number as text with its thousands grouped by commas (1,250,000).
    QString groupedThousands(const QString &expression) const;

    // Until the caller's transaction ends no other connection holds the lock of this key:
    // where several tills share the books, what one numbers or counts waits for the
    // other's store. A year file is written by one connection at a time already.
    // On the server the commit then returns before its flush to disk, so the lock is not
    // held through it: the caller waits for the flush with waitForFlush() after the commit.
    bool lockUntilCommit(const QSqlDatabase &db, qint64 key) const;
    // Waiting at most waitMs, in turn with the others who wait: whether the lock was taken;
    // nothing when the statement failed otherwise. Not taken, the transaction is spoilt.
    std::optional<bool> lockUntilCommitWithin(const QSqlDatabase &db, qint64 key, int waitMs) const;
    // Returns once every commit this connection made is on the server's disk: a change of
    // its own that the server flushes before answering, which carries the earlier ones
    // with it. Several tills' waits share one flush, as their commits would not under a lock.
    bool waitForFlush(const QSqlDatabase &db) const;

private:
    Engine m_engine;
};

} // namespace bazarnova
