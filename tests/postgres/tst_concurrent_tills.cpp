/*
 * Runs several worker processes against one year schema on the server, then reads the tables back
 * to see that no sale was lost or doubled. The goods are stocked over the test's own connection
 * before the workers start, since those only sell. Exit codes and output are checked first, the
 * tables after all workers have ended. The expected stock repeats the worker's rule for goods and
 * counts, so the two must change together.
 */
#include "data/YearDatabase.h"
#include "kernel/Passwords.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace bazarnova;
using namespace bazarnova::test;

// Several tills storing into one year on the server at the same moment.
class ConcurrentTillsTest : public QObject {
    Q_OBJECT
private slots:
    void fourTillsSellTheSameGoods();
};

// Four processes store 200 sales each of the same ten goods at once: every sale gets its
// own code and number, none is skipped, and each goods' stock is its start less every
// count sold.
void ConcurrentTillsTest::fourTillsSellTheSameGoods()
{
    constexpr int kTills = 4;
    constexpr int kSales = 200;
    constexpr int kLines = 10;
    constexpr int kStart = 100000;
    const ServerYear year(QStringLiteral("مدير"), Passwords::hash(QStringLiteral("1234")));
    YearDatabase database;
    QCOMPARE(database.openOnServer(year.server(), year.schema()), YearDatabase::OpenStatus::Opened);
    for (int goods = 1; goods <= 10; ++goods)
        execOrFail(database.connection(),
                   QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, "
                                  "PriceView, PKH) VALUES (%1, %1, 'G%1', 'g', %2, %2, 1000, '1,000', 700)")
                       .arg(goods)
                       .arg(kStart));

    // Held by pointer, because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> tills;
    for (int till = 0; till < kTills; ++till) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(TILL_WORKER),
                       {year.server().host, year.schema(), QString::number(kSales), QString::number(kLines)});
        // Waits for the start alone, so that the tills run side by side.
        QVERIFY2(process->waitForStarted(), "a till did not start");
        tills.push_back(std::move(process));
    }
    for (const auto &process : tills) {
        QVERIFY2(process->waitForFinished(240000), "a till did not finish in four minutes");
        // The exit code means nothing after a crash, so the exit status is checked with it.
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 process->readAllStandardError().constData());
        QCOMPARE(process->readAllStandardOutput().count('\n'), kSales); // one time per stored sale
    }

    const QSqlDatabase db = database.connection();
    const int sales = kTills * kSales;
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = 3").toInt(), sales);
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT Code) FROM Data_FactKh1 WHERE Type = 3").toInt(), sales);
    QCOMPARE(scalar(db, "SELECT MAX(Code) FROM Data_FactKh1 WHERE Type = 3").toInt(), sales);
    // 800 different numbers from 1 to 800 leave no room for a gap.
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT Sh_F) FROM Data_FactKh1 WHERE Type = 3").toInt(), sales);
    QCOMPARE(scalar(db, "SELECT MIN(Sh_F) FROM Data_FactKh1 WHERE Type = 3").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT MAX(Sh_F) FROM Data_FactKh1 WHERE Type = 3").toInt(), sales);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh2 WHERE Type = 3").toInt(), sales * kLines);
    for (int goods = 1; goods <= 10; ++goods) {
        // Goods g is on row g − 1 of each sale. Goods 3: 2 % 3 + 1 = 3 a sale, 800 × 3 = 2,400
        // sold, 97,600 left.
        const int sold = sales * ((goods - 1) % 3 + 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT NumberK FROM Data_Anbar WHERE Code = %1").arg(goods)).toDouble(),
                 double(kStart - sold));
    }
}

QTEST_GUILESS_MAIN(ConcurrentTillsTest)
#include "tst_concurrent_tills.moc"
