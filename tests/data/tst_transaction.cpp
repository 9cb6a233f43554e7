/*
 * Tests how Transaction objects nest on one SQLite connection. The first one created owns the real
 * transaction, and one created while it is open joins it; only the owner's commit makes the writes
 * last. An object destroyed without a commit abandons its part, which dooms the whole change. The
 * row count of a one-column table shows the outcome.
 */
#include "data/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;

// A caller-held transaction with stores joining it: one change, whole or not at all.
class TransactionTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so each starts with an empty table.
    void init();
    void cleanup();
    void joinedWritesStickOrGoTogether_data();
    void joinedWritesStickOrGoTogether();
    void aLaterTransactionStartsClean();

private:
    int rows();
    void insert(int value);
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void TransactionTest::init()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("transactions"));
    m_db.setDatabaseName(m_dir.filePath(QStringLiteral("t.sqlite")));
    QVERIFY(m_db.open());
    QSqlQuery(m_db).exec(QStringLiteral("CREATE TABLE T (V INTEGER)"));
}

void TransactionTest::cleanup()
{
    m_db.close();
    // Drops the member's handle first, since removeDatabase expects no remaining users. The file
    // is deleted last, or the next init would meet the old table.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("transactions"));
    QFile::remove(m_dir.filePath(QStringLiteral("t.sqlite")));
}

// Returns -1 if the query fails, so an error is not mistaken for an empty table. It uses the
// writing connection and therefore also counts uncommitted rows.
int TransactionTest::rows()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM T"), m_db);
    return query.next() ? query.value(0).toInt() : -1;
}

void TransactionTest::insert(int value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO T VALUES (?)"));
    query.addBindValue(value);
    QVERIFY(query.exec());
}

void TransactionTest::joinedWritesStickOrGoTogether_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<bool>("outerReports");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("both commit") << true << true << true << 2;
    // The inner transaction ends without commit, so the outer commit must return false and take
    // back row 1 as well.
    QTest::newRow("inner store failed") << false << true << false << 0;
    // outerReports is not read in this row, because the outer commit is never called.
    QTest::newRow("caller gave up") << true << false << false << 0;
}

void TransactionTest::joinedWritesStickOrGoTogether()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(bool, outerReports);
    QFETCH(int, rowsAfter);
    {
        Transaction outer(m_db);
        QVERIFY(outer.isActive());
        QVERIFY(!outer.isJoined());
        insert(1);
        {
            Transaction inner(m_db);
            QVERIFY(inner.isJoined());
            insert(2);
            if (innerCommits)
                QVERIFY(inner.commit()); // joined: nothing is written yet
        }
        // Both rows are still visible here even if the inner one was abandoned: it does not roll
        // back by itself but leaves that to the outer one.
        QCOMPARE(rows(), 2);
        if (outerCommits)
            QCOMPARE(outer.commit(), outerReports);
    }
    QCOMPARE(rows(), rowsAfter);
}

void TransactionTest::aLaterTransactionStartsClean()
{
    {
        Transaction outer(m_db);
        Transaction inner(m_db);
        insert(1);
    } // both abandoned
    Transaction next(m_db);
    // Fails if the abandoned pair left the connection marked as being in a transaction.
    QVERIFY(!next.isJoined());
    insert(3);
    QVERIFY(next.commit());
    // Only the row with 3 remains; the abandoned 1 was rolled back.
    QCOMPARE(rows(), 1);
}

QTEST_GUILESS_MAIN(TransactionTest)
#include "tst_transaction.moc"
