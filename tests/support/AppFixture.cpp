#include "support/AppFixture.h"

#include "shell/Passwords.h"

#include <stdexcept>

namespace bazarnova::test {

AppFixture::AppFixture(QDate today) : clock(today)
{
    if (!folder.files().createFresh(session.currentYear(), Admin, Passwords::hash(AdminPassword)))
        throw std::runtime_error("fixture year file not made");
    if (database.open(session.yearFilePath()) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("fixture year file did not open");
    session.setCurrentUser(Admin);
}

} // namespace bazarnova::test
