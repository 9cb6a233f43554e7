/*
 * Takes the user from program start through login to the main menu and out again. The first
 * showing schedules prepare(), which sees to the database and loads the settings; confirmLogin()
 * then checks the password, sets the session's user and rights, gives the reminders and runs the
 * menu. Leaving goes through closeEvent(), which refuses unless the session's exit permission was
 * set beforehand. The audit journal is attached before the first login attempt is recorded and
 * released before the database closes.
 */
#include "shell/ui/LoginScreen.h"

#include "audit/AuditTrail.h"
#include "books/Books.h"
#include "catalogue/LowStock.h"
#include "data/YearDatabase.h"
#include "kernel/Accounts.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "kernel/ShopSettings.h"
#include "money/DueCheques.h"
#include "money/ui/UnfinishedCardPayments.h"
#include "reports/ui/StockScreen.h"
#include "shell/ui/BackupRestoreScreen.h"
#include "shell/ui/DatabasePathScreen.h"
#include "shell/ui/Menus.h"
#include "tax/TaxOutbox.h"
#include "values/Dates.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/MenuBar.h"
#include "widgets/Screen.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bazarnova {

LoginScreen::LoginScreen(AppContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("loginScreen"));
    setWindowTitle(LoginTexts::Title);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    auto *layout = new QVBoxLayout(this);
    auto *banner = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(menuPicture(QStringLiteral("shop"), 64));
    auto *title = new QLabel(QStringLiteral("بازارنوا"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    banner->addWidget(picture);
    banner->addWidget(title);
    banner->addStretch();
    layout->addLayout(banner);

    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("userName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("نام کاربر:"), m_userName);
    form->addRow(QStringLiteral("کلمه عبور:"), m_password);
    layout->addLayout(form);

    QPushButton *confirm = screenButton(QStringLiteral("تاييد"), QStringLiteral("confirm"), this);
    QPushButton *cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({confirm, cancel}));
    setFixedWidth(400);

    connect(confirm, &QPushButton::clicked, this, &LoginScreen::confirmLogin);
    connect(cancel, &QPushButton::clicked, this, &LoginScreen::requestExit);

    // The keyboard layout changes as each box is entered, so the user need not switch by hand
    // between the Farsi name and the password.
    KeyboardLayout::switchOnEntry(m_userName, InputLanguage::Farsi);
    KeyboardLayout::switchOnEntry(m_password, InputLanguage::English);
    m_chain = new FocusChain(this);
    m_chain->setOrder({m_userName, m_password});
    // Enter in the password box, the last of the chain, does the same as the confirm button.
    m_chain->setOnLastEnter([this] { confirmLogin(); });
    // Ctrl in the password box selects the whole user name and goes back to it.
    m_chain->setPrevious(m_password, m_userName);
}

// Defined here, where Menus.h is included, because deleting the menus needs their complete type.
LoginScreen::~LoginScreen() = default;

// The flag is set before the timer fires, so showing the screen again in the meantime does not
// schedule a second preparation.
void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_prepared) {
        m_prepared = true;
        // After the window is up, so that the boxes it may need come up over it.
        QTimer::singleShot(0, this, &LoginScreen::prepare);
    }
}

// The order matters: first a database that can be opened, then its schema, then the settings read
// from it. The settings must be in the session before login, as the cheque reminder takes its
// number of days from them.
void LoginScreen::prepare()
{
    m_prepared = true;
    Session &session = m_context.session;
    // In network mode there is no file: the year is on the server.
    if (!m_context.database.isOnServer() && !QFileInfo::exists(session.yearFilePath())) {
        m_context.messages.showInfo(LoginTexts::MissingDatabase);
        DatabasePathScreen path(session, m_context.database, m_context.messages, m_context.settings, this);
        if (path.exec() == DatabasePathScreen::OpenFailed) {
            // Permission has to come before close(), or closeEvent() would ignore the request.
            // Only OpenFailed ends the program here; a cancelled choice goes on to the schema
            // step.
            session.setExitPermitted(true);
            close();
            return;
        }
    }
    if (!m_context.database.upgradeSchema().ok) {
        m_context.messages.showInfo(LoginTexts::DamagedDatabase);
        BackupRestoreScreen restore(session, m_context.database, m_context.messages, m_context.drives,
                                    BackupRestoreScreen::Choices::RestoreOnly, this);
        restore.exec();
    }
    session.setSettings(m_context.books.make<SettingsStore>().loginCache());
    m_userName->clear();
    m_password->clear();
    m_userName->setFocus();
}

void LoginScreen::confirmLogin()
{
    m_context.database.upgradeSchema();
    // Comes before the password check, so that the journal is attached when a failed or a
    // successful login is recorded.
    keepTrail();
    Accounts accounts = m_context.books.make<Accounts>(m_context.legacyPasswordShift);
    if (!accounts.logIn(m_userName->text(), m_password->text())) {
        // A failed attempt is recorded under the name as typed, whether or not such an account
        // exists. The screen stays open with the name selected for retyping.
        m_context.books.read(recordEvent, JournalNote{Change::LoginFailed, m_userName->text(), {}, {}});
        m_context.messages.showInfo(AccountTexts::WrongLogin);
        m_userName->setFocus();
        m_userName->selectAll();
        return;
    }
    // User and rights are set before anything below runs, since checkTrail() asks for the rights
    // and closeEvent() records the logout under this name.
    m_context.session.setCurrentUser(m_userName->text());
    if (const std::optional<Account> account = accounts.find(m_userName->text()))
        m_context.session.setRights(account->rights);
    m_context.books.read(recordEvent, JournalNote{Change::LoggedIn, m_userName->text(), {}, {}});
    m_password->clear();
    // Hiding sends no close event, so the database stays open for the reminders and the menu.
    hide();
    checkTrail();
    const QString today = m_context.session.today();
    const DueReminder due = m_context.books.read(dueReminder, today, m_context.session.settings().chequeDays);
    // The heading about cheques due today is put in front only when one falls on this very day;
    // cheques that are merely coming up show the plain list.
    if (!due.isEmpty())
        m_context.messages.showInfo(due.anyDueOn(today)
                                        ? LoginTexts::ChequesDueToday + QStringLiteral("\n\n") + due.text()
                                        : due.text());
    remindOfLowStock();
    // A card payment a killed till left waiting: money may have been taken.
    showUnfinishedCardPayments(m_context, this);
    // Tax invoices near the end of their 12 days in the taxpayers' system.
    const int nearDeadline =
        m_context.books.make<TaxOutboxStore>().nearDeadline(parseDate(today).value_or(QDate::currentDate()));
    if (nearDeadline > 0)
        m_context.messages.showInfo(TaxOutboxTexts::NearDeadline.arg(nearDeadline));
    m_menus = std::make_unique<Menus>(m_context);
    // Blocks until the user leaves the menu. The close() after it reaches closeEvent() although
    // the screen is hidden, and there the logout is recorded and the database closed.
    m_menus->runMainMenu();
    close(); // the menu returns only after the exit was confirmed
}

// Runs at each login attempt, but creates the journal and attaches it only once; a second try
// after a wrong password finds both in place.
void LoginScreen::keepTrail()
{
    if (!m_journal)
        m_journal = std::make_unique<AuditJournal>(m_context.session);
    if (!m_attached)
        m_attached = m_context.books.read(attachTo, static_cast<Journal *>(m_journal.get()));
}

// Checks with the SinceVerified scope and tells only users who may manage users about a break; for
// others the login goes on without a message.
void LoginScreen::checkTrail()
{
    const ChainCheck check = m_context.books.read(verifyChain, ChainScope::SinceVerified);
    if (!check.intact() && m_context.session.rights().has(Right::ManageUsers))
        m_context.messages.showInfo(AuditTexts::BrokenAtStart.arg(check.message));
}

void LoginScreen::remindOfLowStock()
{
    const int low = m_context.books.make<LowStock>().count();
    // With a count of 0 the question is not asked at all, as the first condition already decides.
    if (low == 0 || !m_context.messages.askYesNo(LowStockTexts::askToShowList(low)))
        return;
    StockScreen purchases(m_context, StockListing::Purchase);
    purchases.exec();
}

void LoginScreen::requestExit()
{
    if (!m_context.messages.askYesNo(LoginTexts::AskExit))
        return;
    m_context.session.setExitPermitted(true);
    close();
}

// The permission is used up by the attempt it allows: it is read and then cleared at once, so a
// later close needs a new one. Without it the window stays open, even when closed from its title
// bar.
void LoginScreen::closeEvent(QCloseEvent *event)
{
    Session &session = m_context.session;
    const bool permitted = session.exitPermitted();
    session.setExitPermitted(false);
    if (!permitted) {
        event->ignore();
        return;
    }
    // The logout must be written while the database is still open. With no user logged in, as when
    // the login is cancelled, there is nothing to record.
    if (!session.currentUser().isEmpty() && m_context.database.isOpen())
        m_context.books.read(recordEvent, JournalNote{Change::LoggedOut, session.currentUser(), {}, {}});
    // The attachment was made through the open books, so it is let go before the database closes.
    m_attached.reset();
    m_context.database.closeDatabase();
    event->accept();
    emit finished();
}

// A plain widget does nothing on Escape by itself; here it asks the same question as the cancel
// button.
void LoginScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestExit();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace bazarnova
