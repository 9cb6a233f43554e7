#include "shell/DatabaseStartup.h"

#include "books/OpeningBalanceRows.h"
#include "data/OpenFailure.h"
#include "kernel/InstallSettings.h"
#include "kernel/Passwords.h"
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

// A new installation: the first account's password is asked once and the year made with
// it. False (the status saying why) when it was not made.
bool madeFresh(StartupResult &result, const FirstPassword &initialPassword,
               const std::function<Status(const QString &storedPassword)> &make)
{
    const std::optional<QString> password = initialPassword.get();
    if (!password) {
        result.status = StartupStatus::Cancelled;
        return false;
    }
    if (const Status made = make(Passwords::hash(*password)); !made) {
        result.cause = made.error();
        return false;
    }
    initialPassword.used();
    result.createdNew = true;
    return true;
}

// The year's file or schema is there, made from the nearest other year's, or (a new
// installation) made afresh. False (the status saying why) when it is not there.
template <class Years>
bool yearIsThere(StartupResult &result, const Years &years, int year, const FirstPassword &initialPassword)
{
    if (years.exists(year))
        return true;
    if (const std::optional<int> source = years.findSourceYear(year)) {
        if (const Status rolled = years.rollOverYear(year, yearEndSteps()); !rolled) {
            result.cause = rolled.error();
            return false;
        }
        result.rolledOverFrom = source;
        return true;
    }
    return madeFresh(result, initialPassword, [&](const QString &stored) {
        return years.createFresh(year, StartupTexts::DefaultAccount, stored);
    });
}

} // namespace

std::optional<QString> FirstPassword::get() const
{
    if (m_configuration) {
        if (std::optional<QString> configured = InstallSettings::initialPassword(*m_configuration)) {
            m_configured = true;
            return configured;
        }
    }
    m_configured = false;
    return m_ask();
}

void FirstPassword::used() const
{
    if (m_configured)
        InstallSettings::forgetInitialPassword(*m_configuration);
}

StartupResult openDatabase(YearDatabase &database, const YearFiles &files, int year,
                           const FirstPassword &initialPassword)
{
    StartupResult result;
    files.removeLeftovers(year);
    // A new installation whose file could not be made is told so before the password is asked.
    if (!files.exists(year) && !files.findSourceYear(year)) {
        const OpenFailure blocked = openFailureOf(files.pathFor(year));
        if (blocked.cause == OpenFailure::Cause::FolderNotWritable || blocked.cause == OpenFailure::Cause::DiskFull) {
            result.cause = blocked.text;
            return result;
        }
    }
    if (!yearIsThere(result, files, year, initialPassword))
        return result;
    const QString path = files.pathFor(year);
    result.status = statusOf(database.open(path, YearDatabase::Access::Exclusive));
    if (result.status == StartupStatus::Failed) {
        const OpenFailure failure = openFailureOf(path, database.openFailureCode());
        result.cause = failure.text;
        if (failure.cause == OpenFailure::Cause::NotAYearFile)
            result.status = StartupStatus::NotAYearFile;
    }
    return result;
}

QString openFailedText(const StartupResult &result)
{
    return result.cause.isEmpty() ? StartupTexts::OpenFailed : StartupTexts::OpenFailed + u'\n' + result.cause;
}

StartupResult openDatabaseOnServer(YearDatabase &database, const ServerLocation &server, int year,
                                   const FirstPassword &initialPassword)
{
    StartupResult result;
    const YearSchemas years(server);
    // A server that does not answer holds no years as far as the start can tell: it must
    // not be taken for a new installation.
    if (!years.reachable())
        result.status = StartupStatus::ServerUnreachable;
    else if (yearIsThere(result, years, year, initialPassword))
        result.status = statusOf(database.openOnServer(server, YearSchemas::schemaFor(year)));
    return result;
}

} // namespace bazarnova
