#pragma once

#include "data/YearDatabase.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace bazarnova::test {

// Where a test keeps the books: a year file, or a year's schema on the private
// PostgreSQL cluster that CTest starts for the tests (tests/postgres/cluster.sh).
enum class Backend { YearFile, Server };

// The private cluster. Throws, saying why, when none runs: a test against the server
// fails then, it never passes without one.
ServerLocation testServer();

// Global data rows "year file" and "server": every test function of the test runs on both.
void addBackendRows();
// The row's backend, inside a test of a test object that called addBackendRows().
Backend currentBackend();

// A year schema of its own on the private cluster, made as a new installation makes its
// year, and dropped with everything in it at the end.
class ServerYear {
public:
    ServerYear(const QString &userName, const QString &storedPassword);
    ~ServerYear();
    ServerYear(const ServerYear &) = delete;
    ServerYear &operator=(const ServerYear &) = delete;

    ServerLocation server() const { return m_server; }
    QString schema() const { return m_schema; }

private:
    ServerLocation m_server;
    QString m_schema;
};

// A database of its own on the test cluster, as a shop's server holds one, dropped at the end.
class ShopServer {
public:
    ShopServer();
    ~ShopServer();
    ShopServer(const ShopServer &) = delete;
    ShopServer &operator=(const ShopServer &) = delete;
    ServerLocation location() const { return m_server; }
    // What the server refused in this database so far, with the statements, from its log:
    // a screen may show nothing where its query failed, the log tells.
    QStringList refusedStatements() const;

private:
    ServerLocation m_server;
};

} // namespace bazarnova::test

Q_DECLARE_METATYPE(bazarnova::test::Backend)
