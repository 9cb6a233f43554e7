/*
 * Checks logins and changes the stored accounts, their rights and the discount limit. Each change
 * first tests its input and returns a refusal before anything is written. It then hands writeWhole
 * a step that alters the row and records the change for the trail, joined by && so that the record
 * is attempted only after the row change succeeded. Passwords are hashed ahead of that step, so an
 * exception from hashing comes before the write starts. A login can itself write, when it meets a
 * password in the legacy form.
 */
#include "kernel/Accounts.h"

#include "data/WriteFailure.h"
#include "kernel/Passwords.h"
#include "values/StoredText.h"

namespace bazarnova {

namespace {

// The rights as the trail shows them: their names, one a line.
QString rightsText(RightSet rights)
{
    // Follows the order of allRights(), so equal sets give equal texts; an empty set gives an
    // empty text.
    QStringList names;
    for (Right right : allRights())
        if (rights.has(right))
            names << RightTexts::nameOf(right);
    return names.join(QLatin1Char('\n'));
}

} // namespace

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
    // By now the typed text is proved to be the password, so it can be hashed in place of the
    // stored form. The login's answer does not depend on whether this write goes through.
    if (!Passwords::isHashed(account->storedPassword))
        changePassword(account->key, password); // the legacy form leaves the file now
    return true;
}

Status Accounts::create(const QString &userName, const QString &password, RightSet rights)
{
    // Cleaned before the tests below, so that the empty and duplicate checks see the same name
    // that is stored.
    const QString name = storableText(userName).trimmed();
    if (name.isEmpty() || password.isEmpty())
        return failed(AccountTexts::Incomplete);
    if (find(name))
        return failed(AccountTexts::DuplicateName, Problem::Duplicate);
    const QString stored = Passwords::hash(password);
    return writeWhole(m_db, m_writes, AccountTexts::Failed, [&](Operation &operation) {
        return m_rows.insert(operation, name, stored, rights)
               && operation.record(Change::UserAdded, name, {}, rightsText(rights));
    });
}

Status Accounts::changePassword(qint64 key, const QString &password)
{
    if (password.isEmpty())
        return failed(AccountTexts::Incomplete);
    const QString stored = Passwords::hash(password);
    const QString name = m_rows.userNameOf(key).value_or(QString());
    return writeWhole(m_db, m_writes, AccountTexts::Failed, [&](Operation &operation) {
        // The trail says that it changed, never what it is.
        return m_rows.updatePassword(operation, key, stored)
               && operation.record(Change::UserChanged, name, {}, AccountTexts::PasswordChanged);
    });
}

Status Accounts::remove(qint64 key, const QString &currentUser)
{
    // The key is turned into a name because the logged-in user is known here by name; a key with
    // no account ends here.
    const std::optional<QString> userName = m_rows.userNameOf(key);
    if (!userName)
        return failed(AccountTexts::Failed, Problem::Failed);
    if (*userName == currentUser)
        return failed(AccountTexts::CannotDeleteYourself);
    // Read before the row goes, since the trail records the rights the deleted account had.
    const std::optional<Account> account = find(*userName);
    return writeWhole(m_db, m_writes, AccountTexts::Failed, [&](Operation &operation) {
        return m_rows.remove(operation, key)
               && operation.record(Change::UserDeleted, *userName, account ? rightsText(account->rights) : QString(),
                                   {});
    });
}

Status Accounts::setRights(qint64 key, RightSet rights)
{
    const QList<Account> accounts = list();
    const auto changing =
        std::find_if(accounts.cbegin(), accounts.cend(), [&](const Account &account) { return account.key == key; });
    if (changing == accounts.cend())
        return failed(AccountTexts::Failed, Problem::Failed);
    // Looks at the other accounts only, as this one's rights are about to be replaced. If A alone
    // manages users, taking that right from A finds no other manager and is refused, while B,
    // without it, can still be changed because A counts.
    const bool anotherManages = std::any_of(accounts.cbegin(), accounts.cend(), [&](const Account &account) {
        return account.key != key && account.rights.has(Right::ManageUsers);
    });
    if (!rights.has(Right::ManageUsers) && !anotherManages)
        return failed(RightTexts::LastOwner);
    return writeWhole(m_db, m_writes, AccountTexts::Failed, [&](Operation &operation) {
        return m_rows.updateRights(operation, key, rights)
               && operation.record(Change::UserChanged, changing->userName, rightsText(changing->rights),
                                   rightsText(rights));
    });
}

std::optional<RightSet> Accounts::rightsOf(const QString &userName, const QString &password) const
{
    const std::optional<Account> account = find(userName);
    if (!account || !Passwords::matches(account->storedPassword, password, m_legacyShift))
        return std::nullopt;
    return account->rights;
}

Status Accounts::setDiscountLimit(std::optional<double> percent)
{
    // No limit at all skips the range check; 0 and 100 are both accepted.
    if (percent && (*percent < 0 || *percent > 100))
        return failed(AccountTexts::LimitOutOfRange);
    const std::optional<double> before = discountLimit();
    // A limit of 12.5 becomes the setting's name, a space and "12.5"; no limit becomes an empty
    // text, so the trail tells it from a limit of 0.
    const auto text = [](std::optional<double> limit) {
        return limit ? RightTexts::DiscountLimit + QLatin1Char(' ') + QString::number(*limit) : QString();
    };
    return writeWhole(m_db, m_writes, AccountTexts::Failed, [&](Operation &operation) {
        return m_rows.updateDiscountLimit(operation, percent)
               && operation.record(Change::SettingsChanged, RightTexts::DiscountLimit, text(before), text(percent));
    });
}

} // namespace bazarnova
