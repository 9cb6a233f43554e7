/*
 * Keeps the user accounts as rows of the System table, with R as the key that changes and
 * deletions go by. A login looks the name up with find(), has Passwords compare the stored value,
 * and passes a value that is not yet hashed on to changePassword(). New and changed passwords go
 * through Passwords::hash() before they are bound to a statement.
 */
#include "shell/Accounts.h"

#include "data/ProgramLog.h"
#include "shell/Passwords.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

// A failed query gives an empty list, just as an empty table does.
QList<Account> Accounts::list() const
{
    QList<Account> accounts;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT R, UserName, PassWord FROM System ORDER BY R")))
        return accounts;
    while (query.next())
        accounts.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    return accounts;
}

// The name is looked up as given, untrimmed. If several rows share it, the one with the lowest R
// is used; an unknown name and a failed query both give nullopt.
std::optional<Account> Accounts::find(const QString &userName) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT R, UserName, PassWord FROM System WHERE UserName = :P1 ORDER BY R"));
    query.bindValue(QStringLiteral(":P1"), userName);
    if (!execLogged(query) || !query.next())
        return std::nullopt;
    return Account{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
}

// Only compares: unlike logIn(), it leaves a legacy password as it is stored.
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
    // The typed password has just been proved, so it can be hashed in place of the old form. The
    // outcome of the rewrite does not affect the login.
    if (!Passwords::isHashed(account->storedPassword))
        changePassword(account->r, password); // the legacy form leaves the file now
    return true;
}

// Only the name is trimmed; blanks in the password count. The duplicate check uses the trimmed
// name, the same text that is stored.
Status Accounts::create(const QString &userName, const QString &password)
{
    const QString name = userName.trimmed();
    if (name.isEmpty() || password.isEmpty())
        return failed(AccountTexts::Incomplete);
    if (find(name))
        return failed(AccountTexts::DuplicateName, Problem::Duplicate);
    QSqlQuery query(m_db);
    // The statement picks the new R itself: with rows 1, 2 and 5 it is 6, and in an empty table
    // COALESCE makes it 1.
    query.prepare(QStringLiteral(
        "INSERT INTO System (R, UserName, PassWord) VALUES ((SELECT COALESCE(MAX(R), 0) + 1 FROM System), :P0, :P1)"));
    query.bindValue(QStringLiteral(":P0"), name);
    query.bindValue(QStringLiteral(":P1"), Passwords::hash(password));
    return execLogged(query) ? succeeded() : failed(AccountTexts::Failed, Problem::Failed);
}

Status Accounts::changePassword(qint64 r, const QString &password)
{
    if (password.isEmpty())
        return failed(AccountTexts::Incomplete);
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE System SET PassWord = :P0 WHERE R = :P1"));
    query.bindValue(QStringLiteral(":P0"), Passwords::hash(password));
    query.bindValue(QStringLiteral(":P1"), r);
    // An update that matches no row still executes, so the row count is what reveals an R that
    // does not exist.
    return execLogged(query) && query.numRowsAffected() == 1 ? succeeded() : failed(AccountTexts::Failed, Problem::Failed);
}

// The name is read from the row first, so the refusal rests on the table and not on what the
// caller believes R to be. A missing row is reported as a failure.
Status Accounts::remove(qint64 r, const QString &currentUser)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT UserName FROM System WHERE R = :P0"));
    query.bindValue(QStringLiteral(":P0"), r);
    if (!execLogged(query) || !query.next())
        return failed(AccountTexts::Failed, Problem::Failed);
    if (query.value(0).toString() == currentUser)
        return failed(AccountTexts::CannotDeleteYourself);
    // Ends the SELECT before the same query object is prepared for the DELETE.
    query.finish();
    query.prepare(QStringLiteral("DELETE FROM System WHERE R = :P0"));
    query.bindValue(QStringLiteral(":P0"), r);
    return execLogged(query) ? succeeded() : failed(AccountTexts::Failed, Problem::Failed);
}

} // namespace bazarnova
