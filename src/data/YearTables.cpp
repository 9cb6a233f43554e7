/*
 * Creates the tables and indexes of a year on SQLite or PostgreSQL and, after rows were copied in
 * with their keys, moves the server's key counters. The table steps walk the one list from all(),
 * so creating, copying and renumbering cover the same tables. Each step stops at its first failed
 * statement and logs it.
 */
#include "data/YearTables.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace bazarnova::YearTables {

namespace {

bool logFailure(const char *what, const QSqlQuery &query)
{
    qCWarning(sqlLog).noquote() << what << query.lastError().text();
    return false;
}

} // namespace

QList<TableDefinition> all()
{
    return Schema::tables() + Schema::ownTables();
}

bool make(const QSqlDatabase &db)
{
    return makeTables(db) && makeIndexes(db);
}

bool makeTables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const TableDefinition &table : all())
        if (!query.exec(Schema::createTableSql(table, SqlDialect::of(db))))
            return logFailure("table not made:", query);
    return true;
}

bool makeIndexes(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const QString &statement : Schema::indexStatements())
        if (!query.exec(statement))
            return logFailure("index not made:", query);
    return true;
}

bool restartKeyCounters(const QSqlDatabase &db)
{
    if (!SqlDialect::of(db).isPostgreSQL())
        return true; // a year file numbers from its highest key already
    QSqlQuery query(db);
    for (const TableDefinition &table : all()) {
        const auto key = std::find_if(table.columns.cbegin(), table.columns.cend(),
                                      [&](const Column &column) { return column.name == table.primaryKey; });
        if (key == table.columns.cend() || key->type.toUpper() != QLatin1String("INTEGER"))
            continue;
        // With false as its last argument, setval makes the given value the next one handed out: a
        // highest key of 41 gives 42, and an empty table starts at 1.
        query.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(:P0, :P1), "
                                     "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                          .arg(Schema::quoted(key->name), Schema::quoted(table.name)));
        // Here the names are bound as text values, while in MAX and FROM they are quoted
        // identifiers, which cannot be bound.
        query.bindValue(QStringLiteral(":P0"), Schema::folded(table.name));
        query.bindValue(QStringLiteral(":P1"), Schema::folded(key->name));
        if (!query.exec())
            return logFailure("key counter not moved:", query);
    }
    return true;
}

} // namespace bazarnova::YearTables
