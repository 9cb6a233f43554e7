#include "data/WriteFailure.h"

#include "data/ServerLine.h"

#include <QList>

#include <utility>

namespace bazarnova {

namespace {

thread_local int t_lastCode = 0;

// SQLite's primary result codes (the low byte of an extended one).
enum SqliteCode { ReadOnly = 8, Corrupt = 11, Full = 13, NotADatabase = 26 };

// Qt's SQLite driver gives a failed commit no code, only SQLite's text, and a full disk
// shows itself at the commit: a year file's writes reach the disk then.
int codeOfText(const QString &text)
{
    static const QList<std::pair<QLatin1String, int>> texts{
        {QLatin1String("database or disk is full"), Full},
        {QLatin1String("attempt to write a readonly database"), ReadOnly},
        {QLatin1String("database disk image is malformed"), Corrupt},
        {QLatin1String("file is not a database"), NotADatabase},
        // The server's own disk (PostgreSQL: "could not extend file ...: No space left on device").
        {QLatin1String("No space left on device"), Full},
    };
    for (const auto &[words, code] : texts)
        if (text.contains(words, Qt::CaseInsensitive))
            return code;
    return 0;
}

} // namespace

int sqliteCodeOf(const QSqlError &error)
{
    const QString native = error.nativeErrorCode();
    // PostgreSQL's SQLSTATE of a full disk; its other five-character states are no SQLite codes.
    if (native == QLatin1String("53100"))
        return Full;
    bool ok = false;
    const int code = native.size() < 5 ? native.toInt(&ok) & 0xff : 0;
    if (ok && (code == ReadOnly || code == Corrupt || code == Full || code == NotADatabase))
        return code;
    return codeOfText(error.databaseText());
}

void noteSqlFailure(const QSqlError &error)
{
    t_lastCode = sqliteCodeOf(error);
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

Status writeFailed(const QString &message, const QSqlDatabase &db)
{
    if (!ServerLine::isDown(db))
        return writeFailed(message);
    clearSqlFailure();
    return failed(WriteFailureTexts::ServerAway.arg(ServerLine::serverOf(db)), Problem::Failed);
}

} // namespace bazarnova
