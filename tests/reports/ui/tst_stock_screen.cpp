/*
 * Drives the stock list through key events and checks what it lists, searches for and prints.
 * StockScene fills the fixture with groups, goods, raw stock figures and a shop name; a test
 * builds the screen on that scene's context, shows it and reads the grid's columns back as texts.
 * The scene is declared before the screen, so it outlives the screen that uses its context.
 * Printing ends in the previews the fixture records, and a copy of the first page is compared with
 * figures worked out from the scene. The empty catalogue uses the bare fixture instead.
 */
#include "catalogue/Goods.h"
#include "reports/ui/StockScreen.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/ReportFiles.h"
#include "values/Amount.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Goods of three groups; the dairy's stock in decimals that binary numbers do not hold.
struct StockScene : AppFixture {
    StockScene() : AppFixture(currentBackend()), goods(db()), groups(db())
    {
        for (const char *group : {"لبنيات", "غلات", "كنسرو"})
            groups.add(group);
        // Added out of code order, so the expected 1, 2, 3, 10, 12, 21, 100 differs both from the
        // order of insertion and from a sort by text (1, 10, 100, 12...). The totals checked below
        // rest on these stocks.
        const QList<std::tuple<int, const char *, const char *, double>> items{
            {1, "شير", "لبنيات", 0.1},
            {2, "برنج", "غلات", 40},
            {10, "ماست", "لبنيات", 0.2},
            {12, "پنير", "لبنيات", 1.5},
            {100, "عدس", "غلات", 2.5},
            {21, "كنسرو ماهي", "كنسرو", 12},
            {3, "لوبيا", "غلات", 2.9999999999999996}};
        for (const auto &[code, name, group, stock] : items) {
            goods.add(QString::number(code), name, amountText(code * 1500000), group);
            // The stock is bound as a double straight into the table, past the catalogue's own
            // classes, so 2.9999999999999996 is not rounded on its way there.
            QSqlQuery set(db());
            set.prepare(QStringLiteral("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ? WHERE R = ?"));
            set.addBindValue(stock);
            set.addBindValue(stock);
            set.addBindValue(code);
            set.exec();
        }
        ShopSettings shop;
        shop.shopName = QStringLiteral("فروشگاه نور");
        session.setSettings(shop);
    }
    GoodsCatalogue goods;
    GoodsGroups groups;
};

} // namespace

class StockScreenTest : public QObject {
    Q_OBJECT
private slots:
    // QTest's global data: the test functions are repeated for each row added here, so a scene is
    // built inside a test and not once in initTestCase().
    void initTestCase_data() { addBackendRows(); }
    void initTestCase() { applyApplicationLook(*qApp); }
    void listsEveryGoodsInCodeOrder();
    void searchesEachBoxAlone();
    void printsTheGroupWithExactStockTotals();
    void emptyCatalogueDoesNotPrint();
};

void StockScreenTest::listsEveryGoodsInCodeOrder()
{
    StockScene scene;
    StockScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("موجودي انبار"));
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "2", "3", "10", "12", "21", "100"}));
    QCOMPARE(gridColumn(&screen, 1).first(), QStringLiteral("لبنيات"));
    QCOMPARE(gridColumn(&screen, 3).first(), QStringLiteral("1,500,000"));
    // Stock in its shortest decimal text; a binary remainder reads as what it stands for.
    QCOMPARE(gridColumn(&screen, 4), (QStringList{"0.1", "40", "3", "0.2", "1.5", "12", "2.5"}));
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    screen.grab().save(outputPath("stock-screen.png"));
}

void StockScreenTest::searchesEachBoxAlone()
{
    StockScene scene;
    StockScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    auto *code = screen.findChild<NumericEdit *>("codeSearch");
    auto *name = screen.findChild<QLineEdit *>("nameSearch");
    auto *group = screen.findChild<QLineEdit *>("groupSearch");

    QTest::keyClick(grid, Qt::Key_F1);
    QVERIFY(code->hasFocus());
    // The search matches from the start of the code: 21 also holds a 1 but must not be listed.
    QTest::keyClicks(code, "1");
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "10", "12", "100"}));
    QTest::keyClicks(code, "a%'"); // not digits: no effect
    QCOMPARE(code->text(), QStringLiteral("1"));
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(grid->hasFocus());

    QTest::keyClick(grid, Qt::Key_F3);
    QVERIFY(name->hasFocus());
    // Changing boxes empties the one left behind. The list alone would not show a leftover filter,
    // because the goods found next has code 12, which also begins with 1.
    QCOMPARE(code->text(), QString());
    typeText(name, "پ");
    QCOMPARE(gridColumn(&screen, 2), (QStringList{"پنير"}));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(grid->hasFocus());

    // The group typed with Persian kaf and yeh finds the stored Arabic ones.
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(group->hasFocus());
    QCOMPARE(name->text(), QString());
    typeText(group, "کنسرو");
    QCOMPARE(gridColumn(&screen, 2), (QStringList{"كنسرو ماهي"}));
    group->clear();
    typeText(group, "لبن");
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "10", "12"}));
    screen.grab().save(outputPath("stock-screen-group.png"));
    QTest::keyClick(group, Qt::Key_Return);
    QVERIFY(grid->hasFocus());
    // Esc closes it without a question.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    QCOMPARE(scene.messages.shown().size(), 0);
}

void StockScreenTest::printsTheGroupWithExactStockTotals()
{
    StockScene scene;
    StockScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QTest::keyClick(grid, Qt::Key_F2);
    typeText(screen.findChild<QLineEdit *>("groupSearch"), "لبنيات");
    // F9 goes to the grid without a Return in the group box first, so the typed text must already
    // have narrowed the list.
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    // A copy, since the second print below replaces what the fixture holds: first() then gives the
    // new report's page.
    const ReportPage page = scene.reports.previewed.first();
    QCOMPARE(page.paper, QSizeF(210, 297));
    QCOMPARE(page.textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{"ليست موجودي انبار "});
    // Columns right to left: code, group, name, sale price (grouped), stock (summed).
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "10", "12"}));
    QCOMPARE(page.textsOf("Field3"), (QStringList{"1,500,000", "15,000,000", "18,000,000"}));
    QCOMPARE(page.textsOf("Field4"), (QStringList{"0.1", "0.2", "1.5"}));
    // 0.1 + 0.2 + 1.5 = 1.8 exactly.
    QCOMPARE(page.textsOf("Footer0_4"), QStringList{"0"});
    // 0.1 + 0.2 added as doubles gives 0.30000000000000004, so the sum has to be made in decimals.
    QCOMPARE(page.textsOf("Footer1_4"), QStringList{"1.8"});
    QCOMPARE(page.textsOf("Footer2_4"), QStringList{"1.8"});
    QVERIFY(writePdfAndPictures(scene.reports.previewed, "stock-report", 80));

    // After the preview the code and name boxes are empty, the group box keeps its
    // text, and the list is that group's (what the box says, and what would print).
    QCOMPARE(screen.findChild<QLineEdit *>("groupSearch")->text(), QStringLiteral("لبنيات"));
    QCOMPARE(screen.findChild<NumericEdit *>("codeSearch")->text(), QString());
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1", "10", "12"}));

    // The whole catalogue: every stock added to the thousandth.
    QVERIFY(showActive(&screen));
    // Going to the code box empties the group box, which brings back all seven goods before the
    // second print.
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.reports.previewed.first().textsOf("Field0").size(), 7);
    // Dairy 1.8, grains 40 + 2.5 + 3 = 45.5 and tins 12 make 59.3, with 2.9999999999999996 counted
    // as 3.
    QCOMPARE(scene.reports.previewed.first().textsOf("Footer2_4"), QStringList{"59.3"});
}

void StockScreenTest::emptyCatalogueDoesNotPrint()
{
    AppFixture app(currentBackend());
    StockScreen screen(app.context);
    QVERIFY(showActive(&screen));
    QCOMPARE(gridColumn(&screen, 0), QStringList{});
    // With no rows F9 is ignored silently: neither a preview nor a message may appear.
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_F9);
    QCOMPARE(app.reports.previews, 0);
    QCOMPARE(app.messages.shown().size(), 0);
}

QTEST_MAIN(StockScreenTest)
#include "tst_stock_screen.moc"
