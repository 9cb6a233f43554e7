/*
 * Drives the backup and restore screen as a user would, by keys and clicks, and checks the
 * messages shown, the files left on the drives and the state of the year's connection. A Scene
 * supplies the year file, its open connection, two temporary folders that act as drives, and
 * message boxes answered in advance. The screen closes the connection when it is built and opens
 * it again when it is left, so tests that touch the year file directly close the connection first.
 * Answers have to be set before the key or click that starts the work, since that call returns
 * only when the work is over.
 */
#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "shell/Backup.h"
#include "shell/ui/BackupRestoreScreen.h"
#include "support/AppFixture.h"
#include "support/ScreenFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// This year's file, open as the program holds it, two drives and the scripted boxes.
struct Scene {
    // The order of the members matters: they are built from top to bottom, and session takes the
    // paths of program and database and the clock. In the other direction the connection is gone
    // before the temporary folders are removed.
    FixedClock clock{testToday()};
    TempYearFolder database;
    QTemporaryDir program;
    QTemporaryDir usb;
    QTemporaryDir disk;
    FolderDrives drives;
    Session session{program.path(), database.path(), clock};
    YearDatabase connection;
    ScriptedMessages messages;

    // The year file has to exist before the connection opens it, and its year must be the one the
    // session's path names. The order of the two add calls is the order in which the screen lists
    // the drives, so USB is the one chosen at the start.
    Scene()
    {
        makeYearFileWithBusiness(database.files(), 1405);
        drives.add(usb.path(), "USB");
        drives.add(disk.path(), "DATA", false);
        connection.open(session.yearFilePath());
    }
    // Where a backup to the first drive must appear, asked from Backup itself so that the tests do
    // not repeat the naming rule.
    QString usbBackup() const { return Backup::backupPath(usb.path(), 1405); }
};

} // namespace

// The slots build a Scene and a screen of their own, and find the controls by object name.
// Renaming a control in the screen makes findChild return null here.
class BackupRestoreScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, when the application object already exists, so that the
    // screens are built with the program's own look.
    void initTestCase() { applyApplicationLook(*qApp); }
    void backupByKeys();
    void cancelTouchesNothing();
    void restoreOnlyAndMissingBackup();
    void restoreByKeys();
    void notEnoughRoom();
    void keyboardStaysOnConfirmAfterAFailure();
    void escapeLeavesFromEveryControl_data();
    void escapeLeavesFromEveryControl();
    void driveFolderReadsLeftToRight();
    void damagedYearFileIsBackedUpBesideTheSoundBackup();
    void screenStaysAliveWhileALargeFileIsCompressed();
    void unwritableDrivesAreNotOffered_data();
    void unwritableDrivesAreNotOffered();
    void anyFolderAndTheLastOneRemembered();
};

// Walks the whole way by keyboard: Enter leads from the choice to the drive list and on to the
// confirm button, Ctrl leads from the list back to the choice, and Enter on the button asks and
// then backs up.
void BackupRestoreScreenTest::backupByKeys()
{
    Scene scene;
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(!scene.connection.isOpen()); // closed while the screen is open
    QVERIFY(showActive(&screen));
    auto *backup = screen.findChild<QRadioButton *>("backup");
    auto *drives = screen.findChild<SelectOnlyComboBox *>("drives");
    auto *confirm = screen.findChild<QPushButton *>("confirm");
    QVERIFY(backup->hasFocus());
    QVERIFY(backup->isChecked());
    QCOMPARE(screen.findChild<QLabel *>("backupPath")->text(), scene.usbBackup());
    QCOMPARE(screen.windowTitle(), BackupScreenTexts::Caption);
    QVERIFY(!(screen.windowFlags() & Qt::FramelessWindowHint)); // the caption is shown
    // The picture is written out for looking at; no check depends on it.
    screen.grab().save(outputPath("backup-screen.png"));

    QTest::keyClick(backup, Qt::Key_Return);
    QVERIFY(drives->hasFocus());
    QTest::keyClick(drives, Qt::Key_Control);
    QVERIFY(backup->hasFocus());
    QTest::keyClick(backup, Qt::Key_Return);
    QTest::keyClick(drives, Qt::Key_Return);
    QVERIFY(confirm->hasFocus());

    scene.messages.answerYes();
    QTest::keyClick(confirm, Qt::Key_Return);
    // The texts are compared as a whole list, so an extra box or another order fails too.
    QCOMPARE(scene.messages.texts(), (QStringList{BackupTexts::AskBackup, BackupTexts::BackupDone}));
    QVERIFY(!screen.isVisible());
    QVERIFY(scene.connection.isOpen()); // open again after the screen closed
    QVERIFY(QFile::exists(scene.usbBackup()));
    // The screen is closed but still exists, being a local variable, so its controls can still be
    // read.
    QCOMPARE(screen.findChild<QProgressBar *>("progress")->value(), 100);
    // The copy the backup worked from stays in the working folder after the backup is done.
    QVERIFY(QFile::exists(Backup::workingCopyPath(scene.session.backupWorkingFolder(), 1405)));
}

void BackupRestoreScreenTest::cancelTouchesNothing()
{
    Scene scene;
    const QByteArray before = fileBytes(scene.session.yearFilePath());
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    // Answering no to the question does nothing either.
    screen.findChild<QPushButton *>("confirm")->click();
    // No answer was set, and the question then counts as answered no. A single text shows that
    // nothing was started after it.
    QCOMPARE(scene.messages.texts(), QStringList{BackupTexts::AskBackup});
    QVERIFY(screen.isVisible());
    QTest::keyClick(screen.findChild<QPushButton *>("confirm"), Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    QVERIFY(scene.connection.isOpen());
    // Leaving the screen opened the year file again, so it is closed before its bytes are compared
    // with those read at the start.
    scene.connection.closeDatabase();
    QCOMPARE(fileBytes(scene.session.yearFilePath()), before);
    QVERIFY(QDir(scene.usb.path()).isEmpty());
}

// With RestoreOnly the backup choice is disabled and the restore choice is checked and has the
// keyboard from the start. The chosen drive holds no backup, so confirming gives a message and
// leaves the screen open for another drive.
void BackupRestoreScreenTest::restoreOnlyAndMissingBackup()
{
    Scene scene;
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives,
                               BackupRestoreScreen::Choices::RestoreOnly);
    QVERIFY(showActive(&screen));
    auto *restore = screen.findChild<QRadioButton *>("restore");
    QVERIFY(!screen.findChild<QRadioButton *>("backup")->isEnabled());
    QVERIFY(restore->isChecked());
    QVERIFY(restore->hasFocus());
    QTest::keyClick(restore, Qt::Key_Return);
    QTest::keyClick(screen.findChild<SelectOnlyComboBox *>("drives"), Qt::Key_Control);
    QVERIFY(restore->hasFocus()); // Ctrl goes back to the checked choice

    scene.messages.answerYes();
    screen.findChild<QPushButton *>("confirm")->click();
    QCOMPARE(scene.messages.lastText(), BackupTexts::NoBackupFile);
    QVERIFY(screen.isVisible());
}

// Puts a backup on the second drive, empties the goods table and restores through the screen. The
// goods row coming back proves that the file was really replaced.
void BackupRestoreScreenTest::restoreByKeys()
{
    Scene scene;
    // The file is copied and then changed outside this connection, so it is closed for both steps
    // and opened again before the screen takes it over.
    scene.connection.closeDatabase();
    QVERIFY(
        Backup::backUp({scene.session.yearFilePath(), 1405, scene.session.backupWorkingFolder(), scene.disk.path(), {}})
            .ok());
    // Only the effect of the statement is wanted here. It has to come after the backup, or the
    // backup would lack the goods as well.
    scalar(scene.session.yearFilePath(), "DELETE FROM Data_Anbar");
    scene.connection.reopen();

    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    auto *restore = screen.findChild<QRadioButton *>("restore");
    auto *drives = screen.findChild<SelectOnlyComboBox *>("drives");
    // Checking the button from code does not move the keyboard to it, so the focus is set
    // separately.
    restore->setChecked(true);
    restore->setFocus();
    QTest::keyClick(restore, Qt::Key_Return);
    // The list starts on USB, so one step down reaches DATA, where the backup lies; the path shown
    // must follow.
    QTest::keyClick(drives, Qt::Key_Down); // the second drive
    QCOMPARE(screen.findChild<QLabel *>("backupPath")->text(), Backup::backupPath(scene.disk.path(), 1405));
    QTest::keyClick(drives, Qt::Key_Return);
    scene.messages.answerYes();
    QTest::keyClick(screen.findChild<QPushButton *>("confirm"), Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), (QStringList{BackupTexts::AskRestore, BackupTexts::RestoreDone}));
    QVERIFY(!screen.isVisible());
    QVERIFY(scene.connection.isOpen());
    // The count was 0 after the deletion, so 1 can only come from the backup.
    QCOMPARE(scalar(scene.connection.connection(), "SELECT COUNT(*) FROM Data_Anbar").toInt(), 1);
}

void BackupRestoreScreenTest::notEnoughRoom()
{
    Scene scene;
    // The drive claims to have 10 bytes free, less than any year file needs. It is set before the
    // screen is built.
    scene.drives.setBytesAvailable(scene.usb.path(), 10);
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    scene.messages.answerYes();
    screen.findChild<QPushButton *>("confirm")->click();
    QCOMPARE(scene.messages.lastText(), BackupTexts::NoRoom);
    QVERIFY(screen.isVisible());
    // The refusal comes before anything is written: not even part of a backup is left on the
    // drive.
    QVERIFY(QDir(scene.usb.path()).isEmpty());
}

void BackupRestoreScreenTest::keyboardStaysOnConfirmAfterAFailure()
{
    // The controls are disabled while the work runs; afterwards Enter must try again
    // rather than land on a choice the user left.
    Scene scene;
    scene.drives.setBytesAvailable(scene.usb.path(), 10);
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    auto *confirm = screen.findChild<QPushButton *>("confirm");
    QTest::keyClick(screen.findChild<QRadioButton *>("backup"), Qt::Key_Return);
    QTest::keyClick(screen.findChild<SelectOnlyComboBox *>("drives"), Qt::Key_Return);
    QVERIFY(confirm->hasFocus());
    scene.messages.answerYes();
    QTest::keyClick(confirm, Qt::Key_Return);
    QCOMPARE(scene.messages.lastText(), BackupTexts::NoRoom);
    QVERIFY(screen.isVisible());
    QVERIFY(confirm->hasFocus());

    // Answered no this time, since the question appearing again is proof enough that Enter reached
    // the button. The texts of both attempts add up in one list of three.
    scene.messages.answerNo();
    QTest::keyClick(confirm, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(),
             (QStringList{BackupTexts::AskBackup, BackupTexts::NoRoom, BackupTexts::AskBackup}));
}

// The values are the object names of the controls. A control that takes keys for itself, such as
// the drive list, must still let Escape through to the screen.
void BackupRestoreScreenTest::escapeLeavesFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("backup choice") << "backup";
    QTest::newRow("restore choice") << "restore";
    QTest::newRow("drive list") << "drives";
    QTest::newRow("confirm") << "confirm";
    QTest::newRow("cancel") << "cancel";
}

void BackupRestoreScreenTest::escapeLeavesFromEveryControl()
{
    QFETCH(QString, control);
    Scene scene;
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    auto *field = screen.findChild<QWidget *>(control);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    // Leaving by Escape asks nothing, and the connection must be open again afterwards as with any
    // other way out.
    QVERIFY(scene.messages.texts().isEmpty());
    QVERIFY(scene.connection.isOpen());
}

void BackupRestoreScreenTest::driveFolderReadsLeftToRight()
{
    // Drawn right to left as the drive list draws it, a drive's folder must look as it
    // does left to right, not "media/usb/".
    const QString folder = QStringLiteral("/media/usb");
    const auto drawn = [](const QString &text, Qt::LayoutDirection direction) {
        QImage image(300, 40, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so without the fill two equal drawings could
        // differ.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QApplication::font());
        // AlignAbsolute keeps the text at the left edge in both directions. Without it Qt swaps
        // left and right for right-to-left text, and the two pictures would differ by position
        // alone.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(direction);
        painter.drawText(QRectF(image.rect()), text, option);
        return image;
    };
    // With an empty name, the caption has nothing but the folder to show, so it can be compared
    // with the bare path pixel by pixel.
    const QString caption = Drive{folder, QString(), true}.caption();
    QVERIFY(drawn(caption, Qt::RightToLeft) == drawn(folder, Qt::LeftToRight));
}

// Makes a sound backup, then spoils the year file and backs it up again through the screen. The
// second backup must go to a file name of its own, because writing over the first would lose the
// only sound copy.
void BackupRestoreScreenTest::damagedYearFileIsBackedUpBesideTheSoundBackup()
{
    Scene scene;
    scene.connection.closeDatabase();
    QVERIFY(
        Backup::backUp({scene.session.yearFilePath(), 1405, scene.session.backupWorkingFolder(), scene.usb.path(), {}})
            .ok());
    const QByteArray sound = fileBytes(scene.usbBackup());
    // Done while the connection is closed, and only after the sound backup has been made and its
    // bytes kept.
    makeGoodsNameIndexDisagree(scene.session.yearFilePath());
    scene.connection.reopen();

    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    scene.messages.answerYes();
    screen.findChild<QPushButton *>("confirm")->click();
    const QString damaged = Backup::damagedBackupFileName(1405);
    QCOMPARE(scene.messages.lastText(), BackupTexts::BackupOfDamagedFile.arg(damaged));
    // The sound backup is compared byte for byte, so merely finding a file of that name would not
    // pass.
    QCOMPARE(fileBytes(scene.usbBackup()), sound);
    QVERIFY(QFile::exists(QDir(scene.usb.path()).filePath(damaged)));
}

void BackupRestoreScreenTest::screenStaysAliveWhileALargeFileIsCompressed()
{
    Scene scene;
    // About 150 MB that compress slowly: random bytes in the phone book, which no screen
    // reads (a table of their own would be foreign to the year file).
    scene.connection.closeDatabase();
    // The recursive query counts x from 1 to 150 and writes one row of 1,000,000 random bytes for
    // each, which makes 150 MB. Random bytes hardly shrink, so the compression has enough to do
    // for the timer to be seen working.
    scalar(scene.session.yearFilePath(), "INSERT INTO Tel (R, Name) WITH RECURSIVE n(x) AS "
                                         "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 150) "
                                         "SELECT x, randomblob(1000000) FROM n");
    scene.connection.reopen();

    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    QVERIFY(showActive(&screen));
    auto *progress = screen.findChild<QProgressBar *>("progress");
    QList<int> seen;
    int ticks = 0;
    QTimer watcher;
    // The timer can fire during the backup only if the screen lets events through before click()
    // returns. Values are noted only when they change: readings of 0, 0, 10, 10, 35 would leave
    // three entries.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++ticks;
        if (seen.isEmpty() || seen.last() != progress->value())
            seen << progress->value();
        screen.grab(); // the screen still paints
    });
    watcher.start(5);
    scene.messages.answerYes();
    screen.findChild<QPushButton *>("confirm")->click();
    watcher.stop();
    QCOMPARE(scene.messages.lastText(), BackupTexts::BackupDone);
    // At least six ticks are needed, and below at least three different readings in a row, that is
    // two moves of the bar. A screen that blocked until the end would give neither.
    QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size()))); // the bar moved while working
}


// The choices travel as int and are turned back into the enum where the screen is built. A drive
// that can only be read is no use for a backup but is enough for a restore, so the same drive is
// offered in one case and not in the other.
void BackupRestoreScreenTest::unwritableDrivesAreNotOffered_data()
{
    QTest::addColumn<bool>("readOnly"); // else a drive that is gone (its folder missing)
    QTest::addColumn<int>("choices");
    QTest::addColumn<bool>("offered");
    const int both = int(BackupRestoreScreen::Choices::BackupAndRestore);
    const int restoreOnly = int(BackupRestoreScreen::Choices::RestoreOnly);
    QTest::newRow("read-only drive, backup and restore") << true << both << false;
    QTest::newRow("read-only drive, restore only: a drive to read from") << true << restoreOnly << true;
    QTest::newRow("drive gone, backup and restore") << false << both << false;
}

void BackupRestoreScreenTest::unwritableDrivesAreNotOffered()
{
    QFETCH(bool, readOnly);
    QFETCH(int, choices);
    QFETCH(bool, offered);
    // Permission bits do not hold root back, so the folder would count as writable. The row with
    // the missing folder needs no permissions and runs for root too.
    if (readOnly && getuid() == 0)
        QSKIP("root may write anywhere");
    Scene scene;
    QTemporaryDir drive;
    // The name "gone" is never created inside the temporary folder, so the path leads nowhere, as
    // with a drive pulled out.
    const QString root = readOnly ? drive.path() : drive.filePath("gone");
    // Reading and entering the folder stay allowed and only writing is taken away, as on a disc
    // that cannot be written.
    if (readOnly)
        QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
    scene.drives.add(root, "CDROM");
    {
        BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives,
                                   BackupRestoreScreen::Choices(choices));
        const auto *drives = screen.findChild<SelectOnlyComboBox *>("drives");
        // The list keeps each drive's folder as the item's data, and findData gives -1 for a
        // folder that is not there.
        QCOMPARE(drives->findData(root) >= 0, offered);
        QVERIFY(drives->findData(scene.usb.path()) >= 0);
    }
    // Gives the write permission back before the temporary folder is removed at the end of the
    // test.
    QFile::setPermissions(drive.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs two screens one after the other over the same settings: the first backs up to a folder the
// user picks, the second must offer that folder by itself and restore from it.
void BackupRestoreScreenTest::anyFolderAndTheLastOneRemembered()
{
    Scene scene;
    QTemporaryDir settingsFolder;
    // The settings lie in a temporary folder, so the test neither reads nor changes those of the
    // user running it.
    QSettings settings(settingsFolder.filePath("bazarnova.conf"), QSettings::IniFormat);
    ScriptedFiles files;
    QTemporaryDir chosen;
    {
        BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
        // Called before the screen is shown, in both halves, so that the list is complete when the
        // first drive is looked at.
        screen.offerFolders(settings, files);
        QVERIFY(showActive(&screen));
        auto *drives = screen.findChild<SelectOnlyComboBox *>("drives");
        // The removable drive first, as before; the home folder is offered too.
        QCOMPARE(drives->currentData().toString(), scene.usb.path());
        QVERIFY(drives->findData(QDir::homePath()) >= 0);
        // Another folder, chosen by the user: the backup goes there.
        files.folders.enqueue(chosen.path());
        screen.findChild<QPushButton *>("otherFolder")->click();
        QCOMPARE(drives->currentData().toString(), chosen.path());
        QCOMPARE(screen.findChild<QLabel *>("backupPath")->text(), Backup::backupPath(chosen.path(), 1405));
        // Picking a folder answers the question of where, so the keyboard goes straight to the
        // confirm button.
        QVERIFY(screen.findChild<QPushButton *>("confirm")->hasFocus());
        scene.messages.answerYes();
        screen.findChild<QPushButton *>("confirm")->click();
        QVERIFY(QFile::exists(Backup::backupPath(chosen.path(), 1405)));
        // A backup does not count as a restore: restored() turns true only in the second half.
        QVERIFY(!screen.restored());
    }
    // The next time the folder is offered after the removable drive and chosen; a restore
    // from it is one.
    BackupRestoreScreen screen(scene.session, scene.connection, scene.messages, scene.drives);
    screen.offerFolders(settings, files);
    QVERIFY(showActive(&screen));
    auto *drives = screen.findChild<SelectOnlyComboBox *>("drives");
    QCOMPARE(drives->currentData().toString(), chosen.path());
    // Place 0 is still the removable drive and place 1 the remembered folder, which therefore
    // stands ahead of DATA, the second drive of the scene.
    QCOMPARE(drives->currentIndex(), 1);
    screen.findChild<QRadioButton *>("restore")->setChecked(true);
    scene.messages.answerYes();
    screen.findChild<QPushButton *>("confirm")->click();
    QCOMPARE(scene.messages.lastText(), BackupTexts::RestoreDone);
    QVERIFY(screen.restored());
    screen.grab().save(outputPath("backup-screen-folders.png"));
}

// Starts the tests with a QApplication, which the widgets and the look set in initTestCase need.
QTEST_MAIN(BackupRestoreScreenTest)
#include "tst_backup_restore_screen.moc"
