// Storing invoices on a realistic year: a new 98-line sale (lines, stock moves, header,
// one commit to disk with synchronous=FULL), a change of such a sale, and preparing a
// stored sale for change.
//   BAZARNOVA_BENCH_YEAR_INVOICES  invoices of the generated year; default 100,000
//   BAZARNOVA_BENCH_YEAR_GOODS     goods; default 5,000
#include "BulkYearFile.h"

#include "data/Amount.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "demo/DemoYear.h"
#include "invoices/InvoiceStore.h"

#include <QDir>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

using namespace bazarnova;

namespace {

constexpr int kRows = 98;

YearDatabase &year()
{
    static YearDatabase *database = [] {
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_YEAR_INVOICES", 100'000);
        const int goods = bench::sizeFromEnvironment("BAZARNOVA_BENCH_YEAR_GOODS", 5'000);
        const YearFiles files(QDir(bench::benchDataFolder()).filePath(QStringLiteral("year-%1-%2").arg(invoices).arg(goods)));
        if (!files.exists(1405)) {
            QDir().mkpath(files.folder());
            if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("unused")))
                throw std::runtime_error("year file not made");
            YearDatabase maker(QStringLiteral("year-maker"));
            maker.open(files.pathFor(1405));
            QSqlQuery(maker.connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
            DemoYearSize size;
            size.invoices = invoices;
            size.goods = goods;
            size.customers = 2000;
            size.sellers = 100;
            if (!fillDemoYear(maker.connection(), 1405, size))
                throw std::runtime_error("year not generated");
        }
        auto *opened = new YearDatabase(QStringLiteral("bench-year"));
        if (opened->open(files.pathFor(1405)) != YearDatabase::OpenStatus::Opened || !opened->upgradeSchema().ok)
            throw std::runtime_error("year file did not open");
        // Plenty of stock, so that the benchmark's sales never run a goods out.
        QSqlQuery(opened->connection()).exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = 1000000, BNumberK = 1000000"));
        return opened;
    }();
    return *database;
}

// A sale of 98 different goods.
LineGrid fullSale()
{
    LineGrid grid(InvoiceKind::Sale, kRows);
    QSqlQuery goods(year().connection());
    goods.exec(QStringLiteral("SELECT Name, PriceView FROM Data_Anbar ORDER BY R LIMIT %1").arg(kRows));
    for (int row = 0; goods.next(); ++row) {
        GridLine &line = grid.row(row);
        line.goods = goods.value(0).toString();
        line.salePrice = goods.value(1).toString();
        line.count = QStringLiteral("2");
        grid.computeLineTotal(row);
    }
    return grid;
}

InvoiceHeader saleHeader(InvoiceStore &store, const LineGrid &grid)
{
    InvoiceHeader header;
    header.kind = InvoiceKind::Sale;
    header.code = store.nextCode(InvoiceKind::Sale);
    header.number = store.nextNumber(InvoiceKind::Sale);
    header.date = QStringLiteral("1405/09/24");
    header.name = QStringLiteral("علي");
    header.family = QStringLiteral("رضايي");
    header.party = 1;
    header.discount = QStringLiteral("0");
    const LineGrid::Totals totals = grid.totals().value();
    header.total = totals.price;
    header.paid = header.total;
    header.remainder = 0;
    header.count = totals.count;
    return header;
}

double percentile99(const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

} // namespace

static void StoreNewSale98(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    for (auto _ : state) {
        state.PauseTiming();
        const InvoiceHeader header = saleHeader(store, grid);
        state.ResumeTiming();
        if (!store.storeNew(header, grid)) {
            state.SkipWithError("store failed");
            break;
        }
    }
}

static void StoreChangedSale98(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    const InvoiceHeader header = saleHeader(store, grid);
    store.storeNew(header, grid);
    for (auto _ : state) {
        state.PauseTiming();
        LoadedInvoice loaded = store.load(InvoiceKind::Sale, header.code, kRows).value();
        loaded.grid.row(0).count = loaded.grid.row(0).count == QLatin1String("2") ? QStringLiteral("3") : QStringLiteral("2");
        loaded.grid.computeLineTotal(0);
        state.ResumeTiming();
        if (!store.storeChange(loaded.header, loaded.grid, loaded)) {
            state.SkipWithError("change failed");
            break;
        }
    }
}

static void PrepareSale98ForChange(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    const InvoiceHeader header = saleHeader(store, grid);
    store.storeNew(header, grid);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load(InvoiceKind::Sale, header.code, kRows).ok());
}

BENCHMARK(StoreNewSale98)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(200)->ReportAggregatesOnly(true)->ComputeStatistics("p99", percentile99);
BENCHMARK(StoreChangedSale98)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PrepareSale98ForChange)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
