#include "shell/DatabaseStartup.h"

#include "shell/Passwords.h"
#include "kernel/Session.h"

namespace bazarnova {

namespace {

StartupStatus statusOf(YearDatabase::OpenStatus opened)
{
    switch (opened) {
    case YearDatabase::OpenStatus::Opened:
        return StartupStatus::Opened;
    case YearDatabase::OpenStatus::InUse:
        return StartupStatus::InUse;
    default:
        return StartupStatus::Failed;
    }
}

} // namespace

StartupResult openDatabase(YearDatabase &database, const YearFiles &files, int year,
                               const std::function<std::optional<QString>()> &initialPassword)
{
    StartupResult result;
    files.removeLeftovers(year);
    if (!files.exists(year)) {
        if (const std::optional<int> source = files.findSourceYear(year)) {
            if (!files.rollOverYear(year))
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
    result.status = statusOf(database.open(files.pathFor(year), YearDatabase::Access::Exclusive));
    return result;
}

} // namespace bazarnova
