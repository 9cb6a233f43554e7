#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

namespace bazarnova::bench {

// A year file of the given size made fast inside SQLite (no per-row round trips):
// invoices of the four kinds spread over the year with five lines each, goods,
// parties and cheques. Made once per size and kept in the folder for later runs.
QString bulkYearFile(const QString &folder, int invoices, int goods = 2000);

// Where benchmark data is kept: $BAZARNOVA_BENCH_DATA, else a folder under the temp folder.
QString benchDataFolder();
// The process's peak resident memory is reset, and read (in MiB) after the work.
void resetPeakMemory();
double peakMemoryMiB();

// Each iteration runs `prepare` (untimed), then `mine` and `reference` in turns, each timed
// on its own; the iteration's time is mine's (UseManualTime). Counters <mineName>_ms,
// <referenceName>_ms and ratio (mine over reference). A `mine` that fails ends the run.
void besideReference(benchmark::State &state, const char *mineName, const char *referenceName,
                     const std::function<bool()> &mine, const std::function<void()> &reference,
                     const std::function<void()> &prepare = {});

// An integer from the environment, else the fallback.
int sizeFromEnvironment(const char *name, int fallback);

} // namespace bazarnova::bench
