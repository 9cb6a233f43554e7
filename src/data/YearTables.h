#pragma once

#include <QList>
#include <QSqlDatabase>

namespace bazarnova {

struct TableDefinition;

// The tables a year holds (a new year's tables), on either engine.
namespace YearTables {

QList<TableDefinition> all();

// The tables and their indexes, made on an empty year file or year schema inside the
// caller's transaction.
bool make(const QSqlDatabase &db);
// The same in two steps, for a caller that fills the tables in between: an index made
// over the rows once is much cheaper than one kept up to date row by row.
bool makeTables(const QSqlDatabase &db);
bool makeIndexes(const QSqlDatabase &db);

// After rows came in with their keys: the server numbers new rows of each table from
// one past the highest key (a year file does so by itself).
bool restartKeyCounters(const QSqlDatabase &db);

} // namespace YearTables
} // namespace bazarnova
