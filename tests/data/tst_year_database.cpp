#include "catalogue/Goods.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/YearDatabase.h"
#include "invoices/InvoiceEntry.h"
#include "kernel/ShopSettings.h"
#include "support/YearFileFixtures.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Every table's CREATE text and every index, to see whether an upgrade touched anything.
QString schemaText(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    QString text;
    while (query.next())
        text += query.value(0).toString() + ' ' + query.value(1).toString() + ": " + query.value(2).toString() + '\n';
    return text;
}

QString typeOf(const QSqlDatabase &db, const QString &table, const QString &column)
{
    return SchemaUpgrade(db).columnTypes(table).value(column.toLower());
}

// Goods names by code.
using GoodsNames = QMap<qint64, QString>;

GoodsNames goodsNames(const QSqlDatabase &db)
{
    GoodsNames names;
    QSqlQuery query(db);
    query.exec("SELECT Code, Name FROM Data_Anbar");
    while (query.next())
        names.insert(query.value(0).toLongLong(), query.value(1).toString());
    return names;
}

} // namespace

class YearDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void oldFileGainsEveryColumnAndKeepsItsRows();
    void oldFilesGoodsCanBePickedAndSold();
    void currentFileIsLeftUnchanged();
    void goodsNamesAreTrimmedOnOpening_data();
    void goodsNamesAreTrimmedOnOpening();
    void aMissingTableIsReported();
    void upgradeReopensAClosedDatabase();
    void secondOpenOfTheYearFileIsRefused();
    void missingOrForeignFilesDoNotOpen();
};

void YearDatabaseTest::oldFileGainsEveryColumnAndKeepsItsRows()
{
    TempYearFolder folder;
    const QString path = folder.pathFor(1389);
    makeLegacyYearFile(path);

    YearDatabase database;
    QCOMPARE(database.open(path), YearDatabase::OpenStatus::Opened);
    QVERIFY(database.upgradeSchema().ok);

    // Every column and table of the current schema is there afterwards, with its current type.
    const QSqlDatabase db = database.connection();
    SchemaUpgrade inspect(db);
    for (const TableDefinition &table : Schema::tables() + Schema::ownTables()) {
        const QHash<QString, QString> types = inspect.columnTypes(table.name);
        QVERIFY2(!types.isEmpty(), qPrintable(table.name));
        for (const Column &column : table.columns)
            QVERIFY2(types.contains(column.name.toLower()), qPrintable(table.name + '.' + column.name));
    }
    QCOMPARE(typeOf(db, "Data_FactKh1", "DT"), QStringLiteral("VARCHAR(100)"));
    QCOMPARE(typeOf(db, "Data_FactKh1", "Sh_F"), QStringLiteral("REAL"));
    QCOMPARE(typeOf(db, "Data_FactKh1", "SumT"), QStringLiteral("REAL"));
    QCOMPARE(typeOf(db, "Data_Anbar", "NumberK"), QStringLiteral("REAL"));
    QCOMPARE(typeOf(db, "Settings", "Sait"), QStringLiteral("VARCHAR(50)"));
    QCOMPARE(typeOf(db, "Settings", "SMS"), QStringLiteral("VARCHAR(20)"));

    // The rows are still there, and the settings row reads as before.
    QCOMPARE(scalar(db, "SELECT CompanyName FROM Settings").toString(), QStringLiteral("فروشگاه قديم"));
    QCOMPARE(scalar(db, "SELECT Name FROM Data_Anbar WHERE R = 7").toString(), QStringLiteral("برنج"));
    QCOMPARE(scalar(db, "SELECT UserName FROM System").toString(), QStringLiteral("مدير"));

    // A column whose type changed keeps its values (converted), and its table keeps its indexes.
    QSqlQuery query(db);
    QVERIFY(query.exec("SELECT Code, Type, Sh_F, typeof(Sh_F), DT, SumT, SumP, DS FROM Data_FactKh1"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 3);
    QCOMPARE(query.value(1).toInt(), 1);
    QCOMPARE(query.value(2).toDouble(), 15.0);
    QCOMPARE(query.value(3).toString(), QStringLiteral("real")); // the text '15' became a number
    QCOMPARE(query.value(4).toString(), QStringLiteral("5"));
    QCOMPARE(query.value(5).toDouble(), 4.0);
    QCOMPARE(query.value(6).toLongLong(), 3600000LL);
    QCOMPARE(query.value(7).toInt(), 13880203);
    QVERIFY(!query.next());
    query.finish();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Old_FactKh1_Date'").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%rebuild%'").toInt(), 0);
    // The stock can now hold a fraction.
    QVERIFY(query.exec("UPDATE Data_Anbar SET NumberK = 2.5 WHERE R = 7"));
    QCOMPARE(scalar(db, "SELECT NumberK FROM Data_Anbar WHERE R = 7").toDouble(), 2.5);
    // The goods have no barcode yet, and a barcode can name one goods only.
    QVERIFY(scalar(db, "SELECT Barcode FROM Data_Anbar WHERE R = 7").toString().isEmpty());
    QVERIFY(query.exec("UPDATE Data_Anbar SET Barcode = '6260001' WHERE R = 7"));
    QVERIFY(!query.exec("INSERT INTO Data_Anbar (R, Code, Name, Barcode) VALUES (8, 8, 'x', '6260001')"));
    QVERIFY(query.exec("INSERT INTO Data_Anbar (R, Code, Name, Barcode) VALUES (8, 8, 'x', '')"));
    QVERIFY(query.exec("INSERT INTO Data_Anbar (R, Code, Name, Barcode) VALUES (9, 9, 'y', '')"));
    // The goods have no minimum stock (never low), and their other values are as they were.
    QVERIFY(scalar(db, "SELECT MinStock IS NULL FROM Data_Anbar WHERE R = 7").toBool());
    QCOMPARE(scalar(db, "SELECT Name || '|' || NumberK || '|' || Price || '|' || PKH FROM Data_Anbar WHERE R = 7")
                 .toString(),
             QStringLiteral("برنج|2.5|900000|800000"));
    QCOMPARE(typeOf(db, "Data_Anbar", "MinStock"), QStringLiteral("REAL"));
    // The settings the older file never had read as a new installation's.
    QCOMPARE(SettingsStore(db).loginCache().scanCount, 1);
    QVERIFY(!SettingsStore(db).loginCache().printsQuickSale());
}

// The older file's goods had no display copy of their price and no group: the goods
// list (one group's goods) never showed them, and a sale line of them got no price.
void YearDatabaseTest::oldFilesGoodsCanBePickedAndSold()
{
    TempYearFolder folder;
    const QString path = folder.pathFor(1389);
    makeLegacyYearFile(path);
    YearDatabase database;
    QCOMPARE(database.open(path), YearDatabase::OpenStatus::Opened);
    QVERIFY(database.upgradeSchema().ok);

    QCOMPARE(GoodsGroups(database.connection()).find(), QStringList{Schema::NoGroup});
    QSqlQuery listed = GoodsCatalogue(database.connection()).find({Schema::NoGroup, GoodsPicking::InStock});
    QVERIFY(listed.next());
    const GoodsItem rice = GoodsCatalogue::itemFromRow(listed);
    QCOMPARE(rice.name, QStringLiteral("برنج"));
    QCOMPARE(rice.priceView, QStringLiteral("900,000"));
    QVERIFY(!listed.next());
    listed.finish();
    LineGrid sale(InvoiceKind::Sale, 3);
    placeGoods(sale, 0, rice);
    QCOMPARE(sale.row(0).text(LineCell::SalePrice), QStringLiteral("900,000"));

    // Done once: the next opening writes nothing.
    const int changes = scalar(database.connection(), "SELECT total_changes()").toInt();
    QVERIFY(database.upgradeSchema().ok);
    QCOMPARE(scalar(database.connection(), "SELECT total_changes()").toInt(), changes);
}

void YearDatabaseTest::currentFileIsLeftUnchanged()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    YearDatabase database;
    QCOMPARE(database.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    const QString before = schemaText(database.connection());
    const int version = scalar(database.connection(), "PRAGMA schema_version").toInt();
    QVERIFY(database.upgradeSchema().ok);
    QVERIFY(database.upgradeSchema().ok);
    QCOMPARE(schemaText(database.connection()), before);
    QCOMPARE(scalar(database.connection(), "PRAGMA schema_version").toInt(), version);
}

void YearDatabaseTest::goodsNamesAreTrimmedOnOpening_data()
{
    // The year file already holds goods 1 "شير"; these are written beside it, in this order.
    QTest::addColumn<GoodsNames>("written");
    QTest::addColumn<GoodsNames>("opened");
    QTest::addColumn<QList<qint64>>("leftWithWarning");
    const QString apple = QStringLiteral("سیب");
    QTest::newRow("nothing to trim") << GoodsNames{{2, apple}} << GoodsNames{{2, apple}} << QList<qint64>{};
    QTest::newRow("trailing blank") << GoodsNames{{2, apple + ' '}} << GoodsNames{{2, apple}} << QList<qint64>{};
    QTest::newRow("blanks of every kind around")
        << GoodsNames{{2, QStringLiteral("\t سیب زرد\u00a0\n")}} << GoodsNames{{2, "سیب زرد"}} << QList<qint64>{};
    QTest::newRow("trimmed name taken by another item")
        << GoodsNames{{2, QStringLiteral("شير ")}} << GoodsNames{{2, QStringLiteral("شير ")}} << QList<qint64>{2};
    QTest::newRow("two trim to one name: the lower code takes it")
        << GoodsNames{{9, apple + ' '}, {4, ' ' + apple}} << GoodsNames{{4, apple}, {9, apple + ' '}}
        << QList<qint64>{9};
    QTest::newRow("blanks only") << GoodsNames{{2, "   "}} << GoodsNames{{2, "   "}} << QList<qint64>{2};
}

// Invoices find goods by their exact name and carry it trimmed, so names stored with
// blanks around them are trimmed when the file opens, unless two goods would then share one.
void YearDatabaseTest::goodsNamesAreTrimmedOnOpening()
{
    QFETCH(GoodsNames, written);
    QFETCH(GoodsNames, opened);
    QFETCH(QList<qint64>, leftWithWarning);
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    {
        YearDatabase writer(QStringLiteral("writer"));
        QCOMPARE(writer.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
        // Highest code first, so that the file's own order is not the code order.
        const QList<qint64> codes = written.keys();
        for (auto code = codes.crbegin(); code != codes.crend(); ++code) {
            QSqlQuery insert(writer.connection());
            insert.prepare(
                "INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK) VALUES (:P0, :P1, :P2, 'لبنيات', 1)");
            insert.bindValue(":P0", *code);
            insert.bindValue(":P1", *code);
            insert.bindValue(":P2", written.value(*code));
            QVERIFY(insert.exec());
        }
    }
    QTest::failOnWarning(QRegularExpression("^goods \\d+ keeps"));
    YearDatabase database;
    QCOMPARE(database.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    opened.insert(1, QStringLiteral("شير"));
    int changes = 0;
    for (int opening = 1; opening <= 2; ++opening) {
        // A name left alone is warned about at every opening, until someone renames the goods.
        for (qint64 code : leftWithWarning)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^goods %1 keeps").arg(code)));
        QVERIFY(database.upgradeSchema().ok);
        QCOMPARE(goodsNames(database.connection()), opened);
        // Opening again finds nothing more to do and writes nothing.
        if (opening == 2)
            QCOMPARE(scalar(database.connection(), "SELECT total_changes()").toInt(), changes);
        changes = scalar(database.connection(), "SELECT total_changes()").toInt();
    }
}

void YearDatabaseTest::aMissingTableIsReported()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    scalar(folder.pathFor(1390), "DROP TABLE Tel");
    YearDatabase database;
    QCOMPARE(database.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    const YearDatabase::UpgradeReport report = database.upgradeSchema();
    QVERIFY(!report.ok);
    QCOMPARE(report.unreadableTable, QStringLiteral("Tel"));
}

void YearDatabaseTest::upgradeReopensAClosedDatabase()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    YearDatabase database;
    QCOMPARE(database.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    database.closeDatabase();
    QVERIFY(!database.isOpen());
    QVERIFY(database.upgradeSchema().ok);
    QVERIFY(database.isOpen());
    QCOMPARE(database.access(), YearDatabase::Access::Exclusive);
    // Reopened exclusively, as it was: another connection is still turned away.
    YearDatabase other(QStringLiteral("other"));
    QCOMPARE(other.open(folder.pathFor(1390)), YearDatabase::OpenStatus::InUse);
}

void YearDatabaseTest::secondOpenOfTheYearFileIsRefused()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1390);
    const QString path = folder.pathFor(1390);
    auto first = std::make_unique<YearDatabase>(QStringLiteral("first"));
    QCOMPARE(first->open(path), YearDatabase::OpenStatus::Opened);

    YearDatabase second(QStringLiteral("second"));
    QCOMPARE(second.open(path), YearDatabase::OpenStatus::InUse);
    QCOMPARE(second.open(path, YearDatabase::Access::Shared), YearDatabase::OpenStatus::InUse);

    first.reset(); // the first copy ends
    QCOMPARE(second.open(path), YearDatabase::OpenStatus::Opened);
    QCOMPARE(scalar(second.connection(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
}

void YearDatabaseTest::missingOrForeignFilesDoNotOpen()
{
    TempYearFolder folder;
    YearDatabase database;
    QCOMPARE(database.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Missing);
    QVERIFY(!QFile::exists(folder.pathFor(1390))); // opening never makes a file

    QFile foreign(folder.pathFor(1391));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("this is a spreadsheet, not a year file, and it is long enough to have a header............");
    foreign.close();
    QCOMPARE(database.open(folder.pathFor(1391)), YearDatabase::OpenStatus::Failed);
}

QTEST_GUILESS_MAIN(YearDatabaseTest)
#include "tst_year_database.moc"
