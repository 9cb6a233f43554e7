#pragma once

#include "kernel/Messages.h"

#include "kernel/Accounts.h"
#include "kernel/AppContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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
inline const QString Rights = QStringLiteral("اجازه‌ها");
inline const QString Role = QStringLiteral("نقش:");
inline const QString Save = QStringLiteral("ثبت اطلاعات");
inline const QString LimitNotANumber = QStringLiteral("حداکثر تخفيف بايد عدد باشد، مانند 10 يا 12.5");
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
    QComboBox *m_role = nullptr; // create mode: the preset the new account starts with
    FocusChain *m_chain;
    bool m_verified = false;
};

// What one account may do: a role's preset to start from, each right, and the discount
// limit the owner sets for everyone without the right to go above it.
class UserRightsDialog : public QDialog {
    Q_OBJECT
public:
    UserRightsDialog(AppContext &context, const Account &account, QWidget *parent = nullptr);

    void save();

private:
    void showRights(RightSet rights);
    RightSet checkedRights() const;

    AppContext &m_context;
    Account m_account;
    QComboBox *m_role;
    QList<QCheckBox *> m_rights; // in allRights() order
    QLineEdit *m_discountLimit;
};

// The accounts, with create (Ins), change (Ctrl+Ins), delete (Del) and close (Esc).
class UsersScreen : public QDialog {
    Q_OBJECT
public:
    UsersScreen(AppContext &context, QWidget *parent = nullptr);

    void createUser();
    void changeUser();
    void deleteUser();
    void changeRights();

private:
    void list();
    std::optional<Account> currentAccount() const;

    AppContext &m_context;
    QTableWidget *m_grid;
    QList<Account> m_accounts;
};

} // namespace bazarnova
