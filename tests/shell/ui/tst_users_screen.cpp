/*
 * Drives the user list and its create and change dialog with simulated keys, against a year of its
 * own that holds two accounts: the administrator, who is logged in, and رضا. Each test builds a
 * new scene, so accounts and recorded messages do not carry over to the next. Where a key opens
 * the dialog, the test first registers what to do inside it and then sends the key; the lines
 * after the key run once the dialog has closed. Results are read from the grid, the scripted
 * messages and login attempts.
 */
#include "kernel/Accounts.h"
#include "shell/ui/UsersScreen.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

struct UsersScene : AppFixture {
    // The base fixture is built first, so the year is already open and holds the administrator.
    // رضا comes second, which is why the tests find him in row 1.
    UsersScene() { Accounts(db(), kLegacyShift).create("رضا", "r"); }
    bool logIn(const QString &name, const QString &password)
    {
        return Accounts(db(), kLegacyShift).logIn(name, password);
    }
};

QLineEdit *box(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(name);
}

// Types into a box and presses Enter there.
void enter(QLineEdit *edit, const QString &text)
{
    // The focus is set here whatever box had it before, so a hasFocus() check after this call
    // tells where Enter moved it.
    edit->setFocus();
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class UsersScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void deletingYourselfIsRefused();
    void createByKeys();
    void duplicateTrimmedNameIsRefused();
    void changeNeedsThatAccountsPassword();
    void wrongPresentPasswordClearsTheBox();
    void passwordsTypeLatinAfterAltShift();
};

void UsersScreenTest::deletingYourselfIsRefused()
{
    UsersScene scene;
    UsersScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    screen.grab().save(outputPath("users-screen.png"));
    auto *grid = screen.findChild<QTableWidget *>("users");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->currentRow(), 0); // مدير, who is logged in
    // The answer is scripted before the key, because the question is asked while the key press is
    // still being handled. Yes gets past the question, and the refusal then follows as a second
    // message.
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(scene.messages.texts(), (QStringList{UserTexts::AskDelete, AccountTexts::CannotDeleteYourself}));
    QCOMPARE(scene.messages.shown()[0].kind, ScriptedMessages::Kind::Deletion);
    QCOMPARE(grid->rowCount(), 2);

    // Row 1 is رضا, not the logged-in account, so only the answer now decides whether the row
    // goes.
    grid->setCurrentCell(1, 0);
    scene.messages.answerNo();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rowCount(), 2); // "no" keeps it
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), AppFixture::Admin);
}

void UsersScreenTest::createByKeys()
{
    UsersScene scene;
    UsersScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    // Only registered here: it runs when Insert below opens the dialog.
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), UserTexts::CreateCaption);
        auto *save = dialog->findChild<QPushButton *>("save");
        // Saving stays off until the present password has been verified.
        QVERIFY(!save->isEnabled());
        QVERIFY(box(dialog, "presentPassword")->hasFocus());
        dialog->grab().save(outputPath("user-edit-dialog.png"));
        enter(box(dialog, "presentPassword"), AppFixture::AdminPassword); // the logged-in user's
        QVERIFY(save->isEnabled());
        QVERIFY(box(dialog, "userName")->hasFocus());
        typeText(box(dialog, "userName"), "سارا");
        QTest::keyClick(box(dialog, "userName"), Qt::Key_Return);
        QVERIFY(box(dialog, "newPassword")->hasFocus());
        QTest::keyClick(box(dialog, "newPassword"), Qt::Key_Return); // empty
        QCOMPARE(scene.messages.lastText(), AccountTexts::EmptyPassword);
        enter(box(dialog, "newPassword"), "s");
        enter(box(dialog, "repeatPassword"), "t"); // not the same
        QCOMPARE(scene.messages.lastText(), AccountTexts::Mismatch);
        QVERIFY(box(dialog, "newPassword")->hasFocus());
        // The first box still holds "s", so only the repeat is typed again. It is emptied first,
        // since "s" added to a left-over "t" would make "ts" and fail to match once more.
        box(dialog, "repeatPassword")->clear();
        enter(box(dialog, "repeatPassword"), "s"); // one character is enough
    });
    QTest::keyClick(screen.findChild<QTableWidget *>("users"), Qt::Key_Insert);
    auto *grid = screen.findChild<QTableWidget *>("users");
    // The administrator, رضا and the new سارا, who is listed last.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("سارا"));
    QCOMPARE(screen.focusWidget(), grid); // the grid has the focus again when the window is active
    QVERIFY(scene.logIn("سارا", "s"));
}

void UsersScreenTest::duplicateTrimmedNameIsRefused()
{
    UsersScene scene;
    // The dialog is shown directly, without the screen, so that it can be checked while still open
    // after the refusal.
    UserEditDialog dialog(scene.context, std::nullopt);
    QVERIFY(showActive(&dialog));
    enter(box(&dialog, "presentPassword"), AppFixture::AdminPassword);
    // With its spaces this name differs from the stored رضا; it is a duplicate only once trimmed.
    typeText(box(&dialog, "userName"), " رضا ");
    QTest::keyClick(box(&dialog, "userName"), Qt::Key_Return);
    enter(box(&dialog, "newPassword"), "x");
    enter(box(&dialog, "repeatPassword"), "x");
    QCOMPARE(scene.messages.lastText(), AccountTexts::DuplicateName);
    QVERIFY(box(&dialog, "userName")->hasFocus());
    QVERIFY(dialog.isVisible());
    // Still the administrator and رضا: the refused save added nothing.
    QCOMPARE(Accounts(scene.db(), 5).list().size(), 2);
}

void UsersScreenTest::changeNeedsThatAccountsPassword()
{
    UsersScene scene;
    UsersScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<QTableWidget *>("users");
    grid->setCurrentCell(1, 0); // رضا
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), UserTexts::ChangeCaption);
        QCOMPARE(box(dialog, "userName")->text(), QStringLiteral("رضا"));
        QVERIFY(!box(dialog, "userName")->isEnabled());
        enter(box(dialog, "presentPassword"), AppFixture::AdminPassword); // the logged-in user's: refused
        QCOMPARE(scene.messages.lastText(), AccountTexts::WrongPassword);
        // Works only because the refusal emptied the box; otherwise the text would be "1234r" and
        // be refused too.
        enter(box(dialog, "presentPassword"), "r");
        QVERIFY(box(dialog, "newPassword")->hasFocus());
        enter(box(dialog, "newPassword"), "r2");
        // Ctrl pressed alone in the repeat box takes the focus back to the new password. The "r2"
        // typed there stays, as the repeat below matches it.
        QTest::keyClick(box(dialog, "repeatPassword"), Qt::Key_Control);
        QVERIFY(box(dialog, "newPassword")->hasFocus());
        enter(box(dialog, "repeatPassword"), "r2");
    });
    // Ctrl+Insert changes the account of the current row, where Insert alone creates one.
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    // Both logins are needed: the old password must have stopped working, not just the new one
    // have started.
    QVERIFY(!scene.logIn("رضا", "r"));
    QVERIFY(scene.logIn("رضا", "r2"));
    QCOMPARE(Accounts(scene.db(), 5).list()[1].userName, QStringLiteral("رضا")); // the name never changes
}

void UsersScreenTest::wrongPresentPasswordClearsTheBox()
{
    UsersScene scene;
    UserEditDialog dialog(scene.context, std::nullopt);
    QVERIFY(showActive(&dialog));
    // Verified once first, so that the check on the save button below shows it being turned off
    // again and not merely never turned on.
    enter(box(&dialog, "presentPassword"), AppFixture::AdminPassword);
    QVERIFY(dialog.findChild<QPushButton *>("save")->isEnabled());
    enter(box(&dialog, "presentPassword"), "nope");
    QCOMPARE(scene.messages.lastText(), AccountTexts::WrongPassword);
    QVERIFY(box(&dialog, "presentPassword")->text().isEmpty());
    QVERIFY(box(&dialog, "presentPassword")->hasFocus());
    QVERIFY(!dialog.findChild<QPushButton *>("save")->isEnabled()); // verified again only by a match
    QTest::keyClick(box(&dialog, "presentPassword"), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

void UsersScreenTest::passwordsTypeLatinAfterAltShift()
{
    UsersScene scene;
    UsersScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    // Alt+Shift in each password box before typing: the passwords are still Latin.
    const auto enterToggled = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        // Sent between the focus and the typing, the one difference from enter(), so a switch of
        // layout would affect the text that follows.
        QTest::keyClick(edit, Qt::Key_Shift, Qt::AltModifier);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    whenModalShown([&](QWidget *dialog) {
        enterToggled(box(dialog, "presentPassword"), AppFixture::AdminPassword);
        QVERIFY(box(dialog, "userName")->hasFocus()); // the present password was the Latin one
        typeText(box(dialog, "userName"), "سارا");
        QTest::keyClick(box(dialog, "userName"), Qt::Key_Return);
        enterToggled(box(dialog, "newPassword"), "pass1");
        enterToggled(box(dialog, "repeatPassword"), "pass1");
    });
    QTest::keyClick(screen.findChild<QTableWidget *>("users"), Qt::Key_Insert);
    // A present password in the wrong letters would have left a message here. The two new boxes
    // could still agree with each other in wrong letters, so the login below checks the Latin text
    // itself.
    QCOMPARE(scene.messages.texts(), QStringList{});
    QVERIFY(scene.logIn("سارا", "pass1"));
}

QTEST_MAIN(UsersScreenTest)
#include "tst_users_screen.moc"
