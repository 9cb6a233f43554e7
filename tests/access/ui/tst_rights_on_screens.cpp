// Who may do what, through the real screens: allowed, refused, or allowed on the spot by a supervisor.
#include "access/ui/RightGuard.h"
#include "audit/AuditTrail.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/InvoiceRegister.h"
#include "invoices/ui/LineGridView.h"
#include "kernel/Accounts.h"
#include "reports/ui/InvoiceLinesFilterScreen.h"
#include "reports/ui/InvoiceListFilterScreen.h"
#include "reports/ui/StockScreen.h"
#include "shell/ui/Menus.h"
#include "shell/ui/UsersScreen.h"
#include "support/ModalDriver.h"
#include "support/PurchaseScene.h"
#include "support/ReportFiles.h"
#include "support/YearFileFixtures.h"
#include "till/Till.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"
#include "widgets/MenuBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Every place a right guards, as the user reaches it: a store, a command on a screen, a
// menu entry, a report's choice, a column of a list.
enum class Action {
    // A new entry here needs its right in rightOf(), a way to reach it in run() or menuPathOf(),
    // and a row in everyGuardFollowsItsRight_data().
    ChangeSale,
    DeleteSale,
    Reprint,
    Settle,
    DiscountAboveLimit,
    SellBelowCost,
    MonthlyChart,
    YearlyChart,
    PurchaseRegister,
    PurchaseReturnRegister,
    PurchasesAccount,
    PurchaseLines,
    PurchaseInvoiceList,
    PurchaseListPrice,
    StockValue,
    ChequesMenu,
    ExpensesMenu,
    RestoreOffered,
    SettingsMenu,
    UsersMenu,
    ChangesMenu,
    DrawerKey,
    YearMoves,
};
// Done and Overridden both mean that the action took place; they differ in whose name the trail
// must carry. The tests therefore compare the outcome of run() with "not Refused" and check the
// override apart.
enum class Result { Done, Refused, Overridden };
// Who answers the question whether a supervisor allows it.
enum class Supervisor { None, Owner, WrongPassword };

// The name stays the same whatever role or rights the scene gives this user, a manager's included.
const QString kCashier = QStringLiteral("رضا");

// A sale stored, and a user of the given role (or rights) at the till, its changes in the trail.
struct RightsScene : PurchaseScene {
    explicit RightsScene(Role role) : RightsScene(RightSet::of(role)) {}
    explicit RightsScene(RightSet rights, Backend backend = Backend::YearFile) : PurchaseScene(backend)
    {
        // The order matters. The account and the sale are stored before the journal is attached
        // and before the session changes to this user, so the trail the tests read begins with the
        // action under test. The sale is 2 units at 20,000, 40,000 in all, which the discount and
        // cost cases count on.
        QVERIFY(Accounts(db(), kLegacyShift).create(kCashier, "r", rights).ok());
        code = storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
        attached = attachTo(db(), &journal);
        session.setCurrentUser(kCashier);
        session.setRights(rights);
    }
    // The journal is declared before its attachment because members are destroyed in reverse: the
    // attachment, which was given the journal's address, goes first.
    AuditJournal journal{session};
    std::unique_ptr<AttachedJournal> attached;
    qint64 code = 0;
};

// Gives the right whose absence must stop the action. Several actions share one: nine of them hang
// on SeeCosts, so a row that fails alone among these points to its own screen and not to the
// right.
Right rightOf(Action action)
{
    switch (action) {
    case Action::ChangeSale:
        return Right::ChangeInvoice;
    case Action::DeleteSale:
        return Right::DeleteInvoice;
    case Action::Reprint:
        return Right::Reprint;
    case Action::Settle:
    case Action::ChequesMenu:
        return Right::Cheques;
    case Action::DiscountAboveLimit:
        return Right::DiscountAboveLimit;
    case Action::SellBelowCost:
        return Right::SellBelowCost;
    case Action::MonthlyChart:
    case Action::YearlyChart:
    case Action::PurchaseRegister:
    case Action::PurchaseReturnRegister:
    case Action::PurchasesAccount:
    case Action::PurchaseLines:
    case Action::PurchaseInvoiceList:
    case Action::PurchaseListPrice:
    case Action::StockValue:
        return Right::SeeCosts;
    case Action::ExpensesMenu:
        return Right::Expenses;
    case Action::RestoreOffered:
        return Right::Restore;
    case Action::SettingsMenu:
        return Right::Settings;
    case Action::UsersMenu:
    case Action::ChangesMenu:
        return Right::ManageUsers;
    case Action::DrawerKey:
        return Right::CloseShift;
    case Action::YearMoves:
        return Right::MoveYear;
    }
    // Reached by no listed action. The switch has no default, so a compiler that checks
    // enumerations can warn when a new action has no right.
    return Right::ManageUsers;
}

// What is hidden or refused without a word of a supervisor: a column left out, a choice
// not offered, the till's drawer.
bool overridable(Action action)
{
    // For these four, everyGuardFollowsItsRight_data() makes no row with an owner, and the test
    // expects that the question for a supervisor is never put.
    return action != Action::PurchaseListPrice && action != Action::StockValue && action != Action::RestoreOffered
           && action != Action::DrawerKey;
}

// The entry of a menu that opens a guarded screen: the menu, its entry, the screen.
struct MenuPath {
    QString menu;
    QString entry;
    QString opens;
};

// Actions without a path here are those that run() handles in a case of their own. The third name
// is compared with the object name of the first window opened.
std::optional<MenuPath> menuPathOf(Action action)
{
    switch (action) {
    case Action::MonthlyChart:
        return MenuPath{"chartMenu", "monthlyChart", "monthlyChartScreen"};
    case Action::YearlyChart:
        return MenuPath{"chartMenu", "yearlyChart", "yearlyChartScreen"};
    case Action::PurchaseRegister:
        // Purchases and purchase returns open a screen of the same name, so the comparison shows
        // that a register opened but not which kind it is for.
        return MenuPath{"invoiceMenu", "invoicePurchase", "invoiceRegister"};
    case Action::PurchaseReturnRegister:
        return MenuPath{"invoiceMenu", "invoicePurchaseReturn", "invoiceRegister"};
    case Action::PurchasesAccount:
        return MenuPath{"reportMenu", "reportPurchasesAccount", "purchasesStatementFilter"};
    case Action::ChequesMenu:
        return MenuPath{"chequeExpenseMenu", "cheques", "chequeFilter"};
    case Action::ExpensesMenu:
        return MenuPath{"chequeExpenseMenu", "expenses", "expensesScreen"};
    case Action::RestoreOffered:
        // Here the screen's name is not what counts: run() looks at the restore choice inside it.
        return MenuPath{"facilitiesMenu", "backupRestore", "backupRestoreScreen"};
    case Action::SettingsMenu:
        return MenuPath{"facilitiesMenu", "settings", "settingsScreen"};
    case Action::UsersMenu:
        return MenuPath{"facilitiesMenu", "passwords", "usersScreen"};
    case Action::ChangesMenu:
        return MenuPath{"facilitiesMenu", "changes", "changesScreen"};
    case Action::YearMoves:
        return MenuPath{"facilitiesMenu", "yearMoves", "databasePathScreen"};
    default:
        return std::nullopt;
    }
}

MenuBar *menuNamed(const QString &name)
{
    // The menus are found among the application's top-level windows, so the Menus object must
    // already exist when this is called. Null when no menu has the name.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<MenuBar *>(window); menu && menu->objectName() == name)
            return menu;
    return nullptr;
}

// Answers the windows an action opens: the supervisor's dialog with the owner's name and
// a password, every other one noted, looked at and closed at once.
class WindowWatcher : public QObject {
public:
    // Create it just before the step under test: it sees every dialog shown while it lives, and
    // the first one noted is taken as the result.
    WindowWatcher(Supervisor supervisor, std::function<void(QDialog *)> look = {})
        : m_supervisor(supervisor), m_look(std::move(look))
    {
        // A filter on the application sees the events of all its widgets, so dialogs that a screen
        // creates for itself are caught without a pointer to them.
        qApp->installEventFilter(this);
    }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }
    QStringList opened;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // The answer waits for the next turn of the event loop, since the dialog is still being
        // shown here; a modal dialog's own loop delivers it. With the dialog as context, the call
        // is dropped if the dialog is destroyed first. Menus are left out, as they would otherwise
        // be noted and closed like a screen.
        if (event->type() == QEvent::Show && dialog && dialog->isWindow() && !qobject_cast<MenuBar *>(dialog))
            QTimer::singleShot(0, dialog, [this, dialog] { answer(dialog); });
        // The event is only watched; returning true would keep the dialog from receiving it.
        return false;
    }

private:
    void answer(QDialog *dialog)
    {
        // The supervisor's dialog is answered but not noted, so opened.value(0) is the guarded
        // screen even when an override came before it. Any choice but Owner types the wrong
        // password.
        if (dialog->objectName() == QStringLiteral("supervisorDialog")) {
            dialog->findChild<QLineEdit *>("supervisorName")->setText(AppFixture::Admin);
            dialog->findChild<QLineEdit *>("supervisorPassword")
                ->setText(m_supervisor == Supervisor::Owner ? AppFixture::AdminPassword : QStringLiteral("0000"));
            dialog->findChild<QPushButton *>("confirm")->click();
            return;
        }
        opened << dialog->objectName();
        // The size is 1 just after the first window is noted, so the look is taken once, at that
        // window, while it is still open. Later windows are noted and closed only.
        if (m_look && opened.size() == 1)
            m_look(dialog);
        dialog->reject();
    }

    Supervisor m_supervisor;
    std::function<void(QDialog *)> m_look;
};

// The headings of a list's columns.
QStringList headingsOf(const QWidget *screen)
{
    QStringList headings;
    // The screen must contain a ListGrid named "grid"; the pointer is used without a test. The
    // headings come from the model, in the model's column order.
    const auto *grid = screen->findChild<ListGrid *>("grid");
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        headings << grid->model()->headerData(column, Qt::Horizontal).toString();
    return headings;
}

// Every text of the pages.
QString textOf(const QList<ReportPage> &pages)
{
    QStringList texts;
    for (const ReportPage &page : pages)
        for (const PlacedText &placed : page.texts)
            texts << placed.text;
    // The line break keeps neighbouring texts apart, so a search for a heading cannot match the
    // end of one and the start of the next.
    return texts.join('\n');
}

// The supervisor's dialog, answered once it is up.
void answerSupervisor(Supervisor supervisor)
{
    // With no supervisor nothing is armed, since no dialog is expected. Otherwise this must be
    // called before the action: the dialog is modal and holds up the caller until it is answered.
    if (supervisor == Supervisor::None)
        return;
    whenModalShown([supervisor](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("supervisorDialog"));
        dialog->findChild<QLineEdit *>("supervisorName")->setText(AppFixture::Admin);
        dialog->findChild<QLineEdit *>("supervisorPassword")
            ->setText(supervisor == Supervisor::Owner ? AppFixture::AdminPassword : QStringLiteral("0000"));
        dialog->findChild<QPushButton *>("confirm")->click();
    });
}

// Runs the action on its screen; true when it was done.
bool run(RightsScene &scene, Action action, Supervisor supervisor, bool asked)
{
    // Prepares the answers for the guard's question, and is called right before the step that is
    // guarded. When asked is false it leaves no answer behind. With Supervisor::None the question
    // is answered no, so the dialog for name and password is not expected.
    const auto override = [&] {
        if (asked)
            scene.messages.answer(supervisor != Supervisor::None);
        answerSupervisor(asked ? supervisor : Supervisor::None);
    };
    switch (action) {
    // The sale is saved as it stands: storing in change mode is what needs the right, whatever was
    // altered. The message after a change is the proof that it went through.
    case Action::ChangeSale: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, scene.code);
        override();
        screen.save();
        return scene.messages.texts().contains(InvoiceTexts::Changed);
    }
    case Action::DeleteSale: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, scene.code);
        // The keys pressed below need a shown, active window. If it cannot be had, the action
        // counts as not done, which would also satisfy a row that expects a refusal.
        if (!showActive(&screen))
            return false;
        auto *grid = screen.findChild<LineGridView *>("grid");
        grid->setFocus();
        grid->moveTo(0, GridField::Count);
        scene.messages.answerYes(); // remove the line
        QTest::keyClick(grid, Qt::Key_F8);
        scene.messages.answerYes(); // delete the emptied invoice
        // The supervisor's answer is prepared last because its question follows the one about the
        // emptied invoice. Given earlier, it would be taken for that question.
        override();
        screen.save();
        // The table itself is asked. The scene stored one sale, so a count of 0 means it was
        // deleted and 1 that it was kept.
        return scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt() == 0;
    }
    case Action::Reprint: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::View, scene.code);
        override();
        screen.findChild<QPushButton *>("print")->click();
        // Being asked whether to print shows that the guard was passed; what is printed afterwards
        // is not looked at.
        return scene.messages.texts().contains(EntryTexts::AskPrint);
    }
    case Action::Settle: {
        InvoiceRegister screen(scene.context, InvoiceKind::Sale);
        if (!showActive(&screen))
            return false;
        bool opened = false;
        // Notes the settlement window and closes it at once, so nothing is settled. The flag is
        // held by reference and read after settle() returns.
        const auto closeSettlement = [&opened] {
            whenModalShown([&opened](QWidget *settlement) {
                opened = true;
                qobject_cast<QDialog *>(settlement)->reject();
            });
        };
        if (asked && supervisor != Supervisor::None) {
            scene.messages.answerYes();
            whenModalShown([supervisor, closeSettlement](QWidget *dialog) {
                dialog->findChild<QLineEdit *>("supervisorName")->setText(AppFixture::Admin);
                dialog->findChild<QLineEdit *>("supervisorPassword")
                    ->setText(supervisor == Supervisor::Owner ? AppFixture::AdminPassword : QStringLiteral("0000"));
                // The settlement comes after the supervisor's dialog, so its watcher is armed from
                // inside that dialog and before the click that lets it open. With a wrong password
                // no settlement is expected and nothing is armed.
                if (supervisor == Supervisor::Owner)
                    closeSettlement();
                dialog->findChild<QPushButton *>("confirm")->click();
            });
        } else {
            // Two cases come here: the question is answered no, or there is no question and the
            // settlement opens directly.
            if (asked)
                scene.messages.answerNo();
            else
                closeSettlement();
        }
        screen.settle();
        return opened;
    }
    // Both guards are met while a changed sale is stored. The discount is typed here: 10,000 of
    // 40,000 is 25 percent, above the limit of 10 that the test sets. For the cost case the sale
    // is saved untouched, because the test has already raised the cost above its price.
    case Action::DiscountAboveLimit:
    case Action::SellBelowCost: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, scene.code);
        override();
        if (action == Action::DiscountAboveLimit) // 10,000 of 40,000, or 25 percent
            screen.findChild<QLineEdit *>("discount")
                ->setText(scene.session.settings().discountIsAmount() ? QStringLiteral("10,000")
                                                                      : QStringLiteral("25"));
        screen.save();
        return scene.messages.texts().contains(InvoiceTexts::Changed);
    }
    case Action::PurchaseLines:
    case Action::PurchaseInvoiceList: {
        // Each opens on its first kind, purchases, and the list on this month's settled ones.
        InvoiceLinesFilterScreen lines(scene.context);
        InvoiceListFilterScreen list(scene.context);
        // Both filters are built, but one is shown and asked for its report.
        QDialog &filter = action == Action::PurchaseLines ? static_cast<QDialog &>(lines) : list;
        if (!showActive(&filter))
            return false;
        // The watcher starts after the filter is up; otherwise the filter would be the first
        // window noted, and would be closed.
        WindowWatcher watcher(supervisor);
        if (asked)
            scene.messages.answer(supervisor != Supervisor::None);
        if (action == Action::PurchaseLines)
            lines.report();
        else
            list.report();
        // value(0) gives an empty text when no window opened, so a refusal compares as false
        // instead of reading past the end of the list.
        return watcher.opened.value(0)
               == (action == Action::PurchaseLines ? QStringLiteral("invoiceLinesScreen")
                                                   : QStringLiteral("invoiceListScreen"));
    }
    case Action::PurchaseListPrice: {
        StockScreen screen(scene.context, StockListing::Purchase);
        // The session's rights choose the name of the picture, so the rows with and without the
        // right do not overwrite each other's.
        const bool costs = scene.session.rights().has(Right::SeeCosts);
        if (showActive(&screen))
            screen.grab().save(outputPath(costs ? "purchase-list-with-costs.png" : "purchase-list-without-costs.png"));
        // The list is printed as well, because the column has to be left out in both places: a
        // price in either one makes the action count as done, and the row without the right fails.
        screen.print();
        // Shown on the screen or on the page: the price is there.
        return headingsOf(&screen).contains(QStringLiteral("آخرين قيمت خريد(ريال)"))
               || textOf(scene.reports.previewed).contains(QStringLiteral("آخرين قيمت خريد"));
    }
    case Action::StockValue: {
        StockScreen screen(scene.context);
        if (!showActive(&screen))
            return false;
        screen.print();
        const bool costs = scene.session.rights().has(Right::SeeCosts);
        writePdfAndPictures(scene.reports.previewed, costs ? "stock-list-with-costs" : "stock-list-without-costs", 80);
        // The heading of the value is looked for in the pages handed to the preview, so this case
        // tests the printed list and not the screen.
        return textOf(scene.reports.previewed).contains(StockTexts::ValueHeading);
    }
    case Action::DrawerKey: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
        if (!showActive(&screen))
            return false;
        QTest::keyClick(&screen, Qt::Key_F11);
        // Done means here that the refusal was not shown. Whether a drawer opened is not examined.
        return !scene.messages.texts().contains(TillTexts::NoRight.arg(TillTexts::DrawerRight));
    }
    default: {
        const std::optional<MenuPath> path = menuPathOf(action);
        if (!path)
            return false;
        bool restoreOffered = false;
        // The restore choice is read while the screen is open, as it is closed right after. A
        // screen without such a button leaves the flag false.
        WindowWatcher watcher(supervisor, [&restoreOffered](QDialog *screen) {
            if (auto *restore = screen->findChild<QRadioButton *>("restore"))
                restoreOffered = restore->isEnabled();
        });
        if (asked)
            scene.messages.answer(supervisor != Supervisor::None);
        // The menus are built after the watcher and the prepared answer, so both are in place
        // before the click. The menus' own windows are not noted.
        Menus menus(scene.context);
        MenuBar *menu = menuNamed(path->menu);
        // A menu or entry that cannot be found counts as not done. The rows that expect Done or
        // Overridden then fail; those that expect a refusal do not notice.
        if (!menu || !menu->entry(path->entry))
            return false;
        menu->entry(path->entry)->click();
        // The backup screen may open without the right, so the state of its restore choice decides
        // and not the opened window.
        if (action == Action::RestoreOffered)
            return restoreOffered;
        return watcher.opened.value(0) == path->opens;
    }
    }
    // Not reached, as each case returns by itself; it gives the function a value on its last path.
    return false;
}

} // namespace

// Lets these types be columns of the test tables, which carry their values as meta types. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Supervisor)
Q_DECLARE_METATYPE(Result)
Q_DECLARE_METATYPE(InvoiceStoreFacts)

class RightsOnScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Done once before the first test, so the screens and the pictures saved from them have the
    // program's look.
    void initTestCase() { applyApplicationLook(*qApp); }
    void rightsByAction_data();
    void rightsByAction();
    void everyGuardFollowsItsRight_data();
    void everyGuardFollowsItsRight();
    void storingNeedsWhatItDoes_data();
    void storingNeedsWhatItDoes();
    void theLastUserManagerKeepsTheRight();
    void theRightsDialogStartsFromARole();
    void anUpgradeTakesNoRightAway();
};

// Tries the preset roles. Each action has a row for a manager, who must be able to do it alone,
// and then one row for a cashier who holds the right or three for one who does not: alone, with
// the owner, and with a wrong password.
void RightsOnScreensTest::rightsByAction_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Role>("role");
    QTest::addColumn<Supervisor>("supervisor");
    QTest::addColumn<Result>("result");
    const QList<std::pair<Action, const char *>> actions{{Action::ChangeSale, "change a sale"},
                                                         {Action::DeleteSale, "delete a sale"},
                                                         {Action::Reprint, "reprint"},
                                                         {Action::Settle, "settle"}};
    for (const auto &[action, name] : actions) {
        QTest::addRow("%s: manager", name) << action << Role::Manager << Supervisor::None << Result::Done;
        // The preset itself is asked, so a right added to or taken from the cashier changes the
        // rows without an edit here. The expectation for the manager is fixed.
        if (RightSet::of(Role::Cashier).has(rightOf(action))) {
            QTest::addRow("%s: cashier", name) << action << Role::Cashier << Supervisor::None << Result::Done;
            continue;
        }
        QTest::addRow("%s: cashier alone", name) << action << Role::Cashier << Supervisor::None << Result::Refused;
        QTest::addRow("%s: cashier, owner allows", name)
            << action << Role::Cashier << Supervisor::Owner << Result::Overridden;
        QTest::addRow("%s: cashier, wrong password", name)
            << action << Role::Cashier << Supervisor::WrongPassword << Result::Refused;
    }
}

void RightsOnScreensTest::rightsByAction()
{
    QFETCH(Action, action);
    QFETCH(Role, role);
    QFETCH(Supervisor, supervisor);
    QFETCH(Result, result);
    RightsScene scene(role);
    // The question must appear exactly when the role lacks the right, whatever the supervisor then
    // answers.
    const bool asked = !RightSet::of(role).has(rightOf(action));
    const bool done = run(scene, action, supervisor, asked);
    QCOMPARE(done, result != Result::Refused);
    const QStringList texts = scene.messages.texts();
    QCOMPARE(texts.contains(RightTexts::askOverride({rightOf(action)})), asked);
    // The message for a wrong password must also stay away in the other rows, so an owner's
    // correct password or a refused question may not bring it up.
    QCOMPARE(texts.contains(RightTexts::SupervisorWrong), supervisor == Supervisor::WrongPassword && asked);
    QCOMPARE(scene.session.actingUser(), kCashier); // the supervisor allowed that action only
    // The trail names the supervisor for what was allowed on the spot, and the user for the rest.
    QList<int> changes;
    QStringList users;
    // The empty filter asks for the whole trail. The two lists are filled together, so the same
    // index in both belongs to one entry.
    for (const AuditEntry &entry : AuditRows(scene.db()).find({})) {
        changes << entry.change;
        users << entry.user;
    }
    if (result == Result::Overridden) {
        // The permission has an entry of its own under the owner's name, although the session is
        // back with the cashier by now.
        QCOMPARE(changes.first(), int(Change::Overridden));
        QCOMPARE(users.first(), AppFixture::Admin);
    }
    if (action == Action::ChangeSale || action == Action::DeleteSale) {
        // Holds in both directions: an action that was done left its entry, and a refused one left
        // none. Reprinting and settling are not checked for such an entry.
        QCOMPARE(changes.contains(int(action == Action::ChangeSale ? Change::InvoiceChanged : Change::InvoiceDeleted)),
                 done);
        // The change itself is entered under the owner when he allowed it, otherwise under the
        // user. Asked only when done, since a refusal may leave the lists empty and last() needs
        // an entry.
        if (done)
            QCOMPARE(users.last(), result == Result::Overridden ? AppFixture::Admin : kCashier);
    }
    // Whatever the outcome, the entries written must still form an unbroken chain.
    QVERIFY(verifyChain(scene.db(), ChainScope::Whole).intact());
}

void RightsOnScreensTest::everyGuardFollowsItsRight_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Supervisor>("supervisor");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<Result>("result");
    // Holds all 23 actions. Two rows for each and a third for the 19 that a supervisor can allow
    // make 65 rows.
    const QList<std::pair<Action, const char *>> actions{
        {Action::ChangeSale, "change a sale"},
        {Action::DeleteSale, "delete a sale"},
        {Action::DiscountAboveLimit, "discount above the limit"},
        {Action::SellBelowCost, "sell below cost"},
        {Action::Reprint, "reprint"},
        {Action::Settle, "settle from the register"},
        {Action::ChequesMenu, "menu: cheques"},
        {Action::ExpensesMenu, "menu: expenses"},
        {Action::MonthlyChart, "menu: monthly chart"},
        {Action::YearlyChart, "menu: yearly chart"},
        {Action::PurchaseRegister, "menu: purchases"},
        {Action::PurchaseReturnRegister, "menu: purchase returns"},
        {Action::PurchasesAccount, "menu: purchases' account"},
        {Action::PurchaseLines, "report: purchases' lines"},
        {Action::PurchaseInvoiceList, "report: purchase invoices"},
        {Action::PurchaseListPrice, "purchase list: last purchase price"},
        {Action::StockValue, "stock list printed: its value"},
        {Action::RestoreOffered, "menu: backup, restore offered"},
        {Action::SettingsMenu, "menu: settings"},
        {Action::UsersMenu, "menu: users"},
        {Action::ChangesMenu, "menu: changes and deletions"},
        {Action::DrawerKey, "sale: the drawer's key"},
        {Action::YearMoves, "menu: year moves (server)"}};
    for (const auto &[action, name] : actions) {
        // Kept in a variable because addRow() receives a bare pointer to its bytes. The right's
        // name in the row shows which right the action was paired with.
        const QByteArray right = RightTexts::nameOf(rightOf(action)).toUtf8();
        QTest::addRow("%s, %s: held", name, right.constData()) << action << Supervisor::None << true << Result::Done;
        QTest::addRow("%s: not held", name) << action << Supervisor::None << false << Result::Refused;
        if (overridable(action))
            QTest::addRow("%s: not held, owner allows", name)
                << action << Supervisor::Owner << false << Result::Overridden;
    }
}

// The user holds only the right (and, for a change, the right to change) or every right but it.
void RightsOnScreensTest::everyGuardFollowsItsRight()
{
    QFETCH(Action, action);
    QFETCH(Supervisor, supervisor);
    QFETCH(bool, holds);
    QFETCH(Result, result);
    const Right right = rightOf(action);
    // These two are checked while a change is stored, which needs ChangeInvoice too. Without it
    // the "held" rows would be refused for the wrong reason.
    const bool changes = action == Action::DiscountAboveLimit || action == Action::SellBelowCost;
    // The two sets test opposite things. Holding the right alone shows that the action needs no
    // other; holding all but this one shows that no other right stands in for it. For selling
    // below cost they are {ChangeInvoice, SellBelowCost} and everything except SellBelowCost.
    const RightSet rights = holds ? (changes ? RightSet().with(Right::ChangeInvoice) : RightSet()).with(right)
                                  : RightSet::every().with(right, false);
    // Moving years is tried on the server backend, all other actions on a year file.
    RightsScene scene(rights, action == Action::YearMoves ? Backend::Server : Backend::YearFile);
    // Without a limit no discount would need the right. At 10, the 25 percent that run() enters
    // lies above it.
    if (action == Action::DiscountAboveLimit)
        QVERIFY(Accounts(scene.db(), AppFixture::kLegacyShift).setDiscountLimit(10).ok());
    if (action == Action::SellBelowCost) // the sale's 20,000 a unit is now below what it cost
        scene.exec("UPDATE Data_Anbar SET PKH = 30000 WHERE Name = 'دفتر'");
    if (action == Action::PurchaseListPrice) // every goods low: the purchase list lists them
        scene.exec("UPDATE Data_Anbar SET MinStock = 100");
    // One unit at 12,000 with 12,000 paid leaves nothing open, which the invoice list needs
    // because it opens on settled invoices.
    if (action == Action::PurchaseLines || action == Action::PurchaseInvoiceList)
        scene.storePurchase("1405/09/20", 1, {{"دفتر", "1", "12,000", "20,000"}}, "12,000"); // settled
    // No question is expected when the right is held, nor for the actions that are hidden or
    // refused outright.
    const bool asked = !holds && overridable(action);
    const bool done = run(scene, action, supervisor, asked);
    QCOMPARE(done, result != Result::Refused);
    const QStringList texts = scene.messages.texts();
    QCOMPARE(texts.contains(RightTexts::askOverride({right})), asked);
    // The drawer has a refusal message of its own instead of the question, and it must appear
    // exactly when the right is not held.
    if (action == Action::DrawerKey)
        QCOMPARE(texts.contains(TillTexts::NoRight.arg(TillTexts::DrawerRight)), !holds);
    QCOMPARE(scene.session.actingUser(), kCashier);
    const QList<AuditEntry> entries = AuditRows(scene.db()).find({});
    // The entry may stand anywhere in the trail, since preparing a case can write entries before
    // the action. It must carry the owner's name, and must be absent in the rows without an
    // override.
    const bool overridden = std::any_of(entries.cbegin(), entries.cend(), [](const AuditEntry &entry) {
        return entry.change == int(Change::Overridden) && entry.user == AppFixture::Admin;
    });
    QCOMPARE(overridden, result == Result::Overridden);
}

void RightsOnScreensTest::storingNeedsWhatItDoes_data()
{
    // Tests the rule alone, without a screen. The facts are, in order: an existing invoice, its
    // deletion, the discount in percent, and a sale below cost. The limit is a QVariant so that an
    // empty one can stand for "no limit".
    QTest::addColumn<InvoiceStoreFacts>("facts");
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<QList<Right>>("needed");
    QTest::newRow("a new sale") << InvoiceStoreFacts{} << QVariant(10.0) << QList<Right>{};
    QTest::newRow("a change") << InvoiceStoreFacts{true, false, 0, false} << QVariant()
                              << QList<Right>{Right::ChangeInvoice};
    // A deletion is also marked as touching an existing invoice, yet it needs DeleteInvoice alone
    // and not ChangeInvoice as well.
    QTest::newRow("a deletion") << InvoiceStoreFacts{true, true, 0, false} << QVariant()
                                << QList<Right>{Right::DeleteInvoice};
    // The limit itself is still allowed: 10 against 10 needs nothing, while 10.5 in the next row
    // needs the right.
    QTest::newRow("discount at the limit")
        << InvoiceStoreFacts{false, false, 10, false} << QVariant(10.0) << QList<Right>{};
    QTest::newRow("discount above it") << InvoiceStoreFacts{false, false, 10.5, false} << QVariant(10.0)
                                       << QList<Right>{Right::DiscountAboveLimit};
    // An unset limit is not a limit of 0: even 90 percent then needs no right.
    QTest::newRow("no limit set") << InvoiceStoreFacts{false, false, 90, false} << QVariant() << QList<Right>{};
    // Needs add up. The lists are compared in order, so the right to change must come before the
    // one to sell below cost.
    QTest::newRow("below cost, changed") << InvoiceStoreFacts{true, false, 0, true} << QVariant()
                                         << QList<Right>{Right::ChangeInvoice, Right::SellBelowCost};
}

void RightsOnScreensTest::storingNeedsWhatItDoes()
{
    QFETCH(InvoiceStoreFacts, facts);
    QFETCH(QVariant, limit);
    QFETCH(QList<Right>, needed);
    QCOMPARE(rightsToStore(facts, limit.isValid() ? std::optional(limit.toDouble()) : std::nullopt), needed);
}

void RightsOnScreensTest::theLastUserManagerKeepsTheRight()
{
    RightsScene scene(Role::Cashier);
    Accounts accounts(scene.db(), AppFixture::kLegacyShift);
    const Account owner = *accounts.find(AppFixture::Admin);
    QCOMPARE(owner.rights, RightSet::every()); // an account from before rights were kept
    // The cashier may not manage users, so the owner is the last who can, and taking that right
    // from him must be refused.
    const Status refused = accounts.setRights(owner.key, RightSet::of(Role::Manager));
    QCOMPARE(refused.error(), RightTexts::LastOwner);
    const Account cashier = *accounts.find(kCashier);
    // With a second owner in place the same step succeeds, which shows that the refusal depended
    // on being the last and not on the account.
    QVERIFY(accounts.setRights(cashier.key, RightSet::of(Role::Owner)).ok());
    QVERIFY(accounts.setRights(owner.key, RightSet::of(Role::Manager)).ok());
    // The account is read again, because owner is a copy taken before the change.
    QCOMPARE(accounts.find(AppFixture::Admin)->rights, RightSet::of(Role::Manager));
}

void RightsOnScreensTest::theRightsDialogStartsFromARole()
{
    RightsScene scene(Role::Cashier);
    Accounts accounts(scene.db(), AppFixture::kLegacyShift);
    UserRightsDialog dialog(scene.context, *accounts.find(kCashier));
    QVERIFY(showActive(&dialog));
    auto *role = dialog.findChild<QComboBox *>("role");
    // The entry is found by the role stored with it and not by its position, so the order of the
    // list does not matter.
    role->setCurrentIndex(role->findData(int(Role::Accountant)));
    // The boxes are named by the right's position in allRights(), as "right0" for the first, so
    // the number is worked out and not written down.
    auto *expenses = dialog.findChild<QCheckBox *>(QStringLiteral("right%1").arg(allRights().indexOf(Right::Expenses)));
    // The preset must have ticked the box before it is cleared; otherwise the final comparison
    // would not show that the adjustment was kept.
    QVERIFY(expenses->isChecked());
    expenses->setChecked(false); // adjusted after the preset
    dialog.findChild<QLineEdit *>("discountLimit")->setText("12.5");
    dialog.grab().save(outputPath("user-rights-dialog.png"));
    dialog.findChild<QPushButton *>("saveRights")->click();
    // The stored rights are the preset less the one cleared, so saving must take the boxes as they
    // stand and not the role's name.
    QCOMPARE(accounts.find(kCashier)->rights, RightSet::of(Role::Accountant).with(Right::Expenses, false));
    QCOMPARE(accounts.discountLimit(), std::optional<double>(12.5));
    QList<int> changes;
    for (const AuditEntry &entry : AuditRows(scene.db()).find({}))
        changes << entry.change;
    // Compared as a whole and in order: one save leaves these two entries and nothing else, and
    // the scene's own preparation left none.
    QCOMPARE(changes, (QList<int>{int(Change::SettingsChanged), int(Change::UserChanged)}));
}

void RightsOnScreensTest::anUpgradeTakesNoRightAway()
{
    TempYearFolder folder;
    const QString path = folder.pathFor(1405);
    makeLegacyYearFile(path);
    {
        ScratchConnection legacy(path);
        // A second user, beside the one the year file comes with, is written straight into the old
        // table, without any rights.
        QSqlQuery(legacy.db()).exec("INSERT INTO System (R, UserName, PassWord) VALUES (2, 'رضا', 'legacy')");
    }
    // The scratch connection has gone out of scope by now, so the file is opened and upgraded with
    // no other connection from this test.
    YearDatabase year(QStringLiteral("upgraded"));
    QCOMPARE(year.open(path), YearDatabase::OpenStatus::Opened);
    QVERIFY(year.upgradeSchema().ok);
    QVERIFY(year.upgradeSchema().ok); // again: nothing changes
    const QList<Account> accounts = Accounts(year.connection(), AppFixture::kLegacyShift).list();
    // Both users must have come through the upgrade; without this check, the loop below would pass
    // on an empty list.
    QCOMPARE(accounts.size(), 2);
    for (const Account &account : accounts)
        QCOMPARE(account.rights, RightSet::every());
    QVERIFY(verifyChain(year.connection(), ChainScope::Whole).intact()); // an empty trail
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the test class, with its Q_OBJECT, is declared in a source file.
QTEST_MAIN(RightsOnScreensTest)
#include "tst_rights_on_screens.moc"
