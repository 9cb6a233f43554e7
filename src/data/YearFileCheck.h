#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Whether a year file is sound: everything SQLite's full integrity check verifies, in
// far less time. SQLite's own check looks every row up in each of its table's indexes
// (one B-tree search per row and index; most of the time of a backup or restore); here
// SQLite's quick check verifies the pages, the B-trees, their records and the column
// constraints, and each plain index is then read once beside its table: the same entries
// (a 64-bit sum of each entry's hash, and their count), in the index's order, and unique
// where the index is. Indexes this cannot read as plainly (expressions, other collations,
// descending columns, tables without rowids) get SQLite's own check of their table.
namespace bazarnova::YearFileCheck {

// On an open connection (which may hold the file exclusively), on the caller's thread.
bool passes(const QSqlDatabase &db);

// On a closed file: the quick check and the index reads on two connections at once.
bool fileIsSound(const QString &path);

// A table, index, view or trigger of a file that the program does not make.
struct ForeignObject {
    QString type; // as SQLite names it: table, index, view, trigger
    QString name;
};
// The first such object of the open file, or none. What the program makes is read from
// a year made afresh in memory from the schema (its tables and indexes): an index must be
// there by name, on the same table, and unique only where that one is; SQLite's own
// tables and the indexes it makes for a table's keys are its own.
std::optional<ForeignObject> foreignObject(const QSqlDatabase &db);
// The connection fires no trigger and reads no view from now on: what a file brings
// in runs nothing while it is checked and brought up to the current tables.
bool runNothingForeign(const QSqlDatabase &db);

} // namespace bazarnova::YearFileCheck
