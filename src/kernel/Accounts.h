#pragma once

#include "kernel/Messages.h"

#include "books/AccountRows.h"
#include "values/Outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

namespace AccountTexts {
inline const QString WrongLogin = QStringLiteral("اسم کاربر وکلمه عبور اشتباه مي باشد لطفا بيشتر دقت نماييد");
inline const QString WrongPassword = QStringLiteral("کلمه عبور اشتباه مي باشد لطفا بيشتر دقت نماييد");
inline const QString CannotDeleteYourself = QStringLiteral("شما نمي توانيد اين کاربررا حذف نماييد");
inline const QString Incomplete = QStringLiteral("لطفا اطلاعات را به طور دقيق وارد نماييد");
inline const QString DuplicateName = QStringLiteral("اين نام کاربر تکراري ميباشد");
inline const QString EmptyPassword = QStringLiteral("رمزعبور بايستي بيش از 1 كاراكتر باشد");
inline const QString Mismatch = QStringLiteral("اشتباه");
inline const QString Failed = MessageTexts::OperationFailed;
inline const QString PasswordChanged = QStringLiteral("كلمه عبور عوض شد");
inline const QString LimitOutOfRange = QStringLiteral("حداکثر تخفيف بايد از 0 تا 100 درصد باشد");
} // namespace AccountTexts

// The user accounts. Every password written is hashed; a password
// an earlier installation stored in its legacy form is rewritten hashed at the first
// login that proves it.
class Accounts {
public:
    Accounts(QSqlDatabase db, int legacyShift) : m_db(db), m_rows(std::move(db)), m_legacyShift(legacyShift) {}

    QList<Account> list() const; // in R order
    std::optional<Account> find(const QString &userName) const;
    // The password check against that account's stored password.
    bool passwordMatches(const QString &userName, const QString &typed) const;

    // The login check: the name as typed and its password.
    bool logIn(const QString &userName, const QString &password);

    // A new account: the name trimmed, refused when empty or already there. Its rights
    // are those given; an account made without them may do everything, as all could.
    Status create(const QString &userName, const QString &password, RightSet rights = RightSet::every());
    Status changePassword(qint64 key, const QString &password);
    // Deleting the account that is logged in is refused.
    Status remove(qint64 key, const QString &currentUser);
    // Refused when no account would keep the right to manage users.
    Status setRights(qint64 key, RightSet rights);
    // The user's rights by the check of its name and password (a supervisor's on the spot).
    std::optional<RightSet> rightsOf(const QString &userName, const QString &password) const;

    std::optional<double> discountLimit() const { return m_rows.discountLimit(); }
    Status setDiscountLimit(std::optional<double> percent);

private:
    QSqlDatabase m_db;
    AccountRows m_rows;
    WriteCounter m_writes;
    int m_legacyShift;
};

} // namespace bazarnova
