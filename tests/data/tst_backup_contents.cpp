// What a backup and a restore let through beyond SQLite's structure: nothing foreign, books that agree, older files.
#include "books/BooksCheck.h"
#include "data/SchemaUpgrade.h"
#include "data/YearFileCheck.h"
#include "demo/DemoYear.h"
#include "money/ChequeStates.h"
#include "money/Settlements.h"
#include "shell/Backup.h"
#include "support/MoneyScene.h"
#include "support/YearFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <stdexcept>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

constexpr int kYear = 1390;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("not written: %s", qPrintable(path));
}

// This year's file in its folder, and a drive whose backup is a year file written by the test.
struct RestoreScene {
    TempYearFolder database;
    TempYearFolder source; // the file the drive's backup is made of
    QTemporaryDir drive;

    RestoreScene()
    {
        makeYearFileWithBusiness(database.files(), kYear);
        makeYearFileWithBusiness(source.files(), kYear);
    }
    QString yearFile() const { return database.pathFor(kYear); }
    QString sourceFile() const { return source.pathFor(kYear); }
    // The drive's backup: the source file after the statements.
    void packSource(const QStringList &statements) const
    {
        {
            ScratchConnection file(sourceFile());
            for (const QString &statement : statements)
                execOrFail(file.db(), statement);
        }
        writeBytes(Backup::backupPath(drive.path(), kYear), zlibLevel1(fileBytes(sourceFile())));
    }
    Status restore() const { return Backup::restore({yearFile(), kYear, drive.path()}); }
    // Refused with this message, leaving the year file and its folder as they were.
    void refusesWith(const QString &error) const
    {
        const QByteArray before = fileBytes(yearFile());
        QCOMPARE(restore().error(), error);
        QCOMPARE(fileBytes(yearFile()), before);
        QCOMPARE(databaseFiles(), QStringList{"1390.sqlite"});
    }
    QStringList databaseFiles() const { return QDir(database.path()).entryList(QDir::Files); }
};

// The fixture's older file with its books whole (its purchase gets the line it stands
// for: 4 at 900,001.25 less 5 rials) and without the index of its own.
void makeLegacyYearFileWithWholeBooks(const QString &path)
{
    makeLegacyYearFile(path);
    ScratchConnection file(path);
    execOrFail(file.db(), "DROP INDEX Old_FactKh1_Date");
    execOrFail(file.db(), "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N4, N5) "
                          "VALUES (3, 1, 1, 2, 2, 3, 'برنج', '900,001.25', '4', '3,600,005')");
}

QString rowsOfEveryTable(const QString &path)
{
    ScratchConnection file(path);
    QString text;
    for (const TableDefinition &table : Schema::tables() + Schema::ownTables())
        text += table.name + ":\n" + tableRows(file.db(), table.name);
    return text;
}

} // namespace

class BackupContentsTest : public QObject {
    Q_OBJECT
private slots:
    void foreignObjectsAreRefused_data();
    void foreignObjectsAreRefused();
    void aBackupOfAFileWithSomethingForeignKeepsTheSoundOne();
    void booksThatDisagreeAreRefused_data();
    void booksThatDisagreeAreRefused();
    void aBackupOfBooksThatDisagreeKeepsTheSoundOne();
    void booksTheProgramKeptRestore();
    void aYearOfEveryKindOfInvoiceAgrees();
    void anOlderFilesBackupRestoresUpgraded();
    void singleBitFlipsAreRefusedOrLeaveTheFiguresAlone();
};

void BackupContentsTest::foreignObjectsAreRefused_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("name");
    QTest::newRow("a trigger zeroing the prices at the next sale")
        << QStringList{"CREATE TRIGGER Zero AFTER INSERT ON Data_FactKh2 BEGIN UPDATE Data_Anbar SET Price = 0; END"}
        << BackupTexts::TriggerWord << "Zero";
    QTest::newRow("a view") << QStringList{"CREATE VIEW Prices AS SELECT Name, Price FROM Data_Anbar"}
                            << BackupTexts::ViewWord << "Prices";
    QTest::newRow("a table") << QStringList{"CREATE TABLE Notes (Text TEXT)"} << BackupTexts::TableWord << "Notes";
    QTest::newRow("an index") << QStringList{"CREATE INDEX Goods_Price ON Data_Anbar (Price)"} << BackupTexts::IndexWord
                              << "Goods_Price";
    QTest::newRow("an index of the program's name made unique")
        << QStringList{"DROP INDEX Data_Anbar_Name", "CREATE UNIQUE INDEX Data_Anbar_Name ON Data_Anbar (Name)"}
        << BackupTexts::IndexWord << "Data_Anbar_Name";
    QTest::newRow("an index of the program's name on another table")
        << QStringList{"DROP INDEX Hazeneh_Date", "CREATE INDEX Hazeneh_Date ON Data_cust (Code)"}
        << BackupTexts::IndexWord << "Hazeneh_Date";
}

void BackupContentsTest::foreignObjectsAreRefused()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, word);
    QFETCH(QString, name);
    RestoreScene scene;
    scene.packSource(statements);
    scene.refusesWith(BackupTexts::ForeignObject.arg(word, name));
}

void BackupContentsTest::aBackupOfAFileWithSomethingForeignKeepsTheSoundOne()
{
    RestoreScene scene;
    QTemporaryDir working;
    const Backup::BackupRequest request{scene.sourceFile(), kYear, working.path(), scene.drive.path(), {}};
    QCOMPARE(Backup::backUp(request).valueOr(QString()), BackupTexts::BackupDone);
    const QByteArray sound = fileBytes(Backup::backupPath(scene.drive.path(), kYear));
    scalar(scene.sourceFile(),
           "CREATE TRIGGER Zero AFTER INSERT ON Data_FactKh2 BEGIN UPDATE Data_Anbar SET Price = 0; "
           "END");
    QCOMPARE(Backup::backUp(request).valueOr(QString()),
             BackupTexts::BackupOfForeignObject.arg(BackupTexts::TriggerWord, "Zero",
                                                    Backup::damagedBackupFileName(kYear)));
    QCOMPARE(fileBytes(Backup::backupPath(scene.drive.path(), kYear)), sound);
}

void BackupContentsTest::booksThatDisagreeAreRefused_data()
{
    // The fixture's sale 1: two of «شير» at 30,000, 55,000 paid at the till and 5,000 in cash later.
    const QString sale = BooksCheckTexts::Invoice.arg(QStringLiteral("فروش")).arg(1);
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("fault");
    QTest::newRow("a line's count") << QStringList{"UPDATE Data_FactKh2 SET N4 = '3' WHERE N1 <> ''"}
                                    << BooksCheckTexts::LinesCount.arg(sale, "3", "2");
    QTest::newRow("a line's count that is no number") << QStringList{"UPDATE Data_FactKh2 SET N4 = 'x2' WHERE N1 <> ''"}
                                                      << BooksCheckTexts::UnreadableCount.arg(sale, "1", "x2");
    QTest::newRow("a line's total") << QStringList{"UPDATE Data_FactKh2 SET N6 = 70000 WHERE N1 <> ''"}
                                    << BooksCheckTexts::LinesTotal.arg(sale, "70,000", "60,000", "");
    QTest::newRow("the total of an older file's line, kept as text only")
        << QStringList{"UPDATE Data_FactKh2 SET N6 = NULL, N5 = '70,000' WHERE N1 <> ''"}
        << BooksCheckTexts::LinesTotal.arg(sale, "70,000", "60,000", "");
    QTest::newRow("a remainder") << QStringList{"UPDATE Data_FactKh1 SET Rem = 1000"}
                                 << BooksCheckTexts::Remainder.arg(sale, "1,000", "0", "60,000", "55,000", "5,000");
    QTest::newRow("a payment gone") << QStringList{"DELETE FROM Tasvehesab"}
                                    << BooksCheckTexts::Remainder.arg(sale, "0", "5,000", "60,000", "55,000", "0");
    QTest::newRow("lines without their invoice")
        << QStringList{"INSERT INTO Data_FactKh2 (Code, Type, R, N1, N4, N6) VALUES (5, 3, 1, 'شير', '1', 30000)"}
        << BooksCheckTexts::LinesWithoutInvoice.arg(BooksCheckTexts::Invoice.arg(QStringLiteral("فروش")).arg(5));
    QTest::newRow("a payment by a cheque on its own") << QStringList{"UPDATE Tasvehesab SET TypeDP = 'چکي', R_ChB = 1"}
                                                      << BooksCheckTexts::ChequeNotTied.arg(sale, "1", "123456", "1");
    QTest::newRow("a payment by a cheque not in the book")
        << QStringList{"UPDATE Tasvehesab SET TypeDP = 'چکي', R_ChB = 9"}
        << BooksCheckTexts::ChequeMissing.arg(sale, "9", "1");
    QTest::newRow("a cheque tied to an invoice none of whose payments it is")
        << QStringList{"UPDATE CheckBank SET AD = 1, Code_Fact = 1, Type_Fact = 'فروش'"}
        << BooksCheckTexts::ChequeWithoutPayment.arg("1", "123456", sale);
    QTest::newRow("a stock that is no number")
        << QStringList{"UPDATE Data_Anbar SET NumberK = NULL"} << BooksCheckTexts::StockNotANumber.arg("1", "شير");
    QTest::newRow("a stock that is no quantity") << QStringList{"UPDATE Data_Anbar SET NumberK = 12.5000001"}
                                                 << BooksCheckTexts::StockNotAQuantity.arg("1", "شير", "12.5000001");
    QTest::newRow("a count that is no quantity") << QStringList{"UPDATE Data_FactKh1 SET SumT = 2.0000001"}
                                                 << BooksCheckTexts::LinesCount.arg(sale, "2", "2.0000001");
    QTest::newRow("a stock beyond the limit") << QStringList{"UPDATE Data_Anbar SET NumberK = 3e9"}
                                              << BooksCheckTexts::StockBeyondLimit.arg("1", "شير", "3000000000");
}

void BackupContentsTest::booksThatDisagreeAreRefused()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, fault);
    RestoreScene scene;
    scene.packSource(statements);
    scene.refusesWith(BackupTexts::BooksDisagree.arg(fault));
}

void BackupContentsTest::aBackupOfBooksThatDisagreeKeepsTheSoundOne()
{
    RestoreScene scene;
    QTemporaryDir working;
    const Backup::BackupRequest request{scene.sourceFile(), kYear, working.path(), scene.drive.path(), {}};
    QVERIFY(Backup::backUp(request));
    const QByteArray sound = fileBytes(Backup::backupPath(scene.drive.path(), kYear));
    scalar(scene.sourceFile(), "UPDATE Data_FactKh1 SET Rem = 1000");
    const QString sale = BooksCheckTexts::Invoice.arg(QStringLiteral("فروش")).arg(1);
    QCOMPARE(Backup::backUp(request).valueOr(QString()),
             BackupTexts::BackupOfDisagreeingBooks.arg(BooksCheckTexts::Remainder.arg(sale, "1,000", "0", "60,000",
                                                                                      "55,000", "5,000"),
                                                       Backup::damagedBackupFileName(kYear)));
    QCOMPARE(fileBytes(Backup::backupPath(scene.drive.path(), kYear)), sound);
}

// Books as the program keeps them pass: a sale paid in part at the till, then in cash, by
// a cheque that bounced and by one still in hand.
void BackupContentsTest::booksTheProgramKeptRestore()
{
    MoneyScene shop;
    QVERIFY(shop.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1.5", "10,000"}},
                           "5,000")
            > 0);
    Settlements settlements(shop.db());
    ChequeStates states(shop.db());
    const SettledInvoice sale = settlements.invoice(InvoiceKind::Sale, 1).value();
    QVERIFY(settlements.payCash(sale, "1405/09/21", 10000, QString()));
    shop.addCheque(1, "1405/10/01", 5000, "11");
    shop.addCheque(2, "1405/10/02", 7000, "22");
    QVERIFY(settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 1).value(), 1));
    QVERIFY(settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 1).value(), 2));
    const qint64 bounced = shop.value("SELECT R FROM CheckBank WHERE NumCh = '11'").toLongLong();
    QVERIFY(states.bounce(bounced, "1405/09/24", QString()));
    QVERIFY(settlements.writeRemainder(settlements.invoice(InvoiceKind::Sale, 1).value()));
    QVERIFY(BooksCheck::faults(shop.db()).isEmpty());
    shop.database.closeDatabase();

    QTemporaryDir drive, working;
    const QString yearFile = shop.folder.pathFor(1405);
    QCOMPARE(Backup::backUp({yearFile, 1405, working.path(), drive.path(), {}}).valueOr(QString()),
             BackupTexts::BackupDone);
    QVERIFY(Backup::restore({yearFile, 1405, drive.path()}));
}

// The demo's year, made through the real stores: the four kinds of invoice with their
// discounts and returns, settlements, cheques.
void BackupContentsTest::aYearOfEveryKindOfInvoiceAgrees()
{
    AppFixture app;
    DemoYearSize size;
    size.invoices = 400;
    size.goods = 60;
    size.customers = 30;
    size.sellers = 5;
    QVERIFY(fillDemoYear(app.db(), 1405, size).ok());
    const QStringList faults = BooksCheck::faults(app.db());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// A backup of a file from before the goods groups restores and is brought up to the
// current tables as opening that file does.
void BackupContentsTest::anOlderFilesBackupRestoresUpgraded()
{
    RestoreScene scene;
    TempYearFolder older;
    makeLegacyYearFile(older.pathFor(1389));
    writeBytes(Backup::backupPath(scene.drive.path(), kYear), zlibLevel1(fileBytes(older.pathFor(1389))));
    // Its index of its own is nothing the program makes.
    scene.refusesWith(BackupTexts::ForeignObject.arg(BackupTexts::IndexWord, "Old_FactKh1_Date"));

    makeLegacyYearFileWithWholeBooks(older.pathFor(1388));
    writeBytes(Backup::backupPath(scene.drive.path(), kYear), zlibLevel1(fileBytes(older.pathFor(1388))));
    QVERIFY(scene.restore());
    QCOMPARE(scene.databaseFiles(), QStringList{"1390.sqlite"});

    YearDatabase opened;
    QCOMPARE(opened.open(older.pathFor(1388)), YearDatabase::OpenStatus::Opened);
    QVERIFY(opened.upgradeSchema().ok);
    opened.closeDatabase();
    QCOMPARE(rowsOfEveryTable(scene.yearFile()), rowsOfEveryTable(older.pathFor(1388)));
    QCOMPARE(scalar(scene.yearFile(), "SELECT GroupK FROM Data_Anbar").toString(), Schema::NoGroup);
    YearDatabase restored;
    QCOMPARE(restored.open(scene.yearFile()), YearDatabase::OpenStatus::Opened);
    QVERIFY(restored.upgradeSchema().ok);
}

namespace {

// The figures the books check covers, as text: what a flip must not change unnoticed.
// Not among them: a payment's date (it counts only through whether the payment counts,
// which the remainder shows), row numbers, the spelling of a count or a discount (their
// values are here; a count to a billionth, below which a flip is float noise), a cheque's
// state and the stock's value (the check knows neither the steps' rules nor the opening
// stock).
QString figuresOf(const QSqlDatabase &db)
{
    QString text;
    for (const char *sql :
         {"SELECT Type, Code, round(SumT, 9), SumP, PP, Rem, CAST(trim(DT) AS INTEGER) FROM Data_FactKh1 "
          "ORDER BY 1, 2",
          "SELECT Type, Code, CAST(N4 AS REAL), N6 FROM Data_FactKh2 WHERE N1 <> '' ORDER BY 1, 2, 3, 4",
          "SELECT Type, Code, R_ChB, Priced FROM Tasvehesab ORDER BY 1, 2, 3, 4",
          "SELECT R, AD, Code_Fact, Type_Fact FROM CheckBank ORDER BY 1"}) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(sql)))
            return QStringLiteral("unreadable");
        while (query.next()) {
            for (int c = 0; c < query.record().count(); ++c)
                text += query.value(c).toString() + '|';
            text += '\n';
        }
        if (query.lastError().isValid())
            return QStringLiteral("unreadable");
    }
    return text;
}

struct Reading {
    bool readable = false;
    QString rows;    // every table's rows
    QString figures; // figuresOf
};

Reading readingOf(const QString &path)
{
    Reading reading;
    try {
        ScratchConnection file(path);
        if (!SchemaUpgrade(file.db()).firstUnreadableTable().isEmpty())
            return reading;
        for (const TableDefinition &table : Schema::tables() + Schema::ownTables())
            reading.rows += table.name + ":\n" + tableRows(file.db(), table.name);
        reading.figures = figuresOf(file.db());
        reading.readable = reading.figures != QLatin1String("unreadable");
    } catch (const std::exception &) {
        reading.readable = false; // a header so damaged that SQLite does not open it
    }
    return reading;
}

// A small year of several invoices, their payments and cheques, as the program keeps them.
QString smallYear(const QTemporaryDir &keep)
{
    const QString path = QDir(keep.path()).filePath("small.sqlite");
    MoneyScene shop;
    for (int i = 0; i < 6; ++i)
        if (shop.storeSale(QStringLiteral("1405/09/%1").arg(10 + i), "علي", "رضايي", 1,
                           {{"دفتر", "1", "20,000"}, {"قلم", i % 2 ? "0.5" : "0.25", "10,000"}},
                           QString::number(i * 1000))
            <= 0)
            return {};
    Settlements settlements(shop.db());
    shop.addCheque(1, "1405/10/01", 4000, "11");
    if (!settlements.payCash(settlements.invoice(InvoiceKind::Sale, 2).value(), "1405/09/21", 3000, QString())
        || !settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 3).value(), 1))
        return {};
    shop.database.closeDatabase();
    QFile::copy(shop.folder.pathFor(1405), path);
    return path;
}

// Where the rows of the books' tables lie in a file: the cell content areas of their
// leaf pages (a flip elsewhere in a page mostly lands on unused bytes).
QList<std::pair<qint64, qint64>> rowAreas(const QString &path, const QByteArray &bytes)
{
    QList<std::pair<qint64, qint64>> areas;
    ScratchConnection file(path);
    const qint64 pageSize = scalar(file.db(), "PRAGMA page_size").toLongLong();
    QSqlQuery pages(file.db());
    pages.exec("SELECT pageno FROM dbstat WHERE pagetype = 'leaf' AND name IN ('Data_FactKh1', 'Data_FactKh2', "
               "'Tasvehesab', 'CheckBank', 'Data_Anbar')");
    while (pages.next()) {
        const qint64 start = (pages.value(0).toLongLong() - 1) * pageSize;
        const qint64 header = start + (start == 0 ? 100 : 0);
        const auto byte = [&](qint64 at) { return qint64(quint8(bytes[at])); };
        qint64 content = byte(header + 5) << 8 | byte(header + 6);
        if (content == 0)
            content = 65536;
        if (content < pageSize)
            areas.append({start + content, pageSize - content});
    }
    return areas;
}

} // namespace

// Single bit flips in the rows of a small year file, each packed as a sound backup and
// restored: how many changed its books, how many SQLite's structure alone would have let
// through, and how many the restore refuses now. BAZARNOVA_BIT_FLIPS sets how many (the
// suite tries 100; the figures of a long run are in the commit that made this test);
// BAZARNOVA_BIT_FLIPS_ANYWHERE=1 flips bits anywhere in the file instead, free space too.
void BackupContentsTest::singleBitFlipsAreRefusedOrLeaveTheFiguresAlone()
{
    QTemporaryDir keep;
    const QString small = smallYear(keep);
    QVERIFY(!small.isEmpty());
    const QByteArray original = fileBytes(small);
    const Reading sound = readingOf(small);
    QVERIFY(sound.readable);

    const int flips =
        qEnvironmentVariableIsSet("BAZARNOVA_BIT_FLIPS") ? qEnvironmentVariableIntValue("BAZARNOVA_BIT_FLIPS") : 100;
    const QList<std::pair<qint64, qint64>> areas = qEnvironmentVariableIntValue("BAZARNOVA_BIT_FLIPS_ANYWHERE")
                                                       ? QList<std::pair<qint64, qint64>>{{0, original.size()}}
                                                       : rowAreas(small, original);
    QVERIFY(!areas.isEmpty());
    QRandomGenerator random(20270101);
    TempYearFolder database;
    QTemporaryDir drive, flippedFolder;
    const QString flippedFile = QDir(flippedFolder.path()).filePath("flipped.sqlite");
    int changed = 0, passedStructure = 0, changedPassedStructure = 0, refused = 0, changedAccepted = 0;
    int figuresAccepted = 0;
    for (int flip = 0; flip < flips; ++flip) {
        QByteArray bytes = original;
        const auto &[areaStart, areaSize] = areas[random.bounded(int(areas.size()))];
        const qint64 at = areaStart + random.bounded(areaSize);
        bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
        writeBytes(flippedFile, bytes);
        const Reading flipped = readingOf(flippedFile);
        writeBytes(flippedFile, bytes); // as it was before it was read
        const bool structure = YearFileCheck::fileIsSound(flippedFile) && flipped.readable;
        const bool booksChanged = flipped.readable && flipped.rows != sound.rows;
        changed += booksChanged;
        passedStructure += structure;
        changedPassedStructure += structure && booksChanged;

        writeBytes(Backup::backupPath(drive.path(), kYear), zlibLevel1(bytes));
        QFile::remove(database.pathFor(kYear));
        if (!Backup::restore({database.pathFor(kYear), kYear, drive.path()})) {
            ++refused;
            continue;
        }
        const Reading restored = readingOf(database.pathFor(kYear));
        QVERIFY(restored.readable);
        changedAccepted += restored.rows != sound.rows;
        if (restored.figures != sound.figures) {
            ++figuresAccepted;
            const QStringList was = sound.figures.split('\n'), now = restored.figures.split('\n');
            for (qsizetype line = 0; line < std::min(was.size(), now.size()); ++line)
                if (was[line] != now[line])
                    qWarning().noquote() << "flip at byte" << at << "changed the figures and was accepted:" << was[line]
                                         << "became" << now[line];
        }
    }
    qInfo().noquote() << QStringLiteral("%1 single bit flips: %2 changed the books; %3 passed SQLite's structure "
                                        "check, %4 of them with the books changed; the restore refused %5 and "
                                        "accepted %6 with the books changed (%7 of them in the checked figures)")
                             .arg(flips)
                             .arg(changed)
                             .arg(passedStructure)
                             .arg(changedPassedStructure)
                             .arg(refused)
                             .arg(changedAccepted)
                             .arg(figuresAccepted);
    // Whatever the structure check would refuse is refused still, and no flip of an
    // invoice's figures, a payment or a cheque's tie gets through.
    QVERIFY(refused >= flips - passedStructure);
    QCOMPARE(figuresAccepted, 0);
}

QTEST_GUILESS_MAIN(BackupContentsTest)
#include "tst_backup_contents.moc"
