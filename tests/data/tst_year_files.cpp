#include "catalogue/Parties.h"
#include "data/CarriedRows.h"
#include "data/OpenFailure.h"
#include "data/Schema.h"
#include "data/YearDatabase.h"
#include "data/YearFileCheck.h"
#include "data/YearFiles.h"
#include "kernel/InstallSettings.h"
#include "kernel/Passwords.h"
#include "kernel/Session.h"
#include "money/DueCheques.h"
#include "shell/DatabaseStartup.h"
#include "support/YearFileFixtures.h"
#include "values/Dates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The table name is pasted into the SQL because SQLite cannot bind names, so pass fixed names. The
// count opens the file by its path, so no exclusive connection may still hold it.
qint64 rowCount(const QString &file, const QString &table)
{
    return scalar(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// A year file as it lies on the disk: the file and its journal.
QByteArray fileAndJournal(const QString &path)
{
    return fileBytes(path) + "\n-wal:\n" + fileBytes(path + "-wal");
}

// What the rollover kept when it copied the whole of last year's file, upgraded the copy
// and emptied what a new year does not keep: the new year must hold exactly these rows.
QMap<QString, QString> keptByCopying(const QString &lastYear, const QString &scratch)
{
    if (!QFile::copy(lastYear, scratch))
        return {};
    {
        YearDatabase copy(QStringLiteral("kept-by-copying"));
        if (copy.open(scratch) != YearDatabase::OpenStatus::Opened || !copy.upgradeSchema().ok)
            return {};
        for (const char *statement : {"DELETE FROM Data_FactKh1", "DELETE FROM Data_FactKh2", "DELETE FROM Tasvehesab",
                                      "DELETE FROM CheckBank WHERE State = 2",
                                      "DELETE FROM ChequeSteps WHERE Cheque NOT IN (SELECT R FROM CheckBank)",
                                      "UPDATE CheckBank SET AD = 2, Code_Fact = NULL, Type_Fact = ''"})
            execOrFail(copy.connection(), statement);
    }
    return everyRow(scratch);
}

// Stands in for the password prompt in tests where a year file exists. qFatal ends the whole test
// program, so an unexpected question cannot pass unnoticed; the return merely satisfies the
// compiler.
const auto noPasswordWanted = []() -> std::optional<QString> {
    qFatal("the start-up asked for a password although a year file was there");
    return std::nullopt;
};

// What a case does to the folder before the start.
enum class InTheWay {
    FolderReadOnly,
    FileWithoutPermissions,
    FileOfAnotherUser,
    ForeignFile,
    NoYearFolderReadOnly,
    NewInstallationFolderReadOnly
};

constexpr uid_t kNobody = 65534;

// Root may read and write any file, so a permission is shown by a user who has only the
// rights the bits give: root acts as nobody (its effective ids only, given back after)
// on a folder handed to nobody; any other user acts as itself.
class WithoutRootsRights {
public:
    explicit WithoutRootsRights(const QString &folder)
    {
        if (geteuid() != 0)
            return;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), kNobody, kNobody) == 0);
        QVERIFY(chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);
        m_acting = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    }
    ~WithoutRootsRights()
    {
        if (m_acting)
            QVERIFY(seteuid(0) == 0 && setegid(0) == 0);
    }

private:
    bool m_acting = false;
};

} // namespace

Q_DECLARE_METATYPE(InTheWay)
Q_DECLARE_METATYPE(bazarnova::YearDatabase::Access)
Q_DECLARE_METATYPE(bazarnova::StartupStatus)

class YearFilesTest : public QObject {
    Q_OBJECT
private slots:
    void rollOverCopiesTheNearestEarlierYear();
    void rollOverLooksForwardWhenNothingEarlier();
    void rollOverInAFolderOfAnyName();
    void rollOverCarriesOpenCheques_data();
    void rollOverCarriesOpenCheques();
    void rollOverKeepsPartyCodesGivenOut();
    void rollOverKeepsExactlyWhatLastYearKept_data();
    void rollOverKeepsExactlyWhatLastYearKept();
    void rollOverWhileLastYearIsOpen_data();
    void rollOverWhileLastYearIsOpen();
    void rollOverWhileAnotherProgramWritesLastYear();
    void lastYearsDamagedIndexIsNotCarried();
    void newYearFailingTheCheckIsNotPublished();
    void searchStopsAtTwoHundredYears_data();
    void searchStopsAtTwoHundredYears();
    void secondStartUsesTheYearFileAsItIs();
    void failedRollOverLeavesNoYearFile();
    void startRemovesWhatAKilledRestoreOrRolloverLeft_data();
    void startRemovesWhatAKilledRestoreOrRolloverLeft();
    void newInstallationMakesAFileWithOneAccount();
    void newInstallationCancelledMakesNothing();
    void installersPasswordLeavesTheConfigurationOnceUsed_data();
    void installersPasswordLeavesTheConfigurationOnceUsed();
    void startSaysWhyTheYearDidNotOpen_data();
    void startSaysWhyTheYearDidNotOpen();
    void yearFileIsOwnerOnly();
    void anotherFolderOpensShared();
};

void YearFilesTest::rollOverCopiesTheNearestEarlierYear()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1388);
    makeYearFileWithBusiness(folder.files(), 1389);
    // Marks the nearer year; the goods' barcode and minimum stock come along with them.
    scalar(folder.pathFor(1389), "UPDATE Data_Anbar SET NumberK = 3.5, Barcode = '6260001234567', MinStock = 4");

    YearDatabase database;
    const StartupResult result = openDatabase(database, folder.files(), 1390, noPasswordWanted);
    QCOMPARE(result.status, StartupStatus::Opened);
    QCOMPARE(result.rolledOverFrom, std::optional<int>(1389));
    database.closeDatabase();

    const QString made = folder.pathFor(1390);
    for (const char *emptied : {"Data_FactKh1", "Data_FactKh2", "Tasvehesab"})
        QCOMPARE(rowCount(made, emptied), 0);
    // The cheque falls due on 1390/05/20, in the new year.
    for (const char *kept :
         {"Data_Anbar", "Group_Anbar", "Data_cust", "Data_Person", "Settings", "System", "CheckBank", "Hazeneh"})
        QCOMPARE(rowCount(made, kept), 1);
    QCOMPARE(scalar(made, "SELECT NumberK FROM Data_Anbar").toDouble(), 3.5);
    QCOMPARE(scalar(made, "SELECT Barcode FROM Data_Anbar").toString(), QStringLiteral("6260001234567"));
    QCOMPARE(scalar(made, "SELECT MinStock FROM Data_Anbar").toDouble(), 4.0);
    // The source year is left as it was.
    QCOMPARE(rowCount(folder.pathFor(1389), "Data_FactKh1"), 1);
    QCOMPARE(rowCount(folder.pathFor(1389), "CheckBank"), 1);
    QCOMPARE(rowCount(folder.pathFor(1389), "Tasvehesab"), 1);
}

// Last year's file is read through a URI: a folder named with any letters still works.
void YearFilesTest::rollOverInAFolderOfAnyName()
{
    TempYearFolder base;
    const YearFiles files(QDir(base.path()).filePath("دفتر #1 ?a=b %20&"));
    QVERIFY(QDir().mkpath(files.folder()));
    makeYearFileWithBusiness(files, 1389);
    QVERIFY(files.rollOverYear(1390).ok());
    QCOMPARE(scalar(files.pathFor(1390), "SELECT Name FROM Data_Anbar").toString(), QStringLiteral("شير"));
}

// With no year before 1390 the search turns to later ones and takes the nearest, 1391 rather than
// 1395. The copy is emptied of invoices just as one from an earlier year is.
void YearFilesTest::rollOverLooksForwardWhenNothingEarlier()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1391);
    makeYearFileWithBusiness(folder.files(), 1395);
    QCOMPARE(folder.files().findSourceYear(1390), std::optional<int>(1391));
    QVERIFY(folder.files().rollOverYear(1390).ok());
    QCOMPARE(rowCount(folder.pathFor(1390), "Data_Anbar"), 1);
    QCOMPARE(rowCount(folder.pathFor(1390), "Data_FactKh1"), 0);
}

// State 2, cleared or paid, is what keeps a cheque behind; neither the direction nor the due date
// decides. The issued cheque due on 1390/01/05 stays although it falls in the new year, while the
// one in hand since 1389/03/01 comes along although it is long overdue.
void YearFilesTest::rollOverCarriesOpenCheques_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QVariant>("state"); // CheckBank.State; null in files older than states
    QTest::addColumn<bool>("carried");
    // An invalid QVariant is bound as SQL NULL, which is how a cheque without a recorded state is
    // written.
    const QVariant none;
    const QString received = QStringLiteral("وارده");
    const QString issued = QStringLiteral("صادره");
    QTest::newRow("in hand, due next month") << "1390/02/15" << received << QVariant(0) << true;
    QTest::newRow("in hand, due on the new year's first day") << "1390/01/01" << received << QVariant(0) << true;
    QTest::newRow("in hand, due long ago") << "1389/03/01" << received << none << true;
    QTest::newRow("deposited last year") << "1389/12/29" << received << QVariant(1) << true;
    QTest::newRow("bounced") << "1389/11/01" << received << QVariant(3) << true;
    QTest::newRow("passed on") << "1390/01/10" << received << QVariant(4) << true;
    QTest::newRow("cleared") << "1389/12/01" << received << QVariant(2) << false;
    QTest::newRow("issued, not yet paid") << "1389/12/20" << issued << QVariant(0) << true;
    QTest::newRow("issued and paid") << "1390/01/05" << issued << QVariant(2) << false;
}

// Last year's settlement rows would count as payments of this year's invoices of the
// same codes, so they stay behind with the invoices. A cheque not yet cleared or paid
// comes along with its state and the steps that led there, free of the invoice it
// settled, so that it is still reminded and followed; a cleared or paid one stays behind.
void YearFilesTest::rollOverCarriesOpenCheques()
{
    QFETCH(QString, due);
    QFETCH(QString, direction);
    QFETCH(QVariant, state);
    QFETCH(bool, carried);
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    {
        // The block ends the exclusive connection, so that the rollover can read the source file
        // afterwards.
        YearDatabase source(QStringLiteral("source"));
        QCOMPARE(source.open(folder.pathFor(1389)), YearDatabase::OpenStatus::Opened);
        const QSqlDatabase db = source.connection();
        // The fixture brings a cheque of its own; without it, the counts below speak of cheque 5
        // alone.
        execOrFail(db, "DELETE FROM CheckBank");
        QSqlQuery query(db);
        // Cheque 5 was taken into the settlement of sale 1.
        query.prepare("INSERT INTO CheckBank (R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, "
                      "PricedView, \"Desc\", State, StateDate) VALUES (5, 1, 1, 'فروش', :P2, 'علي رضايي', '778899', "
                      ":P0, :P1, 250000, '250,000', 'چک دوم', :P3, :P4)");
        query.bindValue(":P0", due);
        query.bindValue(":P1", DateKey(due));
        query.bindValue(":P2", direction);
        query.bindValue(":P3", state);
        // A cheque without a state gets no state date either, and below no step, so the row looks
        // like one written before states were kept.
        query.bindValue(":P4", state.isNull() ? QVariant() : QVariant(QStringLiteral("1389/12/25")));
        QVERIFY(query.exec());
        if (!state.isNull()) {
            query.prepare("INSERT INTO ChequeSteps (Cheque, State, StateDate, Note) VALUES (5, :P0, '1389/12/25', "
                          "'گام آخر')");
            query.bindValue(":P0", state);
            QVERIFY(query.exec());
        }
        // The settlement row points at cheque 5 through R_ChB. It has to stay behind even when the
        // cheque itself is carried, which is why the two tables are counted separately below.
        execOrFail(db, "INSERT INTO Tasvehesab (R, Code, Type, TypeDP, R_ChB, TypeCh, NF_Ch, NumCh, DateChD, Priced, "
                       "PricedView) VALUES (2, 1, 3, 'چکي', 5, 'وارده', 'علي رضايي', '778899', '1389/06/01', 250000, "
                       "'250,000')");
    }
    QVERIFY(folder.files().rollOverYear(1390).ok());

    YearDatabase made;
    QCOMPARE(made.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    const QSqlDatabase db = made.connection();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM CheckBank").toInt(), carried ? 1 : 0);
    // Asks through the same lookup that finds due cheques, so a carried cheque is shown to be
    // found under its own due date and not merely to be present.
    QCOMPARE(chequesDueOn(db, DateKey(due)), carried ? 1 : 0);
    // Steps follow their cheque: one is expected when the cheque was carried and had a state, and
    // none is left over from a cheque that stayed behind.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ChequeSteps").toInt(), carried && !state.isNull() ? 1 : 0);
    if (!carried)
        return;
    // Null is compared apart from the number, because a null QVariant also reads as 0 and would
    // pass for state 0, in hand.
    QCOMPARE(scalar(db, "SELECT State FROM CheckBank").isNull(), state.isNull());
    QCOMPARE(scalar(db, "SELECT State FROM CheckBank").toInt(), state.toInt());
    if (!state.isNull())
        QCOMPARE(scalar(db, "SELECT StateDate FROM CheckBank").toString(), QStringLiteral("1389/12/25"));
    QSqlQuery query(db);
    // The link to the settlement is undone (AD goes from 1 to 2, and the invoice's code and type
    // are cleared), while the number, name, amount and both forms of the due date must arrive
    // unchanged.
    QVERIFY(query.exec("SELECT R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, PricedView, "
                       "\"Desc\" FROM CheckBank"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 5);
    QCOMPARE(query.value(1).toInt(), 2); // a cheque of the register, no longer of a settlement
    QVERIFY(query.value(2).isNull());
    QVERIFY(query.value(3).toString().isEmpty());
    QCOMPARE(query.value(4).toString(), direction);
    QCOMPARE(query.value(5).toString(), QStringLiteral("علي رضايي"));
    QCOMPARE(query.value(6).toString(), QStringLiteral("778899"));
    QCOMPARE(query.value(7).toString(), due);
    QCOMPARE(query.value(8).toInt(), DateKey(due));
    QCOMPARE(query.value(9).toLongLong(), 250000);
    QCOMPARE(query.value(10).toString(), QStringLiteral("250,000"));
    QCOMPARE(query.value(11).toString(), QStringLiteral("چک دوم"));
}

// Parties carry over by code, and so does the highest code given out: the customer
// deleted last year does not hand its code to this year's first new customer.
void YearFilesTest::rollOverKeepsPartyCodesGivenOut()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389); // customer 1 and seller 1
    {
        YearDatabase source(QStringLiteral("source"));
        QCOMPARE(source.open(folder.pathFor(1389)), YearDatabase::OpenStatus::Opened);
        QVERIFY(source.upgradeSchema().ok);
        // Codes 2 and 3 are given out and 3 is taken back, so the highest code in the table is 2
        // but the highest ever given out is 3.
        Parties customers(source.connection(), PartyKind::Customer);
        QCOMPARE(customers.add({0, 0, "مريم", "احمدي", {}, {}, {}, {}}).value(), 2);
        QCOMPARE(customers.add({0, 0, "زهرا", "نوري", {}, {}, {}, {}}).value(), 3);
        QVERIFY(customers.remove(3).ok());
    }
    QVERIFY(folder.files().rollOverYear(1390).ok());
    YearDatabase made;
    QCOMPARE(made.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    // Counting on from the rows that are left would give 3 again, the deleted customer's code; 4
    // shows that the record of codes given out came along.
    QCOMPARE(Parties(made.connection(), PartyKind::Customer).add({0, 0, "سارا", "اميني", {}, {}, {}, {}}).value(), 4);
    // Sellers are numbered apart from customers: with seller 1 alone the next code is 2, whatever
    // was added above.
    QCOMPARE(Parties(made.connection(), PartyKind::Seller).nextCode(), 2);
}

void YearFilesTest::rollOverKeepsExactlyWhatLastYearKept_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::newRow("last year of this program") << false;
    QTest::newRow("last year of an older installation") << true;
}

// The new year is made afresh, not copied: it holds the same rows, down to the key
// counters, as the whole of last year copied and emptied of what does not carry over.
// Last year's file is only read: it stays as it was, byte for byte.
void YearFilesTest::rollOverKeepsExactlyWhatLastYearKept()
{
    QFETCH(bool, legacy);
    TempYearFolder folder;
    const QString lastYear = folder.pathFor(1389);
    if (legacy) {
        makeLegacyYearFile(lastYear);
    } else {
        makeYearFileWithBusiness(folder.files(), 1389);
        addMoreBusiness(lastYear);
    }
    const QByteArray before = fileAndJournal(lastYear);
    const QMap<QString, QString> expected = keptByCopying(lastYear, QDir(folder.path()).filePath("copied"));
    QVERIFY(!expected.isEmpty());

    QVERIFY(folder.files().rollOverYear(1390).ok());
    QVERIFY(fileAndJournal(lastYear) == before);
    QCOMPARE(QDir(folder.path()).entryList({"1389*"}, QDir::Files), QStringList{"1389.sqlite"});
    QVERIFY(YearFileCheck::fileIsSound(folder.pathFor(1390)));
    const QMap<QString, QString> made = everyRow(folder.pathFor(1390));
    for (auto table = expected.cbegin(); table != expected.cend(); ++table) {
        // The upgraded copy of an older installation's file drops the key counter of a
        // table that never gave a key (0); the new year carries it as it stands.
        if (legacy && table.key() == "sqlite_sequence")
            continue;
        QCOMPARE(made.value(table.key()), table.value());
    }
    if (!legacy)
        QVERIFY(made.value("ChequeSteps").contains("برگشتي")); // the case is not empty
}

void YearFilesTest::rollOverWhileLastYearIsOpen_data()
{
    QTest::addColumn<YearDatabase::Access>("access");
    QTest::addColumn<bool>("committed"); // whether the other program's change is committed
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("stock"); // of the new year's goods
    QTest::newRow("held by another copy of the program") << YearDatabase::Access::Exclusive << true << true << 0.0;
    QTest::newRow("shared, a change half done") << YearDatabase::Access::Shared << false << false << 12.5;
    QTest::newRow("shared, a change only in the journal") << YearDatabase::Access::Shared << true << false << 99.0;
}

// A new year made while another program has last year's file open: refused while a copy
// of the program holds it, else made from one state of it (what was committed), and
// never a damaged file. Last year's file and journal are not touched either way.
void YearFilesTest::rollOverWhileLastYearIsOpen()
{
    QFETCH(YearDatabase::Access, access);
    QFETCH(bool, committed);
    QFETCH(bool, refused);
    QFETCH(double, stock);
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    YearDatabase other(QStringLiteral("other"));
    QCOMPARE(other.open(folder.pathFor(1389), access), YearDatabase::OpenStatus::Opened);
    QSqlQuery change(other.connection());
    if (!committed)
        QVERIFY(change.exec("BEGIN"));
    QVERIFY(change.exec("UPDATE Data_Anbar SET NumberK = 99, BNumberK = 99"));
    QVERIFY(change.exec("INSERT INTO Data_cust (R, Code, Name, Family) VALUES (2, 2, 'مريم', 'احمدي')"));
    const QByteArray before = fileAndJournal(folder.pathFor(1389));

    const Status rolled = folder.files().rollOverYear(1390);
    QVERIFY(fileAndJournal(folder.pathFor(1389)) == before);
    if (refused) {
        QVERIFY(!rolled.ok());
        QCOMPARE(rolled.error(), YearFileTexts::LastYearInUse.arg(1389));
        QCOMPARE(QDir(folder.path()).entryList({"1390*"}, QDir::Files), QStringList());
        return;
    }
    QVERIFY2(rolled.ok(), qPrintable(rolled.error()));
    QVERIFY(YearFileCheck::fileIsSound(folder.pathFor(1390)));
    QCOMPARE(scalar(folder.pathFor(1390), "SELECT NumberK FROM Data_Anbar").toDouble(), stock);
    QCOMPARE(scalar(folder.pathFor(1390), "SELECT COUNT(*) FROM Data_cust").toInt(), committed ? 2 : 1);
    if (!committed)
        QVERIFY(change.exec("ROLLBACK"));
}

// Another program stores, changes and settles invoices in last year's file, shared, while
// new years are made from it: each is made from one state of it and passes the check
// (a copy of the file and its journal taken meanwhile failed it now and then).
void YearFilesTest::rollOverWhileAnotherProgramWritesLastYear()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(CRASH_WORKER), {"invoices", folder.pathFor(1389), "7", "shared"});
    const auto stop = qScopeGuard([&] {
        worker.kill();
        worker.waitForFinished(10000);
    });
    QVERIFY(worker.waitForReadyRead(30000) && worker.readAllStandardOutput().startsWith("ready"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Status rolled = folder.files().rollOverYear(1390);
        QVERIFY2(rolled.ok(), qPrintable(rolled.error()));
        QVERIFY(YearFileCheck::fileIsSound(folder.pathFor(1390)));
        YearDatabase made(QStringLiteral("made"));
        QCOMPARE(made.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
        QVERIFY(made.upgradeSchema().ok);
        QCOMPARE(scalar(made.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
        QCOMPARE(scalar(made.connection(), "SELECT COUNT(*) FROM Data_Anbar").toInt(), 1);
        made.closeDatabase();
        removeWithCompanions(folder.pathFor(1390));
    }
    QCOMPARE(worker.state(), QProcess::Running); // it wrote all along
}

// Last year's goods name index holds entries of the goods' codes under its right
// definition (damage only a check sees): copied as stored, they would fail the new year's
// check, so the new year is made again with its index entries worked out from the rows.
void YearFilesTest::lastYearsDamagedIndexIsNotCarried()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    const QString lastYear = folder.pathFor(1389);
    const auto defineNameIndex = [&](const char *columns) {
        ScratchConnection file(lastYear);
        execOrFail(file.db(), "PRAGMA writable_schema = ON");
        execOrFail(file.db(), QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX Data_Anbar_Name ON "
                                             "Data_Anbar (%1)' WHERE name = 'Data_Anbar_Name'")
                                  .arg(columns));
    };
    defineNameIndex("Code");
    execOrFail(ScratchConnection(lastYear).db(), "REINDEX Data_Anbar_Name");
    defineNameIndex("Name");
    QVERIFY(!YearFileCheck::fileIsSound(lastYear));

    QVERIFY(folder.files().rollOverYear(1390).ok());
    QVERIFY(YearFileCheck::fileIsSound(folder.pathFor(1390)));
    QCOMPARE(scalar(folder.pathFor(1390), "SELECT Code FROM Data_Anbar INDEXED BY Data_Anbar_Name WHERE Name = 'شير'")
                 .toInt(),
             1);
}

// A made file that fails the check (here its goods name index says it indexes codes, so
// its entries disagree with the rows) never takes the year's name, and nothing is left.
void YearFilesTest::newYearFailingTheCheckIsNotPublished()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    const CarriedRowsStep damage = [](const CarryingYear &year) {
        QSqlQuery query(year.newYear());
        return query.exec("PRAGMA writable_schema = ON")
               && query.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX Data_Anbar_Name ON Data_Anbar (Code)' "
                             "WHERE name = 'Data_Anbar_Name'");
    };
    const Status rolled = folder.files().rollOverYear(1390, carriedRowsSteps() + QList<CarriedRowsStep>{damage});
    QVERIFY(!rolled.ok());
    QVERIFY(rolled.error().startsWith(YearFileTexts::CopyFailed));
    QCOMPARE(QDir(folder.path()).entryList({"1390*"}, QDir::Files), QStringList());
    // Without the damage the same year is made.
    QVERIFY(folder.files().rollOverYear(1390).ok());
}

// The limit is inclusive on both sides of 1390: 1190 and 1590 lie exactly 200 years away and are
// found, 1189 and 1591 lie 201 away and are not.
void YearFilesTest::searchStopsAtTwoHundredYears_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<bool>("found");
    QTest::newRow("200 back") << 1190 << true;
    QTest::newRow("201 back") << 1189 << false;
    QTest::newRow("200 forward") << 1590 << true;
    QTest::newRow("201 forward") << 1591 << false;
}

void YearFilesTest::searchStopsAtTwoHundredYears()
{
    QFETCH(int, existing);
    QFETCH(bool, found);
    TempYearFolder folder;
    // An empty file is enough, since the search is expected to find a year by its file being there
    // and not by what it holds.
    QFile file(folder.pathFor(existing));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(folder.files().findSourceYear(1390).has_value(), found);
}

// The first start rolls 1389 over into 1390. The second must find that file and leave it alone, or
// work entered in between would be lost.
void YearFilesTest::secondStartUsesTheYearFileAsItIs()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    {
        YearDatabase first;
        QCOMPARE(openDatabase(first, folder.files(), 1390, noPasswordWanted).status, StartupStatus::Opened);
        QSqlQuery query(first.connection());
        // This invoice is the marker: a rollover empties Data_FactKh1, so if the second start made
        // the file anew the count below would be 0.
        QVERIFY(query.exec("INSERT INTO Data_FactKh1 (R, Code, Type) VALUES (1, 1, 3)"));
    }
    YearDatabase second;
    const StartupResult again = openDatabase(second, folder.files(), 1390, noPasswordWanted);
    QCOMPARE(again.status, StartupStatus::Opened);
    // An empty rolledOverFrom says that no copy was made this time.
    QVERIFY(!again.rolledOverFrom);
    QCOMPARE(scalar(second.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
}

// A half-made 1390 file would be worse than none, because the next start would take it as it is
// instead of rolling over again. The failure must therefore leave neither the year file nor the
// .part file.
void YearFilesTest::failedRollOverLeavesNoYearFile()
{
    TempYearFolder folder;
    QFile damaged(folder.pathFor(1389));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The name makes this file the source for 1390, but its bytes lack the header of an SQLite
    // database, so the rollover gets as far as choosing it and then fails.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();

    YearDatabase database;
    QCOMPARE(openDatabase(database, folder.files(), 1390, noPasswordWanted).status, StartupStatus::Failed);
    QVERIFY(!QFile::exists(folder.pathFor(1390)));
    QVERIFY(!QFile::exists(folder.pathFor(1390) + ".part"));
}

// Each row names the working file of an interrupted job together with SQLite's side files, which
// have to go as well.
void YearFilesTest::startRemovesWhatAKilledRestoreOrRolloverLeft_data()
{
    QTest::addColumn<QStringList>("leftovers");
    QTest::newRow("restore killed while unpacking")
        << QStringList{"1390.sqlite.restore", "1390.sqlite.restore-wal", "1390.sqlite.restore-shm"};
    QTest::newRow("rollover killed while emptying") << QStringList{"1390.sqlite.part", "1390.sqlite.part-wal"};
}

void YearFilesTest::startRemovesWhatAKilledRestoreOrRolloverLeft()
{
    QFETCH(QStringList, leftovers);
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    // A full-size copy of the year beside it, as a killed restore leaves it.
    const QByteArray copy = fileBytes(folder.pathFor(1390));
    // The -wal file gets the bytes of the year file too, so the leftovers are large files with
    // content and not empty names.
    for (const QString &name : leftovers) {
        QFile file(QDir(folder.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.endsWith("-shm") ? QByteArray(32768, '\0') : copy);
    }

    YearDatabase database;
    QCOMPARE(openDatabase(database, folder.files(), 1390, noPasswordWanted).status, StartupStatus::Opened);
    // The patterns also match the side files, whose names carry on after .restore or .part.
    QCOMPARE(QDir(folder.path()).entryList({"*.restore*", "*.part*"}, QDir::Files), QStringList());
    // The invoice shows that the clean-up spared the real year file, and that 1390 was not made
    // anew by a rollover.
    QCOMPARE(scalar(database.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
}

// With no year file in the folder, the start asks for a password once and makes a file with one
// settings row and one account. The password must be stored as a hash that accepts the very same
// text and nothing that differs in a letter's case.
void YearFilesTest::newInstallationMakesAFileWithOneAccount()
{
    TempYearFolder folder;
    int asked = 0;
    YearDatabase database;
    const StartupResult result = openDatabase(database, folder.files(), 1405, [&] {
        ++asked;
        return std::optional<QString>(QStringLiteral("رمز-secret"));
    });
    QCOMPARE(result.status, StartupStatus::Opened);
    QVERIFY(result.createdNew);
    QCOMPARE(asked, 1);
    // A file made a moment ago must also get through the upgrade that older files need.
    QVERIFY(database.upgradeSchema().ok);

    const QSqlDatabase db = database.connection();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Settings").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT RowF FROM Settings").toInt(), 15);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM System").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT UserName FROM System").toString(), StartupTexts::DefaultAccount);
    const QString stored = scalar(db, "SELECT PassWord FROM System").toString();
    // Looks for the Latin part of the password in the stored value, which would be there if the
    // text had been saved as typed.
    QVERIFY(!stored.contains("secret"));
    QVERIFY(Passwords::isHashed(stored));
    QVERIFY(Passwords::matchesHash(stored, QStringLiteral("رمز-secret")));
    // Differs from the right password in the capital S alone.
    QVERIFY(!Passwords::matchesHash(stored, QStringLiteral("رمز-Secret")));
}

void YearFilesTest::newInstallationCancelledMakesNothing()
{
    TempYearFolder folder;
    YearDatabase database;
    const StartupResult result = openDatabase(database, folder.files(), 1405, [] { return std::optional<QString>(); });
    QCOMPARE(result.status, StartupStatus::Cancelled);
    QVERIFY(!QFile::exists(folder.pathFor(1405)));
}

void YearFilesTest::installersPasswordLeavesTheConfigurationOnceUsed_data()
{
    QTest::addColumn<bool>("yearMade");
    QTest::newRow("the first year made with it") << true;
    QTest::newRow("the year could not be made: kept for the next start") << false;
}

void YearFilesTest::installersPasswordLeavesTheConfigurationOnceUsed()
{
    QFETCH(bool, yearMade);
    TempYearFolder folder;
    const QString configurationFile = QDir(folder.path()).filePath("Bazarnova.conf");
    // Where the year file should go, a folder already takes its name.
    if (!yearMade)
        QVERIFY(QDir().mkpath(QDir(folder.path()).filePath("years/1405.sqlite.part")));
    const YearFiles files(QDir(folder.path()).filePath("years"));
    {
        QSettings configuration(configurationFile, QSettings::IniFormat);
        configuration.setValue(InstallSettings::InitialPasswordKey, "installer-secret");
        configuration.setValue(InstallSettings::LegacyPasswordShiftKey, 7);
    }
    QSettings configuration(configurationFile, QSettings::IniFormat);
    YearDatabase database;
    const StartupResult result = openDatabase(database, files, 1405, FirstPassword(configuration, noPasswordWanted));
    QCOMPARE(result.createdNew, yearMade);
    QCOMPARE(configuration.contains(InstallSettings::InitialPasswordKey), !yearMade);
    QCOMPARE(fileBytes(configurationFile).contains("installer-secret"), !yearMade);
    QCOMPARE(configuration.value(InstallSettings::LegacyPasswordShiftKey).toInt(), 7); // the rest stays
    if (yearMade) {
        const QString stored = scalar(database.connection(), "SELECT PassWord FROM System").toString();
        QVERIFY(Passwords::matchesHash(stored, QStringLiteral("installer-secret")));
    }
}

void YearFilesTest::startSaysWhyTheYearDidNotOpen_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::addColumn<StartupStatus>("status");
    QTest::addColumn<QString>("making"); // the message of the year's making, before the cause
    QTest::addColumn<QString>("cause");  // %1: the year file or its folder, %2: the file's owner
    QTest::addColumn<bool>("namesFolder");
    QTest::newRow("folder not writable") << InTheWay::FolderReadOnly << StartupStatus::Failed << QString()
                                         << OpenFailureTexts::FolderNotWritable << true;
    QTest::newRow("file without read and write permission") << InTheWay::FileWithoutPermissions << StartupStatus::Failed
                                                            << QString() << OpenFailureTexts::NotPermitted << false;
    QTest::newRow("file of another user") << InTheWay::FileOfAnotherUser << StartupStatus::Failed << QString()
                                          << OpenFailureTexts::OwnedByAnotherUser << false;
    QTest::newRow("not a year file: the restore is offered")
        << InTheWay::ForeignFile << StartupStatus::NotAYearFile << QString() << OpenFailureTexts::NotAYearFile << false;
    QTest::newRow("new year's file in a folder not writable")
        << InTheWay::NoYearFolderReadOnly << StartupStatus::Failed << YearFileTexts::CopyFailed
        << OpenFailureTexts::FolderNotWritable << true;
    // Said before the first password is asked (noPasswordWanted stops the test if it is).
    QTest::newRow("new installation in a folder not writable")
        << InTheWay::NewInstallationFolderReadOnly << StartupStatus::Failed << QString()
        << OpenFailureTexts::FolderNotWritable << true;
}

void YearFilesTest::startSaysWhyTheYearDidNotOpen()
{
    QFETCH(InTheWay, inTheWay);
    QFETCH(StartupStatus, status);
    QFETCH(QString, making);
    QFETCH(QString, cause);
    QFETCH(bool, namesFolder);
    if (inTheWay == InTheWay::FileOfAnotherUser && geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TempYearFolder folder;
    const QString yearFile = folder.pathFor(1405);
    if (inTheWay != InTheWay::NewInstallationFolderReadOnly)
        makeYearFileWithBusiness(folder.files(), inTheWay == InTheWay::NoYearFolderReadOnly ? 1404 : 1405);
    const QByteArray path = QFile::encodeName(yearFile);
    const QByteArray folderPath = QFile::encodeName(folder.path());
    const auto restoreRights = qScopeGuard([&] {
        chmod(folderPath.constData(), 0700);
        chmod(path.constData(), 0600);
    });
    if (inTheWay == InTheWay::ForeignFile) {
        QFile foreign(yearFile);
        QVERIFY(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
        foreign.write(QByteArray(8192, 'x'));
    }
    WithoutRootsRights acting(folder.path());
    if (QTest::currentTestFailed())
        return;
    if (inTheWay == InTheWay::FolderReadOnly || inTheWay == InTheWay::NoYearFolderReadOnly
        || inTheWay == InTheWay::NewInstallationFolderReadOnly)
        QVERIFY(chmod(folderPath.constData(), 0500) == 0);
    if (inTheWay == InTheWay::FileWithoutPermissions)
        QVERIFY(chmod(path.constData(), 0) == 0);
    if (inTheWay == InTheWay::FileOfAnotherUser) {
        // Root takes it back for a moment, as nobody could not give it away.
        QVERIFY(seteuid(0) == 0);
        QVERIFY(chown(path.constData(), 0, 0) == 0);
        QVERIFY(seteuid(kNobody) == 0);
    }

    YearDatabase database;
    const StartupResult result = openDatabase(database, folder.files(), 1405, noPasswordWanted);
    QCOMPARE(result.status, status);
    QVERIFY(!database.isOpen());
    const QString named = QDir::toNativeSeparators(namesFolder ? folder.path() : yearFile);
    const QString expectedCause = inTheWay == InTheWay::FileOfAnotherUser ? cause.arg(named, "root") : cause.arg(named);
    QCOMPARE(result.cause, making.isEmpty() ? expectedCause : making + '\n' + expectedCause);
    QCOMPARE(openFailedText(result), YearFileTexts::OpenFailed + '\n' + result.cause);
}

// Covers a file made by the fixture and one made by a rollover, because a copy gets its
// permissions separately from its source.
void YearFilesTest::yearFileIsOwnerOnly()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    QVERIFY(folder.files().rollOverYear(1390).ok());
    for (int year : {1389, 1390}) {
        const QFileDevice::Permissions permissions = QFile::permissions(folder.pathFor(year));
        QVERIFY(permissions & QFileDevice::ReadOwner);
        // The mask is tested as a whole, so a single one of these bits being set is enough to
        // fail.
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
    }
}

// Moves an open database from the start folder to another one that holds only the year before. The
// switch has to roll 1404 over into 1405 there, open the result shared and release the file it
// held until then.
void YearFilesTest::anotherFolderOpensShared()
{
    TempYearFolder startFolder;
    TempYearFolder otherFolder;
    makeYearFileWithBusiness(startFolder.files(), 1405);
    makeYearFileWithBusiness(otherFolder.files(), 1404); // the other folder lacks this year
    // 15 December 2026 falls in the Persian year 1405, so the session's current year is the one
    // the start folder has and the other folder lacks.
    const FixedClock clock(QDate(2026, 12, 15));
    Session session(QStringLiteral("/program"), startFolder.path(), clock);

    YearDatabase database;
    QCOMPARE(database.open(startFolder.pathFor(1405)), YearDatabase::OpenStatus::Opened);
    session.setDatabaseFolder(otherFolder.path());
    // The database is still open on the start folder's file here, so this call has to change files
    // as well as the kind of access.
    QVERIFY(openYearFileShared(database, otherFolder.path(), session.currentYear()));
    QCOMPARE(session.databaseFolder(), otherFolder.path());
    QCOMPARE(session.yearFilePath(), otherFolder.pathFor(1405));
    QCOMPARE(database.filePath(), otherFolder.pathFor(1405));
    QCOMPARE(database.access(), YearDatabase::Access::Shared);
    QCOMPARE(scalar(database.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0); // rolled over

    // Shared: another connection opens the same file, and the start folder's file is free again.
    YearDatabase other(QStringLiteral("other"));
    QCOMPARE(other.open(otherFolder.pathFor(1405), YearDatabase::Access::Shared), YearDatabase::OpenStatus::Opened);
    YearDatabase start(QStringLiteral("start"));
    // This open asks for exclusive access, the default, and would be turned away as InUse if the
    // first database still held the file.
    QCOMPARE(start.open(startFolder.pathFor(1405)), YearDatabase::OpenStatus::Opened);
}

QTEST_GUILESS_MAIN(YearFilesTest)
#include "tst_year_files.moc"
