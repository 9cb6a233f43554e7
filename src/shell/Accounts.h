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

    // A new account: the name trimmed, refused when empty or already there.
    Status create(const QString &userName, const QString &password);
    Status changePassword(qint64 key, const QString &password);
    // Deleting the account that is logged in is refused.
    Status remove(qint64 key, const QString &currentUser);

private:
    QSqlDatabase m_db;
    AccountRows m_rows;
    WriteCounter m_writes;
    int m_legacyShift;
};

} // namespace bazarnova
