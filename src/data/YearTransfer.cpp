/*
 * Carries a whole year between a SQLite year file and a PostgreSQL schema, in either direction.
 * fileToServer and serverToFile check both ends, then make the tables, let copyRows fill them and
 * make the indexes last. copyRows goes through ServerCopy where that serves the pair of
 * connections and through RowWriter otherwise. Nothing replaces the old year until all of this has
 * succeeded: the server side works in one transaction, the file side in a working file that is
 * renamed at the end.
 */
#include "data/YearTransfer.h"

#include "data/ProgramLog.h"
#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"
#include "data/YearTables.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <filesystem>

namespace bazarnova::YearTransfer {

namespace {

// The UUID keeps the names apart when several databases are open at once, as in serverToFile, or
// when two transfers run side by side.
QString uniqueName(const char *purpose)
{
    return QLatin1String(purpose) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Takes the type names as the server spells them. An unlisted type, or the empty text of a column
// not found in the type table, counts as no number.
bool isNumberType(const QString &serverType)
{
    return serverType == QLatin1String("bigint") || serverType == QLatin1String("numeric")
           || serverType == QLatin1String("double precision") || serverType == QLatin1String("integer");
}

// The count serves only the percentage in copyRows, so a failure here gives 0 and does not end the
// transfer.
qint64 rowCount(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Schema::quoted(table))) && query.next()
               ? query.value(0).toLongLong()
               : 0;
}

bool logFailure(const char *what, const QSqlQuery &query)
{
    qCWarning(sqlLog).noquote() << what << query.lastError().text();
    return false;
}

// Writes rows into one table, many rows to a statement on the server (each statement
// is a round trip there) and one at a time into a year file (SQLite has none).
class RowWriter {
public:
    // The server gets about 2000 values a statement: 30 columns make 66 rows, and a table wider
    // than 2000 columns still gets one row. numbers must run parallel to columns, as add() reads
    // both by the same index.
    RowWriter(const QSqlDatabase &db, const QString &table, const QStringList &columns, QList<bool> numbers)
        : m_db(db)
        , m_table(table)
        , m_columns(columns)
        , m_numbers(std::move(numbers))
        , m_rowsPerStatement(SqlDialect::of(db).isPostgreSQL() ? qMax(1, 2000 / int(columns.size())) : 1)
        , m_full(db)
    {
        m_full.prepare(statementFor(m_rowsPerStatement));
    }

    // Queues the row's values and sends them once a block is full. With 30 columns on the server
    // that is at 1980 values; until then it returns true without touching the database.
    bool add(const QSqlRecord &row)
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            // Values are fetched by name, so source columns left out of m_columns are ignored and
            // their order in the row does not matter.
            QVariant value = row.value(m_columns[c]);
            // A blank where the server keeps a number is no number: the file never had one there.
            if (m_numbers[c] && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                value = QVariant();
            m_pending.append(value);
        }
        return m_pending.size() < m_columns.size() * m_rowsPerStatement || flush();
    }

    // Sends what is queued. The caller must call it once more after the last add(), because the
    // last block is rarely full and nothing else sends it.
    bool flush()
    {
        if (m_pending.isEmpty())
            return true;
        const int rows = int(m_pending.size() / m_columns.size());
        QSqlQuery partial(m_db);
        // m_full is prepared once for a full block and reused. A shorter block has fewer
        // placeholders and needs a statement of its own.
        QSqlQuery &insert = rows == m_rowsPerStatement ? m_full : partial;
        if (&insert == &partial)
            partial.prepare(statementFor(rows));
        for (const QVariant &value : std::as_const(m_pending))
            insert.addBindValue(value);
        // The values are bound by now, so the queue can be emptied for the next block before the
        // statement runs.
        m_pending.clear();
        return insert.exec() || logFailure("rows not copied:", insert);
    }

private:
    QString statementFor(int rows) const
    {
        QStringList names;
        for (const QString &column : m_columns)
            names << Schema::quoted(column);
        // Three columns and two rows give (?,?,?),(?,?,?), which takes the queued values in the
        // order add() appended them.
        const QString row = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(',') + ')';
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(Schema::quoted(m_table), names.join(QLatin1Char(',')), QStringList(rows, row).join(','));
    }

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    // True where the target is the server and the column holds a number; one entry for each of
    // m_columns.
    QList<bool> m_numbers;
    int m_rowsPerStatement;
    QSqlQuery m_full;
    // Values of the waiting rows, laid end to end; its size is a multiple of the column count
    // between calls of add().
    QVariantList m_pending;
};

// Opens a connection of its own to a server's year schema, for the transfer alone.
class ServerYear {
public:
    // The connection belongs to this object. In fileToServer it is declared before the transaction
    // and the query, so it is destroyed after them.
    explicit ServerYear(const ServerLocation &server) : m_connection(server) {}
    QSqlDatabase db() const { return m_connection.db(); }
    // Asks the server's catalogue for the schema's name alone, so a schema without tables also
    // counts as a year held.
    bool exists(int year) const
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :P0"));
        query.bindValue(QStringLiteral(":P0"), YearSchemas::schemaFor(year));
        return query.exec() && query.next();
    }

private:
    ServerConnection m_connection;
};

// The rows are carried before the indexes are made over them: the rows take most of the
// time reported, the indexes the rest.
int rowsEnd(int from, int to)
{
    // From 0 to 100 the rows end at 90, from 50 to 100 at 95; the division rounds down.
    return from + (to - from) * 9 / 10;
}

// Returns true so that it can stand as a step in the callers' && chains, where it runs only if the
// steps before it succeeded.
bool reported(const Progress &progress, int percent)
{
    if (progress)
        progress(percent);
    return true;
}

} // namespace

// Starts no transaction of its own: when it returns false, the rows written so far are left to the
// caller to undo. The tables must already exist in the target.
bool copyRows(const QSqlDatabase &source, const QSqlDatabase &target, const Progress &progress, int from, int to)
{
    const SqlDialect targetDialect = SqlDialect::of(target);
    const QList<TableDefinition> tables = YearTables::all();
    qint64 total = 0;
    for (const TableDefinition &table : tables)
        total += rowCount(source, table.name);
    qint64 done = 0;
    int shown = -1;
    const auto report = [&] {
        // From 0 to 90 with 5000 of 20000 rows done gives 22. A year without rows goes straight to
        // its end value instead of dividing by zero.
        const int percent = from + int(total == 0 ? to - from : (to - from) * done / total);
        // Calls the receiver only when the whole percent has changed.
        if (progress && percent != shown)
            progress(shown = percent);
    };
    // Between a year file and a server the rows go through the server's COPY; the rows
    // of statements of several rows serve any other pair.
    const bool copies = ServerCopy::serves(source, target);
    // The column kinds for COPY come from the server's types in both directions, so this is the
    // dialect of whichever side is the server.
    const SqlDialect serverDialect = SqlDialect::of(targetDialect.isPostgreSQL() ? target : source);
    for (const TableDefinition &table : tables) {
        // LIMIT 0 yields the column names without reading a row.
        QSqlQuery shaped(source);
        if (!shaped.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Schema::quoted(table.name))))
            return logFailure("rows not read:", shaped);
        const QHash<QString, QString> targetTypes = targetDialect.columnTypes(target, table.name);
        const QHash<QString, QString> serverTypes =
            copies ? serverDialect.columnTypes(targetDialect.isPostgreSQL() ? target : source, table.name)
                   : QHash<QString, QString>();
        QStringList columns;
        QList<bool> numbers;
        QList<ServerCopy::Kind> kinds;
        const QSqlRecord shape = shaped.record();
        for (int c = 0; c < shape.count(); ++c) {
            const QString name = shape.fieldName(c);
            if (!targetTypes.contains(name.toLower()))
                continue; // a column the program no longer keeps
            columns << name;
            // Blanks become null only on the way to a server; a year file gets them as they are.
            numbers << (targetDialect.isPostgreSQL() && isNumberType(targetTypes.value(name.toLower())));
            const QString serverType = serverTypes.value(name.toLower());
            // Types that are neither numbers nor bytea travel as text.
            kinds << (isNumberType(serverType)               ? ServerCopy::Kind::Number
                      : serverType == QLatin1String("bytea") ? ServerCopy::Kind::Bytes
                                                             : ServerCopy::Kind::Text);
        }
        shaped.finish();
        if (copies) {
            // done runs on across the tables, so many small tables also add up to a report every
            // 4096 rows.
            const auto rowDone = [&] {
                if (++done % 4096 == 0)
                    report();
                return true;
            };
            const bool copied = targetDialect.isPostgreSQL()
                                    ? ServerCopy::fileToServer(source, target, table.name, columns, kinds, rowDone)
                                    : ServerCopy::serverToFile(source, target, table.name, columns, kinds, rowDone);
            if (!copied)
                return false;
            continue;
        }
        QSqlQuery read(source);
        // The rows are passed once from first to last, so the query need not keep those already
        // read.
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT * FROM %1").arg(Schema::quoted(table.name))))
            return logFailure("rows not read:", read);
        RowWriter writer(target, table.name, columns, numbers);
        while (read.next()) {
            if (!writer.add(read.record()))
                return false;
            if (++done % 4096 == 0)
                report();
        }
        // next() returns false at the end and on an error alike. Without this check a table cut
        // short would pass as complete.
        if (read.lastError().isValid())
            return logFailure("rows not read:", read);
        if (!writer.flush())
            return false;
    }
    report();
    // Has to come after the last row, since the counters are worked out from the highest keys
    // present.
    return YearTables::restartKeyCounters(target);
}

// Everything that can refuse the transfer comes before the transaction, so a refusal leaves the
// server's year untouched.
Status fileToServer(const QString &yearFile, const ServerLocation &server, int year, Replace replace,
                    const Progress &progress, int from, int to)
{
    if (!QFileInfo(yearFile).isFile())
        return failed(YearTransferTexts::NoYearFile.arg(year));
    YearDatabase file(uniqueName("transfer-file-"));
    switch (file.open(yearFile)) {
    case YearDatabase::OpenStatus::Opened:
        break;
    case YearDatabase::OpenStatus::InUse:
        return failed(YearFileTexts::InUse);
    default:
        return failed(YearFileTexts::OpenFailed);
    }
    // copyRows selects from each table of the current list and fails on a missing one, so an older
    // file is upgraded first. This changes the year file itself.
    if (!file.upgradeSchema().ok)
        return failed(YearFileTexts::OpenFailed);

    const ServerYear target(server);
    const QSqlDatabase db = target.db();
    if (!db.isOpen())
        return failed(YearTransferTexts::Failed);
    if (target.exists(year) && replace == Replace::No)
        return failed(YearTransferTexts::ServerHoldsYear.arg(year));
    // The name is written into the statements because an identifier cannot be bound; exists() can
    // bind it, as there it is a value.
    const QString schema = Schema::declared(YearSchemas::schemaFor(year));
    // The server's DDL is transactional: the old year stays whole until the new one is.
    Transaction transaction(db);
    QSqlQuery query(db);
    // Each step runs only if those before it succeeded, and commit comes last. SET LOCAL holds
    // until the transaction ends, so the unqualified table names in the later steps land in the
    // new schema.
    const bool moved =
        transaction.isActive() && query.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema))
        && query.exec(QStringLiteral("CREATE SCHEMA %1").arg(schema))
        && query.exec(QStringLiteral("SET LOCAL search_path TO %1").arg(schema)) && YearTables::makeTables(db)
        && copyRows(file.connection(), db, progress, from, rowsEnd(from, to)) && YearTables::makeIndexes(db)
        && reported(progress, to) && transaction.commit();
    if (!moved) {
        // query ran only the schema statements; makeTables and makeIndexes log failures from
        // queries of their own.
        if (query.lastError().isValid())
            logFailure("year not moved to the server:", query);
        return failed(YearTransferTexts::Failed);
    }
    return succeeded();
}

Status serverToFile(const ServerLocation &server, int year, const QString &yearFile, Replace replace,
                    const Progress &progress, int from, int to)
{
    if (QFileInfo::exists(yearFile) && replace == Replace::No)
        return failed(YearTransferTexts::FolderHoldsYear.arg(year));
    YearDatabase serverYear(uniqueName("transfer-server-"));
    switch (serverYear.openOnServer(server, YearSchemas::schemaFor(year))) {
    case YearDatabase::OpenStatus::Opened:
        break;
    case YearDatabase::OpenStatus::Missing:
        return failed(YearTransferTexts::NoServerYear.arg(year));
    default:
        return failed(YearTransferTexts::Failed);
    }

    // Lies beside the final file, so the rename stays within one folder. Remains of an interrupted
    // run are removed first, or the tables would be made in a file that already has them.
    const QString working = yearFile + QLatin1String(".part");
    removeWithCompanions(working);
    // Created empty, which SQLite accepts as a new database, so that access is restricted before
    // any row is written to it.
    QFile made(working);
    if (!made.open(QIODevice::WriteOnly))
        return failed(YearTransferTexts::Failed);
    made.close();
    restrictToOwner(working);
    bool written = false;
    {
        // The inner block ends the life of both transactions and then of this database before the
        // working file is renamed.
        YearDatabase file(uniqueName("transfer-file-"));
        if (file.open(working) == YearDatabase::OpenStatus::Opened) {
            // One snapshot of the server's year, however the other tills write meanwhile.
            Transaction reading(serverYear.connection());
            // PostgreSQL accepts this only before the first query of a transaction. At its default
            // level each table would be read as of a different moment, and an invoice could arrive
            // without its lines.
            QSqlQuery(serverYear.connection()).exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            Transaction writing(file.connection());
            // Only the writing side is committed; the reading transaction changes nothing.
            written = reading.isActive() && writing.isActive() && YearTables::makeTables(file.connection())
                      && copyRows(serverYear.connection(), file.connection(), progress, from, rowsEnd(from, to))
                      && YearTables::makeIndexes(file.connection()) && reported(progress, to) && writing.commit();
        }
    }
    if (written && QFileInfo::exists(yearFile)) {
        // Replacing: nobody may hold the old file, and its journal must not outlive it.
        YearDatabase old(uniqueName("transfer-old-"));
        // Opened only to learn whether someone holds it. Any other result, even a file that cannot
        // be opened, does not stop the replacement.
        const YearDatabase::OpenStatus status = old.open(yearFile);
        old.closeDatabase();
        if (status == YearDatabase::OpenStatus::InUse) {
            removeWithCompanions(working);
            return failed(YearFileTexts::InUse);
        }
        // SQLite finds these two by the database's name and would otherwise pair them with the new
        // file.
        QFile::remove(yearFile + QLatin1String("-wal"));
        QFile::remove(yearFile + QLatin1String("-shm"));
    }
    std::error_code error;
    // This rename replaces an existing file, which QFile::rename refuses to do, and reports
    // through error instead of throwing.
    if (written)
        std::filesystem::rename(working.toStdString(), yearFile.toStdString(), error);
    if (!written || error) {
        removeWithCompanions(working);
        return failed(YearTransferTexts::Failed);
    }
    return succeeded();
}

} // namespace bazarnova::YearTransfer
