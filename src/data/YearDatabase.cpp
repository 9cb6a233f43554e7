#include "data/YearDatabase.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/ServerLine.h"
#include "data/Transaction.h"
#include "data/WriteFailure.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace bazarnova {

namespace {

bool isLockError(const QSqlError &error)
{
    // SQLITE_BUSY and SQLITE_LOCKED: another connection holds the file.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
           || error.text().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

// Opens the connection to the server and makes the year's schema the one its statements
// name tables in.
YearDatabase::OpenStatus openYearSchema(QSqlDatabase &db, const QString &schema)
{
    if (!db.open()) {
        qCWarning(sqlLog).noquote() << "the server did not open:" << db.lastError().text();
        return YearDatabase::OpenStatus::Failed;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :P0"));
    query.bindValue(QStringLiteral(":P0"), schema);
    if (!query.exec() || !query.next()) {
        const bool failed = query.lastError().isValid();
        query.finish();
        db.close();
        return failed ? YearDatabase::OpenStatus::Failed : YearDatabase::OpenStatus::Missing;
    }
    // Every statement names its tables without a schema: the year's schema is the only
    // one searched.
    if (!query.exec(QStringLiteral("SET search_path TO %1").arg(Schema::declared(schema)))) {
        query.finish();
        db.close();
        return YearDatabase::OpenStatus::Failed;
    }
    return YearDatabase::OpenStatus::Opened;
}

} // namespace

YearDatabase::YearDatabase(QString connectionName) : m_connectionName(std::move(connectionName)) {}

YearDatabase::~YearDatabase()
{
    closeDatabase();
    ServerLine::release(m_connectionName);
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase YearDatabase::connection() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The server restarted or the network dropped: the statement that met the break has
    // failed and said so; the next one gets a new line instead of failing all day.
    if (isOnServer())
        ServerLine::restore(db);
    return db;
}

bool YearDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

YearDatabase::OpenStatus YearDatabase::open(const QString &filePath, Access access)
{
    closeDatabase();
    if (QSqlDatabase::contains(m_connectionName) && connection().driverName() != QLatin1String("QSQLITE"))
        QSqlDatabase::removeDatabase(m_connectionName); // it was a server's
    m_filePath = filePath;
    m_access = access;
    m_schema.clear();
    return reopen();
}

YearDatabase::OpenStatus YearDatabase::openOnServer(const ServerLocation &server, const QString &schema)
{
    closeDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName); // it may have been a year file's
    m_filePath.clear();
    m_access = Access::Shared;
    m_server = server;
    m_schema = schema;
    return reopen();
}

YearDatabase::OpenStatus YearDatabase::reopenOnServer()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    setServer(db, m_server);
    const OpenStatus status = openYearSchema(db, m_schema);
    if (status == OpenStatus::Opened)
        ServerLine::keep(m_connectionName, [schema = m_schema](QSqlDatabase &line) {
            return openYearSchema(line, schema) == OpenStatus::Opened;
        });
    return status;
}

YearDatabase::OpenStatus YearDatabase::reopen()
{
    if (isOpen())
        return OpenStatus::Opened;
    m_openFailureCode = 0;
    if (isOnServer())
        return reopenOnServer();
    if (!QFileInfo(m_filePath).isFile())
        return OpenStatus::Missing;

    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? connection()
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // An exclusive open must fail at once when another copy holds the file; a shared
    // connection waits a little for the other side's write to finish.
    db.setConnectOptions(m_access == Access::Exclusive ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")
                                                       : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_openFailureCode = sqliteCodeOf(db.lastError());
        return isLockError(db.lastError()) ? OpenStatus::InUse : OpenStatus::Failed;
    }

    QSqlQuery query(db);
    const QStringList setup{
        m_access == Access::Exclusive ? QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")
                                      : QStringLiteral("PRAGMA locking_mode=NORMAL"),
        QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("PRAGMA synchronous=FULL"),
        QStringLiteral("PRAGMA foreign_keys=OFF"),
    };
    for (const QString &statement : setup) {
        if (!query.exec(statement)) {
            const bool locked = isLockError(query.lastError());
            m_openFailureCode = sqliteCodeOf(query.lastError());
            query.finish();
            db.close();
            return locked ? OpenStatus::InUse : OpenStatus::Failed;
        }
    }
    query.finish();
    if (m_access == Access::Exclusive) {
        // Take the write lock now rather than at the first store, so that a second
        // copy of the program is turned away at start-up.
        if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !query.exec(QStringLiteral("COMMIT"))) {
            const bool locked = isLockError(query.lastError());
            m_openFailureCode = sqliteCodeOf(query.lastError());
            query.finish();
            db.close();
            return locked ? OpenStatus::InUse : OpenStatus::Failed;
        }
    }
    return OpenStatus::Opened;
}

void YearDatabase::closeDatabase()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen() || serverLineLost(db))
            db.close();
        ServerLine::release(m_connectionName);
    }
}

YearDatabase::UpgradeReport YearDatabase::upgradeSchema()
{
    if (reopen() != OpenStatus::Opened)
        return {false, QString()};
    QSqlDatabase db = connection();
    SchemaUpgrade upgrade(db);
    upgrade.run();
    if (const QString unreadable = upgrade.firstUnreadableTable(); !unreadable.isEmpty())
        return {false, unreadable};
    return {};
}

void YearDatabase::setDurableWrites(bool durable)
{
    if (isOnServer() || !isOpen())
        return;
    QSqlQuery(connection())
        .exec(durable ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=OFF"));
}

} // namespace bazarnova
