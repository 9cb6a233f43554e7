#include "catalogue/Goods.h"
#include "data/Schema.h"
#include "data/YearSchemas.h"
#include "data/YearTransfer.h"
#include "money/ChequeStates.h"
#include "shell/ServerBackup.h"
#include "support/MoneyScene.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;
using YearTransfer::Replace;

namespace {

// A year file of 1405 with something in every kind of table: goods with a minimum stock,
// a sale and a purchase with their lines, a settlement by cheque, cheques with steps.
struct FilledYear : MoneyScene {
    FilledYear()
    {
        storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1.125", "10,000"}}, "5,000");
        addInvoice(InvoiceKind::Purchase, 2, "1405/09/21", 50000, 0, "رضا", "عطار");
        // The line the purchase's count and total stand for: a backup checks that they agree.
        exec("INSERT INTO Data_FactKh2 (Code, Type, R, N1, N2, N4, N5, N6) "
             "VALUES (2, 1, 1, 'دفتر', '50,000', '1', '50,000', 50000)");
        addCheque(1, "1405/10/01", 1000, "11");
        addCheque(2, "1405/09/01", 2000, "22");
        exec("UPDATE Data_Anbar SET MinStock = 2.5 WHERE Code = 1");
        if (!ChequeStates(db()).deposit(2, "1405/09/02", QStringLiteral("بانک ملي")))
            qFatal("cheque not deposited");
        database.closeDatabase();
    }
    QString path() const { return folder.pathFor(1405); }
};

QStringList tableNames()
{
    QStringList names;
    for (const TableDefinition &table : Schema::tables() + Schema::ownTables())
        names << table.name;
    return names;
}

// Every table's rows, in one order, as texts: the same on both sides of a faithful move.
QString allRows(const QSqlDatabase &db)
{
    QString text;
    for (const QString &table : tableNames())
        text += table + ":\n" + tableRows(db, table);
    return text;
}

QString allRows(const QString &yearFile)
{
    YearDatabase file(QStringLiteral("rows"));
    if (file.open(yearFile) != YearDatabase::OpenStatus::Opened)
        return QStringLiteral("not opened");
    return allRows(file.connection());
}

} // namespace

// A year carried onto the server and back with the backup screen's and the database-path
// screen's moves: nothing lost or changed, an existing year replaced only when asked,
// a failed move leaving the target as it was.
class YearTransferTest : public QObject {
    Q_OBJECT
private slots:
    void aYearTravelsToTheServerAndBackUnchanged();
    void awkwardValuesTravelUnchanged_data();
    void awkwardValuesTravelUnchanged();
    void anExistingYearIsReplacedOnlyWhenAsked();
    void aFailedMoveLeavesTheServersYear();
    void theServersBackupIsAYearFilesBackup();
};

void YearTransferTest::aYearTravelsToTheServerAndBackUnchanged()
{
    const ShopServer shop;
    const FilledYear year;
    const QString before = allRows(year.path());
    QList<int> reported;
    QVERIFY(YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::No,
                                       [&](int percent) { reported << percent; }));
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last(), 100);
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));

    YearDatabase server(QStringLiteral("server"));
    QCOMPARE(server.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
    QCOMPARE(scalar(server.connection(), "SELECT NumberK FROM Data_Anbar WHERE Code = 2").toString(),
             QStringLiteral("3.875"));
    QCOMPARE(scalar(server.connection(), "SELECT MinStock FROM Data_Anbar WHERE Code = 1").toString(),
             QStringLiteral("2.5"));
    QCOMPARE(scalar(server.connection(), "SELECT COUNT(*) FROM ChequeSteps").toInt(), 1);

    TempYearFolder back;
    QVERIFY(YearTransfer::serverToFile(shop.location(), 1405, back.pathFor(1405), Replace::No));
    QCOMPARE(allRows(back.pathFor(1405)), before);

    // The server numbers new rows past the keys it took in.
    QVERIFY(ChequeStates(server.connection()).deposit(1, "1405/09/25", {}));
    QCOMPARE(scalar(server.connection(), "SELECT MAX(R) FROM ChequeSteps").toInt(), 2);
}

// The rows go through the server's COPY, whose text form escapes tabs, line ends and
// backslashes and writes bytes as hexadecimal: every one comes back as it went.
void YearTransferTest::awkwardValuesTravelUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("tab") << QStringLiteral("دفتر\tقلم") << QByteArray("\t\x00", 2);
    QTest::newRow("line ends") << QStringLiteral("a\nb\r\nc") << QByteArray("\n\r");
    QTest::newRow("backslashes") << QStringLiteral("C:\\x\\N\\") << QByteArray("\\x00\\");
    QTest::newRow("no-value mark") << QStringLiteral("\\N") << QByteArray("\\N");
    QTest::newRow("every byte") << QStringLiteral("«ويژه» 12") << [] {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        return all;
    }();
}

void YearTransferTest::awkwardValuesTravelUnchanged()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const ShopServer shop;
    const FilledYear year;
    {
        YearDatabase file(QStringLiteral("awkward"));
        QCOMPARE(file.open(year.path()), YearDatabase::OpenStatus::Opened);
        QSqlQuery update(file.connection());
        QVERIFY(update.prepare(QStringLiteral("UPDATE Data_Anbar SET Name = ? WHERE Code = 1")));
        update.addBindValue(text);
        QVERIFY(update.exec());
        QVERIFY(update.prepare(QStringLiteral("UPDATE Settings SET Logo = ?")));
        update.addBindValue(bytes);
        QVERIFY(update.exec());
        QVERIFY(update.numRowsAffected() > 0);
    }
    const QString before = allRows(year.path());
    QVERIFY(YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::No));
    {
        YearDatabase server(QStringLiteral("server"));
        QCOMPARE(server.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
        QCOMPARE(scalar(server.connection(), "SELECT Name FROM Data_Anbar WHERE Code = 1").toString(), text);
        QCOMPARE(scalar(server.connection(), "SELECT Logo FROM Settings").toByteArray(), bytes);
    }
    TempYearFolder back;
    QVERIFY(YearTransfer::serverToFile(shop.location(), 1405, back.pathFor(1405), Replace::No));
    QCOMPARE(scalar(back.pathFor(1405), "SELECT Name FROM Data_Anbar WHERE Code = 1").toString(), text);
    QCOMPARE(scalar(back.pathFor(1405), "SELECT Logo FROM Settings").toByteArray(), bytes);
    QCOMPARE(allRows(back.pathFor(1405)), before);
}

void YearTransferTest::anExistingYearIsReplacedOnlyWhenAsked()
{
    const ShopServer shop;
    const FilledYear year;
    QVERIFY(YearSchemas(shop.location()).createFresh(QStringLiteral("y1405"), "other", "p"));
    const auto serverUser = [&] {
        YearDatabase server(QStringLiteral("server"));
        server.openOnServer(shop.location(), QStringLiteral("y1405"));
        return scalar(server.connection(), "SELECT UserName FROM System").toString();
    };
    const Status refused = YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::No);
    QCOMPARE(refused.error(), YearTransferTexts::ServerHoldsYear.arg(1405));
    QCOMPARE(serverUser(), QStringLiteral("other"));
    QVERIFY(YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::Yes));
    QCOMPARE(serverUser(), AppFixture::Admin);

    // Back into a folder that has the year's file: the same rule.
    TempYearFolder folder;
    QVERIFY(folder.files().createFresh(1405, "other", "p"));
    const Status kept = YearTransfer::serverToFile(shop.location(), 1405, folder.pathFor(1405), Replace::No);
    QCOMPARE(kept.error(), YearTransferTexts::FolderHoldsYear.arg(1405));
    QCOMPARE(scalar(folder.pathFor(1405), "SELECT UserName FROM System").toString(), QStringLiteral("other"));
    QVERIFY(YearTransfer::serverToFile(shop.location(), 1405, folder.pathFor(1405), Replace::Yes));
    QCOMPARE(allRows(folder.pathFor(1405)), allRows(year.path()));
    QVERIFY(!QFile::exists(folder.pathFor(1405) + ".part"));

    // A year the server does not hold, a file that is not there.
    QCOMPARE(YearTransfer::serverToFile(shop.location(), 1390, folder.pathFor(1390), Replace::No).error(),
             YearTransferTexts::NoServerYear.arg(1390));
    QCOMPARE(YearTransfer::fileToServer(folder.pathFor(1390), shop.location(), 1390, Replace::No).error(),
             YearTransferTexts::NoYearFile.arg(1390));
}

void YearTransferTest::aFailedMoveLeavesTheServersYear()
{
    const ShopServer shop;
    const FilledYear year;
    QVERIFY(YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::No));
    YearDatabase server(QStringLiteral("server"));
    QCOMPARE(server.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
    const QString held = allRows(server.connection());
    server.closeDatabase();

    // A year file keeps what its column's type never enforced; the server refuses it,
    // half way through the move.
    {
        ScratchConnection file(year.path());
        execOrFail(file.db(), "UPDATE Data_FactKh1 SET Code = 'x' WHERE Type = 1");
    }
    const Status failed = YearTransfer::fileToServer(year.path(), shop.location(), 1405, Replace::Yes);
    QCOMPARE(failed.error(), YearTransferTexts::Failed);
    QCOMPARE(server.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
    QCOMPARE(allRows(server.connection()), held);
}

// One backup file for both modes: a backup made on the server unpacks to the same year
// file, and a year file's backup restores into the server; a damaged one changes nothing.
void YearTransferTest::theServersBackupIsAYearFilesBackup()
{
    const ShopServer shop;
    const FilledYear year;
    const QString rows = allRows(year.path());
    QTemporaryDir drive, working, scratch;
    QVERIFY(Backup::backUp({year.path(), 1405, working.path(), drive.path(), {}}));
    QVERIFY(Backup::restoreServerYear(shop.location(), {QString(), 1405, drive.path()}, scratch.path()));
    YearDatabase server(QStringLiteral("server"));
    QCOMPARE(server.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
    QCOMPARE(allRows(year.path()), rows);
    const QString restored = allRows(server.connection());
    QVERIFY(restored.contains(QStringLiteral("|3.875|")));

    // Made on the server after a sale there: the backup holds the sale.
    execOrFail(server.connection(), "UPDATE Data_Anbar SET NumberK = 7 WHERE Code = 1");
    QTemporaryDir secondDrive;
    QList<int> reported;
    const Outcome<QString> made =
        Backup::backUpServerYear(shop.location(), {QString(), 1405, working.path(), secondDrive.path(), {}},
                                 scratch.path(), [&](int percent) { reported << percent; });
    QVERIFY(made);
    QCOMPARE(made.value(), BackupTexts::BackupDone);
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files), QStringList());
    TempYearFolder unpacked;
    QVERIFY(Backup::decompressFile(Backup::backupPath(secondDrive.path(), 1405), unpacked.pathFor(1405)));
    QVERIFY(Backup::checkYearFile(unpacked.pathFor(1405)));
    QCOMPARE(scalar(unpacked.pathFor(1405), "SELECT NumberK FROM Data_Anbar WHERE Code = 1").toInt(), 7);

    // Restoring the first backup puts the server back; a damaged backup leaves it.
    QVERIFY(Backup::restoreServerYear(shop.location(), {QString(), 1405, drive.path()}, scratch.path()));
    QCOMPARE(allRows(server.connection()), restored);
    QFile damaged(Backup::backupPath(secondDrive.path(), 1405));
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() / 2);
    damaged.write("damage");
    damaged.close();
    QVERIFY(!Backup::restoreServerYear(shop.location(), {QString(), 1405, secondDrive.path()}, scratch.path()));
    QCOMPARE(allRows(server.connection()), restored);
}

QTEST_GUILESS_MAIN(YearTransferTest)
#include "tst_year_transfer.moc"
