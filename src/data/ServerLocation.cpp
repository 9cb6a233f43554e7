/*
 * Describes a server as text, sets up connections to it, and keeps a separate connection
 * registered with Qt for one object's lifetime. A failed open is only logged, so callers learn of
 * it from the connection that db() returns.
 */
#include "data/ServerLocation.h"

#include "data/ProgramLog.h"

#include <QSqlError>
#include <QUuid>

namespace bazarnova {

QString serverText(const ServerLocation &server, const QString &schema)
{
    const QString user = server.user.isEmpty() ? QString() : server.user + QLatin1Char('@');
    return QStringLiteral("%1%2:%3/%4 (%5)").arg(user, server.host).arg(server.port).arg(server.database, schema);
}

void setServer(QSqlDatabase &db, const ServerLocation &server)
{
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    // The server's notices ("already exists, skipping") are no news to the program.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;options='-c client_min_messages=warning'"));
}

// The random name lets several of these exist at once without replacing one another in Qt's list
// of connections.
ServerConnection::ServerConnection(const ServerLocation &server)
    : m_name(QLatin1String("server-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    setServer(db, server);
    if (!db.open())
        qCWarning(sqlLog).noquote() << "the server did not open:" << db.lastError().text();
}

ServerConnection::~ServerConnection()
{
    // The handle is a temporary, gone before removeDatabase() runs; copies taken from db() must be
    // gone by then too.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ServerConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace bazarnova
