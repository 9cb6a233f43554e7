// The statements over the user accounts.
#include "books/AccountRows.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

Account accountFromRow(const QSqlQuery &row)
{
    // A null must stay apart from 0, which toLongLong() would make of it: an account stored before
    // rights were kept has every right, not none. The indexes follow the column order shared by
    // the SELECTs of m_byName and m_all.
    const QVariant rights = row.value(3);
    return {row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
            RightSet::stored(rights.isNull() ? std::nullopt : std::optional<qint64>(rights.toLongLong()))};
}

// The first row of a read that ran, if any; the read is finished either way.
template <typename T, typename Read>
std::optional<T> firstRow(bool ran, QSqlQuery &query, Read read)
{
    // A read that failed and one that found no row both give an empty result. The values are
    // copied out before finish() lets the row go.
    std::optional<T> row;
    if (ran && query.next())
        row = read(query);
    query.finish();
    return row;
}

} // namespace

// The insert works out its key within the statement: an empty table gives 0 + 1 = 1, and a highest
// R of 7 gives 8. If account 8 is then removed, the next one gets 8 again. Names may repeat, so
// ORDER BY R settles which account byName() returns.
AccountRows::AccountRows(QSqlDatabase db)
    : m_byName(db, QStringLiteral("SELECT R, UserName, PassWord, UserRights FROM System WHERE UserName = ? ORDER BY R"))
    , m_nameOf(db, QStringLiteral("SELECT UserName FROM System WHERE R = ?"))
    , m_all(db, QStringLiteral("SELECT R, UserName, PassWord, UserRights FROM System ORDER BY R"))
    , m_insert(db, QStringLiteral("INSERT INTO System (R, UserName, PassWord, UserRights) "
                                  "VALUES ((SELECT COALESCE(MAX(R), 0) + 1 FROM System), ?, ?, ?)"))
    , m_updatePassword(db, QStringLiteral("UPDATE System SET PassWord = ? WHERE R = ?"))
    , m_remove(db, QStringLiteral("DELETE FROM System WHERE R = ?"))
    , m_updateRights(db, QStringLiteral("UPDATE System SET UserRights = ? WHERE R = ?"))
    , m_db(db)
{
}

QList<Account> AccountRows::all() const
{
    QList<Account> accounts;
    // A failed read gives an empty list, which a caller cannot tell from a table without accounts.
    if (!m_all.run(QVariantList{}))
        return accounts;
    while (m_all.query().next())
        accounts.append(accountFromRow(m_all.query()));
    // Ends the read but keeps the statement prepared for the next call.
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

bool AccountRows::insert(Operation &operation, const QString &userName, const QString &storedPassword, RightSet rights)
{
    return operation.write(m_insert, {userName, storedPassword, qint64(rights.bits())});
}

bool AccountRows::updatePassword(Operation &operation, qint64 key, const QString &storedPassword)
{
    // An UPDATE that matches no row still succeeds in SQL, so the count is what reveals an unknown
    // key. It is read only after the write has succeeded.
    return operation.write(m_updatePassword, {storedPassword, key}) && m_updatePassword.query().numRowsAffected() == 1;
}

bool AccountRows::remove(Operation &operation, qint64 key)
{
    // Unlike the updates, this does not look at the count: removing a key that no row has still
    // returns true.
    return operation.write(m_remove, {key});
}

bool AccountRows::updateRights(Operation &operation, qint64 key, RightSet rights)
{
    return operation.write(m_updateRights, {qint64(rights.bits()), key})
           && m_updateRights.query().numRowsAffected() == 1;
}

std::optional<double> AccountRows::discountLimit() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT DiscountLimit FROM Settings LIMIT 1")).run(m_db);
    // A failed read, a missing row and a null all mean that no limit is set. A stored 0 is a limit
    // of 0 percent.
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toDouble();
}

bool AccountRows::updateDiscountLimit(Operation &operation, std::optional<double> percent)
{
    BoundStatement statement(QStringLiteral("UPDATE Settings SET DiscountLimit ="));
    // No percent is written as a null of type double, which discountLimit() reads back as no
    // limit; 12.5 is bound as it is. There is no WHERE, so the value goes to every row of
    // Settings.
    statement.append(statement.bind(percent ? QVariant(*percent) : QVariant(QMetaType::fromType<double>())));
    return operation.write(statement);
}

} // namespace bazarnova
