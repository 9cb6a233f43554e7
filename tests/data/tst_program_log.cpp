/*
 * Sends one failing statement through each of three routes, BoundStatement, PreparedStatement and
 * execLogged, then reads the log file back. The log has to be installed before the first statement
 * runs.
 */
#include "data/BoundStatement.h"
#include "data/PreparedStatement.h"
#include "data/ProgramLog.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;

// A failed statement is written to the log with its SQL and the database's error, and
// never with the values bound to it (a password hash, a customer's name).
class ProgramLogTest : public QObject {
    Q_OBJECT
private slots:
    void failedStatementsAreLoggedWithoutTheirValues();
};

void ProgramLogTest::failedStatementsAreLoggedWithoutTheirValues()
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("bazarnova.log"));
    installProgramLog(logPath);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("log"));
        // A new in-memory database has no tables, so each statement below fails with "no such
        // table".
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        BoundStatement bound(QStringLiteral("SELECT Pass FROM NoSuchTable"));
        // bind keeps the value and returns its placeholder, which is why the log shows Name = :P0.
        bound.where(QStringLiteral("Name = %1").arg(bound.bind(QStringLiteral("secret-name"))));
        QVERIFY(!bound.run(db).isActive());
        PreparedStatement prepared(db, QStringLiteral("INSERT INTO NoSuchTable VALUES (?)"));
        QVERIFY(!prepared.run({QStringLiteral("secret-hash")}));
        QSqlQuery direct(db);
        direct.prepare(QStringLiteral("UPDATE NoSuchTable SET Pass = ?"));
        direct.addBindValue(QStringLiteral("secret-pass"));
        QVERIFY(!execLogged(direct));
    }
    // Must come after the block above: Qt warns that a connection is still in use while a
    // QSqlDatabase or query refers to it.
    QSqlDatabase::removeDatabase(QStringLiteral("log"));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // One entry for each of the three failed statements, counted by the logging category in it.
    QCOMPARE(text.count(QStringLiteral("bazarnova.sql")), 3);
    QVERIFY(text.contains(QStringLiteral("SELECT Pass FROM NoSuchTable WHERE Name = :P0")));
    QVERIFY(text.contains(QStringLiteral("no such table")));
    // The three bound values share the prefix "secret", so this one search covers them.
    QVERIFY(!text.contains(QStringLiteral("secret")));
    // Neither group nor others may read the log; the masked permissions must come out empty.
    QCOMPARE(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(ProgramLogTest)
#include "tst_program_log.moc"
