/*
 * Lets the user list accounts, create and delete them, change passwords, and set rights and the
 * discount limit. The list screen opens one of the two smaller dialogs over itself, waits for
 * exec() to return and reads the accounts again, so a dialog hands no result back. Both dialogs
 * write through an Accounts built from the shared AppContext and close with accept() only when no
 * write has failed. In the edit dialog the present password must be confirmed first, because
 * saving stays locked until then.
 */
#include "shell/ui/UsersScreen.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// Built anew for each use, with the same legacyPasswordShift every time, so that checking a
// password and storing one work from the same value.
Accounts accountsOf(const AppContext &context)
{
    return context.books.make<Accounts>(context.legacyPasswordShift);
}

QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

// An empty changing means create mode, otherwise the given account's password is changed. The role
// box is built in create mode only, so m_role may be used only while m_changing is empty.
UserEditDialog::UserEditDialog(AppContext &context, const std::optional<Account> &changing, QWidget *parent)
    : QDialog(parent), m_context(context), m_changing(changing)
{
    const QString caption = changing ? UserTexts::ChangeCaption : UserTexts::CreateCaption;
    setObjectName(QStringLiteral("userEditDialog"));
    setWindowTitle(caption);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_present = passwordBox(QStringLiteral("presentPassword"), this);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("userName"));
    m_newPassword = passwordBox(QStringLiteral("newPassword"), this);
    m_repeat = passwordBox(QStringLiteral("repeatPassword"), this);
    for (QLineEdit *box : {m_newPassword, m_repeat})
        box->setToolTip(UserTexts::PasswordHint);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("كلمه عبور قبلي:"), m_present);
    form->addRow(QStringLiteral("نام كاربر:"), m_userName);
    form->addRow(QStringLiteral("كلمه عبور جديد:"), m_newPassword);
    form->addRow(QStringLiteral("تكرار كلمه عبور جديد:"), m_repeat);
    if (!changing) {
        m_role = new QComboBox(this);
        m_role->setObjectName(QStringLiteral("role"));
        for (Role role : allRoles())
            m_role->addItem(RightTexts::nameOf(role), int(role));
        // Items were added in the order of allRoles(), so a role's position there is also its row
        // in the box.
        m_role->setCurrentIndex(int(allRoles().indexOf(Role::Cashier)));
        // Tab passes the role by and the chain below leaves it out, so typing runs straight
        // through the text boxes; the preset role stands unless it is picked by mouse.
        m_role->setFocusPolicy(Qt::ClickFocus);
        form->addRow(UserTexts::Role, m_role);
    }
    layout->addLayout(form);
    m_save = screenButton(caption, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(UserTexts::Cancel, QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({m_save, cancel}));
    setMinimumWidth(380);
    connect(m_save, &QPushButton::clicked, this, &UserEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    KeyboardLayout::switchOnEntry(m_userName, InputLanguage::Farsi);
    for (QLineEdit *box : {m_present, m_newPassword, m_repeat})
        KeyboardLayout::switchOnEntry(box, InputLanguage::English);

    m_chain = new FocusChain(this);
    m_chain->setOrder({m_present, m_userName, m_newPassword, m_repeat});
    // These handlers return true on every path and place the focus themselves where it has to
    // move. The user name has no handler of its own.
    m_chain->setEnterHandler(m_present, [this] { return checkPresentPassword(); });
    m_chain->setEnterHandler(m_newPassword, [this] { return checkNewPassword(); });
    m_chain->setEnterHandler(m_repeat, [this] { return checkRepeat(); });
    m_chain->setOnEscape([this] { reject(); });

    // The account is found by its key when saving, so the name is shown only to tell whose
    // password this is.
    if (m_changing) {
        m_userName->setText(m_changing->userName);
        m_userName->setEnabled(false);
    }
    // Comes after m_save is created, since it disables that button.
    setVerified(false);
    m_present->setFocus();
}

// Change m_verified only through here, so that the flag and the save button can't disagree.
void UserEditDialog::setVerified(bool verified)
{
    m_verified = verified;
    m_save->setEnabled(verified);
}

bool UserEditDialog::checkPresentPassword()
{
    // Create mode asks for the logged-in user's password, change mode for the account's own.
    const QString owner = m_changing ? m_changing->userName : m_context.session.currentUser();
    // A wrong entry also takes back an earlier success: the box is emptied and saving is locked
    // again until the right password is entered.
    if (!accountsOf(m_context).passwordMatches(owner, m_present->text())) {
        m_context.messages.showInfo(AccountTexts::WrongPassword);
        m_present->clear();
        setVerified(false);
        m_present->setFocus();
        return true;
    }
    // In change mode the name box is disabled and can't take the focus, so the new password comes
    // next.
    setVerified(true);
    (m_changing ? m_newPassword : m_userName)->setFocus();
    return true;
}

bool UserEditDialog::checkNewPassword()
{
    if (m_newPassword->text().isEmpty()) {
        m_context.messages.showInfo(AccountTexts::EmptyPassword);
        return true;
    }
    m_repeat->setFocus();
    return true;
}

// Enter in the last box saves at once if the password is present, repeated exactly and the present
// one confirmed. Otherwise, as with "abc" against "abd", the focus goes back to the new password.
bool UserEditDialog::checkRepeat()
{
    if (!m_newPassword->text().isEmpty() && m_newPassword->text() == m_repeat->text() && m_verified) {
        save();
        return true;
    }
    m_context.messages.showInfo(AccountTexts::Mismatch);
    m_newPassword->setFocus();
    return true;
}

void UserEditDialog::save()
{
    if (!m_verified)
        return;
    // A click on the button goes round the Enter handlers, so the boxes are tested again here.
    // Trimming serves this test only: a name of spaces counts as empty, but create() gets the text
    // as typed.
    if (m_userName->text().trimmed().isEmpty() || m_newPassword->text().isEmpty() || m_repeat->text().isEmpty()
        || m_newPassword->text() != m_repeat->text()) {
        m_context.messages.showInfo(AccountTexts::Incomplete);
        return;
    }
    Accounts accounts = accountsOf(m_context);
    // Only the branch taken is evaluated, so m_role isn't touched in change mode. A new account is
    // given the set of rights that its role stands for, not the role itself.
    const Status saved = m_changing ? accounts.changePassword(m_changing->key, m_newPassword->text())
                                    : accounts.create(m_userName->text(), m_newPassword->text(),
                                                      RightSet::of(Role(m_role->currentData().toInt())));
    if (!saved) {
        m_context.messages.showInfo(saved.error());
        // The dialog stays open with its text after a failure; for a name already in use the focus
        // goes where another can be typed.
        if (saved.problem() == Problem::Duplicate)
            m_userName->setFocus();
        return;
    }
    accept();
}

void UserEditDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Edits the rights of one account together with the discount limit. The limit is read and written
// without an account key, so it doesn't belong to the account in the title.
UserRightsDialog::UserRightsDialog(AppContext &context, const Account &account, QWidget *parent)
    : QDialog(parent), m_context(context), m_account(account)
{
    setObjectName(QStringLiteral("userRightsDialog"));
    setWindowTitle(RightTexts::RightsTitle + QStringLiteral(": ") + account.userName);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_role = new QComboBox(this);
    m_role->setObjectName(QStringLiteral("role"));
    // Being first, this row is the current one when the dialog opens. Its -1 lies below the role
    // values that the change handler accepts, so choosing it leaves the ticks alone.
    m_role->addItem(QString(), -1); // the account's own rights, as they stand
    for (Role role : allRoles())
        m_role->addItem(RightTexts::nameOf(role), int(role));
    form->addRow(UserTexts::Role, m_role);
    layout->addLayout(form);
    // m_rights keeps the order of allRights(); showRights() and checkedRights() pair box and right
    // by index alone.
    for (Right right : allRights()) {
        auto *box = new QCheckBox(RightTexts::nameOf(right), this);
        box->setObjectName(QStringLiteral("right%1").arg(int(allRights().indexOf(right))));
        m_rights << box;
        layout->addWidget(box);
    }
    m_discountLimit = new QLineEdit(this);
    m_discountLimit->setObjectName(QStringLiteral("discountLimit"));
    // No limit is shown as an empty box, and save() reads an empty box back as no limit.
    const std::optional<double> limit = accountsOf(context).discountLimit();
    m_discountLimit->setText(limit ? QString::number(*limit) : QString());
    auto *limitForm = new QFormLayout;
    limitForm->addRow(RightTexts::DiscountLimit, m_discountLimit);
    layout->addLayout(limitForm);
    QPushButton *saveButton = screenButton(UserTexts::Save, QStringLiteral("saveRights"), this);
    QPushButton *cancel = screenButton(UserTexts::Cancel, QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({saveButton, cancel}));
    connect(saveButton, &QPushButton::clicked, this, &UserRightsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A role only presets the ticks, which can still be altered one by one. Nothing is written
    // before save().
    connect(m_role, &QComboBox::currentIndexChanged, this, [this] {
        if (const int role = m_role->currentData().toInt(); role >= 0)
            showRights(RightSet::of(Role(role)));
    });
    showRights(account.rights);
}

void UserRightsDialog::showRights(RightSet rights)
{
    for (int index = 0; index < m_rights.size(); ++index)
        m_rights[index]->setChecked(rights.has(allRights()[index]));
}

// Starts from an empty set and builds it from the boxes alone: with only the first and third
// ticked, it holds allRights()[0] and allRights()[2].
RightSet UserRightsDialog::checkedRights() const
{
    RightSet rights;
    for (int index = 0; index < m_rights.size(); ++index)
        rights = rights.with(allRights()[index], m_rights[index]->isChecked());
    return rights;
}

void UserRightsDialog::save()
{
    const QString typed = m_discountLimit->text().trimmed();
    bool number = true;
    const double limit = typed.toDouble(&number);
    if (!typed.isEmpty() && !number) {
        m_context.messages.showInfo(UserTexts::LimitNotANumber);
        return;
    }
    Accounts accounts = accountsOf(m_context);
    // An empty box and "0" differ: the first gives no limit, the second a limit of zero.
    const std::optional<double> newLimit = typed.isEmpty() ? std::nullopt : std::optional<double>(limit);
    Status saved = succeeded();
    // Only what differs is written, the limit first. saved starts as a success so that the rights
    // are still handled when the limit is unchanged, and a refused limit stops them from being
    // written.
    if (newLimit != accounts.discountLimit())
        saved = accounts.setDiscountLimit(newLimit);
    if (saved && checkedRights() != m_account.rights)
        saved = accounts.setRights(m_account.key, checkedRights());
    if (!saved) {
        m_context.messages.showInfo(saved.error());
        return;
    }
    accept();
}

UsersScreen::UsersScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("usersScreen"));
    setWindowTitle(UserTexts::UsersTitle);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("users"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("نام کاربر")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The actions added to the grid below become its right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // One QAction serves the menu, the shortcut and the button, so all three run the same slot.
    const auto makeAction = [this](const QString &name, const QString &caption, const QKeySequence &keys,
                                   void (UsersScreen::*slot)()) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_grid->addAction(action);
        QWidget::addAction(action);
        return action;
    };
    QList<QAction *> actions{
        makeAction(QStringLiteral("createUser"), UserTexts::Create, QKeySequence(Qt::Key_Insert),
                   &UsersScreen::createUser),
        makeAction(QStringLiteral("changeUser"), UserTexts::Change, QKeySequence(Qt::CTRL | Qt::Key_Insert),
                   &UsersScreen::changeUser),
        makeAction(QStringLiteral("deleteUser"), UserTexts::Delete, QKeySequence(Qt::Key_Delete),
                   &UsersScreen::deleteUser),
        makeAction(QStringLiteral("changeRights"), UserTexts::Rights, QKeySequence(Qt::Key_F5),
                   &UsersScreen::changeRights),
    };
    auto *close = new QAction(UserTexts::Cancel, this);
    close->setObjectName(QStringLiteral("closeUsers"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    m_grid->addAction(close);
    QWidget::addAction(close);
    actions << close;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    // The buttons refuse the focus, so after a click the arrow keys still move through the grid.
    for (QAction *action : actions) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    resize(420, 360);
    list();
}

// Row n of the grid must stay m_accounts[n], since currentAccount() looks the account up by row.
// Each call puts the selection back on the first row, or leaves none if there are no accounts.
void UsersScreen::list()
{
    m_accounts = accountsOf(m_context).list();
    m_grid->setRowCount(static_cast<int>(m_accounts.size()));
    for (int row = 0; row < m_accounts.size(); ++row)
        m_grid->setItem(row, 0, new QTableWidgetItem(m_accounts[row].userName));
    if (!m_accounts.isEmpty())
        m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
}

// Gives nothing when no row is current (-1), when the row lies past the list, or when the account
// has no name; the callers then do nothing.
std::optional<Account> UsersScreen::currentAccount() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_accounts.size() || m_accounts[row].userName.isEmpty())
        return std::nullopt;
    return m_accounts[row];
}

// The result of exec() isn't needed: reading the list again after a cancel merely shows the same
// accounts and returns to the first row.
void UsersScreen::createUser()
{
    UserEditDialog edit(m_context, std::nullopt, this);
    edit.exec();
    list();
}

void UsersScreen::changeUser()
{
    const std::optional<Account> account = currentAccount();
    if (!account)
        return;
    UserEditDialog edit(m_context, account, this);
    edit.exec();
    list();
}

void UsersScreen::changeRights()
{
    const std::optional<Account> account = currentAccount();
    if (!account)
        return;
    UserRightsDialog rights(m_context, *account, this);
    rights.exec();
    list();
}

// With no account chosen the question isn't asked at all. If the removal is refused, the reason is
// shown and the grid keeps its rows and selection.
void UsersScreen::deleteUser()
{
    const std::optional<Account> account = currentAccount();
    if (!account || !m_context.messages.askYesNo(UserTexts::AskDelete, Messages::Variant::Deletion))
        return;
    if (const Status removed = accountsOf(m_context).remove(account->key, m_context.session.currentUser()); !removed) {
        m_context.messages.showInfo(removed.error());
        return;
    }
    list();
}

} // namespace bazarnova
