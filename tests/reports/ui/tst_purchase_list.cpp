/*
 * Checks the stock screen in its two roles: as a purchase list of goods at or below their minimum,
 * and as the full stock report that a check box narrows to the same goods. Each test builds a
 * PurchaseListScene, opens a StockScreen on its context, works it through function keys and search
 * boxes, and reads the grid back as text. F9 sends the list to the scene's report output, where
 * the tests look at the texts of the page. Expected rows rest on the goods set up by
 * LowStockScene.
 */
#include "reports/ui/StockScreen.h"
#include "support/KeyTyping.h"
#include "support/LowStockScene.h"
#include "support/ReportFiles.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Adds the shop name to the low stock scene, as the printed page carries it in Memo1.
struct PurchaseListScene : LowStockScene {
    PurchaseListScene() : LowStockScene(currentBackend())
    {
        ShopSettings shop;
        shop.shopName = QStringLiteral("لوازم التحرير پارس");
        session.setSettings(shop);
    }
};

// Gathers one grid row by taking the same index from each of the seven columns. An index past the
// end gives empty cells, so a missing row shows up as a failed comparison.
QStringList row(const QWidget *screen, int index)
{
    QStringList cells;
    for (int column = 0; column < 7; ++column)
        cells << gridColumn(screen, column).value(index);
    return cells;
}

} // namespace

class PurchaseListTest : public QObject {
    Q_OBJECT
private slots:
    // Global data in Qt Test: each test function runs once for every row added here.
    void initTestCase_data() { addBackendRows(); }
    void initTestCase() { applyApplicationLook(*qApp); }
    void listsTheLowGoodsWithTheirLastPurchase();
    void searchesWithinTheLowGoods();
    void printsThePurchaseList();
    void stockReportNarrowsToTheLowGoods();
};

void PurchaseListTest::listsTheLowGoodsWithTheirLastPurchase()
{
    PurchaseListScene scene;
    StockScreen screen(scene.context, StockListing::Purchase);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), StockTexts::PurchaseCaption);
    // Code, name, group, stock, minimum, last purchase price, seller of the last purchase.
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "3"}));
    // Stock 15 with minimum 15 is listed, so reaching the minimum already counts as low.
    QCOMPARE(row(&screen, 0), (QStringList{"1", "دفتر", "نوشت افزار", "15", "15", "15,000", "رضا مرادي"}));
    // Never bought this year: no seller.
    QCOMPARE(row(&screen, 1), (QStringList{"3", "مداد", "نوشت افزار", "3", "3.5", "22,500", ""}));
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    QVERIFY(!screen.findChild<QCheckBox *>("onlyLow")); // it lists the low goods only
    QVERIFY(screen.grab().save(outputPath("purchase-list.png")));

    // Goods bought up above their minimum leave the list.
    scene.storePurchase("1405/09/24", 1, {{"مداد", "5", "22,000", "30,000"}});
    // A second screen is opened, so the list is read after the purchase was stored.
    StockScreen again(scene.context, StockListing::Purchase);
    QVERIFY(showActive(&again));
    QCOMPARE(gridColumn(&again, 0), QStringList{"1"});
}

void PurchaseListTest::searchesWithinTheLowGoods()
{
    PurchaseListScene scene;
    StockScreen screen(scene.context, StockListing::Purchase);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClicks(screen.findChild<NumericEdit *>("codeSearch"), "3");
    QCOMPARE(gridColumn(&screen, 0), QStringList{"3"});
    QTest::keyClick(grid, Qt::Key_F3);
    // The text matches a good in stock but none of the low ones, so the empty grid shows that the
    // search stays within the list.
    typeText(screen.findChild<QLineEdit *>("nameSearch"), "ق"); // قلم is above its minimum
    QCOMPARE(gridColumn(&screen, 0), QStringList{});
    QTest::keyClick(grid, Qt::Key_F2);
    typeText(screen.findChild<QLineEdit *>("groupSearch"), "نوشت");
    // Both goods are back, so the earlier code and name searches no longer apply: code 3 alone
    // would have left one row, and the name none.
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "3"}));
}

void PurchaseListTest::printsThePurchaseList()
{
    PurchaseListScene scene;
    StockScreen screen(scene.context, StockListing::Purchase);
    QVERIFY(showActive(&screen));
    // F9 is sent to the grid, which has the focus when the screen opens.
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    QCOMPARE(scene.messages.shown().size(), 0);
    const ReportPage page = scene.reports.previewed.first();
    // A4 upright, in millimetres.
    QCOMPARE(page.paper, QSizeF(210, 297));
    QCOMPARE(page.textsOf("Memo1"), QStringList{"لوازم التحرير پارس"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{StockTexts::PurchaseTitle});
    QCOMPARE(page.textsOf("Memo4"), QStringList{"تاريخ: 1405/09/24"});
    // Columns right to left, as on the screen; quantities exact, the price grouped.
    QCOMPARE(page.textsOf("Field1"), (QStringList{"دفتر", "مداد"}));
    // Field numbers follow the grid columns: Field4 is the minimum, so the second value is 3.5 and
    // not the stock of 3.
    QCOMPARE(page.textsOf("Field4"), (QStringList{"15", "3.5"}));
    QCOMPARE(page.textsOf("Field5"), (QStringList{"15,000", "22,500"}));
    QCOMPARE(page.textsOf("Field6"), (QStringList{"رضا مرادي", ""}));
    // Nothing to add up: no totals at the foot.
    QCOMPARE(page.textsOf("FooterLabel0"), QStringList{});
    QVERIFY(writePdfAndPictures(scene.reports.previewed, "purchase-list", 80));
}

void PurchaseListTest::stockReportNarrowsToTheLowGoods()
{
    PurchaseListScene scene;
    // With no listing given, the screen is the full stock report, and here the check box exists.
    StockScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    auto *onlyLow = screen.findChild<QCheckBox *>("onlyLow");
    QCOMPARE(onlyLow->text(), StockTexts::OnlyLow);
    QVERIFY(!onlyLow->isChecked());
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "2", "3", "4"}));
    // F4 toggles the check box from the grid and the rows follow at once.
    QTest::keyClick(grid, Qt::Key_F4);
    QVERIFY(onlyLow->isChecked());
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "3"}));
    QVERIFY(screen.grab().save(outputPath("stock-screen-low.png")));
    // The searches look among the low goods; the print says which goods it lists.
    QTest::keyClick(grid, Qt::Key_F3);
    typeText(screen.findChild<QLineEdit *>("nameSearch"), "د");
    // The name is matched from its start: مداد also contains this letter, but only دفتر begins
    // with it.
    QCOMPARE(gridColumn(&screen, 0), QStringList{"1"});
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.reports.previewed.first().textsOf("Memo3"), QStringList{StockTexts::LowListTitle});
    QCOMPARE(scene.reports.previewed.first().textsOf("Field0"), QStringList{"1"});
    // After the preview the choice stands, and F4 takes it back.
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "3"}));
    QVERIFY(showActive(&screen));
    QTest::keyClick(grid, Qt::Key_F4);
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "2", "3", "4"}));
    QTest::keyClick(grid, Qt::Key_F9);
    // The title follows the check box, and first() has to be a page of this newest preview, not of
    // the one before.
    QCOMPARE(scene.reports.previewed.first().textsOf("Memo3"), QStringList{StockTexts::ListTitle});
}

QTEST_MAIN(PurchaseListTest)
#include "tst_purchase_list.moc"
