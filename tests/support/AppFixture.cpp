/*
 * Opens the fixture's year on a server schema or in a year file and logs the administrator in,
 * throwing when the year cannot be made or opened so that no test runs without one.
 */
#include "support/AppFixture.h"

#include "kernel/Passwords.h"

#include <stdexcept>

namespace bazarnova::test {

AppFixture::AppFixture(QDate today) : AppFixture(Backend::YearFile, today) {}

AppFixture::AppFixture(Backend backend, QDate today) : clock(today)
{
    if (backend == Backend::Server) {
        serverYear = std::make_unique<ServerYear>(Admin, Passwords::hash(AdminPassword));
        if (database.openOnServer(serverYear->server(), serverYear->schema()) != YearDatabase::OpenStatus::Opened)
            throw std::runtime_error("fixture year schema did not open");
        session.setCurrentUser(Admin);
        return;
    }
    // The file has to exist, with the administrator's name and password hash given to it, before
    // it can be opened below.
    if (!folder.files().createFresh(session.currentYear(), Admin, Passwords::hash(AdminPassword)))
        throw std::runtime_error("fixture year file not made");
    if (database.open(session.yearFilePath()) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("fixture year file did not open");
    session.setCurrentUser(Admin);
}

} // namespace bazarnova::test
