#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// The program's one connection to its year file. While the program runs it holds
// the file exclusively, so a second copy cannot write the same books.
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
    // The next reopen() or upgradeSchema() opens the same file the same way.
    void closeDatabase();
    OpenStatus reopen();

    bool isOpen() const;
    QString filePath() const { return m_filePath; }
    Access access() const { return m_access; }
    QSqlDatabase connection() const;

    // UpgradeSchema: opens the file again if it was closed, brings it up to the current
    // tables (a failing step is skipped), then checks that every table can be read.
    UpgradeReport upgradeSchema();

private:
    QString m_connectionName;
    QString m_filePath;
    Access m_access = Access::Exclusive;
};

} // namespace bazarnova
