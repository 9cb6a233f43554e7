#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// A PostgreSQL server that keeps a shop's books for several tills. The password comes
// from the server's own means (~/.pgpass, peer authentication), never from the program.
struct ServerLocation {
    QString host; // a name, an address, or the folder of the server's Unix socket
    int port = 5432;
    QString database;
    QString user;
};

// The server and the year's schema as a person reads them: user@host:port/database (y1405).
QString serverText(const ServerLocation &server, const QString &schema);

// Points a QPSQL connection at the server (no password: the server's own means give it).
void setServer(QSqlDatabase &db, const ServerLocation &server);

// A connection of its own to the server's database, outside any year, for as long as
// the caller needs it.
class ServerConnection {
public:
    explicit ServerConnection(const ServerLocation &server);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;
    QSqlDatabase db() const;

private:
    QString m_name;
};

} // namespace bazarnova
