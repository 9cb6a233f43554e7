// Opening the year file and running the schema upgrade with its table checks, which
// happens at start-up and again on every login attempt.
//   BAZARNOVA_BENCH_INVOICES  invoice headers in the file (5 lines each); default 1,000,000
#include "BulkYearFile.h"

#include "data/YearDatabase.h"

#include <benchmark/benchmark.h>

using namespace bazarnova;

static void OpenAndUpgrade(benchmark::State &state)
{
    const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
    const QString path = bench::bulkYearFile(bench::benchDataFolder(), invoices);
    state.SetLabel(std::to_string(invoices) + " invoices, " + std::to_string(invoices * 5) + " lines");
    for (auto _ : state) {
        YearDatabase database(QStringLiteral("bench"));
        if (database.open(path) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok) {
            state.SkipWithError("the year file did not open");
            break;
        }
    }
}
BENCHMARK(OpenAndUpgrade)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

static void UpgradeOnOpenFile(benchmark::State &state)
{
    const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
    const QString path = bench::bulkYearFile(bench::benchDataFolder(), invoices);
    YearDatabase database(QStringLiteral("bench-open"));
    const bool opened = database.open(path) == YearDatabase::OpenStatus::Opened;
    for (auto _ : state) {
        if (!opened || !database.upgradeSchema().ok) {
            state.SkipWithError("the upgrade failed");
            break;
        }
    }
}
BENCHMARK(UpgradeOnOpenFile)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
