/*
 * Holds the program's year file check to the verdict of SQLite's integrity check on two kinds of
 * file. Small hand-built files get an index definition that disagrees with its stored entries, and
 * a filled year file gets one flipped bit at a time. In both cases SQLite is asked first and its
 * answer is the expected one. The index cases go through both ways into the check, by path and on
 * an open connection, while the flipped files are checked by path.
 */
#include "data/YearFileCheck.h"
#include "demo/DemoYear.h"
#include "support/YearFileFixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// SQLite's own verdict, the one the fast check must always give.
bool sqliteSaysSound(const QString &path)
{
    return scalar(path, QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
}

bool checkedOnConnection(const QString &path)
{
    ScratchConnection connection(path);
    return YearFileCheck::passes(connection.db());
}

// Returns void because QVERIFY and QCOMPARE leave the function with a bare return. The file closes
// on return, so the bytes are written out before SQLite opens it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class YearFileCheckTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithSqliteOnIndexDamage_data();
    void agreesWithSqliteOnIndexDamage();
    void agreesWithSqliteOnFlippedBits_data();
    void agreesWithSqliteOnFlippedBits();
};

// Each row builds a small file, then (through a writable schema) makes an index's
// definition disagree with the entries SQLite built for it.
void YearFileCheckTest::agreesWithSqliteOnIndexDamage_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("sound");
    // The values cover awkward keys: 6 appears twice in a, 'x' twice in b, NULL in b and c, mixed
    // case and a negative zero. Column c has no repeats, so a unique index can be built on it.
    const QStringList rows{"CREATE TABLE t (a INTEGER, b TEXT, c REAL)",
                           "INSERT INTO t VALUES (1, 'x', 1.5), (2, 'Y', 2), (3, 'z', NULL), (4, 'a', 4.0), "
                           "(5, 'B', -0.0), (6, NULL, 6), (6, 'پنير', 7.25), (8, 'x', 8)"};
    auto with = [&](QStringList more) { return rows + more; };
    // Changes just the stored definition text; the index's entries stay as they were built. The
    // text goes between single quotes, so it must contain none itself.
    auto redefined = [](const QString &index, const QString &sql) {
        return QStringList{"PRAGMA writable_schema = ON",
                           QStringLiteral("UPDATE sqlite_schema SET sql = '%1' WHERE name = '%2'").arg(sql, index)};
    };
    QTest::newRow("sound, every kind of index")
        << with({"CREATE INDEX i1 ON t (a, b)", "CREATE INDEX i2 ON t (b) WHERE b <> ''",
                 "CREATE UNIQUE INDEX i3 ON t (c)", "CREATE INDEX i4 ON t (b COLLATE NOCASE)",
                 "CREATE INDEX i5 ON t (a DESC)", "CREATE INDEX i6 ON t (a + 1)",
                 "CREATE INDEX i7 ON t (b) WHERE a > 2"})
        << true;
    QTest::newRow("index of another column")
        << with({"CREATE INDEX i ON t (a)"}) + redefined("i", "CREATE INDEX i ON t (c)") << false;
    // Built for a > 5, the index holds three entries (6, 6, 8); the new condition a > 3 calls for
    // five.
    QTest::newRow("partial index missing rows")
        << with({"CREATE INDEX i ON t (a) WHERE a > 5"}) + redefined("i", "CREATE INDEX i ON t (a) WHERE a > 3")
        << false;
    QTest::newRow("partial index with extra rows")
        << with({"CREATE INDEX i ON t (a) WHERE a > 3"}) + redefined("i", "CREATE INDEX i ON t (a) WHERE a > 5")
        << false;
    // The condition's column is not in the index: entries for a = 3 and a = 4 remain, though the
    // new condition leaves those rows out.
    QTest::newRow("partial index on a condition it does not hold")
        << with({"CREATE INDEX i ON t (b) WHERE a > 2"}) + redefined("i", "CREATE INDEX i ON t (b) WHERE a > 4")
        << false;
    QTest::newRow("unique index over repeated keys")
        << with({"CREATE INDEX i ON t (a)"}) + redefined("i", "CREATE UNIQUE INDEX i ON t (a)") << false;
    // SQL treats NULLs as distinct from each other, so two of them do not break uniqueness.
    QTest::newRow("unique index, repeated NULLs allowed")
        << QStringList{"CREATE TABLE t (a)", "INSERT INTO t VALUES (NULL), (NULL), (1)",
                       "CREATE UNIQUE INDEX i ON t (a)"}
        << true;
    // Ignoring case, 'a' sorts before 'B'; in binary order 'B' comes first. The entries match the
    // rows and just their order is wrong.
    QTest::newRow("entries out of order, same entries")
        << with({"CREATE INDEX i ON t (b COLLATE NOCASE)"}) + redefined("i", "CREATE INDEX i ON t (b)") << false;
    QTest::newRow("descending index read as ascending")
        << with({"CREATE INDEX i ON t (a DESC)"}) + redefined("i", "CREATE INDEX i ON t (a)") << false;
}

void YearFileCheckTest::agreesWithSqliteOnIndexDamage()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, sound);
    QTemporaryDir folder;
    const QString path = folder.filePath("year.sqlite");
    {
        // The connection ends with this block, so the checks below read the altered definitions
        // afresh from the file.
        ScratchConnection file(path);
        for (const QString &statement : statements)
            execOrFail(file.db(), statement);
    }
    QCOMPARE(sqliteSaysSound(path), sound); // the fixture is what it says
    QCOMPARE(YearFileCheck::fileIsSound(path), sound);
    QCOMPARE(checkedOnConnection(path), sound);
}

void YearFileCheckTest::agreesWithSqliteOnFlippedBits_data()
{
    QTest::addColumn<bool>("indexPagesOnly");
    QTest::newRow("anywhere in the file") << false;
    QTest::newRow("in index pages, where the checks differ") << true;
}

// Single flipped bits in a filled year file: the fast check refuses exactly the files
// SQLite's full check refuses.
void YearFileCheckTest::agreesWithSqliteOnFlippedBits()
{
    QFETCH(bool, indexPagesOnly);
    TempYearFolder folder;
    const int year = 1405;
    QVERIFY(folder.files().createFresh(year, QStringLiteral("مدير"), QStringLiteral("not-a-real-hash")));
    {
        ScratchConnection file(folder.pathFor(year));
        DemoYearSize size;
        size.invoices = 300;
        size.goods = 120;
        QVERIFY(fillDemoYear(file.db(), year, size).ok());
        execOrFail(file.db(), QStringLiteral("PRAGMA journal_mode = DELETE")); // one file holds it all
    }
    const QByteArray original = fileBytes(folder.pathFor(year));
    QVERIFY(original.size() > 100'000);
    // The unflipped file must pass, or a later refusal would prove nothing about the flip.
    QVERIFY(YearFileCheck::fileIsSound(folder.pathFor(year)));
    const int pageSize = scalar(folder.pathFor(year), QStringLiteral("PRAGMA page_size")).toInt();
    QList<int> pages; // numbered from 1
    if (indexPagesOnly) {
        ScratchConnection file(folder.pathFor(year));
        // dbstat lists the pages of each b-tree, and is there only when SQLite was built with it.
        QSqlQuery query(file.db());
        QVERIFY(query.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name IN "
                                          "(SELECT name FROM sqlite_schema WHERE type = 'index')")));
        while (query.next())
            pages << query.value(0).toInt();
        QVERIFY(pages.size() > 20);
    }

    // A fixed seed repeats the same flips on every run, so a failure can be reproduced.
    QRandomGenerator random(19);
    QTemporaryDir scratch;
    const QString damaged = scratch.filePath("damaged.sqlite");
    int refused = 0;
    const int flips = 400;
    for (int i = 0; i < flips; ++i) {
        QByteArray bytes = original;
        // Pages count from 1 but bytes from 0: with 4096-byte pages, page 3 starts at (3 - 1) *
        // 4096 = 8192, and the random part stays inside that page.
        const int at = indexPagesOnly
                           ? (pages[random.bounded(int(pages.size()))] - 1) * pageSize + random.bounded(pageSize)
                           : int(random.bounded(qint64(bytes.size())));
        bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
        writeBytes(damaged, bytes);
        const bool expected = sqliteSaysSound(damaged);
        // A journal left from SQLite's opening could be applied to the next bytes written under
        // this name. The file is then written again so that both checks start from identical
        // bytes.
        QFile::remove(damaged + "-wal");
        QFile::remove(damaged + "-shm");
        writeBytes(damaged, bytes);
        QVERIFY2(YearFileCheck::fileIsSound(damaged) == expected,
                 qPrintable(QStringLiteral("bit %1 of byte %2").arg(i).arg(at)));
        refused += expected ? 0 : 1;
    }
    qInfo("%d of %d flipped files refused", refused, flips);
    // The flips hit both damage SQLite sees and bytes it does not check.
    QVERIFY(refused > 0 && refused < flips);
}

QTEST_GUILESS_MAIN(YearFileCheckTest)
#include "tst_year_file_check.moc"
