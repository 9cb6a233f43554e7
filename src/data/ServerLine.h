#pragma once

class QSqlDatabase;

namespace bazarnova {

// Whether a connection to the server has lost its line: the server restarted or the
// network dropped under it. Qt keeps such a connection "open", and every statement on it
// fails until it is opened again. False for a year file's connection.
bool serverLineLost(const QSqlDatabase &db);

} // namespace bazarnova
