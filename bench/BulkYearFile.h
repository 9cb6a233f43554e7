#pragma once

#include <QString>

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

// An integer from the environment, else the fallback.
int sizeFromEnvironment(const char *name, int fallback);

} // namespace bazarnova::bench
