/*
 * Makes, fills, damages and reads back SQLite year files for tests. Fixture statements run through
 * a ScratchConnection, which is separate from the program's own connections, and through
 * execOrFail, which turns a refused statement into an exception. tableRows and everyRow flatten
 * tables into text, so that a test can compare two states with a plain equality. addMoreBusiness
 * needs a file with the current tables and columns, as makeYearFileWithBusiness makes it; the
 * older layout of makeLegacyYearFile lacks some of them.
 */
#include "support/YearFileFixtures.h"

#include "data/Schema.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

#include <zlib.h>

#include <stdexcept>

namespace bazarnova::test {

// The random name lets several of these be open at once: addDatabase replaces an existing
// connection of the same name.
ScratchConnection::ScratchConnection(const QString &path)
    : m_name(QLatin1String("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        throw std::runtime_error("fixture database did not open");
}

ScratchConnection::~ScratchConnection()
{
    // The false looks the connection up without opening it. The temporary handle is gone at the
    // end of this statement, as removeDatabase needs no handle left in use. For the same reason a
    // copy from db() must go before this object does; the functions below declare theirs after the
    // connection, so it is destroyed first.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ScratchConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

TempYearFolder::TempYearFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

void execOrFail(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error(("fixture statement failed: " + sql + ": " + query.lastError().text()).toStdString());
}

// Works on tables whose columns are not known beforehand, in two queries: one to count the
// columns, one to read the rows sorted by them. A table that cannot be read gives the same empty
// text as one without rows.
QString tableRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    // The condition is never true, so no rows come back, but the result still describes the
    // columns.
    query.exec(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(table));
    QStringList columns;
    for (int c = 1; c <= query.record().count(); ++c)
        columns << QString::number(c);
    // Sorting by position (ORDER BY 1,2,3) needs no column names and so no quoting. With every
    // column in the sort, the order does not depend on how the engine stores the rows.
    query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, columns.join(',')));
    QString text;
    while (query.next()) {
        // A null and an empty text both turn into an empty string, so the mark keeps them apart:
        // the row 1, null, '' becomes "1|~||".
        for (int c = 0; c < query.record().count(); ++c)
            text += query.value(c).toString() + (query.value(c).isNull() ? "~|" : "|");
        text += '\n';
    }
    return text;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

QVariant scalar(const QString &filePath, const QString &sql)
{
    // The value is read out before the connection closes at the end of this function, so the
    // caller's copy does not depend on it.
    ScratchConnection connection(filePath);
    return scalar(connection.db(), sql);
}

void makeGoodsNameIndexDisagree(const QString &yearFile)
{
    ScratchConnection file(yearFile);
    // SQLite refuses changes to sqlite_master without this. The setting belongs to the connection
    // and ends with it.
    execOrFail(file.db(), QStringLiteral("PRAGMA writable_schema = ON"));
    // Only the declaration changes. The index's stored entries still hold names, while SQLite now
    // expects codes in them.
    execOrFail(file.db(),
               QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX Data_Anbar_Name ON Data_Anbar (Code)' "
                              "WHERE name = 'Data_Anbar_Name'"));
}

void makeYearFileWithBusiness(const YearFiles &files, int year)
{
    if (!files.createFresh(year, QStringLiteral("مدير"), QStringLiteral("not-a-real-hash")))
        throw std::runtime_error("fixture year file not made");
    ScratchConnection connection(files.pathFor(year));
    const QSqlDatabase db = connection.db();
    // The sale and the settlement are dated in the year before the given one; the cheque and the
    // expense have fixed dates in 1390, so all fall in one year when the given year is 1391. The
    // date number is put together from two place markers because "%10512" would be read as marker
    // 10; for 1391 they give 13900512. The sale's MainSum of 50000 is two goods at their PKH of
    // 25000, and its second line has an empty goods name.
    const QStringList rows{
        "INSERT INTO Group_Anbar (Name) VALUES ('لبنيات')",
        "INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
        "VALUES (1, 1, 'شير', 'لبنيات', 12.5, 12.5, 30000, '30,000', 25000)",
        "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علي', 'رضايي')",
        "INSERT INTO Data_Person (R, Code, Name, Family) VALUES (1, 1, 'حسن', 'کريمي')",
        // Its books agree: two of the goods, and the 5,000 settled later paid the rest.
        QStringLiteral("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, DS, Mah, Roz, SumT, "
                       "SumP, SumPView, PP, PPView, Rem, RemView, MainSum) VALUES (1, 1, 3, 1, 'علي', 'رضايي', "
                       "'%1/05/12', %1%2, 5, 12, 2, 60000, '60,000', 55000, '55,000', 0, '0', 50000)")
            .arg(year - 1)
            .arg(QStringLiteral("0512")),
        "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N3, N4, N5, N6) "
        "VALUES (1, 3, 1, 1, 5, 12, 'شير', '30,000', '2', '60,000', 60000)",
        "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1) VALUES (1, 3, 2, 1, 5, 12, '')",
        "INSERT INTO CheckBank (R, AD, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, PricedView) "
        "VALUES (1, 2, 'وارده', 'علي رضايي', '123456', '1390/05/20', 13900520, 10000, '10,000')",
        QStringLiteral("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced, PricedView) "
                       "VALUES (1, 1, 3, 'نقدي', '%1/05/13', 5000, '5,000')")
            .arg(year - 1),
        "INSERT INTO Hazeneh (DDate, DD, Price, PriceView, Sharh) VALUES ('1390/05/14', 13900514, 7000, '7,000', "
        "'برق')",
    };
    for (const QString &row : rows)
        execOrFail(db, row);
}

void makeLegacyYearFile(const QString &path)
{
    // Opening creates the file when it is not there. The tables are made without IF NOT EXISTS, so
    // a path that already holds them ends in an exception.
    ScratchConnection connection(path);
    const QSqlDatabase db = connection.db();
    // "Desc" and "add" are quoted because both are SQL keywords. The sale's figures agree with the
    // goods: 4 at 900000 make 3600000, all of it paid, which leaves 0. Its CodeF of 2 matches no
    // customer, as Data_cust has no rows here.
    const QStringList statements{
        "CREATE TABLE Sorathesab (Code INTEGER, Name TEXT, Family TEXT, Rem INTEGER)",
        "CREATE TABLE Data_Anbar (R INTEGER, Code INTEGER, Name TEXT, NumberK INTEGER, Price INTEGER, PKH INTEGER)",
        "CREATE TABLE Data_FactKh1 (R INTEGER, Code INTEGER, Type INTEGER, CodeF INTEGER, NameF TEXT, FamilyF TEXT, "
        "DateS TEXT, DS INTEGER, Mah INTEGER, Roz INTEGER, Sh_F TEXT, ShF TEXT, DT VARCHAR(50), SumT INTEGER, "
        "SumP INTEGER, PP INTEGER, Rem INTEGER, MainSum INTEGER)",
        "CREATE TABLE Data_FactKh2 (Code INTEGER, Type INTEGER, R INTEGER, CodeF INTEGER, Mah INTEGER, Roz INTEGER, "
        "N1 TEXT, N2 TEXT, N3 TEXT, N4 TEXT, N5 TEXT)",
        "CREATE TABLE CheckBank (R INTEGER, AD INTEGER, Code_Fact INTEGER, Type_Fact TEXT, TypeCh TEXT, NF_Ch TEXT, "
        "NumCh TEXT, DateChD TEXT, Dc INTEGER, Priced INTEGER, \"Desc\" TEXT)",
        "CREATE TABLE Tasvehesab (R INTEGER, Code INTEGER, Type INTEGER, TypeDP TEXT, R_ChB INTEGER, TypeCh TEXT, "
        "NF_Ch TEXT, NumCh TEXT, DateChD TEXT, Priced INTEGER, \"Desc\" TEXT)",
        "CREATE TABLE System (R INTEGER, UserName TEXT, PassWord TEXT)",
        "CREATE TABLE Tel (R INTEGER, Name TEXT, Family TEXT, Tel1 TEXT, Address TEXT)",
        "CREATE TABLE Data_person (R INTEGER, Code INTEGER, Name TEXT, Family TEXT, mob TEXT, tel TEXT, bank TEXT, "
        "\"add\" TEXT)",
        "CREATE TABLE Data_cust (R INTEGER, Code INTEGER, Name TEXT, Family TEXT, mob TEXT, tel TEXT, bank TEXT, "
        "\"add\" TEXT)",
        "CREATE TABLE Settings (CompanyName TEXT, Titr TEXT, MSG1 TEXT, MSG2 TEXT, RowF INTEGER, V_Emza INTEGER, "
        "Emza BLOB)",
        "CREATE TABLE Hazeneh (R INTEGER PRIMARY KEY AUTOINCREMENT, DDate TEXT, DD INTEGER, DM TEXT, Price INTEGER, "
        "Sharh TEXT)",
        "CREATE TABLE Nemodar (R INTEGER, Mah TEXT, Sod INTEGER)",
        "CREATE INDEX Old_FactKh1_Date ON Data_FactKh1 (DS)",
        "INSERT INTO Settings (CompanyName, RowF, V_Emza) VALUES ('فروشگاه قديم', 0, 0)",
        "INSERT INTO System (R, UserName, PassWord) VALUES (1, 'مدير', 'legacy')",
        "INSERT INTO Data_Anbar (R, Code, Name, NumberK, Price, PKH) VALUES (7, 7, 'برنج', 40, 900000, 800000)",
        "INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, DateS, DS, Mah, Roz, Sh_F, DT, SumT, SumP, PP, Rem) "
        "VALUES (3, 3, 1, 2, '1388/02/03', 13880203, 2, 3, '15', '5', 4, 3600000, 3600000, 0)",
    };
    for (const QString &statement : statements)
        execOrFail(db, statement);
}

void addMoreBusiness(const QString &yearFile)
{
    ScratchConnection file(yearFile);
    // Each cheque's State and StateDate repeat its latest row in ChequeSteps: cheque 9 goes from 1
    // to 3, and its own row says 3 with the date of that second step. Change the two together.
    // Dates are likewise held twice, as text and as a number without the slashes, such as
    // '1389/12/20' and 13891220. Customer 5 has to be added before the DELETE, or the row would
    // stay.
    for (const char *statement :
         {"INSERT INTO CheckBank (R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, PricedView, "
          "State, StateDate) VALUES (7, 1, 1, 'فروش', 'وارده', 'علي رضايي', '11', '1390/02/01', 13900201, 5000, "
          "'5,000', 1, '1389/12/01'), (8, 2, NULL, '', 'صادره', 'حسن کريمي', '12', '1389/12/10', 13891210, 7000, "
          "'7,000', 2, '1389/12/11'), (9, 2, NULL, '', 'وارده', 'علي رضايي', '13', '1389/11/10', 13891110, 9000, "
          "'9,000', 3, '1389/11/12')",
          "INSERT INTO ChequeSteps (Cheque, State, StateDate, Note) VALUES (7, 1, '1389/12/01', 'سپرده'), "
          "(8, 2, '1389/12/11', 'پرداخت'), (9, 1, '1389/11/11', ''), (9, 3, '1389/11/12', 'برگشتي')",
          "INSERT INTO Hazeneh (DDate, DD, DM, Price, PriceView, Sharh) VALUES ('1389/12/20', 13891220, 'اسفند', "
          "120000, '120,000', 'برق')",
          "INSERT INTO Tel (R, Name, Family, Tel1, Address) VALUES (1, 'رضا', 'موسوي', '021-555', 'تهران')",
          "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (2, 5, 'سارا', 'اميني')",
          "DELETE FROM Data_cust WHERE Code = 5",
          "INSERT INTO Sorathesab (Code, Name, Family, Rem, RemView) VALUES (1, 'علي', 'رضايي', 10, '10')",
          "INSERT INTO Nemodar (R, Mah, Sod) VALUES (1, 'فروردين', 300)"})
        execOrFail(file.db(), statement);
}

namespace {

// Names the columns in the definition's order instead of using an asterisk, so two files that hold
// the same columns in different orders give the same text. The names are quoted since some may be
// SQL keywords.
QString rowsInSchemaOrder(const QSqlDatabase &db, const TableDefinition &table)
{
    QStringList columns;
    for (const Column &column : table.columns)
        columns << Schema::quoted(column.name);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(','), table.name)))
        return query.lastError().text();
    QStringList lines;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (query.value(i).isNull() ? QStringLiteral("~") : query.value(i).toString());
        lines << values.join('|');
    }
    // Sorted as finished lines, so the order of rows in the file does not count; equal rows all
    // stay, so a doubled row still shows.
    lines.sort();
    return lines.join('\n');
}

} // namespace

QMap<QString, QString> everyRow(const QString &yearFile)
{
    ScratchConnection file(yearFile);
    QMap<QString, QString> rows;
    for (const TableDefinition &table : Schema::tables() + Schema::ownTables())
        rows.insert(table.name, rowsInSchemaOrder(file.db(), table));
    // SQLite keeps its AUTOINCREMENT counters in this table of its own. It is added by name here,
    // and read by tableRows because there is no definition to take its columns from.
    rows.insert("sqlite_sequence", tableRows(file.db(), "sqlite_sequence"));
    return rows;
}

QByteArray zlibLevel1(const QByteArray &bytes)
{
    // Goes in as the room in the buffer, the worst case for this many bytes, and comes back from
    // compress2 as the length really written; the resize below cuts off the unused rest.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray packed(int(size), '\0');
    // Called directly because qCompress would put four bytes with the length in front of the zlib
    // stream.
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), 1)
        != Z_OK)
        throw std::runtime_error("not compressed");
    packed.resize(int(size));
    return packed;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString outputPath(const QString &fileName)
{
    QString folder = qEnvironmentVariable("BAZARNOVA_TEST_OUTPUT");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("bazarnova-test-output"));
    // Makes missing parent folders too and does no harm when the folder is there. The folder is
    // the same on each run, so a file of the same name is written over.
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

} // namespace bazarnova::test
