// The yearly and monthly profit charts on a generated year, beside their reference: the
// bare query that sums the same invoice headers of the whole year (or month) in one go,
// and the chart's bars written as the chart writes them (one transaction, durable).
//   BAZARNOVA_BENCH_INVOICES  invoice headers in the year (5 lines each); default 1,000,000
#include "BulkYearFile.h"

#include "data/YearDatabase.h"
#include "reports/ProfitChart.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace bazarnova;

namespace {

YearDatabase &year()
{
    static YearDatabase *database = [] {
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
        auto *opened = new YearDatabase(QStringLiteral("bench-chart"));
        if (opened->open(bench::bulkYearFile(bench::benchDataFolder(), invoices)) != YearDatabase::OpenStatus::Opened
            || !opened->upgradeSchema().ok)
            throw std::runtime_error("year file did not open");
        return opened;
    }();
    return *database;
}

// The sales' and sale returns' totals and costs of a range, in one statement, and bars
// written in place of the chart's.
void bareSums(int fromKey, int toKey, int bars)
{
    QSqlQuery write(year().connection());
    write.exec(QStringLiteral("BEGIN"));
    write.exec(QStringLiteral("DELETE FROM Nemodar"));
    write.prepare(QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) VALUES (:P0, :P1, :P2)"));
    for (int bar = 1; bar <= bars; ++bar) {
        write.bindValue(QStringLiteral(":P0"), bar);
        write.bindValue(QStringLiteral(":P1"), QString::number(bar));
        write.bindValue(QStringLiteral(":P2"), 0);
        write.exec();
    }
    write.exec(QStringLiteral("COMMIT"));
    QSqlQuery sums(year().connection());
    sums.prepare(QStringLiteral("SELECT Type, SUM(SumP), SUM(MainSum) FROM Data_FactKh1 WHERE Type IN (3, 4) AND "
                                "DS >= :P0 AND DS <= :P1 GROUP BY Type"));
    sums.bindValue(QStringLiteral(":P0"), fromKey);
    sums.bindValue(QStringLiteral(":P1"), toKey);
    if (!sums.exec())
        throw std::runtime_error("bare sums failed");
    while (sums.next())
        benchmark::DoNotOptimize(sums.value(1).toLongLong());
}

void chartBesideBare(benchmark::State &state, bool yearly)
{
    ProfitCharts charts(year().connection());
    bench::besideReference(
        state, "chart", "bare_query",
        [&] {
            return yearly ? charts.yearly(1405, ProfitKind::Gross, QString()).ok()
                          : charts.monthly(1405, 6, ProfitKind::Gross, QString()).ok();
        },
        [&] { bareSums(yearly ? 14050101 : 14050601, yearly ? 14051230 : 14050631, yearly ? 12 : 31); });
}

} // namespace

static void YearlyChart_BesideBareQuery(benchmark::State &state)
{
    chartBesideBare(state, true);
}
static void MonthlyChart_BesideBareQuery(benchmark::State &state)
{
    chartBesideBare(state, false);
}
BENCHMARK(YearlyChart_BesideBareQuery)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(MonthlyChart_BesideBareQuery)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
