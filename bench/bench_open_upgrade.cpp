// Opening the year file and running the schema upgrade with its table checks, which
// happens at start-up and again on every login attempt, beside its reference: a bare Qt
// window shown (the login window is usable that long after it plus the upgrade).
//   BAZARNOVA_BENCH_INVOICES        invoice headers in the file (5 lines each); default 1,000,000
//   BAZARNOVA_BENCH_UPGRADE_GOODS   goods in the file; default 100,000
#include "BulkYearFile.h"

#include "data/YearDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace bazarnova;

namespace {

int goods()
{
    return bench::sizeFromEnvironment("BAZARNOVA_BENCH_UPGRADE_GOODS", 100'000);
}

// A bare window made, shown and painted once: what the login window is measured against.
double bareWindowMs()
{
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    window.grab();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

static void OpenAndUpgrade(benchmark::State &state)
{
    const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
    const QString path = bench::bulkYearFile(bench::benchDataFolder(), invoices, goods());
    state.SetLabel(std::to_string(invoices) + " invoices, " + std::to_string(invoices * 5) + " lines, "
                   + std::to_string(goods()) + " goods");
    double bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bare += bareWindowMs();
        state.ResumeTiming();
        YearDatabase database(QStringLiteral("bench"));
        if (database.open(path) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok) {
            state.SkipWithError("the year file did not open");
            break;
        }
    }
    // The reference: what the login window may add to a bare window is 20 ms.
    state.counters["bare_window_ms"] = bare / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(OpenAndUpgrade)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

static void UpgradeOnOpenFile(benchmark::State &state)
{
    const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
    const QString path = bench::bulkYearFile(bench::benchDataFolder(), invoices, goods());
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
