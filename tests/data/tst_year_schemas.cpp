/*
 * Runs one set of checks against a year kept in a file and against a year kept as a PostgreSQL
 * schema, so a difference between the engines shows up as a failed run. Each test builds its own
 * AppFixture for the current backend, works on it with plain SQL or the classes under test, and
 * reads the result back through scalar, so the tests share no data and need no order. Later tests
 * cover upgrades, finding and opening server years, and a connection that changes engine or loses
 * its session. Tests that make sense only on a server skip themselves on the other backend.
 */
#include "catalogue/Goods.h"
#include "data/Schema.h"
#include "data/ServerLocation.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "data/YearSchemas.h"
#include "kernel/Passwords.h"
#include "support/AppFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// A year on either engine: made alike, read by the same SQL, values kept exactly.
class YearSchemasTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added here form Qt Test's global table: every test function runs once per backend row,
    // multiplied by the rows of its own _data function where it has one.
    void initTestCase_data() { addBackendRows(); }
    void freshYearHoldsTheInstallationsRows();
    void quotedAndBareNamesMeet();
    void valuesKeepTheirMeaning_data();
    void valuesKeepTheirMeaning();
    void trimmedTakesTheGivenCharacters();
    void upgradeOfAFreshYearChangesNothing();
    void upgradeGivesGoodsAPriceCopyAndAGroup_data();
    void upgradeGivesGoodsAPriceCopyAndAGroup();
    void serverYearsAreFoundByName();
    void oneConnectionMovesBetweenFileAndServer();
    void aLineLostToTheServerIsOpenedAgainOutsideAChange();
};

void YearSchemasTest::freshYearHoldsTheInstallationsRows()
{
    const AppFixture app(currentBackend());
    QCOMPARE(scalar(app.db(), "SELECT UserName FROM System").toString(), AppFixture::Admin);
    QCOMPARE(scalar(app.db(), "SELECT RowF FROM Settings").toInt(), 15);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM IssuedCodes").toInt(), 2);
    // Guards the rest of the suite: if the fixture opened the same engine for both backends, the
    // other tests could pass without ever touching the second one.
    QCOMPARE(SqlDialect::of(app.db()).isPostgreSQL(), currentBackend() == Backend::Server);
}

void YearSchemasTest::quotedAndBareNamesMeet()
{
    const AppFixture app(currentBackend());
    // PostgreSQL folds bare names to lower case and keeps quoted ones as spelled. Writing through
    // Schema::quoted and reading back with bare Name, Code and DATA_CUST therefore passes only if
    // both spellings reach the same table and columns.
    app.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (7, 'علي', 'خيابان')")
                 .arg(Schema::quoted("Data_cust"), Schema::quoted("Code"), Schema::quoted("Name"),
                      Schema::quoted("add")));
    // Desc is a reserved word in SQL and cannot stand bare, so here the column is written with
    // literal quotes and below it is read through Schema::quoted; both must lead to one column.
    app.exec("INSERT INTO CheckBank (R, \"Desc\") VALUES (1, 'شرح')");
    QCOMPARE(scalar(app.db(), "SELECT Name FROM Data_cust WHERE Code = 7").toString(), QStringLiteral("علي"));
    QCOMPARE(scalar(app.db(), "SELECT \"add\" FROM DATA_CUST").toString(), QStringLiteral("خيابان"));
    QCOMPARE(scalar(app.db(), QStringLiteral("SELECT %1 FROM CheckBank").arg(Schema::quoted("Desc"))).toString(),
             QStringLiteral("شرح"));
}

void YearSchemasTest::valuesKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("column");
    // This is SQL text pasted into the INSERT, not a bound value. It may be an expression for the
    // engine to work out, and a string has to bring its own quotes.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    // Whole rials up to the stored range and beyond it in sums; counts to the thousandth.
    QTest::newRow("largest amount") << "Price"
                                    << "2147483647"
                                    << "2147483647";
    // Twice 2147483647, the largest signed 32-bit number, so a total column of that width could
    // not hold it.
    QTest::newRow("sum past the range") << "PKH"
                                        << "4294967294"
                                        << "4294967294";
    QTest::newRow("negative amount") << "PKH"
                                     << "-2147483647"
                                     << "-2147483647";
    // In binary floating point 0.1 + 0.2 comes to 0.30000000000000004; what counts is that the
    // quantity read back is shown as 0.3.
    QTest::newRow("tenths add exactly") << "NumberK"
                                        << "0.1 + 0.2"
                                        << "0.3";
    QTest::newRow("thousandths") << "NumberK"
                                 << "1234567.125"
                                 << "1234567.125";
    // A column that turned the text into a number would give back 123 and lose the two zeros.
    QTest::newRow("barcode with leading zeros") << "Barcode"
                                                << "'00123'"
                                                << "00123";
}

void YearSchemasTest::valuesKeepTheirMeaning()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    const AppFixture app(currentBackend());
    app.exec(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, %1) VALUES (1, 1, 'X', %2)").arg(column, stored));
    const QVariant value = scalar(app.db(), QStringLiteral("SELECT %1 FROM Data_Anbar").arg(column));
    // Quantities are compared as the program shows them, after Quantity::fromStored, so a tiny
    // binary remainder does not count. Amounts and barcodes are compared as the raw text of the
    // value, where every digit matters.
    if (column == QLatin1String("NumberK"))
        QCOMPARE(Quantity::fromStored(value.toDouble()).toText(), read);
    else
        QCOMPARE(value.toString(), read);
}

void YearSchemasTest::trimmedTakesTheGivenCharacters()
{
    const AppFixture app(currentBackend());
    QSqlQuery query(app.db());
    // trimmed builds an SQL expression from two SQL fragments, here the placeholders for the text
    // and for the characters to strip, so the trimming is done by the engine itself.
    QVERIFY(query.prepare(QStringLiteral("SELECT %1")
                              .arg(SqlDialect::of(app.db()).trimmed(QStringLiteral(":P0"), QStringLiteral(":P1")))));
    // From the left the no-break space and the space go, from the right the tab and the space.
    // Trimming then stops at U+200C, which is not among the given characters, so it must survive
    // at the end of the word.
    query.bindValue(QStringLiteral(":P0"), QStringLiteral("\u00a0 شير\u200c \t"));
    query.bindValue(QStringLiteral(":P1"), QStringLiteral(" \t\u00a0"));
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("شير\u200c"));
}

void YearSchemasTest::upgradeOfAFreshYearChangesNothing()
{
    AppFixture app(currentBackend());
    // The column types are taken before the upgrade and compared as a whole afterwards, so a
    // column added, dropped or retyped in this table fails the test. The count of IssuedCodes
    // shows that the starting rows are not put in a second time.
    const QHash<QString, QString> before = SqlDialect::of(app.db()).columnTypes(app.db(), "Data_FactKh1");
    QVERIFY(!before.isEmpty());
    QVERIFY(app.database.upgradeSchema().ok);
    QCOMPARE(SqlDialect::of(app.db()).columnTypes(app.db(), "Data_FactKh1"), before);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM IssuedCodes").toInt(), 2);
}

void YearSchemasTest::upgradeGivesGoodsAPriceCopyAndAGroup_data()
{
    // Goods 5 as written (its group, its price's display copy) and the groups there.
    QTest::addColumn<QVariant>("group");
    QTest::addColumn<QVariant>("priceView");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("groupAfter");
    QTest::addColumn<QString>("priceViewAfter");
    QTest::addColumn<QStringList>("groupsAfter");
    const QString dairy = QStringLiteral("لبنيات");
    const QString nuts = QStringLiteral("آجيل");
    // A null of string type is bound as SQL NULL, which is a different case from the blank and
    // empty texts of the second row.
    const QVariant none = QVariant(QMetaType::fromType<QString>());
    QTest::newRow("no group, no copy") << none << none << QStringList{dairy} << Schema::NoGroup << "1,250,000"
                                       << QStringList{Schema::NoGroup, dairy};
    // A group of one space counts as no group. The group of none is already there and must not be
    // doubled, and the expected list follows the order find() returns, not the order of insertion.
    QTest::newRow("empty group and copy, the group of none there")
        << QVariant(" ") << QVariant("") << QStringList{dairy, Schema::NoGroup} << Schema::NoGroup << "1,250,000"
        << QStringList{Schema::NoGroup, dairy};
    QTest::newRow("a group that is not there is made") << QVariant(nuts) << QVariant("1,250,000") << QStringList{dairy}
                                                       << nuts << "1,250,000" << QStringList{nuts, dairy};
    QTest::newRow("as the program writes it: left alone")
        << QVariant(dairy) << QVariant("1,250,000") << QStringList{dairy} << dairy << "1,250,000" << QStringList{dairy};
}

void YearSchemasTest::upgradeGivesGoodsAPriceCopyAndAGroup()
{
    QFETCH(QVariant, group);
    QFETCH(QVariant, priceView);
    QFETCH(QStringList, groups);
    QFETCH(QString, groupAfter);
    QFETCH(QString, priceViewAfter);
    QFETCH(QStringList, groupsAfter);
    AppFixture app(currentBackend());
    // Clears the groups a fresh year may bring, so that the table holds exactly those of the data
    // row.
    app.exec("DELETE FROM Group_Anbar");
    for (const QString &name : groups)
        app.exec(QStringLiteral("INSERT INTO Group_Anbar (Name) VALUES ('%1')").arg(name));
    QSqlQuery insert(app.db());
    insert.prepare("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                   "VALUES (5, 5, :P0, :P1, 2, 2, 1250000, :P2, 1000000)");
    insert.bindValue(":P0", QStringLiteral("پسته"));
    insert.bindValue(":P1", group);
    insert.bindValue(":P2", priceView);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    // Taken after the insert and before the upgrade, so it includes goods 5 as written.
    const QString othersBefore = tableRows(app.db(), "Data_Anbar");

    QVERIFY(app.database.upgradeSchema().ok);
    QCOMPARE(scalar(app.db(), "SELECT GroupK FROM Data_Anbar WHERE Code = 5").toString(), groupAfter);
    QCOMPARE(scalar(app.db(), "SELECT PriceView FROM Data_Anbar WHERE Code = 5").toString(), priceViewAfter);
    QCOMPARE(GoodsGroups(app.db()).find(), groupsAfter);
    // Holds for the last two data rows. Where the missing group is made, only Group_Anbar may gain
    // a row; the goods table must stay as it was, just as for goods that were already complete.
    if (group == groupAfter && priceView == priceViewAfter)
        QCOMPARE(tableRows(app.db(), "Data_Anbar"), othersBefore);
}

void YearSchemasTest::serverYearsAreFoundByName()
{
    if (currentBackend() != Backend::Server)
        QSKIP("a year file is found by its file name (tst_year_files)");
    const AppFixture app(currentBackend());
    const YearSchemas years(app.serverYear->server());
    QVERIFY(years.exists(app.serverYear->schema()));
    QVERIFY(!years.exists(QStringLiteral("t_no_such_year")));
    // A year the server holds is never made again over its books.
    QVERIFY(!years.createFresh(app.serverYear->schema(), "x", Passwords::hash("y")));
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM System").toInt(), 1);

    YearDatabase other(QStringLiteral("other"));
    QCOMPARE(other.openOnServer(app.serverYear->server(), QStringLiteral("t_no_such_year")),
             YearDatabase::OpenStatus::Missing);
    QCOMPARE(YearSchemas::schemaFor(1405), QStringLiteral("y1405"));
}

// The database-path screen may move the program's one connection from its year file to
// the server and back.
void YearSchemasTest::oneConnectionMovesBetweenFileAndServer()
{
    if (currentBackend() != Backend::Server)
        QSKIP("the move is between the two engines");
    AppFixture app(currentBackend());
    TempYearFolder folder;
    QVERIFY(folder.files().createFresh(1405, "u", Passwords::hash("p")));
    YearDatabase moving(QStringLiteral("moving"));
    // The first round starts from a connection not yet opened; only the second goes from an open
    // file to the server, so one round would leave that direction untested.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(moving.openOnServer(app.serverYear->server(), app.serverYear->schema()),
                 YearDatabase::OpenStatus::Opened);
        QVERIFY(SqlDialect::of(moving.connection()).isPostgreSQL());
        // The two years were made with different users, so the name read shows which books the
        // connection is really on, beyond the dialect it reports.
        QCOMPARE(scalar(moving.connection(), "SELECT UserName FROM System").toString(), AppFixture::Admin);
        QCOMPARE(moving.open(folder.pathFor(1405)), YearDatabase::OpenStatus::Opened);
        QVERIFY(!SqlDialect::of(moving.connection()).isPostgreSQL());
        QCOMPARE(scalar(moving.connection(), "SELECT UserName FROM System").toString(), QStringLiteral("u"));
    }
}

namespace {

// The server ends a session, as its restart does, and the session is gone once this returns.
void endSession(const ServerLocation &server, int backend)
{
    // The session is ended from a separate connection, so the one under test learns of the break
    // only when it next sends a statement.
    const ServerConnection other(server);
    QSqlQuery query(other.db());
    QVERIFY(query.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend)));
    // pg_terminate_backend only signals the process and may return while it still runs. Polling
    // pg_stat_activity until the pid is gone keeps the next statement from slipping through on the
    // old session.
    QTRY_COMPARE(
        scalar(other.db(), QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(backend)).toInt(),
        0);
}

} // namespace

void YearSchemasTest::aLineLostToTheServerIsOpenedAgainOutsideAChange()
{
    if (currentBackend() != Backend::Server)
        QSKIP("a year file has no line to lose");
    AppFixture app(currentBackend());
    // Asks the server for its process id on every call, so a changed number proves that a new
    // session was opened.
    const auto session = [&] { return scalar(app.db(), "SELECT pg_backend_pid()").toInt(); };
    const int first = session();
    endSession(app.serverYear->server(), first);
    // The statement that meets the break fails; the next goes on a new line, in the year.
    QSqlQuery broken(app.db());
    QVERIFY(!broken.exec(QStringLiteral("SELECT COUNT(*) FROM System")));
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM System").toInt(), 1);
    QVERIFY(session() != first);

    // Inside a change the line stays broken until the change is over: on a new line its
    // remaining writes would each stick alone.
    {
        Transaction change(app.db());
        QVERIFY(change.isActive());
        endSession(app.serverYear->server(), session());
        // The first write meets the break. The second is the one that would succeed if the
        // connection were reopened within the change, so it has to fail as well.
        for (int write = 0; write < 2; ++write) {
            QSqlQuery rename(app.db());
            QVERIFY(!rename.exec(QStringLiteral("UPDATE System SET UserName = 'x'")));
        }
        // The commit must report failure, since the server dropped the transaction together with
        // its session.
        QVERIFY(!change.commit());
    }
    // The change has gone out of scope, so this read may use a new line; the unchanged name shows
    // that neither write was kept.
    QCOMPARE(scalar(app.db(), "SELECT UserName FROM System").toString(), AppFixture::Admin);
}

// Runs with a core application only, so no display is needed. The moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(YearSchemasTest)
#include "tst_year_schemas.moc"
