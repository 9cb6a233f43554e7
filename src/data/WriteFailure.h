#pragma once

#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace bazarnova {

namespace WriteFailureTexts {
inline const QString DiskFull = QStringLiteral("فضاي ديسک پر است");
inline const QString ReadOnly = QStringLiteral("فايل بانک اطلاعاتي فقط خواندني است");
inline const QString Damaged = QStringLiteral("فايل بانک اطلاعاتي آسيب ديده است");
// Network mode: the line to the server (%1, host:port) is down and could not be opened again.
inline const QString ServerAway =
    QStringLiteral("ارتباط با سرور شبکه برقرار نشد: %1\nچيزي ثبت نشد؛ وقتي ارتباط برقرار شد دوباره انجام دهيد");
} // namespace WriteFailureTexts

// Every failed statement and commit is noted here (the log gets its SQL and error), so
// that the message of a failed store can name its cause: a full disk, a read-only or a
// damaged file. The note belongs to the thread; a new transaction clears it.
void noteSqlFailure(const QSqlError &error);
// SQLite's primary result code of a failure (a full disk, a read-only or damaged file),
// from its code or, where the driver dropped that, its text; 0 when it names none of them.
int sqliteCodeOf(const QSqlError &error);
void clearSqlFailure();

// The store's own message, with the cause of the last failed statement on a line of its
// own when it is one the staff can act on.
QString withFailureCause(const QString &message);

inline Status writeFailed(const QString &message)
{
    return failed(withFailureCause(message), Problem::Failed);
}
// The same, on this connection: where its line to the server is down, that is the cause.
Status writeFailed(const QString &message, const QSqlDatabase &db);

} // namespace bazarnova
