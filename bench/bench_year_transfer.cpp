// A year moved onto a server and back (the backup screen's and the database-path screen's
// moves) on a private PostgreSQL cluster of this machine, beside the same rows carried by
// the tools' own COPY: sqlite3's CSV output piped into psql's \copy, and psql's \copy out
// piped into sqlite3's .import, into tables made as the move makes them (untimed), then
// their indexes over the rows (timed, as in the move). The move also makes its tables and
// brings the file up to date; the ratio is the figure to watch.
//   BAZARNOVA_BENCH_INVOICES  invoices of the generated year; default 100,000
//   BAZARNOVA_PG_FSYNC        the server's flushes to disk: on (default) or off
// CTest runs it on a small year; for figures run it by hand pinned to two cores:
//   BAZARNOVA_BENCH_INVOICES=1000000 taskset -c 0,1 build/bench/bench_year_transfer
#include "BulkYearFile.h"
#include "PrivateCluster.h"

#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearTables.h"
#include "data/YearTransfer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace bazarnova;
using bazarnova::bench::PrivateCluster;

namespace {

constexpr int kYear = 1405;
const QString kReferenceSchema = QStringLiteral("reference");

struct Setup {
    std::unique_ptr<PrivateCluster> cluster;
    QString yearFile;
    // Each table's columns the move carries, as the file names them, and those the server
    // keeps as numbers (a blank there is no value, as in the move).
    struct Table {
        QString name;
        QStringList columns;
        QStringList numbers;
    };
    QList<Table> tables;
    qint64 rows = 0;
};

bool isNumberType(const QString &serverType)
{
    return serverType == QLatin1String("bigint") || serverType == QLatin1String("numeric")
           || serverType == QLatin1String("double precision") || serverType == QLatin1String("integer");
}

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw std::runtime_error(("statement failed: " + sql).toStdString());
}

// The reference's tables: made on the server as the move makes them, outside the timing,
// and (timed) their indexes once the rows are in, as the move does.
void makeReferenceTables(const ServerLocation &server, bool indexes = false)
{
    ServerConnection connection(server);
    const QSqlDatabase db = connection.db();
    Transaction transaction(db);
    QSqlQuery query(db);
    if (!indexes) {
        run(query, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(kReferenceSchema));
        run(query, QStringLiteral("CREATE SCHEMA %1").arg(kReferenceSchema));
    }
    run(query, QStringLiteral("SET LOCAL search_path TO %1").arg(kReferenceSchema));
    if (!(indexes ? YearTables::makeIndexes(db) : YearTables::makeTables(db)) || !transaction.commit())
        throw std::runtime_error("reference tables not made");
}

Setup &setup()
{
    static Setup made = [] {
        Setup s;
        s.cluster = std::make_unique<PrivateCluster>();
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 100'000);
        s.yearFile = bench::bulkYearFile(bench::benchDataFolder(), invoices);
        // Brought up to the current tables once, so that no timed move upgrades it.
        YearDatabase file(QStringLiteral("transfer-bench-file"));
        if (file.open(s.yearFile) != YearDatabase::OpenStatus::Opened || !file.upgradeSchema().ok)
            throw std::runtime_error("year file not opened");
        makeReferenceTables(s.cluster->server());
        ServerConnection connection(s.cluster->server());
        QSqlQuery(connection.db()).exec(QStringLiteral("SET search_path TO %1").arg(kReferenceSchema));
        const SqlDialect server = SqlDialect::of(connection.db());
        // In the order of the tables as the move makes them: sqlite3's .import fills a new
        // file's table by position.
        for (const TableDefinition &table : YearTables::all()) {
            QSqlQuery inFile(file.connection());
            run(inFile, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Schema::quoted(table.name)));
            QSqlQuery made(connection.db());
            run(made, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Schema::quoted(table.name)));
            const QHash<QString, QString> types = server.columnTypes(connection.db(), table.name);
            Setup::Table carried{table.name, {}, {}};
            for (int c = 0; c < made.record().count(); ++c)
                if (const QString name = made.record().fieldName(c); inFile.record().contains(name)) {
                    carried.columns << name;
                    if (isNumberType(types.value(name.toLower())))
                        carried.numbers << name;
                }
            QSqlQuery count(file.connection());
            run(count, QStringLiteral("SELECT COUNT(*) FROM %1").arg(Schema::quoted(table.name)));
            count.next();
            s.rows += count.value(0).toLongLong();
            s.tables << carried;
        }
        return s;
    }();
    return made;
}

QString quotedColumns(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << Schema::quoted(column);
    return quoted.join(QLatin1Char(','));
}

QString psql(const ServerLocation &server)
{
    return QStringLiteral("psql -X -q -v ON_ERROR_STOP=1 -h '%1' -p %2 -U %3 -d %4")
        .arg(server.host)
        .arg(server.port)
        .arg(server.user, server.database);
}

// The shell's lines, one pipe per table, stopping at the first that fails.
void runScript(const QStringList &lines)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("set -eo pipefail\n") + lines.join('\n')});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        throw std::runtime_error("the reference's COPY failed");
}

// sqlite3's CSV of each table into the server's \copy, a blank number as no value.
void referenceToServer(const Setup &s)
{
    QStringList lines;
    for (const Setup::Table &table : s.tables) {
        QStringList selected;
        for (const QString &column : table.columns)
            selected << (table.numbers.contains(column)
                             ? QStringLiteral("NULLIF(trim(%1), char())").arg(Schema::quoted(column))
                             : Schema::quoted(column));
        lines << QStringLiteral(
                     "sqlite3 -bail -csv '%1' 'SELECT %2 FROM %3' | %4 -c '\\copy %5.%3 (%6) FROM STDIN CSV'")
                     .arg(s.yearFile, selected.join(','), Schema::quoted(table.name), psql(s.cluster->server()),
                          kReferenceSchema, quotedColumns(table.columns));
    }
    runScript(lines);
}

// psql's \copy of each table out into sqlite3's .import, in the tables of a new year file.
void referenceToFile(const Setup &s, const QString &file)
{
    QStringList lines;
    for (const Setup::Table &table : s.tables)
        lines << QStringLiteral("%1 -c '\\copy (SELECT %2 FROM %3.%4) TO STDOUT CSV' | sqlite3 -bail -csv '%5' "
                                "'.import /dev/stdin %6'")
                     .arg(psql(s.cluster->server()), quotedColumns(table.columns), kReferenceSchema,
                          Schema::quoted(table.name), file, table.name);
    runScript(lines);
}

void makeFileIndexes(const QString &path)
{
    YearDatabase file(QStringLiteral("transfer-bench-reference"));
    if (file.open(path) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("no year file opened");
    Transaction transaction(file.connection());
    if (!YearTables::makeIndexes(file.connection()) || !transaction.commit())
        throw std::runtime_error("no year file's indexes made");
}

// An empty year file with the year's tables (their indexes come after the rows), as the
// move to a file makes them.
void makeEmptyYearFile(const QString &path)
{
    QFile::remove(path);
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly))
        throw std::runtime_error("no year file made");
    made.close();
    YearDatabase file(QStringLiteral("transfer-bench-reference"));
    if (file.open(path) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("no year file opened");
    Transaction transaction(file.connection());
    if (!YearTables::makeTables(file.connection()) || !transaction.commit())
        throw std::runtime_error("no year file's tables made");
}

} // namespace

static void MoveYearToServer_BesideCopy(benchmark::State &state)
{
    try {
        Setup &s = setup();
        bench::besideReference(
            state, "move", "copy",
            [&] {
                return YearTransfer::fileToServer(s.yearFile, s.cluster->server(), kYear, YearTransfer::Replace::Yes)
                    .ok();
            },
            [&] {
                referenceToServer(s);
                makeReferenceTables(s.cluster->server(), true);
            },
            [&] { makeReferenceTables(s.cluster->server()); });
        state.counters["rows"] = double(s.rows);
    } catch (const std::exception &failure) {
        state.SkipWithError(failure.what());
    }
}

static void MoveYearToFile_BesideCopy(benchmark::State &state)
{
    try {
        Setup &s = setup();
        if (!YearTransfer::fileToServer(s.yearFile, s.cluster->server(), kYear, YearTransfer::Replace::Yes))
            throw std::runtime_error("year not on the server");
        makeReferenceTables(s.cluster->server());
        referenceToServer(s);
        QTemporaryDir folder;
        const QString moved = QDir(folder.path()).filePath(QStringLiteral("moved.sqlite"));
        const QString copied = QDir(folder.path()).filePath(QStringLiteral("copied.sqlite"));
        bench::besideReference(
            state, "move", "copy",
            [&] {
                return YearTransfer::serverToFile(s.cluster->server(), kYear, moved, YearTransfer::Replace::Yes).ok();
            },
            [&] {
                referenceToFile(s, copied);
                makeFileIndexes(copied);
            },
            [&] { makeEmptyYearFile(copied); });
        state.counters["rows"] = double(s.rows);
    } catch (const std::exception &failure) {
        state.SkipWithError(failure.what());
    }
}

BENCHMARK(MoveYearToServer_BesideCopy)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(MoveYearToFile_BesideCopy)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
