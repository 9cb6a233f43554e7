/*
 * Looks up, checks and changes the user accounts held in AccountRows. Lookups go straight to the
 * rows, while create, changePassword and remove first test their input and then pass writeWhole a
 * lambda that does the row change with the Operation it is given. A new password reaches the rows
 * only as the output of Passwords::hash. logIn is the one check that may also write, since a match
 * against an unhashed password replaces it.
 */
#include "shell/Accounts.h"

#include "data/WriteFailure.h"
#include "shell/Passwords.h"
#include "values/StoredText.h"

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
    // The result of the rewrite is not looked at: if it fails, the login still counts and the next
    // one tries again.
    if (!Passwords::isHashed(account->storedPassword))
        changePassword(account->key, password); // the legacy form leaves the file now
    return true;
}

Status Accounts::create(const QString &userName, const QString &password)
{
    // The cleaned name serves the empty test, the duplicate search and the insert alike, so a name
    // of spaces only is refused.
    const QString name = storableText(userName).trimmed();
    if (name.isEmpty() || password.isEmpty())
        return failed(AccountTexts::Incomplete);
    if (find(name))
        return failed(AccountTexts::DuplicateName, Problem::Duplicate);
    const QString stored = Passwords::hash(password);
    return writeWhole(m_db, m_writes, AccountTexts::Failed,
                      [&](Operation &operation) { return m_rows.insert(operation, name, stored); });
}

Status Accounts::changePassword(qint64 key, const QString &password)
{
    if (password.isEmpty())
        return failed(AccountTexts::Incomplete);
    const QString stored = Passwords::hash(password);
    return writeWhole(m_db, m_writes, AccountTexts::Failed,
                      [&](Operation &operation) { return m_rows.updatePassword(operation, key, stored); });
}

Status Accounts::remove(qint64 key, const QString &currentUser)
{
    const std::optional<QString> userName = m_rows.userNameOf(key);
    if (!userName)
        return failed(AccountTexts::Failed, Problem::Failed);
    if (*userName == currentUser)
        return failed(AccountTexts::CannotDeleteYourself);
    return writeWhole(m_db, m_writes, AccountTexts::Failed,
                      [&](Operation &operation) { return m_rows.remove(operation, key); });
}

} // namespace bazarnova
