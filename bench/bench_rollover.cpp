// The year rollover beside its reference, a new year file made afresh with the same carried
// rows, both timed in each iteration of the same run; the counters give the ratios.
//   BAZARNOVA_BENCH_INVOICES  invoice headers in last year's file (5 lines each); default 1,000,000
#include "BulkYearFile.h"

#include "data/Schema.h"
#include "data/Transaction.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace bazarnova;

namespace {

constexpr int kLastYear = 1405;
constexpr int kNewYear = 1406;

qint64 sizeOnDisk(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QLatin1String("-wal")).size();
}

// The reference: a new installation's year file, then the carried rows (taken from a file
// that holds nothing else) written into it in one transaction.
bool makeFreshWithCarriedRows(const YearFiles &files, const QString &carried)
{
    removeWithCompanions(files.pathFor(kNewYear));
    if (!files.createFresh(kNewYear, QStringLiteral("مدير"), QStringLiteral("unused")))
        return false;
    YearDatabase fresh(QStringLiteral("bench-fresh"));
    if (fresh.open(files.pathFor(kNewYear)) != YearDatabase::OpenStatus::Opened)
        return false;
    QSqlQuery query(fresh.connection());
    query.prepare(QStringLiteral("ATTACH DATABASE :P0 AS carried"));
    query.bindValue(QStringLiteral(":P0"), carried);
    if (!query.exec())
        return false;
    bool written = false;
    {
        Transaction transaction(fresh.connection());
        // The new installation's own rows make way for the carried ones.
        written = transaction.isActive();
        for (const QString &table : Schema::carriedTables())
            written =
                written && query.exec(QStringLiteral("DELETE FROM %1").arg(Schema::quoted(table)))
                && query.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM carried.%1").arg(Schema::quoted(table)));
        written = written && transaction.commit();
    }
    query.exec(QStringLiteral("DETACH DATABASE carried"));
    return written;
}

template <class Work>
double secondsOf(const Work &work, bool *ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void RollOverBesideFreshFile(benchmark::State &state)
{
    const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 1'000'000);
    const QString lastYear = bench::bulkYearFile(bench::benchDataFolder(), invoices);
    const YearFiles years(QFileInfo(lastYear).absolutePath());
    const YearFiles reference(
        QDir(bench::benchDataFolder()).filePath(QStringLiteral("rollover-reference-%1").arg(invoices)));
    QDir().mkpath(reference.folder());
    // The carried rows alone, in a file of their own: the reference's rows.
    const QString carried = QDir(reference.folder()).filePath(QStringLiteral("carried.sqlite"));
    removeWithCompanions(years.pathFor(kNewYear));
    removeWithCompanions(carried);
    if (!years.rollOverYear(kNewYear) || !QFile::copy(years.pathFor(kNewYear), carried)) {
        state.SkipWithError("the carried rows were not made");
        return;
    }
    state.SetLabel(std::to_string(invoices) + " invoices, " + std::to_string(invoices * 5) + " lines");

    double rolling = 0;
    double freshly = 0;
    for (auto _ : state) {
        bool rolled = false;
        bool made = false;
        removeWithCompanions(years.pathFor(kNewYear));
        const double rollover = secondsOf([&] { return years.rollOverYear(kNewYear).ok(); }, &rolled);
        const double fresh = secondsOf([&] { return makeFreshWithCarriedRows(reference, carried); }, &made);
        if (!rolled || !made) {
            state.SkipWithError(rolled ? "the fresh file was not made" : "the rollover failed");
            break;
        }
        state.SetIterationTime(rollover);
        rolling += rollover;
        freshly += fresh;
    }
    state.counters["fresh_ms"] = benchmark::Counter(freshly * 1000 / std::max<double>(1, state.iterations()));
    state.counters["time_ratio"] = freshly > 0 ? rolling / freshly : 0;
    state.counters["new_year_MB"] = sizeOnDisk(years.pathFor(kNewYear)) / 1e6;
    state.counters["fresh_MB"] = sizeOnDisk(reference.pathFor(kNewYear)) / 1e6;
    state.counters["size_ratio"] = static_cast<double>(sizeOnDisk(years.pathFor(kNewYear)))
                                   / std::max<qint64>(1, sizeOnDisk(reference.pathFor(kNewYear)));
    // Last year's folder is left as the other benchmarks find it.
    removeWithCompanions(years.pathFor(kNewYear));
}
BENCHMARK(RollOverBesideFreshFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
