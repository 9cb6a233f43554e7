// The start's offer to restore this year's backup over a file that is not a year file.
#include "shell/ui/StartupRestore.h"

#include "audit/AuditTrail.h"
#include "books/Books.h"
#include "kernel/Messages.h"
#include "shell/ui/BackupRestoreScreen.h"

namespace bazarnova {

bool offerRestoreAtStart(const StartupResult &result, Session &session, YearDatabase &database, Messages &messages,
                         const DriveList &drives)
{
    messages.showInfo(openFailedText(result));
    BackupRestoreScreen restore(session, database, messages, drives, BackupRestoreScreen::Choices::RestoreOnly);
    restore.exec(); // it opens the year again as it closes
    if (restore.restored() && database.isOpen())
        Books(database).read(recordRestore, session);
    return database.isOpen();
}

} // namespace bazarnova
