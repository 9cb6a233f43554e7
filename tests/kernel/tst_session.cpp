/*
 * Checks where a session puts its data: beside the program or in the user's own data folder. Each
 * row pairs a placement with a program folder that can or cannot be written, then expects the
 * database and backup folders under the same base. The application names are set once before the
 * rows run, because Qt builds the user's data path from them.
 */
#include "kernel/Session.h"
#include "support/ScreenFixtures.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace bazarnova;

// Lets the enum be a column type of the test table, for addColumn and QFETCH.
Q_DECLARE_METATYPE(bazarnova::DataPlacement)

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void foldersFollowThePlacement_data();
    void foldersFollowThePlacement();
};

void SessionTest::initTestCase()
{
    // As the program names itself: the user's data folder is .../Bazarnova/Bazarnova.
    QCoreApplication::setOrganizationName(QStringLiteral("Bazarnova"));
    QCoreApplication::setApplicationName(QStringLiteral("Bazarnova"));
}

void SessionTest::foldersFollowThePlacement_data()
{
    QTest::addColumn<DataPlacement>("placement");
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("besideProgram");
    QTest::newRow("run from its own folder") << DataPlacement::BesideProgramWhenWritable << true << true;
    QTest::newRow("own folder read-only") << DataPlacement::BesideProgramWhenWritable << false << false;
    // An installed program run by root could write beside /usr/bin; it must not.
    QTest::newRow("installed, folder writable") << DataPlacement::UserDataFolder << true << false;
}

void SessionTest::foldersFollowThePlacement()
{
    QFETCH(DataPlacement, placement);
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, besideProgram);
    // Root is not held back by permission bits, so the read-only row would prove nothing there.
    if (!programFolderWritable && geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir program;
    // Read and enter stay allowed; only creating something inside is refused.
    if (!programFolderWritable)
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));

    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(userData.endsWith(QStringLiteral("/Bazarnova/Bazarnova")));
    const QString base = besideProgram ? program.path() : userData;
    QCOMPARE(Session::defaultDatabaseFolder(program.path(), placement),
             QDir(base).filePath(QStringLiteral("DataBase")));
    const FixedClock clock(bazarnova::test::testToday());
    const Session session(program.path(), QStringLiteral("/elsewhere"), clock, placement);
    // The backup folder follows the placement, not the /elsewhere path passed beside the program
    // folder.
    QCOMPARE(session.backupWorkingFolder(), QDir(base).filePath(QStringLiteral("BackUp")));
    // Write permission is given back so that the temporary folder can be cleared when it goes out
    // of scope.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
