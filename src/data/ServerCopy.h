// A table's rows carried between a year file and a server through the server's COPY.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace bazarnova::ServerCopy {

// How a column is kept on the server, as COPY writes and reads it.
enum class Kind { Text, Number, Bytes };

// Called after each row with the rows done so far; false stops the copy.
using RowDone = std::function<bool()>;

// Whether the two connections are a year file and a server this copy serves (either way).
bool serves(const QSqlDatabase &source, const QSqlDatabase &target);

// The file's rows of `table` (its `columns`) into the server's same table: one COPY, the
// server's rows sent in large pieces. A blank where the server keeps a number goes in as
// no value, as the file never had one there.
bool fileToServer(const QSqlDatabase &file, const QSqlDatabase &server, const QString &table,
                  const QStringList &columns, const QList<Kind> &kinds, const RowDone &rowDone);

// The server's rows of `table` into the file's same table, read by one COPY.
bool serverToFile(const QSqlDatabase &server, const QSqlDatabase &file, const QString &table,
                  const QStringList &columns, const QList<Kind> &kinds, const RowDone &rowDone);

} // namespace bazarnova::ServerCopy
