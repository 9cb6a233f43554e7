#pragma once

#include "kernel/AppContext.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;

namespace bazarnova {

class AttachedJournal;
class AuditJournal;
class FocusChain;
class Menus;

namespace LoginTexts {
inline const QString Title = QStringLiteral("ورود به برنامه");
inline const QString MissingDatabase =
    QStringLiteral("فايل بانک اطلاعاتي وجود ندارد لطفا مسير بانک اطلاعاتي برنامه را درست تنظيم کنيد");
inline const QString DamagedDatabase = QStringLiteral("دربانك اطلاعات اختلال ايجاد شده لطفا اطلاعات را بازيابي نماييد");
inline const QString ChequesDueToday = QStringLiteral("با سلام شما امروز چک داريد لطفا برسي کنيد");
inline const QString AskExit = QStringLiteral("آيا ميخواهيد ازبرنامه خارج شويد؟");
} // namespace LoginTexts

// The program's main window: it checks the user name and password, then hides while
// the menus are in use. Closing it ends the program, and it closes only once the user
// has confirmed leaving.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(AppContext &context, QWidget *parent = nullptr);
    ~LoginScreen() override;

    // What the screen does when it first comes up: find the year file, bring it up to
    // date (offering the restore when it is damaged) and load the settings.
    void prepare();
    void confirmLogin();
    void requestExit();

signals:
    // The screen has closed for good: the program ends.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // After the cheque reminder: how many goods are at or below their minimum, and on
    // yes the purchase list.
    void remindOfLowStock();
    // From the first login on, every change of the books goes into the audit trail.
    void keepTrail();
    // The chain since its last check; a break is shown to users who manage users.
    void checkTrail();

    AppContext &m_context;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    FocusChain *m_chain;
    std::unique_ptr<AuditJournal> m_journal;
    std::unique_ptr<AttachedJournal> m_attached;
    std::unique_ptr<Menus> m_menus;
    bool m_prepared = false;
};

} // namespace bazarnova
