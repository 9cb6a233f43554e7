// Backing up and restoring a year file, each beside its references on the same file in
// the same run, in turns: the backup (compression on every core with SQLite's full check
// alongside, written once and flushed to the disk) beside gzip -1 and pigz -1 -p 2; the
// restore (with the full check) beside gzip -d. The counters give each one's time, our
// time over the reference's (ratio_*) and the peak memory of our own operations.
//   BAZARNOVA_BENCH_BACKUP_INVOICES  invoice headers in the file; default 760,000 (about 500 MB)
#include "BulkYearFile.h"

#include "data/Backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace bazarnova;

namespace {

struct Files {
    QString yearFile;
    QTemporaryDir scratch;
    QString drive() const { return scratch.filePath("drive"); }
    QString working() const { return scratch.filePath("BackUp"); }
    QString restoreTarget() const { return scratch.filePath("restored.sqlite"); }
};

Files &files()
{
    static Files *made = [] {
        auto *f = new Files;
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_BACKUP_INVOICES", 760'000);
        f->yearFile = bench::bulkYearFile(bench::benchDataFolder(), invoices);
        QDir().mkpath(f->drive());
        return f;
    }();
    return *made;
}

// Seconds a shell command takes; negative when it failed.
double timedShell(const QString &command)
{
    QElapsedTimer timer;
    timer.start();
    if (std::system(command.toLocal8Bit().constData()) != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

template <typename Work>
double timed(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    if (!work())
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

bool havePigz()
{
    return std::system("command -v pigz > /dev/null 2>&1") == 0;
}

void label(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(files().yearFile).size());
    state.SetLabel(std::to_string(QFileInfo(files().yearFile).size() >> 20) + " MB year file");
}

} // namespace

static void Backup_BesideGzipAndPigz(benchmark::State &state)
{
    const QString gzipped = files().scratch.filePath("gzip.gz");
    const QString pigzed = files().scratch.filePath("pigz.zz");
    const bool pigz = havePigz();
    double ours = 0, gzip = 0, parallelGzip = 0, peak = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const double backup = timed([] {
            return Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}}).ok();
        });
        peak = std::max(peak, bench::peakMemoryMiB());
        const double reference = timedShell(QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, gzipped));
        const double parallel =
            pigz ? timedShell(QStringLiteral("pigz -1 -p 2 -z -c '%1' > '%2'").arg(files().yearFile, pigzed)) : 0;
        if (backup < 0 || reference < 0 || parallel < 0) {
            state.SkipWithError("the backup or a reference failed");
            break;
        }
        ours += backup;
        gzip += reference;
        parallelGzip += parallel;
        state.SetIterationTime(backup);
    }
    state.counters["backup_ms"] = 1000 * ours / std::max<double>(1, state.iterations());
    state.counters["gzip1_ms"] = 1000 * gzip / std::max<double>(1, state.iterations());
    state.counters["ratio_gzip1"] = gzip > 0 ? ours / gzip : 0;
    if (pigz) {
        state.counters["pigz1_p2_ms"] = 1000 * parallelGzip / std::max<double>(1, state.iterations());
        state.counters["ratio_pigz1_p2"] = parallelGzip > 0 ? ours / parallelGzip : 0;
    }
    state.counters["peak_MiB"] = peak;
    label(state);
}

static void Restore_BesideGzipDecompress(benchmark::State &state)
{
    const QString backup = Backup::backupPath(files().drive(), 1405);
    if (!QFile::exists(backup))
        Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}});
    const QString gzipped = files().scratch.filePath("gzip.gz");
    if (!QFile::exists(gzipped))
        timedShell(QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, gzipped));
    const QString gunzipped = files().scratch.filePath("gunzipped");
    double ours = 0, gzip = 0, peak = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const double restore = timed([] { return Backup::restore({files().restoreTarget(), 1405, files().drive()}).ok(); });
        peak = std::max(peak, bench::peakMemoryMiB());
        const double reference = timedShell(QStringLiteral("gzip -d -c '%1' > '%2'").arg(gzipped, gunzipped));
        if (restore < 0 || reference < 0) {
            state.SkipWithError("the restore or gzip -d failed");
            break;
        }
        ours += restore;
        gzip += reference;
        state.SetIterationTime(restore);
    }
    state.counters["restore_ms"] = 1000 * ours / std::max<double>(1, state.iterations());
    state.counters["gzip_d_ms"] = 1000 * gzip / std::max<double>(1, state.iterations());
    state.counters["ratio_gzip_d"] = gzip > 0 ? ours / gzip : 0;
    state.counters["peak_MiB"] = peak;
    label(state);
}

BENCHMARK(Backup_BesideGzipAndPigz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(Restore_BesideGzipDecompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
