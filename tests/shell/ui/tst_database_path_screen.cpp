/*
 * Drives the folder-choosing screen through key presses and button clicks, against temporary
 * folders and a temporary settings file. The folder cases open the screen over a Scene, move its
 * tree with choose(), and check where a choice leaves its mark: the Path_DB setting, the session's
 * folder and the open connection. The last two cases put a server behind the same screen, first to
 * see what it shows and then to move a year in both directions. A case builds its own fixtures, so
 * none relies on another having run before it.
 */
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearTransfer.h"
#include "shell/DatabaseStartup.h"
#include "shell/ui/DatabasePathScreen.h"
#include "support/AppFixture.h"
#include "support/ScreenFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Members are built in the order they are declared, so clock, start and config have to stay above
// the settings and session whose initialisers use them.
struct Scene {
    FixedClock clock{testToday()};
    TempYearFolder start; // the folder the program started with
    TempYearFolder other; // another folder holding this year's file
    QTemporaryDir empty;  // a folder without one
    QTemporaryDir config;
    QSettings settings{config.filePath("Bazarnova.conf"), QSettings::IniFormat};
    Session session{QStringLiteral("/program"), start.path(), clock};
    YearDatabase connection;
    ScriptedMessages messages;

    // Both folders get a file for 1405, and the connection is opened on the one in start, so a
    // case begins as a program already running on its first folder.
    Scene()
    {
        makeYearFileWithBusiness(start.files(), 1405);
        makeYearFileWithBusiness(other.files(), 1405);
        // The two files are otherwise made the same way; this name is what lets a later query tell
        // which of them is open.
        scalar(other.pathFor(1405), "UPDATE Data_Anbar SET Name = 'از پوشه ديگر'");
        connection.open(session.yearFilePath());
    }
    // The setting and the shown text end in a slash, while session.databaseFolder() and the tree's
    // filePath() do not, so expected values for the first two go through here.
    static QString slash(const QString &folder) { return folder + '/'; }
};

// Moves the tree to a folder the way a user would, as far as the screen can tell. The folder has
// to exist on disk, since the model has no valid index for a missing path.
void choose(DatabasePathScreen &screen, const QString &folder)
{
    auto *tree = screen.findChild<QTreeView *>("folders");
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    tree->setCurrentIndex(model->index(folder));
    // Only a release is sent: a press of Down would move the tree off the folder just set.
    QTest::keyRelease(tree, Qt::Key_Down); // the panel follows the keys released in the tree
}

} // namespace

class DatabasePathScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first case, so the grabbed pictures show the application's own look.
    void initTestCase() { applyApplicationLook(*qApp); }
    void firstOpeningRemembersTheCurrentFolder();
    void folderWithoutTheYearFileCannotBeRegistered();
    void registeringOpensTheOtherFolderShared();
    void cancelChangesNothing();
    void rememberedFolderThatIsGone();
    void networkModeShowsTheServer();
    void networkModeMovesTheYearBetweenAFolderAndTheServer();
};

// The settings file starts empty, so the Path_DB value found after showing can only have been
// written by opening the screen.
void DatabasePathScreenTest::firstOpeningRemembersTheCurrentFolder()
{
    Scene scene;
    DatabasePathScreen screen(scene.session, scene.connection, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("مسير بانک اطلاعاتي برنامه"));
    QCOMPARE(scene.settings.value("Path_DB").toString(), Scene::slash(scene.start.path()));
    QCOMPARE(screen.shownFolder(), Scene::slash(scene.start.path()));
    auto *tree = screen.findChild<QTreeView *>("folders");
    QVERIFY(tree->hasFocus());
    // The current index is turned back into a path, which shows that the tree itself stands on the
    // folder and not just the text beside it.
    QCOMPARE(qobject_cast<QFileSystemModel *>(tree->model())->filePath(tree->currentIndex()), scene.start.path());
    QVERIFY(screen.findChild<QPushButton *>("register")->isEnabled());
    screen.grab().save(outputPath("database-path-screen.png"));
}

// Return in the tree acts on the chosen folder: without a year file it gives a message and the
// focus stays, with one it goes on to the register button. Both outcomes are tried in one screen,
// so the button is also seen to become enabled again.
void DatabasePathScreenTest::folderWithoutTheYearFileCannotBeRegistered()
{
    Scene scene;
    DatabasePathScreen screen(scene.session, scene.connection, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    auto *tree = screen.findChild<QTreeView *>("folders");
    auto *registerButton = screen.findChild<QPushButton *>("register");
    choose(screen, scene.empty.path());
    QCOMPARE(screen.shownFolder(), Scene::slash(scene.empty.path()));
    QVERIFY(!registerButton->isEnabled());
    QTest::keyClick(tree, Qt::Key_Return);
    // The whole list is compared, so a second message would fail here too.
    QCOMPARE(scene.messages.texts(), QStringList{DatabasePathTexts::NoDatabaseHere});
    QVERIFY(tree->hasFocus());

    choose(screen, scene.other.path());
    QVERIFY(registerButton->isEnabled());
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(registerButton->hasFocus());
    // Ctrl steps back to the previous control, the reverse of Return.
    QTest::keyClick(registerButton, Qt::Key_Control);
    QVERIFY(tree->hasFocus());
}

// Return twice is the whole keyboard path: the first moves from the tree to the button, the second
// registers.
void DatabasePathScreenTest::registeringOpensTheOtherFolderShared()
{
    Scene scene;
    DatabasePathScreen screen(scene.session, scene.connection, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    choose(screen, scene.other.path());
    auto *tree = screen.findChild<QTreeView *>("folders");
    QTest::keyClick(tree, Qt::Key_Return);
    QTest::keyClick(screen.findChild<QPushButton *>("register"), Qt::Key_Return);

    // result() is a plain int and QCOMPARE wants both sides of one type, hence the cast.
    QCOMPARE(screen.result(), int(DatabasePathScreen::Registered));
    QVERIFY(!screen.isVisible());
    QCOMPARE(scene.settings.value("Path_DB").toString(), Scene::slash(scene.other.path()));
    QCOMPARE(scene.session.databaseFolder(), scene.other.path());
    // Registering reopens the connection as Shared; a scene where nothing is registered keeps the
    // Exclusive access it was opened with, as the cancel case checks.
    QCOMPARE(scene.connection.access(), YearDatabase::Access::Shared);
    // Read through the connection the screen was given, so this proves that the caller's own
    // connection now stands on the other folder's file.
    QCOMPARE(scalar(scene.connection.connection(), "SELECT Name FROM Data_Anbar").toString(),
             QStringLiteral("از پوشه ديگر"));
    QVERIFY(scene.messages.shown().isEmpty());
}

void DatabasePathScreenTest::cancelChangesNothing()
{
    Scene scene;
    // Set beforehand so that opening the screen has a remembered folder to read, and the
    // comparison at the end is with this value.
    scene.settings.setValue("Path_DB", Scene::slash(scene.start.path()));
    DatabasePathScreen screen(scene.session, scene.connection, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    // The other folder holds a year file and could be registered, so it is the cancel alone that
    // keeps the old one.
    choose(screen, scene.other.path());
    auto *cancel = screen.findChild<QPushButton *>("cancel");
    QTest::keyClick(cancel, Qt::Key_Control);
    QVERIFY(screen.findChild<QPushButton *>("register")->hasFocus());
    cancel->click();
    QVERIFY(!screen.isVisible());
    QCOMPARE(scene.settings.value("Path_DB").toString(), Scene::slash(scene.start.path()));
    QCOMPARE(scene.session.databaseFolder(), scene.start.path());
    // The connection is checked for file, access and being open, because a cancel must not even
    // close and reopen it in another mode.
    QCOMPARE(scene.connection.filePath(), scene.start.pathFor(1405));
    QCOMPARE(scene.connection.access(), YearDatabase::Access::Exclusive);
    QVERIFY(scene.connection.isOpen());
}

void DatabasePathScreenTest::rememberedFolderThatIsGone()
{
    Scene scene;
    // A path below an existing temporary folder that is never created, with the closing slash the
    // setting is stored with.
    const QString gone = scene.empty.filePath("removed/");
    scene.settings.setValue("Path_DB", gone);
    DatabasePathScreen screen(scene.session, scene.connection, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.shownFolder(), gone);
    // The missing folder is still shown as text, but the tree has nothing to select for it and so
    // there is nothing to register.
    QVERIFY(screen.findChild<QTreeView *>("folders")->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(!screen.findChild<QPushButton *>("register")->isEnabled());
    QCOMPARE(scene.settings.value("Path_DB").toString(), gone); // read, not rewritten
}

// On the server no folder is registered: the screen names the server and the year.
void DatabasePathScreenTest::networkModeShowsTheServer()
{
    AppFixture app(Backend::Server);
    DatabasePathScreen screen(app.session, app.database, app.messages, app.settings);
    QVERIFY(showActive(&screen));
    const ServerLocation server = app.database.server();
    // Only the host and the schema come from the fixture; the rest of the line is fixed text the
    // screen must produce.
    QCOMPARE(screen.shownFolder(),
             QStringLiteral("bazarnova@%1:5432/bazarnova (%2)").arg(server.host, app.database.schema()));
    QVERIFY(!screen.findChild<QPushButton *>("register")->isVisible());
    QVERIFY(screen.findChild<QTreeView *>("folders")->hasFocus());
    // The folder side of a transfer starts at the session's folder, again written with a closing
    // slash.
    QCOMPARE(screen.findChild<QLabel *>("transferFolder")->text(), app.session.databaseFolder() + '/');
    QVERIFY(!app.settings.contains("Path_DB")); // nothing remembered for a folder
    // Escape ends the screen as a cancel and must leave the server connection open for the rest of
    // the program.
    QTest::keyClick(&screen, Qt::Key_Escape);
    QCOMPARE(screen.result(), int(DatabasePathScreen::Cancelled));
    QVERIFY(app.database.isOpen());
}

// The shop's year file moved onto the server, replacing the year there only when the
// user says so, and the server's year written into a folder.
void DatabasePathScreenTest::networkModeMovesTheYearBetweenAFolderAndTheServer()
{
    // Declared first so that it is destroyed last, after the connection and the screen that use
    // it.
    const ShopServer shop;
    Scene scene;
    // This connection goes to the screen in place of the scene's own, which stays open on its
    // folder; session, messages and settings still come from the scene.
    YearDatabase database(QStringLiteral("till"));
    QCOMPARE(
        openDatabaseOnServer(database, shop.location(), 1405, [] { return std::optional<QString>("1234"); }).status,
        StartupStatus::Opened);
    // Queries afresh at each call, so the same check can be made before and after a move.
    const auto goodsName = [&] { return scalar(database.connection(), "SELECT Name FROM Data_Anbar").toString(); };
    DatabasePathScreen screen(scene.session, database, scene.messages, scene.settings);
    QVERIFY(showActive(&screen));
    choose(screen, scene.other.path());
    QTest::keyClick(screen.findChild<QTreeView *>("folders"), Qt::Key_Return);
    auto *toServer = screen.findChild<QPushButton *>("toServer");
    QVERIFY(toServer->hasFocus());
    // The question is two texts on two lines: what the server holds, then whether to replace it.
    const QString question = YearTransferTexts::ServerHoldsYear.arg(1405) + '\n' + YearTransferTexts::AskReplace;

    // The answer is scripted before the key, because the question is asked and answered while the
    // key is being handled.
    scene.messages.answerNo();
    QTest::keyClick(toServer, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{question});
    QCOMPARE(goodsName(), QString()); // the server's new year, untouched

    scene.messages.answerYes();
    QTest::keyClick(toServer, Qt::Key_Return);
    QCOMPARE(scene.messages.lastText(), YearTransferTexts::Moved);
    // The bar is left full after a finished move, and is not reset to its start.
    QCOMPARE(screen.findChild<QProgressBar *>("progress")->value(), 100);
    QCOMPARE(goodsName(), QStringLiteral("از پوشه ديگر")); // the screen's till reads the moved year
    screen.grab().save(outputPath("database-path-screen-server.png"));

    // Into a folder without this year's file: nothing to ask; then into it again: asked.
    choose(screen, scene.empty.path());
    QTest::mouseClick(screen.findChild<QPushButton *>("toFolder"), Qt::LeftButton);
    QCOMPARE(scene.messages.lastText(), YearTransferTexts::Moved);
    // The written file is found by the same naming rule the program uses for a folder and a year,
    // then read directly, apart from the screen's connection.
    const QString written = YearFiles(scene.empty.path()).pathFor(1405);
    QCOMPARE(scalar(written, "SELECT Name FROM Data_Anbar").toString(), QStringLiteral("از پوشه ديگر"));
    // The first move has just put a year file in this folder, so the same click now has something
    // to replace and asks.
    scene.messages.answerNo();
    QTest::mouseClick(screen.findChild<QPushButton *>("toFolder"), Qt::LeftButton);
    QCOMPARE(scene.messages.lastText(),
             YearTransferTexts::FolderHoldsYear.arg(1405) + '\n' + YearTransferTexts::AskReplace);

    // A folder without the year's file has nothing to move to the server.
    QTemporaryDir bare;
    // No answer is scripted for this click: the missing file is reported before any question about
    // replacing.
    choose(screen, bare.path());
    QTest::mouseClick(toServer, Qt::LeftButton);
    QCOMPARE(scene.messages.lastText(), YearTransferTexts::NoYearFile.arg(1405));
    QTest::keyClick(&screen, Qt::Key_Escape);
    QCOMPARE(screen.result(), int(DatabasePathScreen::Cancelled));
}

// QTEST_MAIN supplies main() with an application object. The include below it is needed because a
// Q_OBJECT class declared in a .cpp file gets its meta-object code from there.
QTEST_MAIN(DatabasePathScreenTest)
#include "tst_database_path_screen.moc"
