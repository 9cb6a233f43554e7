#include "data/YearSchemas.h"

#include "books/OpeningBalanceRows.h"
#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "data/YearFiles.h"
#include "data/YearTables.h"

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

// The columns of a table of another schema that the current schema's table has too.
QStringList sharedColumns(const QSqlDatabase &db, const QString &otherSchema, const QString &table)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT column_name FROM information_schema.columns "
                       "WHERE table_schema = :P0 AND table_name = :P1 AND column_name IN "
                       "(SELECT column_name FROM information_schema.columns "
                       "WHERE table_schema = current_schema() AND table_name = :P1) ORDER BY ordinal_position"));
    query.bindValue(QStringLiteral(":P0"), otherSchema);
    query.bindValue(QStringLiteral(":P1"), Schema::folded(table));
    QStringList columns;
    if (query.exec())
        while (query.next())
            columns << Schema::quoted(query.value(0).toString());
    return columns;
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

Status YearSchemas::rollOverYear(int year) const
{
    const std::optional<int> source = findSourceYear(year);
    if (!source)
        return failed(YearFileTexts::NoSourceYear);
    const QString from = schemaFor(*source);
    return makeSchema(
        m_server, schemaFor(year), true,
        [&](const QSqlDatabase &db) {
            if (!YearTables::make(db))
                return false;
            QSqlQuery query(db);
            for (const TableDefinition &table : YearTables::all()) {
                const QString columns = sharedColumns(db, from, table.name).join(QLatin1Char(','));
                if (!columns.isEmpty()
                    && !query.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%1")
                                       .arg(Schema::quoted(table.name), columns, Schema::declared(from))))
                    return false;
            }
            // The copied rows are last year's until they are emptied: what was left open is carried first.
            return YearTables::restartKeyCounters(db) && carryOpeningBalances(db, db, year)
                   && recordCarriedFrom(db, *source, from) && emptyLastYearsBusiness(db);
        },
        YearFileTexts::CopyFailed);
}

} // namespace bazarnova
