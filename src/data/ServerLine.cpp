// The year's line to its server: found lost, opened again, and the statements that were prepared on the old one
// retired.
#include "data/ServerLine.h"

#include "data/ProgramLog.h"
#include "data/Transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

struct pg_conn; // libpq's connection, as Qt's PostgreSQL driver hands it out

namespace bazarnova {

namespace {

bool isServerHandle(const QVariant &handle)
{
    const char *type = handle.typeName();
    return qstrcmp(type, "pg_conn*") == 0 || qstrcmp(type, "PGconn*") == 0;
}

struct KeptLine {
    ServerLine::Reopen reopen;
    quint64 generation = 0;
    QElapsedTimer sinceFailure; // valid after an attempt that failed
    QList<QSqlQuery> retired;
};

// The program has one thread, as its connections do.
QHash<QString, KeptLine> &keptLines()
{
    static QHash<QString, KeptLine> lines;
    return lines;
}

int g_retryPause = 1000;

} // namespace

bool serverLineLost(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!isServerHandle(handle))
        return false;
    // Closed by the program, the driver holds no connection; a lost one it keeps, and
    // reads its bad state as not open.
    return *static_cast<pg_conn *const *>(handle.constData()) != nullptr && !db.isOpen();
}

namespace ServerLine {

void keep(const QString &connectionName, Reopen reopen)
{
    KeptLine &line = keptLines()[connectionName];
    line.reopen = std::move(reopen);
    line.sinceFailure.invalidate();
    line.retired.clear();
    ++line.generation; // a new line, whatever was prepared before
}

void release(const QString &connectionName)
{
    // The number stays: statements prepared before are still older than the next line.
    const auto kept = keptLines().find(connectionName);
    if (kept == keptLines().end())
        return;
    kept->reopen = nullptr;
    kept->retired.clear();
}

bool isDown(const QSqlDatabase &db)
{
    const auto kept = keptLines().constFind(db.connectionName());
    return kept != keptLines().constEnd() && kept->reopen && !db.isOpen();
}

bool restore(const QSqlDatabase &db)
{
    const auto kept = keptLines().find(db.connectionName());
    if (kept == keptLines().end() || !kept->reopen || db.isOpen())
        return db.isOpen();
    if (transactionHeld(db))
        return false;
    if (kept->sinceFailure.isValid() && kept->sinceFailure.elapsed() < g_retryPause)
        return false;
    QSqlDatabase line = db;
    line.close();
    // The driver holds no connection now: their statements are freed on none.
    kept->retired.clear();
    if (kept->reopen(line)) {
        ++kept->generation;
        kept->sinceFailure.invalidate();
        qCWarning(sqlLog).noquote() << "the line to the server" << serverOf(db) << "was opened again";
        return true;
    }
    kept->sinceFailure.start();
    qCWarning(sqlLog).noquote() << "the server" << serverOf(db) << "is still away";
    return false;
}

quint64 generation(const QSqlDatabase &db)
{
    const auto kept = keptLines().constFind(db.connectionName());
    return kept == keptLines().constEnd() ? 0 : kept->generation;
}

void retire(const QSqlDatabase &db, QSqlQuery &&query)
{
    const auto kept = keptLines().find(db.connectionName());
    if (kept != keptLines().end() && kept->reopen)
        kept->retired.append(std::move(query));
}

void setRetryPause(int milliseconds)
{
    g_retryPause = milliseconds;
}

bool isRead(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QString serverOf(const QSqlDatabase &db)
{
    return QStringLiteral("%1:%2").arg(db.hostName()).arg(db.port());
}

} // namespace ServerLine
} // namespace bazarnova
