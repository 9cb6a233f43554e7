#include "data/YearSchemas.h"

#include "data/CarriedRows.h"
#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "data/YearFiles.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace bazarnova {

namespace {

bool schemaExists(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :P0"));
    query.bindValue(QStringLiteral(":P0"), schema);
    // False means either no such schema or a failed query.
    return query.exec() && query.next();
}

} // namespace

QString YearSchemas::schemaFor(int year)
{
    return QStringLiteral("y%1").arg(year);
}

bool YearSchemas::reachable() const
{
    return ServerConnection(m_server).db().isOpen();
}

bool YearSchemas::exists(const QString &schema) const
{
    const ServerConnection server(m_server);
    return server.db().isOpen() && schemaExists(server.db(), schema);
}

namespace {

// Held by whoever makes a year's schema, so that tills starting at once make it once.
constexpr qint64 kYearMakingLock = 0x59454152; // "YEAR"

// The schema made and filled by fill() in one transaction, with its tables as their only
// search path. Already there: left as it is when acceptExisting, else refused.
Status makeSchema(const ServerLocation &location, const QString &schema, bool acceptExisting,
                  const std::function<bool(const QSqlDatabase &)> &fill, const QString &failure)
{
    const ServerConnection server(location);
    const QSqlDatabase db = server.db();
    if (!db.isOpen())
        return failed(failure);
    Transaction transaction(db);
    if (!transaction.isActive() || !SqlDialect::of(db).lockUntilCommit(db, kYearMakingLock))
        return failed(failure);
    if (schemaExists(db, schema))
        return acceptExisting ? succeeded() : failed(failure);
    QSqlQuery query(db);
    const bool made = query.exec(QStringLiteral("CREATE SCHEMA %1").arg(Schema::declared(schema)))
                      && query.exec(QStringLiteral("SET LOCAL search_path TO %1").arg(Schema::declared(schema)))
                      && fill(db) && transaction.commit();
    if (!made) {
        qCWarning(sqlLog).noquote() << "year schema not made:" << query.lastError().text() << db.lastError().text();
        return failed(failure);
    }
    return succeeded();
}

// Last year's carried tables locked against writes until the new year's commit, so that
// what is carried is one state of last year while other tills still work in it (a
// rollover takes a moment; their writes wait for it). A change that holds them longer
// than a till's store does makes the rollover fail rather than wait on it.
bool lockLastYear(const QSqlDatabase &db, const CarryingYear &year, bool *held)
{
    QStringList tables;
    for (const QString &table : Schema::carriedTables())
        if (year.lastYearHas(table))
            tables << year.lastYears(table);
    QSqlQuery query(db);
    if (tables.isEmpty()
        || (query.exec(QStringLiteral("SET LOCAL lock_timeout = '3s'"))
            && query.exec(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(tables.join(QLatin1Char(','))))))
        return true;
    // lock_not_available: the wait ran out.
    *held = query.lastError().nativeErrorCode() == QLatin1String("55P03");
    return false;
}

} // namespace

Status YearSchemas::createFresh(const QString &schema, const QString &userName, const QString &storedPassword) const
{
    return makeSchema(
        m_server, schema, false, [&](const QSqlDatabase &db) { return makeFreshYear(db, userName, storedPassword); },
        YearFileTexts::CreateFailed);
}

std::optional<int> YearSchemas::findSourceYear(int year) const
{
    const ServerConnection server(m_server);
    QSqlQuery query(server.db());
    QSet<int> held;
    if (server.db().isOpen()
        && query.exec(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ '^y[0-9]+$'")))
        while (query.next())
            held.insert(query.value(0).toString().mid(1).toInt());
    return nearestHeldYear(year, [&held](int other) { return held.contains(other); });
}

Status YearSchemas::rollOverYear(int year, const QList<CarriedRowsStep> &steps) const
{
    const std::optional<int> source = findSourceYear(year);
    if (!source)
        return failed(YearFileTexts::NoSourceYear);
    const QString from = schemaFor(*source);
    bool lastYearHeld = false;
    const Status made = makeSchema(
        m_server, schemaFor(year), true,
        [&](const QSqlDatabase &db) {
            const CarryingYear carrying(db, from, CarryingYear::Copy::Stored, {year, *source, from});
            return lockLastYear(db, carrying, &lastYearHeld) && makeCarriedYear(carrying, steps);
        },
        YearFileTexts::CopyFailed);
    return lastYearHeld ? failed(YearFileTexts::LastYearInUse.arg(*source)) : made;
}

} // namespace bazarnova
