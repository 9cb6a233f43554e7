#pragma once

#include "data/ServerLocation.h"

#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// The program's one connection to its year file. While the program runs it holds
// the file exclusively, so a second copy cannot write the same books.
// In network mode the year is a schema on a server instead, which many copies share.
class YearDatabase {
public:
    enum class Access { Exclusive, Shared };
    enum class OpenStatus { Opened, Missing, InUse, Failed };

    struct UpgradeReport {
        bool ok = true;
        QString unreadableTable; // the first table that could not be read, when !ok
    };

    explicit YearDatabase(QString connectionName = QStringLiteral("bazarnova"));
    ~YearDatabase();
    YearDatabase(const YearDatabase &) = delete;
    YearDatabase &operator=(const YearDatabase &) = delete;

    // Opens an existing year file; the file and the access are kept for reopening.
    OpenStatus open(const QString &filePath, Access access = Access::Exclusive);
    // Opens the year's schema on a server (Missing when the server has no such schema).
    OpenStatus openOnServer(const ServerLocation &server, const QString &schema);
    // The next reopen() or upgradeSchema() opens the same file the same way.
    void closeDatabase();
    OpenStatus reopen();

    bool isOpen() const;
    // SQLite's code of a full disk, a damaged file or one that is not a database when the
    // last opening failed on one of them (see sqliteCodeOf), else 0.
    int openFailureCode() const { return m_openFailureCode; }
    QString filePath() const { return m_filePath; }
    bool isOnServer() const { return !m_schema.isEmpty(); }
    ServerLocation server() const { return m_server; }
    QString schema() const { return m_schema; }
    Access access() const { return m_access; }
    QSqlDatabase connection() const;
    // A year file's writes reach the disk before each commit returns (the default); off
    // only while made-up data fills a file, where speed counts and nothing is lost. The
    // server keeps its own setting.
    void setDurableWrites(bool durable);

    // UpgradeSchema: opens the file again if it was closed, brings it up to the current
    // tables (a failing step is skipped), then checks that every table can be read.
    UpgradeReport upgradeSchema();

private:
    OpenStatus reopenOnServer();

    QString m_connectionName;
    ServerLocation m_server;
    QString m_schema;
    QString m_filePath;
    Access m_access = Access::Exclusive;
    int m_openFailureCode = 0;
};

} // namespace bazarnova
