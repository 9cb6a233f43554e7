// The start's offer to restore this year's backup over a file that is not a year file.
#pragma once

#include "shell/DatabaseStartup.h"

namespace bazarnova {

class DriveList;
class Messages;
class Session;

// Says why the year did not open, then opens the restore screen (restore only). True
// when the year's books are open once it closes.
bool offerRestoreAtStart(const StartupResult &result, Session &session, YearDatabase &database, Messages &messages,
                         const DriveList &drives);

} // namespace bazarnova
