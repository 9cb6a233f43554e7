// The rows of the user accounts (the System table).
#pragma once

#include "data/Operation.h"
#include "data/PreparedStatement.h"
#include "values/Rights.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

struct Account {
    qint64 key = 0;
    QString userName;
    QString storedPassword;
    RightSet rights; // every right for an account stored before rights were kept
};

class AccountRows {
public:
    explicit AccountRows(QSqlDatabase db);

    QList<Account> all() const; // in R order
    // The first account of that name in R order.
    std::optional<Account> byName(const QString &userName) const;
    std::optional<QString> userNameOf(qint64 key) const;

    // Single statements; false when they failed.
    bool insert(Operation &operation, const QString &userName, const QString &storedPassword,
                RightSet rights); // R after the last
    // False too when no row has that R.
    bool updatePassword(Operation &operation, qint64 key, const QString &storedPassword);
    bool remove(Operation &operation, qint64 key);
    bool updateRights(Operation &operation, qint64 key, RightSet rights);

    // The highest discount, in percent of the invoice's sum, a user without the right
    // may give; none set: any.
    std::optional<double> discountLimit() const;
    bool updateDiscountLimit(Operation &operation, std::optional<double> percent);

private:
    // The reads are prepared once too; each reads its rows and lets them go.
    mutable PreparedStatement m_byName;
    mutable PreparedStatement m_nameOf;
    mutable PreparedStatement m_all;
    PreparedStatement m_insert;
    PreparedStatement m_updatePassword;
    PreparedStatement m_remove;
    PreparedStatement m_updateRights;
    QSqlDatabase m_db;
};

} // namespace bazarnova
