// Tills storing sales at once on one server: a private PostgreSQL cluster of this machine
// (tests/postgres/cluster.sh, started in a temporary folder and stopped at the end), a year
// with the goods of the sales and earlier sales, then one till alone storing its sales of
// 98 lines, and four and eight tills (processes, as a shop's tills are) storing theirs at once.
// Each prints the sales stored per second and the median and 99th percentile of a store's
// time; the several tills' p99 is set beside the one till's of the same run (p99_vs_1_till)
// and beside the goal of 100 ms (p99_vs_goal, met at 1 or below).
//   BAZARNOVA_BENCH_TILL_SALES          sales each till stores, timed; default 200
//   BAZARNOVA_BENCH_TILL_YEAR_INVOICES  sales of the year before the tills start; default 20,000
//   BAZARNOVA_PG_FSYNC                  the server's flushes to disk: on (default, as a shop's
//                                       server runs) or off (as the tests' cluster runs)
//   BAZARNOVA_BENCH_TILL                the till program; default the one built with this one
//                                       (another build's, to time its store beside this one's)
// CTest runs it with a few sales to keep it working; for figures run it by hand:
//   build/bench/bench_tills
#include "BulkYearFile.h"
#include "PrivateCluster.h"
#include "TillSale.h"

#include "data/YearDatabase.h"
#include "data/YearSchemas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>

using namespace bazarnova;
using bazarnova::bench::PrivateCluster;

namespace {

constexpr double kGoalMs = 100;
constexpr int kGoods = 5000; // a shop's catalogue, of which a sale holds 98
const QString kSchema = QStringLiteral("y1405");

void exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw std::runtime_error(("year not filled: " + query.lastError().text()).toStdString());
}

// The year on the server: made as a new installation makes it, the goods with stock for
// every sale of the run, and the earlier sales of the year (five lines each) with the
// server's statistics of them.
void fillYear(const ServerLocation &server)
{
    if (!YearSchemas(server).createFresh(kSchema, QStringLiteral("مدير"), QStringLiteral("unused")))
        throw std::runtime_error("year schema not made");
    YearDatabase year(QStringLiteral("bench-year"));
    if (year.openOnServer(server, kSchema) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("year schema did not open");
    QSqlQuery query(year.connection());
    const int earlier = bench::sizeFromEnvironment("BAZARNOVA_BENCH_TILL_YEAR_INVOICES", 20'000);
    const QString name = QStringLiteral("'كالاي ' || lpad((%1)::text, 3, '0')");
    exec(query, QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, "
                               "PKH, Barcode, MinStock) SELECT g, g, %1, 'گروه', 10000000, 10000000, 10000 + 250 * g, "
                               "to_char(10000 + 250 * g, 'FM999,999'), 9000, '', 0 FROM generate_series(1, %2) g")
                    .arg(name.arg(QStringLiteral("g")))
                    .arg(kGoods));
    exec(query, QStringLiteral("INSERT INTO Data_FactKh1 (R, Type, Code, Sh_F, DateS, DS, NameF, FamilyF, DT, ShF, "
                               "PP, Rem, SumP, PPView, RemView, SumPView, SumT, MainSum, Mah, Roz, CodeF) "
                               "SELECT g, 3, g, g, '1405/06/15', 14050615, 'مشتري', 'نقدي', '0', '', 60000, 0, "
                               "60000, '60,000', '0', '60,000', 5, 45000, 6, 15, NULL FROM generate_series(1, %1) g")
                    .arg(earlier));
    exec(query, QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, N6) "
                               "SELECT g, 3, l, NULL, 6, 15, %1, '', '12,000', '1', '12,000', 12000 "
                               "FROM generate_series(1, %2) g, generate_series(1, 5) l")
                    .arg(name.arg(QStringLiteral("(g + l) % 98 + 1")))
                    .arg(earlier));
    exec(query, QStringLiteral("ANALYZE"));
}

ServerLocation server()
{
    static const std::unique_ptr<PrivateCluster> cluster = [] {
        auto started = std::make_unique<PrivateCluster>();
        fillYear(started->server());
        return started;
    }();
    return cluster->server();
}

double percentile(std::vector<double> sorted, int percent)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

double loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readLine().split(' ').value(0).toDouble() : 0;
}

// The tills started and ready (connected, one sale stored), then told at once to go;
// the times of the stores of all of them, and the wall time from the go to the last one's end.
struct TillsRun {
    std::vector<double> storeMs;
    double seconds = 0;
    double tillCpuSeconds = 0; // all the tills' processor time, start-up and untimed sale too
};

QString tillProgram()
{
    const QString asked = qEnvironmentVariable("BAZARNOVA_BENCH_TILL");
    return asked.isEmpty() ? QStringLiteral(BENCH_TILL) : asked;
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TillsRun runTills(int tills, int sales)
{
    const ServerLocation location = server(); // the cluster started first: its start-up is not the tills' time
    const double cpuBefore = childrenCpuSeconds();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int till = 0; till < tills; ++till) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(tillProgram(), {location.host, kSchema, QString::number(sales)});
        if (!process->waitForStarted())
            throw std::runtime_error("a till did not start");
        processes.push_back(std::move(process));
    }
    for (const auto &process : processes) {
        while (!process->canReadLine())
            if (!process->waitForReadyRead(120000))
                throw std::runtime_error("a till did not get ready");
        if (process->readLine().trimmed() != "ready")
            throw std::runtime_error("a till said something other than ready");
    }
    QElapsedTimer wall;
    wall.start();
    for (const auto &process : processes) {
        process->write("go\n");
        process->waitForBytesWritten();
    }
    TillsRun run;
    for (const auto &process : processes) {
        if (!process->waitForFinished(-1) || process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            throw std::runtime_error("a till failed");
        run.seconds = wall.nsecsElapsed() / 1e9; // the last till to finish sets it
        for (const QByteArray &line : process->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                run.storeMs.push_back(line.toLongLong() / 1000.0);
    }
    if (run.storeMs.size() != size_t(tills) * size_t(sales))
        throw std::runtime_error("a till reported fewer stores than it made");
    run.tillCpuSeconds = childrenCpuSeconds() - cpuBefore;
    return run;
}

double g_oneTillP99 = 0; // the one till's p99 of this run, for the several tills' ratio

} // namespace

static void TillsStoring98LineSales(benchmark::State &state)
{
    const int tills = int(state.range(0));
    const int sales = bench::sizeFromEnvironment("BAZARNOVA_BENCH_TILL_SALES", 200);
    TillsRun run;
    for (auto _ : state) {
        try {
            run = runTills(tills, sales);
        } catch (const std::exception &failure) {
            state.SkipWithError(failure.what());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    const double p99 = percentile(run.storeMs, 99);
    state.counters["sales_per_s"] = double(run.storeMs.size()) / run.seconds;
    state.counters["median_ms"] = percentile(run.storeMs, 50);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = *std::max_element(run.storeMs.begin(), run.storeMs.end());
    state.counters["p99_vs_goal"] = p99 / kGoalMs;
    if (tills == 1)
        g_oneTillP99 = p99;
    else if (g_oneTillP99 > 0)
        state.counters["p99_vs_1_till"] = p99 / g_oneTillP99;
    state.counters["till_cpu_ms_per_sale"] = run.tillCpuSeconds * 1000 / double(run.storeMs.size());
    state.counters["load1"] = loadAverage();
    state.SetLabel(
        QStringLiteral("%1 sales each, server fsync %2").arg(sales).arg(PrivateCluster::fsync()).toStdString());
}

BENCHMARK(TillsStoring98LineSales)
    ->ArgName("tills")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
