#pragma once

#include "kernel/Messages.h"

#include "kernel/AppContext.h"
#include "shell/Accounts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace bazarnova {

class FocusChain;

namespace UserTexts {
inline const QString UsersTitle = QStringLiteral("رمز گذاري");
inline const QString Create = QStringLiteral("ايجاد کاربر");
inline const QString Change = QStringLiteral("اصلاح کاربر");
inline const QString Delete = QStringLiteral("حذف کاربر");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString AskDelete = MessageTexts::AskDelete;
inline const QString CreateCaption = QStringLiteral("ايجاد كاربر");
inline const QString ChangeCaption = QStringLiteral("اصلاح كاربر");
inline const QString PasswordHint = QStringLiteral("رمزعبور بايستي بيش از 6 كاراكتر باشد");
} // namespace UserTexts

// Creates an account, or changes an account's password once its present password is known.
class UserEditDialog : public QDialog {
    Q_OBJECT
public:
    // Create mode without an account; change mode for the given one.
    UserEditDialog(AppContext &context, const std::optional<Account> &changing, QWidget *parent = nullptr);

    void save();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool checkPresentPassword();
    bool checkNewPassword();
    bool checkRepeat();
    void setVerified(bool verified);

    AppContext &m_context;
    std::optional<Account> m_changing;
    QLineEdit *m_present;
    QLineEdit *m_userName;
    QLineEdit *m_newPassword;
    QLineEdit *m_repeat;
    QPushButton *m_save;
    FocusChain *m_chain;
    bool m_verified = false;
};

// The accounts, with create (Ins), change (Ctrl+Ins), delete (Del) and close (Esc).
class UsersScreen : public QDialog {
    Q_OBJECT
public:
    UsersScreen(AppContext &context, QWidget *parent = nullptr);

    void createUser();
    void changeUser();
    void deleteUser();

private:
    void list();
    std::optional<Account> currentAccount() const;

    AppContext &m_context;
    QTableWidget *m_grid;
    QList<Account> m_accounts;
};

} // namespace bazarnova
