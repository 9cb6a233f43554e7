// The start over a file that is not a year file: the cause said, this year's backup offered.
#include "audit/AuditTrail.h"
#include "books/AuditRows.h"
#include "data/OpenFailure.h"
#include "data/YearDatabase.h"
#include "kernel/Session.h"
#include "shell/Backup.h"
#include "shell/DatabaseStartup.h"
#include "shell/ui/StartupRestore.h"
#include "support/CoreFixtures.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/YearFileFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class StartupRestoreTest : public QObject {
    Q_OBJECT
private slots:
    void aFileThatIsNoYearFileCanBeRestored_data();
    void aFileThatIsNoYearFileCanBeRestored();
};

void StartupRestoreTest::aFileThatIsNoYearFileCanBeRestored_data()
{
    QTest::addColumn<bool>("restore");
    // The flag is also the expected outcome: whether the start goes on, and whether the connection
    // is open afterwards.
    QTest::newRow("the backup restored: the start goes on") << true;
    QTest::newRow("the screen left: the program ends") << false;
}

void StartupRestoreTest::aFileThatIsNoYearFileCanBeRestored()
{
    QFETCH(bool, restore);
    // This day falls in the Persian year 1405, the year of the file made and opened below.
    const FixedClock clock(QDate(2026, 12, 15));
    TempYearFolder database;
    QTemporaryDir program;
    QTemporaryDir usb;
    Session session(program.path(), database.path(), clock);
    FolderDrives drives;
    // A plain temporary folder stands in for a USB drive, so the backup is found without any real
    // drive.
    drives.add(usb.path(), "USB");
    ScriptedMessages messages;
    makeYearFileWithBusiness(database.files(), 1405);
    // The backup has to be taken while the year file is still whole; after the overwriting below
    // there would be nothing to restore.
    QVERIFY(Backup::backUp({session.yearFilePath(), 1405, session.backupWorkingFolder(), usb.path(), {}}).ok());
    // Another program's file took the year file's place.
    QFile foreign(session.yearFilePath());
    QVERIFY(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
    foreign.write(QByteArray(8192, 'x'));
    // Closing writes out what is still buffered, so the opening below meets all 8192 bytes.
    foreign.close();

    YearDatabase connection;
    const StartupResult result =
        openDatabase(connection, database.files(), 1405, [] { return std::optional<QString>(); });
    QCOMPARE(result.status, StartupStatus::NotAYearFile);
    bool restoreOnly = false;
    // Set up before the offer is made, because that call does not return until its modal screen is
    // closed. The finding is kept in a variable and checked afterwards, since a failed check in
    // here would leave only the lambda and not the test.
    whenModalShown([&](QWidget *screen) {
        restoreOnly = screen->findChild<QRadioButton *>("restore")->isChecked()
                      && !screen->findChild<QRadioButton *>("backup")->isEnabled();
        if (!restore) {
            QTest::keyClick(screen->focusWidget(), Qt::Key_Escape);
            return;
        }
        // The question whether to restore comes up during the click, so its answer must be ready
        // beforehand.
        messages.answerYes();
        screen->findChild<QPushButton *>("confirm")->click();
    });
    QCOMPARE(offerRestoreAtStart(result, session, connection, messages, drives), restore);
    QVERIFY(restoreOnly);
    const QString said = YearFileTexts::OpenFailed + '\n'
                         + OpenFailureTexts::NotAYearFile.arg(QDir::toNativeSeparators(session.yearFilePath()));
    // Leaving the screen asks nothing more, so only the cause of the failure has been said.
    const QStringList expected =
        restore ? QStringList{said, BackupTexts::AskRestore, BackupTexts::RestoreDone} : QStringList{said};
    QCOMPARE(messages.texts(), expected);
    QCOMPARE(connection.isOpen(), restore);
    // The one invoice row from the made-up business is back, so the backup's contents are what is
    // now open.
    if (restore)
        QCOMPARE(scalar(connection.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
    if (!restore)
        return;
    // The restore is in the restored books' trail, by no one (no one has logged in yet),
    // chained after what the backup's trail held, and no journal is left attached.
    const QList<AuditEntry> entries = AuditRows(connection.connection()).find({});
    // Taking the last entry of an empty list is not allowed, so this check comes first.
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().change, int(Change::Restored));
    QCOMPARE(entries.last().user, QString());
    QCOMPARE(entries.last().after, AuditTexts::BeforeLogin);
    // The whole chain is checked, so the new entry must link up with those that came with the
    // backup.
    QVERIFY(verifyChain(connection.connection(), ChainScope::Whole).intact());
    QCOMPARE(journalOf(connection.connection()), nullptr);
}

QTEST_MAIN(StartupRestoreTest)
#include "tst_startup_restore.moc"
