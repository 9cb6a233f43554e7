/*
 * Finds the PostgreSQL cluster of the test run and gives tests a private place in it: ServerYear a
 * schema in the common database, ShopServer a whole database. Both make their place in the
 * constructor and drop it in the destructor, under a random name, so tests running side by side do
 * not meet. The backend helpers work as a pair: addBackendRows fills the global data table that
 * currentBackend reads.
 */
#include "support/TestServer.h"

#include "data/Schema.h"
#include "data/YearSchemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <stdexcept>

namespace bazarnova::test {

ServerLocation testServer()
{
    const QString state = qEnvironmentVariable("BAZARNOVA_TEST_POSTGRES");
    if (state.isEmpty())
        throw std::runtime_error("no PostgreSQL test cluster: BAZARNOVA_TEST_POSTGRES is not set "
                                 "(run the test through ctest, which starts the cluster)");
    QFile socket(QDir(state).filePath(QStringLiteral("socket")));
    if (!socket.open(QIODevice::ReadOnly))
        throw std::runtime_error(("no PostgreSQL test cluster runs: " + socket.fileName()
                                  + " is missing (see the output of the test postgres/cluster_start)")
                                     .toStdString());
    // The file's text is the host to connect to; trimming keeps a closing newline out of it.
    return {QString::fromUtf8(socket.readAll()).trimmed(), 5432, QStringLiteral("bazarnova"),
            QStringLiteral("bazarnova")};
}

void addBackendRows()
{
    QTest::addColumn<Backend>("backend");
    QTest::newRow("year file") << Backend::YearFile;
    QTest::newRow("server") << Backend::Server;
}

Backend currentBackend()
{
    // QFETCH_GLOBAL finds the column by the variable's name, so it must stay "backend" as in
    // addBackendRows.
    QFETCH_GLOBAL(Backend, backend);
    return backend;
}

// The letter in front keeps the name from starting with a digit, and with the 32 hex digits of the
// UUID it stays within PostgreSQL's limit of 63 bytes.
ServerYear::ServerYear(const QString &userName, const QString &storedPassword)
    : m_server(testServer()), m_schema(QLatin1String("t") + QUuid::createUuid().toString(QUuid::Id128))
{
    const Status made = YearSchemas(m_server).createFresh(m_schema, userName, storedPassword);
    if (!made)
        throw std::runtime_error(
            ("year schema not made on the PostgreSQL test cluster at " + m_server.host).toStdString());
}

ServerYear::~ServerYear()
{
    const ServerConnection server(m_server);
    QSqlQuery(server.db()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Schema::declared(m_schema)));
}

ShopServer::ShopServer() : m_server(testServer())
{
    m_server.database = QLatin1String("s") + QUuid::createUuid().toString(QUuid::Id128);
    // Connects to the cluster's common database, because the one named in m_server does not exist
    // yet.
    const ServerConnection cluster(testServer());
    QSqlQuery query(cluster.db());
    if (!query.exec(QStringLiteral("CREATE DATABASE %1").arg(m_server.database)))
        throw std::runtime_error(
            ("no database made on the PostgreSQL test cluster: " + query.lastError().text()).toStdString());
}

QStringList ShopServer::refusedStatements() const
{
    QFile log(QFileInfo(m_server.host).dir().filePath(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {QStringLiteral("the cluster's log is not readable: ") + log.fileName()};
    // Log lines are told apart by the database name and a space at their start, which is cut off
    // again. Further lines of a statement that spans several lack that start, so only its first
    // line is returned.
    const QString ours = m_server.database + QLatin1Char(' ');
    QStringList refused;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(ours)
            && (line.contains(QLatin1String("ERROR:")) || line.contains(QLatin1String("STATEMENT:"))))
            refused << line.mid(ours.size());
    return refused;
}

ShopServer::~ShopServer()
{
    // PostgreSQL does not drop the database a session is connected to, hence the common one here;
    // FORCE ends sessions a test has left open.
    const ServerConnection cluster(testServer());
    QSqlQuery(cluster.db()).exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_server.database));
}

} // namespace bazarnova::test
