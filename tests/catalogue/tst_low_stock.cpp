/*
 * Runs the low-stock count and the before-and-after watch over tables of SQL changes, repeated for
 * each backend. Each row gets a scene of its own, changes Data_Anbar directly, then asks LowStock
 * again, so the answers come from the database.
 */
#include "catalogue/LowStock.h"
#include "support/LowStockScene.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class LowStockTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added here are global data: Qt Test repeats both tests for each, and currentBackend()
    // tells the scene which one is running.
    void initTestCase_data() { addBackendRows(); }
    void countsGoodsAtOrBelowTheirMinimum_data();
    void countsGoodsAtOrBelowTheirMinimum();
    void watchNamesOnlyGoodsThatCrossed_data();
    void watchNamesOnlyGoodsThatCrossed();
};

void LowStockTest::countsGoodsAtOrBelowTheirMinimum_data()
{
    // A change to the fixture (دفتر at its minimum, مداد below, قلم above, پاک کن without one).
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("low");
    QTest::newRow("fixture") << "" << 2;
    // With every minimum NULL nothing can be low, whatever the stock.
    QTest::newRow("no minimums") << "UPDATE Data_Anbar SET MinStock = NULL" << 0;
    // Goods 4 had no minimum; 0 against 0 is "at the minimum", so the two low goods become three.
    QTest::newRow("stock 0 with minimum 0") << "UPDATE Data_Anbar SET MinStock = 0 WHERE Code = 4" << 3;
    // Stock 15 against 14.999 is not low, which leaves only goods 3.
    QTest::newRow("a thousandth above") << "UPDATE Data_Anbar SET MinStock = 14.999 WHERE Code = 1" << 1;
    // An older file's binary remainder is the thousandth it stands for.
    QTest::newRow("binary remainder") << "UPDATE Data_Anbar SET NumberK = 2.0000000000000004 WHERE Code = 2" << 3;
}

void LowStockTest::countsGoodsAtOrBelowTheirMinimum()
{
    QFETCH(QString, change);
    QFETCH(int, low);
    LowStockScene scene(currentBackend());
    if (!change.isEmpty())
        scene.exec(change);
    QCOMPARE(LowStock(scene.db()).count(), low);
}

void LowStockTest::watchNamesOnlyGoodsThatCrossed_data()
{
    // Stocks written between the watch and the look after it: "code=stock" pairs.
    QTest::addColumn<QStringList>("watched");
    QTest::addColumn<QStringList>("stocks");
    QTest::addColumn<QStringList>("reached");
    // The empty and the unknown name must be ignored, not reported or refused.
    const QStringList all{"دفتر", "قلم", "مداد", "پاک کن", "", "ناشناخته"};
    QTest::newRow("nothing moved") << all << QStringList{} << QStringList{};
    QTest::newRow("to the minimum") << all << QStringList{"2=2"} << QStringList{"قلم"};
    QTest::newRow("below it") << all << QStringList{"2=0.5"} << QStringList{"قلم"};
    QTest::newRow("still above") << all << QStringList{"2=2.001"} << QStringList{};
    // Low before: they did not fall to it now. Without a minimum: never.
    QTest::newRow("low already") << all << QStringList{"1=1", "3=0", "4=0"} << QStringList{};
    // Goods 2 does cross here, but the watch was asked only about goods 1.
    QTest::newRow("not among the names") << QStringList{"دفتر"} << QStringList{"2=1"} << QStringList{};
    QTest::newRow("no names") << QStringList{} << QStringList{"2=1"} << QStringList{};
}

void LowStockTest::watchNamesOnlyGoodsThatCrossed()
{
    QFETCH(QStringList, watched);
    QFETCH(QStringList, stocks);
    QFETCH(QStringList, reached);
    LowStockScene scene(currentBackend());
    // Taken before the updates: reached() needs the earlier state to tell a fall from goods
    // already low.
    const LowStock::Watch watch = LowStock(scene.db()).watch(watched);
    // "2=0.5" puts 0.5 in %1 and 2 in %2.
    for (const QString &pair : stocks)
        scene.exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = %1 WHERE Code = %2")
                       .arg(pair.section('=', 1), pair.section('=', 0, 0)));
    QCOMPARE(watch.reached(), reached);
}

QTEST_GUILESS_MAIN(LowStockTest)
#include "tst_low_stock.moc"
