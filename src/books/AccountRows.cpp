// The statements over the user accounts.
#include "books/AccountRows.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

Account accountFromRow(const QSqlQuery &row)
{
    return {row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString()};
}

// The first row of a read that ran, if any; the read is finished either way.
template <typename T, typename Read>
std::optional<T> firstRow(bool ran, QSqlQuery &query, Read read)
{
    std::optional<T> row;
    if (ran && query.next())
        row = read(query);
    query.finish();
    return row;
}

} // namespace

AccountRows::AccountRows(QSqlDatabase db)
    : m_byName(db, QStringLiteral("SELECT R, UserName, PassWord FROM System WHERE UserName = ? ORDER BY R"))
    , m_nameOf(db, QStringLiteral("SELECT UserName FROM System WHERE R = ?"))
    , m_all(db, QStringLiteral("SELECT R, UserName, PassWord FROM System ORDER BY R"))
    , m_insert(db, QStringLiteral("INSERT INTO System (R, UserName, PassWord) "
                                  "VALUES ((SELECT COALESCE(MAX(R), 0) + 1 FROM System), ?, ?)"))
    , m_updatePassword(db, QStringLiteral("UPDATE System SET PassWord = ? WHERE R = ?"))
    , m_remove(db, QStringLiteral("DELETE FROM System WHERE R = ?"))
{
}

QList<Account> AccountRows::all() const
{
    QList<Account> accounts;
    if (!m_all.run(QVariantList{}))
        return accounts;
    while (m_all.query().next())
        accounts.append(accountFromRow(m_all.query()));
    m_all.query().finish();
    return accounts;
}

std::optional<Account> AccountRows::byName(const QString &userName) const
{
    return firstRow<Account>(m_byName.run({userName}), m_byName.query(), accountFromRow);
}

std::optional<QString> AccountRows::userNameOf(qint64 key) const
{
    return firstRow<QString>(m_nameOf.run({key}), m_nameOf.query(),
                             [](const QSqlQuery &row) { return row.value(0).toString(); });
}

bool AccountRows::insert(Operation &operation, const QString &userName, const QString &storedPassword)
{
    return operation.write(m_insert, {userName, storedPassword});
}

bool AccountRows::updatePassword(Operation &operation, qint64 key, const QString &storedPassword)
{
    return operation.write(m_updatePassword, {storedPassword, key}) && m_updatePassword.query().numRowsAffected() == 1;
}

bool AccountRows::remove(Operation &operation, qint64 key)
{
    return operation.write(m_remove, {key});
}

} // namespace bazarnova
