/*
 * Drives the program from the login to its exit by keys and clicks: wrong and right logins, the
 * reminders before the main menu, the sub-menus and the questions on leaving. Modal windows run
 * their own event loops, so a case first registers what to do inside a window and scripts the
 * message answers, and then presses the key that opens it. LoginTo lays a login screen over
 * whichever shop fixture a case needs, while the menu cases at the end use Menus directly. Today
 * is fixed at 1405/09/24, which is why due dates can be written out in the rows.
 */
#include "catalogue/LowStock.h"
#include "data/YearSchemas.h"
#include "data/YearTransfer.h"
#include "kernel/Accounts.h"
#include "kernel/Passwords.h"
#include "money/ui/ChequeRegister.h"
#include "shell/ui/BackupRestoreScreen.h"
#include "shell/ui/LoginScreen.h"
#include "shell/ui/Menus.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/LowStockScene.h"
#include "support/ModalDriver.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MenuBar.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Inherits the fixture, so the shop is fully built before the login screen that takes its context,
// and outlives it. The using line is needed because names from a template-dependent base are not
// found by themselves.
template <class Shop>
struct LoginTo : Shop {
    using Shop::context;
    LoginScreen login{context};
    // Found once, right after login is built; these pointers must stay below it in the declaration
    // order.
    QLineEdit *userName = login.findChild<QLineEdit *>("userName");
    QLineEdit *password = login.findChild<QLineEdit *>("password");

    // Gives true only when the window is active and the user name has the focus, waiting up to two
    // seconds for it. Keys sent earlier could miss the box, so callers check the result before
    // typing.
    bool start()
    {
        if (!showActive(&login))
            return false;
        return QTest::qWaitFor([this] { return userName->hasFocus(); }, 2000);
    }
    // Fills in both boxes but does not submit: the caller presses Return in the password box,
    // after registering what should happen next.
    void type(const QString &name, const QString &secret)
    {
        userName->setFocus();
        typeText(userName, name);
        QTest::keyClick(userName, Qt::Key_Return);
        typeText(password, secret);
    }
    // Runs inside the main menu once it is up.
    void whenMainMenuUp(std::function<void(MenuBar *)> action)
    {
        // The action is captured by copy, because this method has returned long before the window
        // comes up. It receives null when the modal window is not a menu bar.
        whenModalShown([action](QWidget *modal) { action(qobject_cast<MenuBar *>(modal)); });
    }
};
using LoginScene = LoginTo<AppFixture>;
// Gives the server-backed fixture a default constructor, which LoginTo needs in order to use it as
// its base.
struct ServerShop : AppFixture {
    ServerShop() : AppFixture(Backend::Server) {}
};

// Leaves through the main menu's exit entry: yes to leaving, the given answer to the backup.
void leaveFrom(MenuBar *menu, ScriptedMessages &messages, bool backup)
{
    // Answers are taken in the order the questions come, so leaving has to be scripted before the
    // backup.
    messages.answerYes();
    messages.answer(backup);
    menu->entry("mainExit")->click();
}

// How many of the texts shown are the login's reminder of cheques due today.
int remindersIn(const QStringList &texts)
{
    // Matches the beginning only, since the heading is followed by the lists of cheques. The cast
    // gives QCOMPARE the int its callers compare with.
    return int(std::count_if(texts.begin(), texts.end(),
                             [](const QString &text) { return text.startsWith(LoginTexts::ChequesDueToday); }));
}

} // namespace

class LoginAndMenusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void wrongLoginStays();
    void rightLoginShowsTheMenuAndExitEndsTheProgram();
    void networkModeLogsInWithoutAYearFile();
    void legacyPasswordLogsInAndIsRewritten();
    void reminderOnlyForTodaysCheques_data();
    void reminderOnlyForTodaysCheques();
    void reminderOnTheDayOfAnEnteredCheque_data();
    void reminderOnTheDayOfAnEnteredCheque();
    void lowStockAskedAfterTheChequeReminder_data();
    void lowStockAskedAfterTheChequeReminder();
    void reminderListsReceivedAndIssuedCheques_data();
    void reminderListsReceivedAndIssuedCheques();
    void cancelAnsweredNoKeepsTheLogin();
    void closeCommandIsRefused();
    void exitWithBackupOpensTheBackupScreenFirst();
    void subMenusReplaceTheMainMenu();
    void mainMenuOutlivesItsSubMenus();
    void settingsCacheLoadedWhenShown();
    void yearMovedOntoTheServerFromTheMenusBringsItsSettings();
};

void LoginAndMenusTest::wrongLoginStays()
{
    LoginScene scene;
    QVERIFY(scene.start());
    scene.login.grab().save(outputPath("login-screen.png"));
    // A right name with a wrong password, so the refusal comes from the password alone.
    scene.type(AppFixture::Admin, "wrong");
    QTest::keyClick(scene.password, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{AccountTexts::WrongLogin});
    QVERIFY(scene.login.isVisible());
    QVERIFY(scene.userName->hasFocus());
    // The name comes back selected, so typing replaces it at once.
    QCOMPARE(scene.userName->selectedText(), AppFixture::Admin);
    QVERIFY(scene.session.currentUser() == AppFixture::Admin); // the fixture's; login did not change it

    // Ctrl in the password box goes back to the user name with it selected.
    scene.password->setFocus();
    QTest::keyClick(scene.password, Qt::Key_Control);
    QVERIFY(scene.userName->hasFocus());
    QCOMPARE(scene.userName->selectedText(), AppFixture::Admin);
}

void LoginAndMenusTest::rightLoginShowsTheMenuAndExitEndsTheProgram()
{
    LoginScene scene;
    // The fixture starts with a user already set; clearing it makes the later check prove that the
    // login set it.
    scene.session.setCurrentUser(QString());
    QVERIFY(scene.start());
    // Created before the login is submitted, so that no signal is missed.
    QSignalSpy finished(&scene.login, &LoginScreen::finished);
    bool loginHidden = false;
    bool menuShown = false;
    scene.whenMainMenuUp([&](MenuBar *menu) {
        menuShown = menu && menu->objectName() == "mainMenu";
        // Recorded here and checked later: the login must be out of sight while the menu is up,
        // not merely after it.
        loginHidden = !scene.login.isVisible();
        menu->grab().save(outputPath("main-menu.png"));
        // The close command leaves the menu where it is.
        menu->close();
        QVERIFY(menu->isVisible());
        // Leaving, keyboard only: End goes to the exit entry, Enter chooses it.
        QTest::keyClick(menu, Qt::Key_End);
        scene.messages.answerYes();
        scene.messages.answerNo();
        // The focus widget is asked for after End has moved the focus, so Return falls on the exit
        // entry.
        QTest::keyClick(menu->focusWidget(), Qt::Key_Return);
    });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);

    QVERIFY(menuShown);
    QVERIFY(loginHidden);
    QCOMPARE(scene.session.currentUser(), AppFixture::Admin);
    // Waits for the signal instead of reading the count at once, because it may arrive only when
    // the event loop runs again.
    QTRY_COMPARE(finished.count(), 1);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(scene.messages.texts(), (QStringList{MenuTexts::AskExit, MenuTexts::AskBackupBeforeExit}));
    // The exit question is shown as a Deletion box, the kind checked here by its place as the
    // first message.
    QCOMPARE(scene.messages.shown()[0].kind, ScriptedMessages::Kind::Deletion);
    QVERIFY(!scene.database.isOpen()); // closed with the program
}

// On the server there is no year file to look for: the login neither misses one nor
// sends the user to the database-path screen.
void LoginAndMenusTest::networkModeLogsInWithoutAYearFile()
{
    LoginTo<ServerShop> scene;
    // The fixture's folder may hold a year file; with it removed, a login that looked for one
    // would report it missing.
    QFile::remove(scene.session.yearFilePath());
    scene.session.setCurrentUser(QString());
    QVERIFY(scene.start());
    bool menuShown = false;
    scene.whenMainMenuUp([&](MenuBar *menu) {
        menuShown = menu != nullptr;
        leaveFrom(menu, scene.messages, false);
    });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    QVERIFY(menuShown);
    QCOMPARE(scene.session.currentUser(), AppFixture::Admin);
    QVERIFY(!scene.messages.texts().contains(LoginTexts::MissingDatabase));
}

void LoginAndMenusTest::legacyPasswordLogsInAndIsRewritten()
{
    LoginScene scene;
    // Puts the old form of the password into the account, as an older file would have it.
    scene.exec(QStringLiteral("UPDATE System SET PassWord = '%1'").arg(Passwords::legacyForm("1234", 5)));
    QVERIFY(scene.start());
    scene.whenMainMenuUp([&](MenuBar *menu) { leaveFrom(menu, scene.messages, false); });
    scene.type(AppFixture::Admin, "1234");
    QTest::keyClick(scene.password, Qt::Key_Return);
    QVERIFY(!scene.messages.texts().contains(AccountTexts::WrongLogin));
    // Reopened before reading, so the value checked is what was stored and not something held by
    // the earlier connection.
    scene.database.reopen();
    const QString stored = scalar(scene.db(), "SELECT PassWord FROM System").toString();
    // Both checks are needed: the first shows that the form changed, the second that the same
    // password still opens the account.
    QVERIFY(Passwords::isHashed(stored));
    QVERIFY(Passwords::matchesHash(stored, "1234"));
}

void LoginAndMenusTest::reminderOnlyForTodaysCheques_data()
{
    QTest::addColumn<QStringList>("dueDates");
    QTest::addColumn<bool>("reminded");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("yesterday and tomorrow") << QStringList{"1405/09/23", "1405/09/25"} << false;
    // The third cheque falls on the same day of the next month and must not count. Two cheques due
    // today still make one reminder.
    QTest::newRow("two today") << QStringList{"1405/09/24", "1405/09/24", "1405/10/24"} << true;
}

void LoginAndMenusTest::reminderOnlyForTodaysCheques()
{
    QFETCH(QStringList, dueDates);
    QFETCH(bool, reminded);
    LoginScene scene;
    int r = 0;
    // Each cheque gets the next R, starting from 1, and its due date twice: as text, and without
    // the slashes as a number, so 1405/09/24 becomes 14050924.
    for (const QString &due : dueDates)
        scene.exec(QStringLiteral("INSERT INTO CheckBank (R, DateChD, Dc) VALUES (%1, '%2', %3)")
                       .arg(++r)
                       .arg(due)
                       .arg(QString(due).remove('/')));
    QVERIFY(scene.start());
    // Holds -1 until the menu is up, then the number of messages already shown, which marks where
    // the reminders end and the exit questions begin.
    int textsWhenMenuCameUp = -1;
    scene.whenMainMenuUp([&](MenuBar *menu) {
        textsWhenMenuCameUp = static_cast<int>(scene.messages.shown().size());
        leaveFrom(menu, scene.messages, false);
    });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    const QStringList before = scene.messages.texts().mid(0, textsWhenMenuCameUp);
    QCOMPARE(before.size(), reminded ? 1 : 0); // once, before the menu
    // Counted over the whole run as well, so a reminder repeated after the menu came up would be
    // caught.
    QCOMPARE(remindersIn(scene.messages.texts()), reminded ? 1 : 0);
}

void LoginAndMenusTest::reminderOnTheDayOfAnEnteredCheque_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("reminded");
    QTest::newRow("due today") << "1405/09/24" << true;
    QTest::newRow("due tomorrow") << "1405/09/25" << false;
}

void LoginAndMenusTest::reminderOnTheDayOfAnEnteredCheque()
{
    // A cheque entered in the cheque register, by keys, is reminded on the day it falls due.
    QFETCH(QString, due);
    QFETCH(bool, reminded);
    LoginScene scene;
    {
        // The register lives in its own block and is gone before the login screen opens, as if the
        // cheque had been entered in an earlier run.
        ChequeRegister cheques(scene.context, ChequeView::All, ChequeRegisterTexts::All);
        QVERIFY(showActive(&cheques));
        // Return moves on from field to field and finally accepts, so the focus widget is asked
        // for again at each step. Adding or reordering fields in the dialog shifts these keys.
        whenModalShown([&](QWidget *dialog) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            typeText(dialog->focusWidget(), "حسن كريمي");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            // The date is set directly instead of typed, which keeps the case free of how the date
            // box takes its keys.
            dialog->findChild<JalaliDateEdit *>("date")->setDateText(due);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            typeText(dialog->focusWidget(), "4411");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            typeText(dialog->focusWidget(), "90000");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        // Insert opens the entry dialog, and the hook above fills it in before this line is over.
        QTest::keyClick(cheques.focusWidget(), Qt::Key_Insert);
    }
    // Makes sure the cheque was really stored; otherwise a missing reminder could pass for a right
    // one in the row due tomorrow.
    QCOMPARE(scalar(scene.db(), "SELECT COUNT(*) FROM CheckBank").toInt(), 1);
    QVERIFY(scene.start());
    scene.whenMainMenuUp([&](MenuBar *menu) { leaveFrom(menu, scene.messages, false); });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    QCOMPARE(remindersIn(scene.messages.texts()), reminded ? 1 : 0);
}

void LoginAndMenusTest::reminderListsReceivedAndIssuedCheques_data()
{
    // The days count from today and include the last one: 3 days from 1405/09/24 reach 09/27 and
    // leave out the cheque of 09/29, while 5 days reach exactly 09/29 and list it.
    QTest::addColumn<int>("days"); // the setting; -1 leaves it unset (older files)
    QTest::addColumn<QString>("text");
    const QString issuedSoon = QStringLiteral("1405/09/26 - 30 - فروشگاه - 3,000 ريال");
    QTest::newRow("three days, unset") << -1
                                       << LoginTexts::ChequesDueToday + "\n\n" + "چك هاي دريافتي سررسيد امروز:\n"
                                              + "10 - علي رضايي - 1,000 ريال\n\n"
                                              + "چك هاي صادره سررسيد امروز تا 3 روز آينده:\n" + issuedSoon;
    QTest::newRow("five days") << 5
                               << LoginTexts::ChequesDueToday + "\n\n" + "چك هاي دريافتي سررسيد امروز:\n"
                                      + "10 - علي رضايي - 1,000 ريال\n\n"
                                      + "چك هاي صادره سررسيد امروز تا 5 روز آينده:\n" + issuedSoon + "\n"
                                      + "1405/09/29 - 40 - فروشگاه - 4,000 ريال";
}

// On a fixed day (1405/09/24): the received cheque due today, apart from the shop's own
// cheques due within the days the settings name; a cheque already deposited or paid is
// not reminded.
void LoginAndMenusTest::reminderListsReceivedAndIssuedCheques()
{
    QFETCH(int, days);
    QFETCH(QString, text);
    LoginScene scene;
    // Cheque 1 is open and due today. Cheques 2 and 5 have the right dates but are settled, with
    // State 1 and 2. Cheques 3 and 4 are the shop's own, 2 and 5 days ahead. A NULL state counts
    // as open, like 0.
    scene.exec("INSERT INTO CheckBank (R, AD, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, State) VALUES "
               "(1, 2, 'وارده', 'علي رضايي', '10', '1405/09/24', 14050924, 1000, NULL), "
               "(2, 2, 'وارده', 'مريم احمدي', '20', '1405/09/24', 14050924, 2000, 1), "
               "(3, 2, 'صادره', 'فروشگاه', '30', '1405/09/26', 14050926, 3000, 0), "
               "(4, 2, 'صادره', 'فروشگاه', '40', '1405/09/29', 14050929, 4000, 0), "
               "(5, 2, 'صادره', 'فروشگاه', '50', '1405/09/25', 14050925, 5000, 2)");
    // With -1 the column is left alone, and the expected text shows that three days are then used.
    if (days >= 0)
        scene.exec(QStringLiteral("UPDATE Settings SET ChequeDays = %1").arg(days));
    QVERIFY(scene.start());
    scene.whenMainMenuUp([&](MenuBar *menu) { leaveFrom(menu, scene.messages, false); });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    // The first message is the reminder, as it comes before the menu; the exit questions follow it
    // in the list.
    QCOMPARE(scene.messages.texts().first(), text);
}

void LoginAndMenusTest::lowStockAskedAfterTheChequeReminder_data()
{
    // A change to LowStockScene (two goods low), whether a cheque falls due today, and
    // the answer to the question; the boxes shown before the main menu.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("chequeToday");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    const QString ask2 = LowStockTexts::askToShowList(2);
    QTest::newRow("two low, list seen") << "" << false << true << QStringList{ask2};
    QTest::newRow("after the cheques") << "" << true << false << QStringList{LoginTexts::ChequesDueToday, ask2};
    // A minimum of 0 is still a minimum, so this article joins the two already low and makes
    // three.
    QTest::newRow("three low") << "UPDATE Data_Anbar SET MinStock = 0 WHERE Code = 4" << false << false
                               << QStringList{LowStockTexts::askToShowList(3)};
    // NULL means that no minimum is set, so nothing is low and no question is asked. The scripted
    // answer in this row is then never used.
    QTest::newRow("no minimums") << "UPDATE Data_Anbar SET MinStock = NULL" << true << true
                                 << QStringList{LoginTexts::ChequesDueToday};
    // Puts each minimum one below its stock, so goods with 10 left get a minimum of 9 and are not
    // low.
    QTest::newRow("all above") << "UPDATE Data_Anbar SET MinStock = NumberK - 1 WHERE NumberK >= 1" << false << true
                               << QStringList{};
}

void LoginAndMenusTest::lowStockAskedAfterTheChequeReminder()
{
    QFETCH(QString, change);
    QFETCH(bool, chequeToday);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    LoginTo<LowStockScene> scene;
    if (!change.isEmpty())
        scene.exec(change);
    if (chequeToday)
        scene.exec("INSERT INTO CheckBank (R, DateChD, Dc) VALUES (1, '1405/09/24', 14050924)");
    QVERIFY(scene.start());
    // More boxes than the cheque reminder accounts for means the low-stock question is among them:
    // 2 > 1 with a cheque, 1 > 0 without, but 1 > 1 is false when only the reminder comes.
    const bool asked = shown.size() > int(chequeToday);
    QStringList listed;
    int textsWhenMenuCameUp = -1;
    const auto atTheMenu = [&](MenuBar *menu) {
        textsWhenMenuCameUp = static_cast<int>(scene.messages.shown().size());
        leaveFrom(menu, scene.messages, false);
    };
    if (asked && answer) {
        // The purchase list comes up over nothing; the main menu after it closes.
        whenModalShown([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("purchaseListScreen"));
            listed = gridColumn(modal, 1);
            // Registered while the list is still open, because the main menu comes up as soon as
            // Escape closes it.
            scene.whenMainMenuUp(atTheMenu);
            QTest::keyClick(modal->focusWidget(), Qt::Key_Escape);
        });
    } else {
        scene.whenMainMenuUp(atTheMenu);
    }
    // Scripted only when the question will be asked; an answer left over would be taken by the
    // exit question and shift the ones after it.
    if (asked)
        scene.messages.answer(answer);
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    // Keeps the messages shown before the menu and drops the two exit questions that leaving adds.
    QStringList seen = scene.messages.texts().mid(0, textsWhenMenuCameUp);
    for (QString &text : seen) {
        if (text.startsWith(LoginTexts::ChequesDueToday))
            text = LoginTexts::ChequesDueToday; // the reminder's lists have their own test
    }
    QCOMPARE(seen, shown);
    // The purchase list must name exactly the two low goods, in this order; in the other rows it
    // is never opened.
    const QStringList expected = asked && answer ? QStringList{"دفتر", "مداد"} : QStringList{};
    QCOMPARE(listed, expected);
}

// Checks both answers on one login: No must leave the window, the typed name and the program as
// they were, and Yes must end it.
void LoginAndMenusTest::cancelAnsweredNoKeepsTheLogin()
{
    LoginScene scene;
    QVERIFY(scene.start());
    QSignalSpy finished(&scene.login, &LoginScreen::finished);
    typeText(scene.userName, "علي");
    // Scripted before the click, since the question is asked and answered during it.
    scene.messages.answerNo();
    scene.login.findChild<QPushButton *>("cancel")->click();
    QCOMPARE(scene.messages.texts(), QStringList{LoginTexts::AskExit});
    QVERIFY(scene.login.isVisible());
    QCOMPARE(scene.userName->text(), QStringLiteral("علي"));
    QCOMPARE(finished.count(), 0);

    scene.messages.answerYes();
    QTest::keyClick(scene.userName, Qt::Key_Escape); // Esc is the cancel button
    // Here the signal is expected at once, with no waiting, as no menu loop has to unwind first.
    QCOMPARE(finished.count(), 1);
}

// Closing the window must not get round the exit question: the login stays, nothing is signalled,
// and the database remains open.
void LoginAndMenusTest::closeCommandIsRefused()
{
    LoginScene scene;
    QVERIFY(scene.start());
    QSignalSpy finished(&scene.login, &LoginScreen::finished);
    scene.login.close();
    QVERIFY(scene.login.isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(scene.database.isOpen());
}

void LoginAndMenusTest::exitWithBackupOpensTheBackupScreenFirst()
{
    LoginScene scene;
    QTemporaryDir usb;
    // Gives the backup screen a drive to offer, standing in for a stick in the computer.
    scene.drives.add(usb.path(), "USB");
    QVERIFY(scene.start());
    QSignalSpy finished(&scene.login, &LoginScreen::finished);
    bool backupScreenShown = false;
    scene.whenMainMenuUp([&](MenuBar *menu) {
        // The hook for the backup screen goes in before leaving, because that screen opens while
        // the exit entry is still being handled.
        whenModalShown([&](QWidget *modal) {
            backupScreenShown = qobject_cast<BackupRestoreScreen *>(modal) != nullptr;
            QTest::keyClick(modal->focusWidget(), Qt::Key_Escape); // no backup after all
        });
        leaveFrom(menu, scene.messages, true);
    });
    scene.type(AppFixture::Admin, AppFixture::AdminPassword);
    QTest::keyClick(scene.password, Qt::Key_Return);
    QVERIFY(backupScreenShown);
    QTRY_COMPARE(finished.count(), 1); // the program ends whether or not a backup was made
}

// Walks through the whole menu tree in a single run of the main menu, noting the object name of
// each window as it appears, and then leaves.
void LoginAndMenusTest::subMenusReplaceTheMainMenu()
{
    AppFixture app;
    Menus menus(app.context);
    MenuBar &main = menus.mainMenu();
    // Pairs the main menu's entry with the object name of the menu it must open; the loop follows
    // this order, and so does the list compared at the end.
    const QList<std::pair<QString, QString>> subMenus{{"mainInvoice", "invoiceMenu"},
                                                      {"mainChequeExpense", "chequeExpenseMenu"},
                                                      {"mainReport", "reportMenu"},
                                                      {"mainChart", "chartMenu"},
                                                      {"mainFacilities", "facilitiesMenu"}};
    QStringList seen;
    whenModalShown([&](QWidget *) {
        for (const auto &[entry, expected] : subMenus) {
            // The expected name is captured as a new variable, because a structured binding cannot
            // be captured directly by a lambda before C++20. The hook is set anew for each entry
            // and serves one window.
            whenModalShown([&, expected = expected](QWidget *sub) {
                seen << sub->objectName();
                QVERIFY(!main.isVisible()); // the sub-menu replaces the main menu
                sub->grab().save(outputPath(expected + ".png"));
                // A sub-menu ignores the close command just as the main menu does; only its back
                // entry leaves it.
                sub->close(); // refused
                QVERIFY(sub->isVisible());
                if (expected == "chequeExpenseMenu") {
                    // The cheques entry is tried from inside its sub-menu, so its filter is a
                    // third window over the main menu and the sub-menu, each waiting for the next
                    // to close.
                    whenModalShown([&](QWidget *filter) {
                        seen << filter->objectName();
                        QTest::keyClick(filter->focusWidget(), Qt::Key_Escape);
                    });
                    qobject_cast<MenuBar *>(sub)->entry("cheques")->click();
                }
                if (expected == "facilitiesMenu") {
                    auto *facilities = qobject_cast<MenuBar *>(sub);
                    // The persons menu replaces the facilities menu in the same way as that one
                    // replaced the main menu, so going back has to pass through both.
                    whenModalShown([&](QWidget *persons) {
                        seen << persons->objectName();
                        QVERIFY(!facilities->isVisible());
                        persons->grab().save(outputPath("personsMenu.png"));
                        qobject_cast<MenuBar *>(persons)->entry("back")->click();
                    });
                    facilities->entry("personsCoding")->click();
                    QVERIFY(facilities->isVisible()); // back where it came from
                }
                qobject_cast<MenuBar *>(sub)->entry("back")->click();
            });
            // This click returns only when the sub-menu has ended, so the main menu can be checked
            // on the very next line.
            main.entry(entry)->click();
            QVERIFY(main.isVisible());
        }
        // The stock entry opens its screen over the menu; Esc closes it.
        QString stockScreen;
        whenModalShown([&](QWidget *screen) {
            stockScreen = screen->objectName();
            // Falls back to the screen itself when nothing in it has the focus, since keyClick
            // needs a widget to send to.
            QTest::keyClick(screen->focusWidget() ? screen->focusWidget() : screen, Qt::Key_Escape);
        });
        main.entry("mainStock")->click();
        QCOMPARE(stockScreen, QStringLiteral("stockScreen"));
        QVERIFY(main.isVisible());
        // A single answer is enough: after a No to leaving, the backup question is not asked.
        app.messages.answerNo(); // not leaving
        main.entry("mainExit")->click();
        QVERIFY(main.isVisible());
        app.messages.answerYes();
        app.messages.answerNo();
        main.entry("mainExit")->click();
    });
    menus.runMainMenu();
    QCOMPARE(seen, (QStringList{"invoiceMenu", "chequeExpenseMenu", "chequeFilter", "reportMenu", "chartMenu",
                                "facilitiesMenu", "personsMenu"}));
    // Leaving through the exit entry is what permits the session to end; the earlier No must not
    // have done so alone.
    QVERIFY(app.session.exitPermitted());
}

void LoginAndMenusTest::mainMenuOutlivesItsSubMenus()
{
    // The main menu hides while a sub-menu replaces it; that must not end the main menu.
    AppFixture app;
    Menus menus(app.context);
    MenuBar &main = menus.mainMenu();
    bool upAfterSubMenu = false;
    whenModalShown([&](QWidget *) {
        // Captures nothing, as it only goes back at once; hiding and showing the main menu again
        // is what matters here.
        whenModalShown([](QWidget *sub) { qobject_cast<MenuBar *>(sub)->entry("back")->click(); });
        main.entry("mainChart")->click();
        // Back in the main menu's own loop before leaving.
        QTimer::singleShot(50, [&] {
            upAfterSubMenu = main.isVisible();
            app.messages.answerYes();
            app.messages.answerNo();
            main.entry("mainExit")->click();
        });
    });
    menus.runMainMenu();
    QVERIFY(upAfterSubMenu);
    QVERIFY(app.session.exitPermitted()); // it ended through the exit entry, not before
}

void LoginAndMenusTest::settingsCacheLoadedWhenShown()
{
    LoginScene scene;
    // Values that need tidying on loading: 0 invoice rows become 15, and the spaces around the
    // shop's name are removed. The discount kind is taken as it is.
    scene.exec("UPDATE Settings SET RowF = 0, CompanyName = ' نور ', Darsad = 1");
    // Showing the login is enough to load the settings; no one logs in here before they are read.
    QVERIFY(scene.start());
    QCOMPARE(scene.session.settings().invoiceRows, 15);
    QCOMPARE(scene.session.settings().shopName, QStringLiteral("نور"));
    QCOMPARE(scene.session.settings().discountKind, 1);
}

void LoginAndMenusTest::yearMovedOntoTheServerFromTheMenusBringsItsSettings()
{
    // The shop runs on the server; the folder's year file, kept from the one computer,
    // names the shop otherwise. Moved over the server's year from the facilities menu,
    // its settings are the program's at once (printed invoices carry the shop's name).
    AppFixture app;
    const ShopServer shop;
    // The fixture's connection lets go of the year file before it is copied, and is then reused
    // for the server.
    app.database.closeDatabase();
    // The server does not hold the year yet, so the first copy needs no replacing.
    QVERIFY(YearTransfer::fileToServer(app.session.yearFilePath(), shop.location(), 1405, YearTransfer::Replace::No));
    QCOMPARE(app.database.openOnServer(shop.location(), YearSchemas::schemaFor(1405)),
             YearDatabase::OpenStatus::Opened);
    // Loads the cache by hand, as no login runs in this case; it now holds the settings of the
    // server's copy.
    app.session.setSettings(SettingsStore(app.db()).loginCache());
    // Changed only after the copy, so the file and the server disagree on the shop's name and the
    // later check shows which one won.
    scalar(app.session.yearFilePath(), "UPDATE Settings SET CompanyName = 'فروشگاه پوشه'");

    Menus menus(app.context);
    MenuBar &main = menus.mainMenu();
    QString moveScreen;
    whenModalShown([&](QWidget *) {
        // Three hooks deep: main menu, facilities menu, then the folder screen. Each is set before
        // the click that opens its window.
        whenModalShown([&](QWidget *sub) {
            auto *facilities = qobject_cast<MenuBar *>(sub);
            whenModalShown([&](QWidget *screen) {
                moveScreen = screen->objectName();
                // The only message answered inside the screen is the question about replacing; the
                // notice that the year has moved needs no scripted answer.
                app.messages.answerYes(); // the server holds the year: replaced
                screen->findChild<QPushButton *>("toServer")->click();
                // Closes the screen as a cancel, so the new settings must come from the move
                // itself and not from registering a folder.
                qobject_cast<QDialog *>(screen)->reject();
            });
            facilities->entry("yearMoves")->click();
            facilities->entry("back")->click();
        });
        main.entry("mainFacilities")->click();
        app.messages.answerYes();
        app.messages.answerNo();
        main.entry("mainExit")->click();
    });
    menus.runMainMenu();
    QCOMPARE(moveScreen, QStringLiteral("databasePathScreen"));
    QVERIFY(app.messages.texts().contains(YearTransferTexts::Moved));
    // Read through the program's connection, which is on the server, so the folder's copy has
    // replaced the year there.
    QCOMPARE(scalar(app.db(), "SELECT CompanyName FROM Settings").toString(), QStringLiteral("فروشگاه پوشه"));
    // The session's cache must have been loaded again too; without that the program would go on
    // using the old name until the next login.
    QCOMPARE(app.session.settings().shopName, QStringLiteral("فروشگاه پوشه"));
}

// Generates main() for the login and menu cases; the moc include below completes the class
// declared in this source.
QTEST_MAIN(LoginAndMenusTest)
#include "tst_login_and_menus.moc"
