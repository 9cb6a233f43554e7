#include "shell/DatabaseStartup.h"

#include "shell/Passwords.h"

namespace bazarnova {

StartupResult openYearDatabase(YearDatabase &database, const YearFiles &files, int year,
                               const std::function<std::optional<QString>()> &initialPassword)
{
    StartupResult result;
    if (!files.exists(year)) {
        if (const std::optional<int> source = files.findSourceYear(year)) {
            if (!files.rollOver(year))
                return result;
            result.rolledOverFrom = source;
        } else {
            const std::optional<QString> password = initialPassword();
            if (!password) {
                result.status = StartupStatus::Cancelled;
                return result;
            }
            if (!files.createFresh(year, StartupTexts::DefaultAccount, Passwords::hash(*password)))
                return result;
            result.createdNew = true;
        }
    }
    switch (database.open(files.pathFor(year), YearDatabase::Access::Exclusive)) {
    case YearDatabase::OpenStatus::Opened:
        result.status = StartupStatus::Opened;
        break;
    case YearDatabase::OpenStatus::InUse:
        result.status = StartupStatus::InUse;
        break;
    default:
        result.status = StartupStatus::Failed;
        break;
    }
    return result;
}

} // namespace bazarnova
