#pragma once

#include "values/Outcome.h"

#include <functional>

class QProgressBar;

namespace bazarnova {

// Runs long file work off the user-interface thread and waits for it without freezing
// the screen: the screen keeps repainting and the bar shows the percentage the work
// reports (from its own thread). Returns what the work returned.
Status runInBackground(const std::function<Status(const std::function<void(int)> &progress)> &work, QProgressBar *bar);

} // namespace bazarnova
