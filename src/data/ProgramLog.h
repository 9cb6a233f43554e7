#pragma once

#include <QLoggingCategory>
#include <QSqlQuery>
#include <QString>

namespace bazarnova {

// Failed statements: the SQL text with its placeholders and the driver's error, never
// the bound values (a statement may carry a password hash or a customer's name).
Q_DECLARE_LOGGING_CATEGORY(sqlLog)
// What the upgrade of a year file could not put right and left as it was.
Q_DECLARE_LOGGING_CATEGORY(upgradeLog)

// Runs a prepared statement; a failure goes to the log (SQL text and error only).
bool execLogged(QSqlQuery &query);

// The program's log: warnings and worse are appended to this file with a time stamp,
// besides going where Qt sends them anyway. Users never see it in a window.
void installProgramLog(const QString &filePath);

} // namespace bazarnova
