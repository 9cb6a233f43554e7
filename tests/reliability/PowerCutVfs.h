// A SQLite file layer for the power-cut tests: it loses what was not synced, as a power cut does.
#pragma once

namespace bazarnova::test::PowerCut {

// The worker's exit status when the cut came: the process ended at once, nothing closed.
constexpr int kCutExitCode = 86;

// Makes the layer SQLite's default (before any connection opens, so Qt's connections use
// it too). It counts the writes, syncs and truncations of every file; at the cutAt-th
// (from 1) the power goes: every file is put back to what it held at its last sync with a
// random part of its later writes (the choice made from the seed), and the process ends.
// SQLite's random numbers come from the seed too, so that a seed gives the same run again.
// What the program writes without SQLite (a restore's unpacked file, the rollover's copy of
// the last year) is out of its reach and survives whole, as do renames and deletes.
bool install(long long cutAt, unsigned seed);

// The writes, syncs and truncations counted so far.
long long eventCount();

} // namespace bazarnova::test::PowerCut
