// The carrying of last year's rows into a new year, and the list of its steps.
#include "data/CarriedRows.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/SqlDialect.h"
#include "data/YearTables.h"

#include <QSqlError>
#include <QSqlQuery>

namespace bazarnova {

namespace {

// The text in what opens the log line. True means that the query ran, not that it found a row,
// which is why lastYearHas() also asks next().
bool ranOrLogged(QSqlQuery &query, const char *what)
{
    if (query.exec())
        return true;
    qCWarning(sqlLog).noquote() << what << query.lastError().text();
    return false;
}

// Column names of a table in one schema, in their order, folded as SQL refers to them.
QStringList columnsOf(const QSqlDatabase &db, const QString &schema, const QString &table)
{
    QSqlQuery query(db);
    if (SqlDialect::of(db).isPostgreSQL()) {
        query.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                     "COALESCE(:P0, current_schema()) AND table_name = :P1 ORDER BY ordinal_position"));
        // An empty schema has to go in as NULL: COALESCE then falls back to the current schema,
        // which it would not do for an empty string.
        query.bindValue(QStringLiteral(":P0"), schema.isEmpty() ? QVariant() : QVariant(schema));
        query.bindValue(QStringLiteral(":P1"), Schema::folded(table));
    } else {
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:P0, :P1) ORDER BY cid"));
        query.bindValue(QStringLiteral(":P0"), table);
        query.bindValue(QStringLiteral(":P1"), schema.isEmpty() ? QStringLiteral("main") : schema);
    }
    QStringList columns;
    // A failed read gives an empty list, just as a table that does not exist does; only the log
    // tells the two apart.
    if (ranOrLogged(query, "columns not read:"))
        while (query.next())
            columns << Schema::folded(query.value(0).toString());
    return columns;
}

bool copyCarriedTables(const CarryingYear &year)
{
    const QStringList tables = Schema::carriedTables();
    return std::all_of(tables.begin(), tables.end(), [&](const QString &table) { return year.copyTable(table); });
}

// New rows are numbered on from last year's highest key, as they were before the rollover.
bool carryKeyCounters(const CarryingYear &year)
{
    const QSqlDatabase &db = year.newYear();
    if (SqlDialect::of(db).isPostgreSQL())
        return YearTables::restartKeyCounters(db);
    // A year file keeps the highest key each numbering table ever gave in sqlite_sequence.
    if (!year.lastYearHas(QStringLiteral("sqlite_sequence")))
        return true;
    const QString last = year.lastYears(QStringLiteral("sqlite_sequence"));
    QSqlQuery query(db);
    // Copying rows sets a counter to the highest key copied, which is too low if later rows had
    // been deleted. With last year's counter at 120 and its highest remaining row 118, this lifts
    // the new counter from 118 to 120 and the next row gets 121. A table last year did not have
    // yields NULL in the WHERE, so its counter stays as it is.
    query.prepare(QStringLiteral("UPDATE main.sqlite_sequence SET seq = (SELECT l.seq FROM %1 l WHERE l.name = "
                                 "main.sqlite_sequence.name COLLATE NOCASE) WHERE seq < (SELECT l.seq FROM %1 l "
                                 "WHERE l.name = main.sqlite_sequence.name COLLATE NOCASE)")
                      .arg(last));
    if (!ranOrLogged(query, "key counters not carried:"))
        return false;
    // Numbering tables that have no counter entry yet get last year's. The join leaves out tables
    // the new year lacks and takes each name as the new year spells it.
    query.prepare(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT m.name, l.seq FROM %1 l "
                                 "JOIN main.sqlite_master m ON m.type = 'table' AND m.name = l.name COLLATE NOCASE "
                                 "WHERE m.name NOT IN (SELECT name FROM main.sqlite_sequence)")
                      .arg(last));
    return ranOrLogged(query, "key counters not carried:");
}

// run() reports failure only through the error of the query it returns, so that is what decides
// here. The first failing statement ends the step.
bool keepWhatTheNewYearKeeps(const CarryingYear &year)
{
    const QList<BoundStatement> statements = Schema::carriedRowsKept();
    return std::all_of(statements.begin(), statements.end(), [&](const BoundStatement &statement) {
        QSqlQuery query = statement.run(year.newYear());
        if (!query.lastError().isValid())
            return true;
        qCWarning(sqlLog).noquote() << "carried rows not kept:" << query.lastError().text();
        return false;
    });
}

} // namespace

CarryingYear::CarryingYear(QSqlDatabase newYear, QString lastYearSchema, Copy copy, Origin origin)
    : m_newYear(std::move(newYear))
    , m_lastYearSchema(std::move(lastYearSchema))
    , m_copy(copy)
    , m_origin(std::move(origin))
{
}

QString CarryingYear::lastYears(const QString &table) const
{
    return Schema::declared(m_lastYearSchema) + QLatin1Char('.') + Schema::quoted(table);
}

bool CarryingYear::lastYearHas(const QString &table) const
{
    QSqlQuery query(m_newYear);
    if (SqlDialect::of(m_newYear).isPostgreSQL()) {
        query.prepare(
            QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = :P0 AND table_name = :P1"));
        query.bindValue(QStringLiteral(":P0"), m_lastYearSchema);
        query.bindValue(QStringLiteral(":P1"), Schema::folded(table));
    } else {
        // A schema name cannot be bound as a value, so it is part of the text, while the table
        // name is bound. SQLite ignores case in table names, hence NOCASE.
        query.prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = :P0 "
                                     "COLLATE NOCASE")
                          .arg(Schema::declared(m_lastYearSchema)));
        query.bindValue(QStringLiteral(":P0"), table);
    }
    return ranOrLogged(query, "last year's tables not read:") && query.next();
}

// The order is the new year's. If last year has id and name, and the new year id, name and city,
// the result is id and name, and a copy leaves city at its default.
QStringList CarryingYear::sharedColumns(const QString &table) const
{
    const QStringList last = columnsOf(m_newYear, m_lastYearSchema, table);
    QStringList shared;
    for (const QString &column : columnsOf(m_newYear, QString(), table))
        if (last.contains(column, Qt::CaseInsensitive))
            shared << Schema::quoted(column);
    return shared;
}

bool CarryingYear::copyTable(const QString &table) const
{
    if (!lastYearHas(table))
        return true;
    // SELECT * pairs columns by position, so the lists must agree in order as well as in names.
    // With id, name, price against id, price, name, it would put names into price; such a table
    // takes the branch that names its columns.
    const QStringList last = columnsOf(m_newYear, m_lastYearSchema, table);
    const QStringList next = columnsOf(m_newYear, QString(), table);
    QSqlQuery query(m_newYear);
    if (m_copy == Copy::Stored
        && last.join(QLatin1Char(',')).compare(next.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0) {
        // The same columns in the same order (last year made by this program): SQLite then
        // copies the rows and their index entries as they are stored, without working out
        // each index entry again (its transfer of a table into an empty one).
        query.prepare(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(Schema::quoted(table), lastYears(table)));
    } else {
        const QString columns = sharedColumns(table).join(QLatin1Char(','));
        if (columns.isEmpty())
            return true;
        // The same list stands on both sides, so each value lands in the column of its own name.
        query.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                          .arg(Schema::quoted(table), columns, lastYears(table)));
    }
    return ranOrLogged(query, "carried rows not copied:");
}

const QList<CarriedRowsStep> &carriedRowsSteps()
{
    // The last step must follow the copy: run earlier, it would find no carried rows to act on,
    // and the copy would then bring them all in.
    static const QList<CarriedRowsStep> steps{copyCarriedTables, carryKeyCounters, keepWhatTheNewYearKeeps};
    return steps;
}

// Neither begins nor ends a transaction: the caller must hold one open and roll it back on false,
// since tables and some rows may already be written. The tables come first because the steps fill
// them, and the upgrade last because it works on the rows they carried.
bool makeCarriedYear(const CarryingYear &year, const QList<CarriedRowsStep> &steps)
{
    if (!YearTables::make(year.newYear()))
        return false;
    for (const CarriedRowsStep &step : steps)
        if (!step(year))
            return false;
    SchemaUpgrade(year.newYear()).run();
    return true;
}

} // namespace bazarnova
