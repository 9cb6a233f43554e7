#include "data/YearSchemas.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "data/YearFiles.h"

#include <QSqlError>
#include <QSqlQuery>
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
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ServerConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {

bool schemaExists(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :P0"));
    query.bindValue(QStringLiteral(":P0"), schema);
    return query.exec() && query.next();
}

} // namespace

QString YearSchemas::schemaFor(int year)
{
    return QStringLiteral("y%1").arg(year);
}

bool YearSchemas::exists(const QString &schema) const
{
    const ServerConnection server(m_server);
    return server.db().isOpen() && schemaExists(server.db(), schema);
}

bool YearSchemas::holdsAnyYear() const
{
    const ServerConnection server(m_server);
    QSqlQuery query(server.db());
    return server.db().isOpen()
           && query.exec(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname ~ '^y[0-9]+$'")) && query.next();
}

Status YearSchemas::createFresh(const QString &schema, const QString &userName, const QString &storedPassword) const
{
    const ServerConnection server(m_server);
    const QSqlDatabase db = server.db();
    if (!db.isOpen() || schemaExists(db, schema))
        return failed(YearFileTexts::CreateFailed);
    Transaction transaction(db);
    QSqlQuery query(db);
    const bool made = transaction.isActive()
                      && query.exec(QStringLiteral("CREATE SCHEMA %1").arg(Schema::declared(schema)))
                      && query.exec(QStringLiteral("SET LOCAL search_path TO %1").arg(Schema::declared(schema)))
                      && makeFreshYear(db, userName, storedPassword) && transaction.commit();
    if (!made) {
        qCWarning(sqlLog).noquote() << "year schema not made:" << query.lastError().text();
        return failed(YearFileTexts::CreateFailed);
    }
    return succeeded();
}

} // namespace bazarnova
