/*
 * Backs up a year's database to a drive, restores it, and compares the files byte for byte. The
 * other half of the tests make a step fail, through lack of room, a damaged backup or a damaged
 * database, and check that the file already in place has not changed. Each test works on temporary
 * folders of its own, and the requests are built from their paths. Where a test has to prove that
 * a restore did or did not happen, it first makes the database differ from the backup.
 */
#include "shell/Backup.h"
#include "support/YearFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Replaces whatever the file held. The bytes are on disk when the function returns, because the
// QFile closes itself at the end of the scope. QVERIFY leaves a function with a plain return, so
// this one has to be void.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A database folder with this year's file, a drive, and the working folder.
struct BackupScene {
    TempYearFolder database;
    QTemporaryDir drive;
    QTemporaryDir program;
    // The expected names, BackupShop_1390.Zip and 1390.sqlite, follow from this year.
    static constexpr int year = 1390;

    BackupScene() { makeYearFileWithBusiness(database.files(), year); }
    QString yearFile() const { return database.pathFor(year); }
    // Just a path: the folder is not created here, so the backup has to make it.
    QString workingFolder() const { return QDir(program.path()).filePath("BackUp"); }
    QString backupFile() const { return Backup::backupPath(drive.path(), year); }
    Backup::BackupRequest backupRequest() const { return {yearFile(), year, workingFolder(), drive.path(), {}}; }
    Backup::RestoreRequest restoreRequest() const { return {yearFile(), year, drive.path()}; }
    // Hidden files are listed too, so a leftover temporary file shows up even under a hidden name.
    QStringList driveFiles() const { return QDir(drive.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void backupDecompressesToTheSameBytes();
    void secondBackupOfTheYearReplacesTheFirst();
    void progressRunsToTheEnd();
    void restoreLooksOnlyForThisYearsName();
    void restoreWritesTheDatabaseFolderInUse();
    void notEnoughRoomWritesNothingToTheDrive();
    void damagedBackupsAreRefused_data();
    void damagedBackupsAreRefused();
    void standardToolsReadTheBackup();
    void restoreRefusesIndexesThatDisagreeWithTheirTables();
    void backupOfADamagedFileKeepsTheSoundOne();
    void largeFileRoundTripsThroughParallelBlocks();
};

void BackupTest::backupDecompressesToTheSameBytes()
{
    BackupScene scene;
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    QCOMPARE(scene.driveFiles(), QStringList{"BackupShop_1390.Zip"});
    QVERIFY(QFile::exists(Backup::workingCopyPath(scene.workingFolder(), 1390))); // the working copy stays

    // Unpacked onto the drive after its files have been listed; done earlier, it would appear in
    // that list.
    const QString unpacked = scene.drive.filePath("unpacked");
    QVERIFY(Backup::decompressFile(scene.backupFile(), unpacked).ok());
    QCOMPARE(fileBytes(unpacked), fileBytes(scene.yearFile()));
    // One zlib stream at the fastest level: header 0x78 0x01.
    QCOMPARE(fileBytes(scene.backupFile()).left(2), QByteArray("\x78\x01", 2));
}

// The name is changed between the two backups, so the name that comes back tells which one was
// restored.
void BackupTest::secondBackupOfTheYearReplacesTheFirst()
{
    BackupScene scene;
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    scalar(scene.yearFile(), "UPDATE Data_Anbar SET Name = 'شير کم چرب'");
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    QCOMPARE(scene.driveFiles(), QStringList{"BackupShop_1390.Zip"});

    // With the database overwritten by plain text, the name read below can come from nowhere but
    // the backup. It also shows that a restore does not need a readable file in place.
    writeBytes(scene.yearFile(), "will be replaced");
    QVERIFY(Backup::restore(scene.restoreRequest()).ok());
    QCOMPARE(scalar(scene.yearFile(), "SELECT Name FROM Data_Anbar").toString(), QStringLiteral("شير کم چرب"));
}

void BackupTest::progressRunsToTheEnd()
{
    BackupScene scene;
    QList<int> seen;
    QVERIFY(Backup::backUp(scene.backupRequest(), [&](int percent) { seen << percent; }).ok());
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), 100);
    // The percentage may repeat but must not go down.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    // Cleared so that first() below belongs to the restore and not to the backup.
    seen.clear();
    QVERIFY(Backup::restore(scene.restoreRequest(), [&](int percent) { seen << percent; }).ok());
    QCOMPARE(seen.first(), 10);
    QCOMPARE(seen.last(), 100);
}

void BackupTest::restoreLooksOnlyForThisYearsName()
{
    BackupScene scene;
    // Written out in full because the scene's own request is for 1390. The contents are the same
    // year file, so the name alone makes the restore refuse it.
    QVERIFY(Backup::backUp({scene.yearFile(), 1389, scene.workingFolder(), scene.drive.path(), {}}).ok());
    const QByteArray before = fileBytes(scene.yearFile());
    const Status restored = Backup::restore(scene.restoreRequest());
    QCOMPARE(restored.error(), BackupTexts::NoBackupFile);
    QCOMPARE(fileBytes(scene.yearFile()), before);
}

void BackupTest::restoreWritesTheDatabaseFolderInUse()
{
    BackupScene scene;
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    TempYearFolder otherFolder;
    makeYearFileWithBusiness(otherFolder.files(), 1390);
    // Makes the two databases differ; otherwise the byte comparison could pass without any
    // restore.
    scalar(otherFolder.pathFor(1390), "DELETE FROM Data_Anbar");

    QVERIFY(Backup::restore({otherFolder.pathFor(1390), 1390, scene.drive.path()}).ok());
    QCOMPARE(fileBytes(otherFolder.pathFor(1390)), fileBytes(scene.yearFile()));
    // Nothing but the year file may be left in the folder, so any working file has to be gone by
    // now.
    QCOMPARE(QDir(otherFolder.path()).entryList(QDir::Files), QStringList{"1390.sqlite"});
}

void BackupTest::notEnoughRoomWritesNothingToTheDrive()
{
    BackupScene scene;
    // A backup has to be there first, since the point is that a failed one does not cost the user
    // the last good one.
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    const QByteArray previous = fileBytes(scene.backupFile());
    scalar(scene.yearFile(), "UPDATE Data_Anbar SET Name = 'تغيير'");

    Backup::BackupRequest request = scene.backupRequest();
    // Reports 100 bytes free for any path, far less than the backup needs, without having to fill
    // a real drive.
    request.bytesAvailable = [](const QString &) { return qint64(100); };
    QCOMPARE(Backup::backUp(request).error(), BackupTexts::NoRoom);
    QCOMPARE(scene.driveFiles(), QStringList{"BackupShop_1390.Zip"}); // no temporary file left either
    QCOMPARE(fileBytes(scene.backupFile()), previous);
}

// Each word selects a branch in the test; "trailing" is the one handled by the final else.
void BackupTest::damagedBackupsAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("wrong checksum") << "checksum";
    QTest::newRow("random bytes") << "random";
    QTest::newRow("a sound stream of something else") << "foreign";
    QTest::newRow("bytes after the stream") << "trailing";
}

// Starts from a sound backup and spoils it in one way for each row. Whatever the damage, the
// restore must fail with the same message and leave the database as it was.
void BackupTest::damagedBackupsAreRefused()
{
    QFETCH(QString, damage);
    BackupScene scene;
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    QByteArray backup = fileBytes(scene.backupFile());
    if (damage == "truncated") {
        // Cuts off the last third, so the stream stops before its end.
        backup.chop(backup.size() / 3);
    } else if (damage == "checksum") {
        // A zlib stream ends with a checksum of the data, so the data stays whole and just the
        // check fails. XOR with a value other than zero is sure to change the byte.
        backup[backup.size() - 1] = char(backup[backup.size() - 1] ^ 0x5a);
    } else if (damage == "random") {
        backup = QByteArray(4096, '\0');
        // A fixed formula rather than a random generator, so each run gets the same bytes: 13,
        // then 7932 % 251 = 151, and so on.
        for (int i = 0; i < backup.size(); ++i)
            backup[i] = char((i * 7919 + 13) % 251);
    } else if (damage == "foreign") {
        // 16 characters repeated 500 times give 8000 bytes, packed into a valid stream. It
        // decompresses without error, so the refusal must come from looking at the contents.
        const QByteArray text = QByteArray("not a year file ").repeated(500);
        uLongf size = compressBound(uLong(text.size()));
        backup.resize(int(size));
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(backup.data()), &size,
                           reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), 1),
                 Z_OK);
        // compressBound() gives the largest size possible, and compress2() puts the real one in
        // size. Without this cut the unused bytes would follow the stream, and the row would test
        // trailing bytes instead.
        backup.resize(int(size));
    } else {
        // The stream itself is complete and correct, so this is noticed only by checking for input
        // left over after its end.
        backup += "extra";
    }
    writeBytes(scene.backupFile(), backup);

    // Changed after the backup was made, so a restore that went through would alter the bytes
    // compared below.
    scalar(scene.yearFile(), "UPDATE Data_Anbar SET Name = 'بعد از پشتيبان'");
    const QByteArray before = fileBytes(scene.yearFile());
    QCOMPARE(Backup::restore(scene.restoreRequest()).error(), BackupTexts::Failed);
    QCOMPARE(fileBytes(scene.yearFile()), before);
    QCOMPARE(QDir(scene.database.path()).entryList(QDir::Files), QStringList{"1390.sqlite"});
}

void BackupTest::standardToolsReadTheBackup()
{
    const QString pigz = QStandardPaths::findExecutable("pigz");
    if (pigz.isEmpty())
        QSKIP("pigz is not installed");
    BackupScene scene;
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    QProcess unzip;
    unzip.setStandardInputFile(scene.backupFile());
    // -d decompresses and -z selects the zlib format. Reading from standard input, pigz writes the
    // result to standard output.
    unzip.start(pigz, {"-dz"});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    QCOMPARE(unzip.readAllStandardOutput(), fileBytes(scene.yearFile()));
}

void BackupTest::restoreRefusesIndexesThatDisagreeWithTheirTables()
{
    BackupScene scene;
    TempYearFolder damaged;
    makeYearFileWithBusiness(damaged.files(), BackupScene::year);
    makeGoodsNameIndexDisagree(damaged.pathFor(BackupScene::year));
    // quick_check does not compare indexes with their tables, so it still says ok. The restore
    // therefore has to look deeper than that to refuse this file.
    QCOMPARE(scalar(damaged.pathFor(BackupScene::year), "PRAGMA quick_check").toString(), QString("ok"));
    // The backup is put together by hand, because backUp() would store a damaged database under
    // another name and the restore would not find it.
    writeBytes(scene.backupFile(), zlibLevel1(fileBytes(damaged.pathFor(BackupScene::year))));

    const QByteArray before = fileBytes(scene.yearFile());
    QCOMPARE(Backup::restore(scene.restoreRequest()).error(), BackupTexts::Failed);
    QCOMPARE(fileBytes(scene.yearFile()), before);
    QCOMPARE(QDir(scene.database.path()).entryList(QDir::Files), QStringList{"1390.sqlite"});
}

void BackupTest::backupOfADamagedFileKeepsTheSoundOne()
{
    BackupScene scene;
    // On failure valueOr() gives an empty string, so this one line checks both the success and its
    // message.
    QCOMPARE(Backup::backUp(scene.backupRequest()).valueOr(QString()), BackupTexts::BackupDone);
    const QByteArray sound = fileBytes(scene.backupFile());
    makeGoodsNameIndexDisagree(scene.yearFile());

    const QString damagedName = Backup::damagedBackupFileName(BackupScene::year);
    // Backing up a damaged database still succeeds, but under a different file name, which the
    // message tells the user. The sound backup therefore stays next to it, untouched.
    QCOMPARE(Backup::backUp(scene.backupRequest()).valueOr(QString()),
             BackupTexts::BackupOfDamagedFile.arg(damagedName));
    QCOMPARE(fileBytes(scene.backupFile()), sound);
    QCOMPARE(scene.driveFiles(), (QStringList{"BackupShop_1390.Zip", damagedName}));
    // The damaged file's backup is all there, for whoever mends it.
    QTemporaryDir unpacked;
    QVERIFY(Backup::decompressFile(QDir(scene.drive.path()).filePath(damagedName), unpacked.filePath("y")).ok());
    QCOMPARE(fileBytes(unpacked.filePath("y")), fileBytes(scene.yearFile()));
}

void BackupTest::largeFileRoundTripsThroughParallelBlocks()
{
    // Several compression blocks, the last one short, with repeats across block edges
    // (in empty grid rows, so that the books still agree).
    BackupScene scene;
    // The connection is a temporary that lasts to the end of this statement, so it is closed
    // before the file is measured and backed up. The 60000 rows get R from 3 to 60002, with
    // numbers padded to between 20 and 59 digits.
    execOrFail(ScratchConnection(scene.yearFile()).db(),
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
               "INSERT INTO Data_FactKh2 (Type, Code, R, N1, N2, N4) "
               "SELECT 3, 1, 2 + i, '', 'کالا ' || (i % 97) || printf('%0*d', 20 + i % 40, i), i FROM n");
    // Guards the test itself: with a smaller file, several blocks would no longer be certain.
    QVERIFY(QFileInfo(scene.yearFile()).size() > 3 * 1024 * 1024);
    QVERIFY(Backup::backUp(scene.backupRequest()).ok());
    QByteArray expected = fileBytes(scene.yearFile());
    // Exactly the expected size: a longer result makes uncompress() fail for lack of room, and a
    // shorter one shows in size.
    QByteArray unpacked(expected.size(), '\0');
    uLongf size = uLongf(unpacked.size());
    const QByteArray packed = fileBytes(scene.backupFile());
    // Calls zlib directly instead of Backup::decompressFile, so the packing is judged by an
    // independent reader. A single call must take in the whole backup, which holds if the blocks
    // form one stream.
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &size,
                        reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size())),
             Z_OK);
    QCOMPARE(qint64(size), qint64(expected.size()));
    QVERIFY(unpacked == expected);
    // The copy in the working folder must be the same, byte for byte, as the one on the drive.
    QCOMPARE(fileBytes(Backup::workingCopyPath(scene.workingFolder(), BackupScene::year)), packed);
}

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
