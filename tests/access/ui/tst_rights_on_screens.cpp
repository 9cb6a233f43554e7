// Who may do what, through the real screens: allowed, refused, or allowed on the spot by a supervisor.
#include "access/ui/RightGuard.h"
#include "audit/AuditTrail.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/InvoiceRegister.h"
#include "invoices/ui/LineGridView.h"
#include "kernel/Accounts.h"
#include "shell/ui/UsersScreen.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

enum class Action { ChangeSale, DeleteSale, Reprint, Settle };
enum class Result { Done, Refused, Overridden };
// Who answers the question whether a supervisor allows it.
enum class Supervisor { None, Owner, WrongPassword };

const QString kCashier = QStringLiteral("رضا");

// A sale stored, and a user of the given role at the till, its changes in the trail.
struct RightsScene : SaleScene {
    explicit RightsScene(Role role)
    {
        QVERIFY(Accounts(db(), kLegacyShift).create(kCashier, "r", RightSet::of(role)).ok());
        code = storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
        attached = attachTo(db(), &journal);
        session.setCurrentUser(kCashier);
        session.setRights(RightSet::of(role));
    }
    AuditJournal journal{session};
    std::unique_ptr<AttachedJournal> attached;
    qint64 code = 0;
};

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
        return Right::Cheques;
    }
    return Right::ManageUsers;
}

// The supervisor's dialog, answered once it is up.
void answerSupervisor(Supervisor supervisor)
{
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
    const auto override = [&] {
        if (asked)
            scene.messages.answer(supervisor != Supervisor::None);
        answerSupervisor(asked ? supervisor : Supervisor::None);
    };
    switch (action) {
    case Action::ChangeSale: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, scene.code);
        override();
        screen.save();
        return scene.messages.texts().contains(InvoiceTexts::Changed);
    }
    case Action::DeleteSale: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, scene.code);
        if (!showActive(&screen))
            return false;
        auto *grid = screen.findChild<LineGridView *>("grid");
        grid->setFocus();
        grid->moveTo(0, GridField::Count);
        scene.messages.answerYes(); // remove the line
        QTest::keyClick(grid, Qt::Key_F8);
        scene.messages.answerYes(); // delete the emptied invoice
        override();
        screen.save();
        return scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt() == 0;
    }
    case Action::Reprint: {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::View, scene.code);
        override();
        screen.findChild<QPushButton *>("print")->click();
        return scene.messages.texts().contains(EntryTexts::AskPrint);
    }
    case Action::Settle: {
        InvoiceRegister screen(scene.context, InvoiceKind::Sale);
        if (!showActive(&screen))
            return false;
        bool opened = false;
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
                if (supervisor == Supervisor::Owner)
                    closeSettlement();
                dialog->findChild<QPushButton *>("confirm")->click();
            });
        } else {
            if (asked)
                scene.messages.answerNo();
            else
                closeSettlement();
        }
        screen.settle();
        return opened;
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Supervisor)
Q_DECLARE_METATYPE(Result)
Q_DECLARE_METATYPE(InvoiceStoreFacts)

class RightsOnScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void rightsByAction_data();
    void rightsByAction();
    void storingNeedsWhatItDoes_data();
    void storingNeedsWhatItDoes();
    void theLastUserManagerKeepsTheRight();
    void theRightsDialogStartsFromARole();
    void anUpgradeTakesNoRightAway();
};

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
    const bool asked = !RightSet::of(role).has(rightOf(action));
    const bool done = run(scene, action, supervisor, asked);
    QCOMPARE(done, result != Result::Refused);
    const QStringList texts = scene.messages.texts();
    QCOMPARE(texts.contains(RightTexts::askOverride({rightOf(action)})), asked);
    QCOMPARE(texts.contains(RightTexts::SupervisorWrong), supervisor == Supervisor::WrongPassword && asked);
    QCOMPARE(scene.session.actingUser(), kCashier); // the supervisor allowed that action only
    // The trail names the supervisor for what was allowed on the spot, and the user for the rest.
    QList<int> changes;
    QStringList users;
    for (const AuditEntry &entry : AuditRows(scene.db()).find({})) {
        changes << entry.change;
        users << entry.user;
    }
    if (result == Result::Overridden) {
        QCOMPARE(changes.first(), int(Change::Overridden));
        QCOMPARE(users.first(), AppFixture::Admin);
    }
    if (action == Action::ChangeSale || action == Action::DeleteSale) {
        QCOMPARE(changes.contains(int(action == Action::ChangeSale ? Change::InvoiceChanged : Change::InvoiceDeleted)),
                 done);
        if (done)
            QCOMPARE(users.last(), result == Result::Overridden ? AppFixture::Admin : kCashier);
    }
    QVERIFY(verifyChain(scene.db(), ChainScope::Whole).intact());
}

void RightsOnScreensTest::storingNeedsWhatItDoes_data()
{
    QTest::addColumn<InvoiceStoreFacts>("facts");
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<QList<Right>>("needed");
    QTest::newRow("a new sale") << InvoiceStoreFacts{} << QVariant(10.0) << QList<Right>{};
    QTest::newRow("a change") << InvoiceStoreFacts{true, false, 0, false} << QVariant()
                              << QList<Right>{Right::ChangeInvoice};
    QTest::newRow("a deletion") << InvoiceStoreFacts{true, true, 0, false} << QVariant()
                                << QList<Right>{Right::DeleteInvoice};
    QTest::newRow("discount at the limit")
        << InvoiceStoreFacts{false, false, 10, false} << QVariant(10.0) << QList<Right>{};
    QTest::newRow("discount above it") << InvoiceStoreFacts{false, false, 10.5, false} << QVariant(10.0)
                                       << QList<Right>{Right::DiscountAboveLimit};
    QTest::newRow("no limit set") << InvoiceStoreFacts{false, false, 90, false} << QVariant() << QList<Right>{};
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
    const Status refused = accounts.setRights(owner.key, RightSet::of(Role::Manager));
    QCOMPARE(refused.error(), RightTexts::LastOwner);
    const Account cashier = *accounts.find(kCashier);
    QVERIFY(accounts.setRights(cashier.key, RightSet::of(Role::Owner)).ok());
    QVERIFY(accounts.setRights(owner.key, RightSet::of(Role::Manager)).ok());
    QCOMPARE(accounts.find(AppFixture::Admin)->rights, RightSet::of(Role::Manager));
}

void RightsOnScreensTest::theRightsDialogStartsFromARole()
{
    RightsScene scene(Role::Cashier);
    Accounts accounts(scene.db(), AppFixture::kLegacyShift);
    UserRightsDialog dialog(scene.context, *accounts.find(kCashier));
    QVERIFY(showActive(&dialog));
    auto *role = dialog.findChild<QComboBox *>("role");
    role->setCurrentIndex(role->findData(int(Role::Accountant)));
    auto *expenses = dialog.findChild<QCheckBox *>(QStringLiteral("right%1").arg(allRights().indexOf(Right::Expenses)));
    QVERIFY(expenses->isChecked());
    expenses->setChecked(false); // adjusted after the preset
    dialog.findChild<QLineEdit *>("discountLimit")->setText("12.5");
    dialog.grab().save(outputPath("user-rights-dialog.png"));
    dialog.findChild<QPushButton *>("saveRights")->click();
    QCOMPARE(accounts.find(kCashier)->rights, RightSet::of(Role::Accountant).with(Right::Expenses, false));
    QCOMPARE(accounts.discountLimit(), std::optional<double>(12.5));
    QList<int> changes;
    for (const AuditEntry &entry : AuditRows(scene.db()).find({}))
        changes << entry.change;
    QCOMPARE(changes, (QList<int>{int(Change::SettingsChanged), int(Change::UserChanged)}));
}

void RightsOnScreensTest::anUpgradeTakesNoRightAway()
{
    TempYearFolder folder;
    const QString path = folder.pathFor(1405);
    makeLegacyYearFile(path);
    {
        ScratchConnection legacy(path);
        QSqlQuery(legacy.db()).exec("INSERT INTO System (R, UserName, PassWord) VALUES (2, 'رضا', 'legacy')");
    }
    YearDatabase year(QStringLiteral("upgraded"));
    QCOMPARE(year.open(path), YearDatabase::OpenStatus::Opened);
    QVERIFY(year.upgradeSchema().ok);
    QVERIFY(year.upgradeSchema().ok); // again: nothing changes
    const QList<Account> accounts = Accounts(year.connection(), AppFixture::kLegacyShift).list();
    QCOMPARE(accounts.size(), 2);
    for (const Account &account : accounts)
        QCOMPARE(account.rights, RightSet::every());
    QVERIFY(verifyChain(year.connection(), ChainScope::Whole).intact()); // an empty trail
}

QTEST_MAIN(RightsOnScreensTest)
#include "tst_rights_on_screens.moc"
