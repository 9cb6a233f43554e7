// Backing up and restoring a year file, each beside its references on the same file in
// the same run, in turns: the year file's full check alone beside SQLite's own; the
// backup (compression on every core with the full check alongside, written once and
// flushed to the disk) beside gzip -1 and pigz -1 -p 2; the restore (with the full check)
// beside gzip -d. The counters give each one's time, our time over the reference's
// (ratio_*) and the peak memory of our own operations.
//   BAZARNOVA_BENCH_BACKUP_INVOICES  invoice headers in the file; default 760,000 (about 500 MB)
#include "BulkYearFile.h"

#include "data/YearFileCheck.h"
#include "shell/Backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace bazarnova;

namespace {

struct Files {
    QString yearFile;
    QTemporaryDir scratch;
    QString drive() const { return scratch.filePath("drive"); }
    QString working() const { return scratch.filePath("BackUp"); }
    QString restoreTarget() const { return scratch.filePath("restored.sqlite"); }
};

// Made once; the scratch folder goes when the benchmark ends.
Files &files()
{
    static const std::unique_ptr<Files> made = [] {
        auto f = std::make_unique<Files>();
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_BACKUP_INVOICES", 760'000);
        f->yearFile = bench::bulkYearFile(bench::benchDataFolder(), invoices);
        QDir().mkpath(f->drive());
        return f;
    }();
    return *made;
}

// Seconds a piece of work takes; negative when it failed.
double timed(const std::function<bool()> &work)
{
    QElapsedTimer timer;
    timer.start();
    if (!work())
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

double timedShell(const QString &command)
{
    return timed([&] { return std::system(command.toLocal8Bit().constData()) == 0; });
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

struct Reference {
    std::string name;
    QString command;
};

// Our operation and its references in turns, each timed on its own: <ours>_ms, <reference>_ms,
// ratio_<reference> (our time over the reference's) and the peak memory of our operation.
void inTurns(benchmark::State &state, const std::string &ours, const std::function<bool()> &operation,
             const std::vector<Reference> &references)
{
    double ourSeconds = 0, peak = 0;
    std::vector<double> referenceSeconds(references.size());
    for (auto _ : state) {
        bench::resetPeakMemory();
        const double seconds = timed(operation);
        peak = std::max(peak, bench::peakMemoryMiB());
        if (seconds < 0) {
            state.SkipWithError((ours + " failed").c_str());
            return;
        }
        ourSeconds += seconds;
        for (size_t i = 0; i < references.size(); ++i) {
            const double reference = timedShell(references[i].command);
            if (reference < 0) {
                state.SkipWithError((references[i].name + " failed").c_str());
                return;
            }
            referenceSeconds[i] += reference;
        }
        state.SetIterationTime(seconds);
    }
    const double iterations = std::max<double>(1, double(state.iterations()));
    state.counters[ours + "_ms"] = 1000 * ourSeconds / iterations;
    for (size_t i = 0; i < references.size(); ++i) {
        state.counters[references[i].name + "_ms"] = 1000 * referenceSeconds[i] / iterations;
        state.counters["ratio_" + references[i].name] = referenceSeconds[i] > 0 ? ourSeconds / referenceSeconds[i] : 0;
    }
    state.counters["peak_MiB"] = peak;
    label(state);
}

} // namespace

static void Backup_BesideGzipAndPigz(benchmark::State &state)
{
    std::vector<Reference> references{
        {"gzip1", QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, files().scratch.filePath("gzip.gz"))}};
    if (havePigz())
        references.push_back({"pigz1_p2", QStringLiteral("pigz -1 -p 2 -z -c '%1' > '%2'")
                                              .arg(files().yearFile, files().scratch.filePath("pigz.zz"))});
    inTurns(
        state, "backup",
        [] {
            return Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}}).ok();
        },
        references);
}

static void Restore_BesideGzipDecompress(benchmark::State &state)
{
    if (!QFile::exists(Backup::backupPath(files().drive(), 1405)))
        Backup::backUp({files().yearFile, 1405, files().working(), files().drive(), {}});
    const QString gzipped = files().scratch.filePath("gzip.gz");
    if (!QFile::exists(gzipped))
        timedShell(QStringLiteral("gzip -1 -c '%1' > '%2'").arg(files().yearFile, gzipped));
    inTurns(state, "restore",
            [] {
                return Backup::restore({files().restoreTarget(), 1405, files().drive()}).ok();
            },
            {{"gzip_d", QStringLiteral("gzip -d -c '%1' > '%2'").arg(gzipped, files().scratch.filePath("gunzipped"))}});
}

// The check alone beside SQLite's own full check (its command-line shell) of the same file.
static void Check_BesideSqliteIntegrityCheck(benchmark::State &state)
{
    inTurns(state, "check", [] { return YearFileCheck::fileIsSound(files().yearFile); },
            {{"sqlite_integrity_check",
              QStringLiteral("test \"$(sqlite3 '%1' 'PRAGMA integrity_check')\" = ok").arg(files().yearFile)}});
}

BENCHMARK(Check_BesideSqliteIntegrityCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(Backup_BesideGzipAndPigz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(Restore_BesideGzipDecompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
