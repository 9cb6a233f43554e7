/*
 * Keeps the code of the thread's last noted failure until a message takes it or a new change
 * clears it.
 */
#include "data/WriteFailure.h"

namespace bazarnova {

namespace {

thread_local int t_lastCode = 0;

// SQLite's primary result codes (the low byte of an extended one).
enum SqliteCode { ReadOnly = 8, Corrupt = 11, Full = 13, NotADatabase = 26 };

} // namespace

void noteSqlFailure(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The mask drops the extended part: 264 & 0xff = 8, ReadOnly. A code that is no number counts
    // as none.
    t_lastCode = ok ? (code & 0xff) : 0;
}

void clearSqlFailure()
{
    t_lastCode = 0;
}

QString withFailureCause(const QString &message)
{
    QString cause;
    // Taking the code also resets it, so one failure is not named in two messages.
    switch (std::exchange(t_lastCode, 0)) {
    case Full:
        cause = WriteFailureTexts::DiskFull;
        break;
    case ReadOnly:
        cause = WriteFailureTexts::ReadOnly;
        break;
    case Corrupt:
    case NotADatabase:
        cause = WriteFailureTexts::Damaged;
        break;
    default:
        return message;
    }
    return message + QLatin1Char('\n') + cause;
}

} // namespace bazarnova
