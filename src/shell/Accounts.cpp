#include "shell/Accounts.h"

#include "data/WriteFailure.h"
#include "shell/Passwords.h"

namespace bazarnova {

QList<Account> Accounts::list() const
{
    return m_rows.all();
}

std::optional<Account> Accounts::find(const QString &userName) const
{
    return m_rows.byName(userName);
}

bool Accounts::passwordMatches(const QString &userName, const QString &typed) const
{
    const std::optional<Account> account = find(userName);
    return account && Passwords::matches(account->storedPassword, typed, m_legacyShift);
}

bool Accounts::logIn(const QString &userName, const QString &password)
{
    const std::optional<Account> account = find(userName);
    if (!account || !Passwords::matches(account->storedPassword, password, m_legacyShift))
        return false;
    if (!Passwords::isHashed(account->storedPassword))
        changePassword(account->key, password); // the legacy form leaves the file now
    return true;
}

Status Accounts::create(const QString &userName, const QString &password)
{
    const QString name = userName.trimmed();
    if (name.isEmpty() || password.isEmpty())
        return failed(AccountTexts::Incomplete);
    if (find(name))
        return failed(AccountTexts::DuplicateName, Problem::Duplicate);
    return m_rows.insert(name, Passwords::hash(password)) ? succeeded() : writeFailed(AccountTexts::Failed);
}

Status Accounts::changePassword(qint64 key, const QString &password)
{
    if (password.isEmpty())
        return failed(AccountTexts::Incomplete);
    return m_rows.updatePassword(key, Passwords::hash(password)) ? succeeded()
                                                                : writeFailed(AccountTexts::Failed);
}

Status Accounts::remove(qint64 key, const QString &currentUser)
{
    const std::optional<QString> userName = m_rows.userNameOf(key);
    if (!userName)
        return failed(AccountTexts::Failed, Problem::Failed);
    if (*userName == currentUser)
        return failed(AccountTexts::CannotDeleteYourself);
    return m_rows.remove(key) ? succeeded() : writeFailed(AccountTexts::Failed);
}

} // namespace bazarnova
