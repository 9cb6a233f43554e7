// The customers' statement on a busy year: building it (the grouped query over the
// invoice headers written into the work table, one transaction) and its first screen of
// rows in the statement's list. Beside it, in the same run, the bare grouped query read
// row by row (ref_ms); the statement's time is printed as a multiple of that (ratio).
// Processor times are counted too (cpu_ratio holds on a machine shared with other work).
//   BAZARNOVA_BENCH_INVOICES   sales and sale returns of the year; default 100,000
//   BAZARNOVA_BENCH_CUSTOMERS  customers; default 100,000
#include "BulkYearFile.h"

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "reports/AccountStatement.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>

using namespace bazarnova;

namespace {

// A year of customers and their open sales and returns, made inside SQLite: invoice x
// belongs to customer 1 + x * 7 % customers; one in five is a return, one in four is
// settled, the rest leave 1,000 to 200,000 rials open.
QString statementYearFile(int invoices, int customers)
{
    const QString folder =
        QDir(bench::benchDataFolder()).filePath(QStringLiteral("statement-%1-%2").arg(invoices).arg(customers));
    const YearFiles files(folder);
    constexpr int year = 1405;
    if (files.exists(year))
        return files.pathFor(year);
    QDir().mkpath(folder);
    if (!files.createFresh(year, QStringLiteral("مدير"), QStringLiteral("unused")))
        throw std::runtime_error("statement year file not made");
    YearDatabase maker(QStringLiteral("statement-maker"));
    if (maker.open(files.pathFor(year)) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("statement year file did not open");
    QSqlQuery query(maker.connection());
    const QStringList statements{
        "BEGIN",
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                       "INSERT INTO Data_cust (R, Code, Name, Family) "
                       "SELECT x, x, 'مشتري', 'شماره ' || x FROM n")
            .arg(customers),
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1 - 1) "
                       "INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, DS, Mah, Roz, "
                       "SumP, PP, Rem, RemView) "
                       "SELECT x + 1, x + 1, CASE WHEN x % 5 = 4 THEN 4 ELSE 3 END, 1 + (x * 7) % %2, 'مشتري', "
                       "'شماره', '1405/09/01', 14050901, 9, 1, 250000, 0, "
                       "CASE WHEN x % 4 = 0 THEN 0 ELSE 1000 * (1 + x % 200) END, '' FROM n")
            .arg(invoices)
            .arg(customers),
        "COMMIT",
    };
    for (const QString &statement : statements)
        if (!query.exec(statement))
            throw std::runtime_error(("statement year not written: " + query.lastError().text()).toStdString());
    return files.pathFor(year);
}

struct StatementWorld {
    YearDatabase database{QStringLiteral("bench-statement")};
    StatementWorld()
    {
        applyApplicationLook(*qApp);
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 100'000);
        const int customers = bench::sizeFromEnvironment("BAZARNOVA_BENCH_CUSTOMERS", 100'000);
        if (database.open(statementYearFile(invoices, customers)) != YearDatabase::OpenStatus::Opened)
            throw std::runtime_error("statement year file did not open");
        if (!database.upgradeSchema().ok)
            throw std::runtime_error("statement year file not upgraded");
    }
};

StatementWorld &world()
{
    static StatementWorld *made = new StatementWorld;
    return *made;
}

// The processor time this program has used, in seconds: other programs busy on the same
// machine do not move it as they move the wall clock.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The bare grouped query, every row and field read: what any statement costs at the least.
double groupedQueryMs(const QSqlDatabase &db, int &rows, double &cpuMs)
{
    const double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(AccountStatement::balancesSql(StatementKind::Customers)))
        throw std::runtime_error("grouped query failed");
    const int fields = query.record().count();
    for (rows = 0; query.next(); ++rows)
        for (int field = 0; field < fields; ++field)
            benchmark::DoNotOptimize(query.value(field));
    cpuMs += (cpuSeconds() - cpu) * 1000;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// The statement of the customers who owe, to its first screen of rows in the list, in
// turns with the bare grouped query; each timed on its own.
static void CustomersStatement_FirstScreen(benchmark::State &state)
{
    StatementWorld &w = world();
    AccountStatement statement(w.database.connection());
    ListGrid grid({{QStringLiteral("كد"), QStringLiteral("Code")},
                   {QStringLiteral("نام"), QStringLiteral("Name")},
                   {QStringLiteral("فاميلي"), QStringLiteral("Family")},
                   {QStringLiteral("بدهكار"), QStringLiteral("RemView")}});
    grid.resize(860, 420);
    double statementMs = 0;
    double referenceMs = 0;
    double statementCpuMs = 0;
    double referenceCpuMs = 0;
    int listed = 0;
    int grouped = 0;
    for (auto _ : state) {
        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        const Outcome<int> built = statement.build(StatementKind::Customers, BalanceSide::Debtors);
        if (!built) {
            state.SkipWithError("statement not built");
            break;
        }
        grid.show(statement.all());
        const double ms = timer.nsecsElapsed() / 1e6;
        statementCpuMs += (cpuSeconds() - cpu) * 1000;
        listed = built.value();
        if (grid.rowCountShown() == 0) {
            state.SkipWithError("no row listed");
            break;
        }
        statementMs += ms;
        referenceMs += groupedQueryMs(w.database.connection(), grouped, referenceCpuMs);
        state.SetIterationTime(ms / 1000);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["listed"] = listed;
    state.counters["grouped_rows"] = grouped;
    state.counters["statement_ms"] = statementMs / iterations;
    state.counters["ref_ms"] = referenceMs / iterations;
    state.counters["ratio"] = referenceMs > 0 ? statementMs / referenceMs : 0;
    state.counters["statement_cpu_ms"] = statementCpuMs / iterations;
    state.counters["ref_cpu_ms"] = referenceCpuMs / iterations;
    state.counters["cpu_ratio"] = referenceCpuMs > 0 ? statementCpuMs / referenceCpuMs : 0;
}

BENCHMARK(CustomersStatement_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
