#pragma once

#include "data/YearDatabase.h"
#include "shell/Backup.h"

namespace bazarnova::Backup {

// Network mode keeps the same backup file as a year file: the server's year is written
// out as a year file in the scratch folder and backed up as one (request.yearFile is
// not used); the file is removed afterwards.
Outcome<QString> backUpServerYear(const ServerLocation &server, const BackupRequest &request,
                                  const QString &scratchFolder, const Progress &progress = {});

// The drive's backup unpacked and checked as a year file's restore does it, in the scratch
// folder, then made the server's year in one transaction: the other tills see the old year
// or the restored one, never a mixture. request.yearFile is not used.
Status restoreServerYear(const ServerLocation &server, const RestoreRequest &request, const QString &scratchFolder,
                         const Progress &progress = {});

} // namespace bazarnova::Backup
