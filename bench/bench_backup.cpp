// Backing up and restoring a year file, beside gzip -1 and gzip -d on the same file in
// the same run, with the peak memory of our own operations.
//   BAZARNOVA_BENCH_BACKUP_INVOICES  invoice headers in the file; default 760,000 (about 500 MB)
#include "BulkYearFile.h"

#include "data/Backup.h"

#include <QDir>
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

void runShell(benchmark::State &state, const QString &command)
{
    if (std::system(command.toLocal8Bit().constData()) != 0)
        state.SkipWithError("the command failed");
}

void label(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(files().yearFile).size());
    state.SetLabel(std::to_string(QFileInfo(files().yearFile).size() >> 20) + " MB year file");
}

} // namespace

static void Backup_ZlibLevel1(benchmark::State &state)
{
    double peak = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        if (!Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}})) {
            state.SkipWithError("backup failed");
            break;
        }
        peak = std::max(peak, bench::peakMemoryMiB());
    }
    state.counters["peak_MiB"] = peak;
    label(state);
}

static void Gzip_Level1(benchmark::State &state)
{
    const QString target = files().scratch.filePath("gzip.gz");
    for (auto _ : state)
        runShell(state, QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, target));
    label(state);
}

static void Restore_CheckedZlib(benchmark::State &state)
{
    const QString backup = Backup::backupPath(files().drive(), 1405);
    if (!QFile::exists(backup))
        Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}});
    double peak = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        if (!Backup::restore({files().restoreTarget(), 1405, files().drive()})) {
            state.SkipWithError("restore failed");
            break;
        }
        peak = std::max(peak, bench::peakMemoryMiB());
    }
    state.counters["peak_MiB"] = peak;
    label(state);
}

static void Gzip_Decompress(benchmark::State &state)
{
    const QString packed = files().scratch.filePath("gzip.gz");
    if (!QFile::exists(packed))
        runShell(state, QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, packed));
    const QString target = files().scratch.filePath("gunzipped");
    for (auto _ : state)
        runShell(state, QStringLiteral("gzip -d -c '%1' > '%2'").arg(packed, target));
    label(state);
}

BENCHMARK(Backup_ZlibLevel1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Gzip_Level1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Restore_CheckedZlib)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Gzip_Decompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
