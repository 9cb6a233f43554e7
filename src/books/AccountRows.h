// The rows of the user accounts (the System table).
#pragma once

#include "data/PreparedStatement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

struct Account {
    qint64 key = 0;
    QString userName;
    QString storedPassword;
};

class AccountRows {
public:
    explicit AccountRows(QSqlDatabase db);

    QList<Account> all() const; // in R order
    // The first account of that name in R order.
    std::optional<Account> byName(const QString &userName) const;
    std::optional<QString> userNameOf(qint64 key) const;

    // Single statements; false when they failed.
    bool insert(const QString &userName, const QString &storedPassword); // R after the last
    bool updatePassword(qint64 key, const QString &storedPassword);        // false too when no row has that R
    bool remove(qint64 key);

private:
    // The reads are prepared once too; each reads its rows and lets them go.
    mutable PreparedStatement m_byName;
    mutable PreparedStatement m_nameOf;
    mutable PreparedStatement m_all;
    PreparedStatement m_insert;
    PreparedStatement m_updatePassword;
    PreparedStatement m_remove;
};

} // namespace bazarnova
