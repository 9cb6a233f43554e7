#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace bazarnova {

// Whether a connection to the server has lost its line: the server restarted or the
// network dropped under it. Qt keeps such a connection "open", and every statement on it
// fails until it is opened again. False for a year file's connection.
bool serverLineLost(const QSqlDatabase &db);

// The year's line to its server, kept through restarts of the server and drops of the
// network: the year database keeps it while it is open on a server, and every statement
// and operation on it opens it again when it finds it down, at each step of the user's,
// for as long as the server stays away. A year file's connection is never kept.
namespace ServerLine {

// The connection has just been opened on the server (a new line); reopen opens it again.
using Reopen = std::function<bool(QSqlDatabase &db)>;
void keep(const QString &connectionName, Reopen reopen);
// The program closed it: it stays closed until the year database opens it again.
void release(const QString &connectionName);

// A kept line that is down now: lost, or not opened again yet.
bool isDown(const QSqlDatabase &db);
// Opens a kept line again when it is down; true when it is up (and for any other
// connection that is open). Not inside a change, whose writes so far went with the old
// line, and not again within a moment of an attempt that failed, so that one step's
// statements do not each wait for a server that is away.
bool restore(const QSqlDatabase &db);
// How often the line was opened anew: what was prepared under an older number is gone
// from the server.
quint64 generation(const QSqlDatabase &db);
// A query prepared on an older line, kept until the line is next closed: freed on the
// new line its statement would be deallocated there, which fails, and inside a change
// that failure would abort the change.
void retire(const QSqlDatabase &db, QSqlQuery &&query);
// The pause after a failed attempt during which the line is not tried again (tests shorten it).
void setRetryPause(int milliseconds);

// A statement that only reads: one that met a broken line may run again on a new one.
bool isRead(const QString &sql);

// The server as the staff name it: host:port.
QString serverOf(const QSqlDatabase &db);

} // namespace ServerLine
} // namespace bazarnova
