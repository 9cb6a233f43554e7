/*
 * Appends warnings and worse to the program's log file and hands each message on to the handler
 * installed before, if there was one. execLogged() reports failed statements by the same route, as
 * warnings of the sqlLog category.
 */
#include "data/ProgramLog.h"

#include "data/WriteFailure.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QTextStream>

namespace bazarnova {

Q_LOGGING_CATEGORY(sqlLog, "bazarnova.sql")
Q_LOGGING_CATEGORY(upgradeLog, "bazarnova.upgrade")

namespace {

QString g_logPath; // set once in main before any screen runs
QtMessageHandler g_previous = nullptr;

void writeToLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !g_logPath.isEmpty()) {
        // Messages can come from several threads; the lock keeps their lines whole. It ends with
        // this block, before the earlier handler is called.
        static QMutex mutex;
        const QMutexLocker lock(&mutex);
        QFile file(g_logPath);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream(&file) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' '
                               << (context.category ? context.category : "default") << ": " << message << '\n';
            // Append creates a missing file, so the owner-only permissions are set after the
            // write.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

bool execLogged(QSqlQuery &query)
{
    if (query.exec())
        return true;
    noteSqlFailure(query.lastError());
    qCWarning(sqlLog).noquote() << "statement failed:" << query.lastQuery() << "|" << query.lastError().text();
    return false;
}

void installProgramLog(const QString &filePath)
{
    g_logPath = filePath;
    g_previous = qInstallMessageHandler(writeToLog);
}

} // namespace bazarnova
