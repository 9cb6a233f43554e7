/*
 * Plays the goods and groups screens by key clicks against a seeded year database, then checks
 * what the lists show and what the catalogue stored. Each test builds its own scene, so tests
 * share no data. Dialogs open inside one another, from groups to goods to the edit box. The
 * handler for a dialog is therefore handed to whenModalShown before the key that opens it, and the
 * checks after that key run once the dialog has closed. Boxes are found by object name, so
 * renaming one in a screen breaks the tests that look for it.
 */
#include "catalogue/Goods.h"
#include "catalogue/LowStock.h"
#include "catalogue/ui/GoodsScreens.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "widgets/AmountEdit.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The fixture base is built before the members, so db() is ready when the catalogue and the groups
// are made from it.
struct GoodsScene : AppFixture {
    GoodsScene() : goods(db()), groups(db())
    {
        // The groups go in out of alphabetical order, so the sorted list that the screen test
        // expects cannot come from the order of adding. The third group gets no goods.
        for (const char *group : {"لبنيات", "غلات", "نوشيدني"})
            groups.add(group);
        // The numbers are picked for the tests. Codes 1 and 10 share a prefix, and sorted as text
        // 10 would come before 2. Code 7 sits in another group, to be refused as used. Stock 0 is
        // left out of a sale, while 0.4 can still be sold and yet does not stop a delete.
        const QList<std::tuple<int, const char *, const char *, double>> items{{1, "شير", "لبنيات", 5},
                                                                               {2, "ماست", "لبنيات", 0},
                                                                               {3, "پنير", "لبنيات", 0.4},
                                                                               {10, "کره", "لبنيات", 2},
                                                                               {7, "برنج", "غلات", 40}};
        for (const auto &[code, name, group, stock] : items) {
            // The price follows from the code and carries no separators: code 10 gives 110000.
            goods.add(QString::number(code), name, QStringLiteral("%1").arg(code * 11000), group);
            // The stock is written straight to the table, the same number in both columns. The
            // first arg() fills both places marked 1 and the second fills the code.
            exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = %1, BNumberK = %1 WHERE R = %2").arg(stock).arg(code));
        }
    }
    GoodsCatalogue goods;
    GoodsGroups groups;
};

// Reads the display texts from the model in row order, so comparing the result checks the sorting
// as well as the contents. Column 0 holds the name in the groups screen and the code in the goods
// list.
QStringList shown(QDialog &screen, int column = 0)
{
    auto *grid = screen.findChild<ListGrid *>("grid");
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

// Compares the whole text of column 0, so "1" does not select code 10. When no row matches, the
// current row stays as it was.
void selectRow(QDialog &screen, const QString &text)
{
    auto *grid = screen.findChild<ListGrid *>("grid");
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == text)
            grid->setCurrentIndex(grid->model()->index(row, 0));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class GoodsScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void groupsAddSearchDelete();
    void goodsOfAGroupByKeys();
    void goodsDeleteByStock();
    void ctrlInsertChangesFromEveryBox_data();
    void ctrlInsertChangesFromEveryBox();
    void pickForASaleThroughBothLists();
    void pickerRespectsGoodsRepetition_data();
    void pickerRespectsGoodsRepetition();
    void minimumStockChangedAndRefused();
    void olderYearFileGoodsGainAnEmptyMinimum();
};

// Takes one screen through adding, searching and deleting, each step starting from the list the
// last one left. The final list equals the first because the group added here is also the one
// deleted.
void GoodsScreensTest::groupsAddSearchDelete()
{
    GoodsScene scene;
    GroupsScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    QCOMPARE(shown(screen), (QStringList{"غلات", "لبنيات", "نوشيدني"}));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QVERIFY(grid->hasFocus());

    // One dialog lives through two refusals: an empty name and a used name both leave it open for
    // another try. The third name is accepted and closes it.
    whenModalShown([&](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>("groupName");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), GoodsTexts::GroupMissing);
        // The spaces around the name do not make it a new one; it is still refused as used.
        typeText(name, " لبنيات ");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), GoodsTexts::GroupUsed);
        name->clear();
        typeText(name, "ادويه");
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(shown(screen), (QStringList{"ادويه", "غلات", "لبنيات", "نوشيدني"}));
    screen.grab().save(outputPath("groups-screen.png"));

    QVERIFY(showActive(&screen)); // offscreen, nothing gives the window back its activation
    QTest::keyClick(grid, Qt::Key_F1);
    auto *search = screen.findChild<QLineEdit *>("groupSearch");
    QVERIFY(search->hasFocus());
    // The search matches the beginning of a name: غلات has the same letter inside it and is not
    // listed.
    typeText(search, "ل");
    QCOMPARE(shown(screen), QStringList{"لبنيات"});
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(grid->hasFocus());

    // The answer is set before the key, because a question would come up while the key is still
    // being handled.
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete); // a group with goods
    QCOMPARE(scene.messages.lastText(), GoodsTexts::GroupInUse);
    search->clear();
    // clear() sends no key event, so a release of End, which types nothing, follows it. The whole
    // list has to be back before selectRow can find ادويه, which the search had left out.
    QTest::keyRelease(search, Qt::Key_End);
    selectRow(screen, "ادويه");
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(shown(screen), (QStringList{"غلات", "لبنيات", "نوشيدني"}));
}

// Goes three dialogs deep: Return on a group opens its goods, and Insert there opens the edit box.
// Each handler is registered inside the one around it, just ahead of its key. The stored goods are
// read back at the end, after both dialogs have closed.
void GoodsScreensTest::goodsOfAGroupByKeys()
{
    GoodsScene scene;
    GroupsScreen groups(scene.context);
    QVERIFY(showActive(&groups));
    selectRow(groups, "لبنيات");
    whenModalShown([&](QWidget *modal) {
        auto &list = *qobject_cast<QDialog *>(modal);
        QCOMPARE(list.windowTitle(), QStringLiteral("كد گذاري كالا"));
        QCOMPARE(shown(list), (QStringList{"1", "2", "3", "10"})); // only this group, by code
        auto *grid = list.findChild<ListGrid *>("grid");
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_A); // typing in the catalogue's list does nothing
        QVERIFY(list.isVisible());
        list.grab().save(outputPath("goods-list.png"));
        // The name takes the spare width; code, count and price fit what they hold.
        const QHeaderView *header = grid->horizontalHeader();
        // Column 1 holds the name. It must be more than twice as wide as each other column, and a
        // failure prints the number of the column that broke this.
        const int nameWidth = header->sectionSize(1);
        for (const int other : {0, 2, 3})
            QVERIFY2(nameWidth > 2 * header->sectionSize(other), qPrintable(QString::number(other)));
        // Wide compared with the others is not enough: each name, measured in the grid's own font,
        // must also fit in the column.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            QVERIFY(nameWidth >= grid->fontMetrics().horizontalAdvance(grid->model()->index(row, 1).data().toString()));

        // F1 and a code prefix.
        QTest::keyClick(grid, Qt::Key_F1);
        auto *code = list.findChild<NumericEdit *>("codeSearch");
        typeText(code, "1");
        QCOMPARE(shown(list), (QStringList{"1", "10"}));
        // Moving to the name search with F2 also empties the code box, so the prefix typed there
        // no longer narrows the list.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(code->text().isEmpty());
        auto *name = list.findChild<QLineEdit *>("nameSearch");
        typeText(name, QStringLiteral("کر")); // Persian kaf
        QCOMPARE(shown(list, 1), QStringList{"کره"});
        name->clear();
        QTest::keyRelease(name, Qt::Key_End);

        whenModalShown([&](QWidget *edit) {
            auto *codeBox = edit->findChild<NumericEdit *>("code");
            // The code offered is one above the highest in the catalogue. With 1, 2, 3, 7 and 10
            // taken that is 11, not the gap at 4.
            QCOMPARE(codeBox->text(), QStringLiteral("11"));
            // Codes are unique across groups. 7 does not show in this list, yet it is refused, and
            // the box stays open for another code.
            codeBox->setText("7"); // another group's code
            QTest::keyClick(codeBox, Qt::Key_Return);
            QCOMPARE(scene.messages.lastText(), GoodsTexts::CodeUsed);
            codeBox->setText("11");
            QTest::keyClick(codeBox, Qt::Key_Return);
            auto *nameBox = edit->findChild<QLineEdit *>("name");
            QVERIFY(nameBox->hasFocus());
            typeText(nameBox, "دوغ");
            QTest::keyClick(nameBox, Qt::Key_Return);
            // The barcode, scanned: digits (Persian ones written Latin) and Enter.
            auto *barcode = edit->findChild<NumericEdit *>("barcode");
            QVERIFY(barcode->hasFocus());
            typeText(barcode, QStringLiteral("۶۲۶0000000099"));
            QTest::keyClick(barcode, Qt::Key_Return);
            // The minimum stock, with a number box's rules: Persian digits written Latin,
            // a decimal point, letters dropped.
            auto *minStock = edit->findChild<NumericEdit *>("minStock");
            QVERIFY(minStock->hasFocus());
            typeText(minStock, QStringLiteral("۲.5کg"));
            QCOMPARE(minStock->text(), QStringLiteral("2.5"));
            QTest::keyClick(minStock, Qt::Key_Return);
            auto *price = edit->findChild<AmountEdit *>("price");
            QVERIFY(price->hasFocus());
            typeText(price, "12500");
            // The separators appear while the price is being typed, before any Return.
            QCOMPARE(price->text(), QStringLiteral("12,500"));
            // Ctrl pressed alone goes back one box, from the price to the minimum stock.
            QTest::keyClick(price, Qt::Key_Control);
            QVERIFY(minStock->hasFocus());
            edit->grab().save(outputPath("goods-edit.png"));
            // The key goes straight to the price box, although the focus has just moved back.
            // Return in the price, the last box, saves and closes.
            QTest::keyClick(price, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(shown(list), (QStringList{"1", "2", "3", "10", "11"}));
        // Found by the beginning of its barcode.
        auto *barcodeSearch = list.findChild<NumericEdit *>("barcodeSearch");
        typeText(barcodeSearch, "6260");
        QCOMPARE(shown(list), QStringList{"11"});
        // Escape closes the goods list, which lets the Return that opened it come back to the
        // test.
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QTest::keyClick(groups.findChild<ListGrid *>("grid"), Qt::Key_Return);
    const GoodsItem added = *scene.goods.byCode(11);
    QCOMPARE(added.group, QStringLiteral("لبنيات"));
    QCOMPARE(added.price, 12500);
    QCOMPARE(added.priceView, QStringLiteral("12,500"));
    QCOMPARE(added.barcode, QStringLiteral("6260000000099"));
    // Both sides are quantities, so the check does not depend on how the number is written as
    // text.
    QCOMPARE(added.minStock, Quantity::parse("2.5"));
}

// Shows where stock stops a delete: 5 is refused even after a yes, while 0.4 lets the goods go. A
// change of goods 10 then has to leave its code and stock alone.
void GoodsScreensTest::goodsDeleteByStock()
{
    GoodsScene scene;
    // The list is opened directly for one group, without the groups screen, and with no goods
    // named as already on an invoice.
    GoodsListScreen list(scene.context, "لبنيات", GoodsPicking::Browse, {});
    QVERIFY(showActive(&list));
    auto *grid = list.findChild<ListGrid *>("grid");
    selectRow(list, "1"); // stock 5
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(scene.messages.lastText(), GoodsTexts::InStock);
    selectRow(list, "3"); // stock 0.4
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(shown(list), (QStringList{"1", "2", "10"}));

    // Change keeps code and stock.
    selectRow(list, "10");
    whenModalShown([&](QWidget *edit) {
        // The code cannot be edited in a change; it is the key by which the goods is found again
        // below.
        QVERIFY(!edit->findChild<NumericEdit *>("code")->isEnabled());
        QCOMPARE(edit->findChild<QLineEdit *>("stock")->text(), QStringLiteral("2"));
        // The seeded text was 110000, so the separators are put in by the price box.
        QCOMPARE(edit->findChild<AmountEdit *>("price")->text(), QStringLiteral("110,000"));
        edit->findChild<QLineEdit *>("name")->setText("کره محلي");
        edit->findChild<QPushButton *>("save")->click();
    });
    // As a keyboard sends it: Ctrl goes down first (which alone would move back), then Insert.
    QTest::keyPress(grid, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(grid, Qt::Key_Control);
    QCOMPARE(scene.goods.byCode(10)->name, QStringLiteral("کره محلي"));
    QCOMPARE(scene.goods.byCode(10)->stock.toText(), QStringLiteral("2"));
}

void GoodsScreensTest::ctrlInsertChangesFromEveryBox_data()
{
    // Where the focus is, what is typed there first, and the goods then current.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    // Nothing is typed, so the current goods is the first row by code, number 1.
    QTest::newRow("list") << "grid"
                          << "" << QStringLiteral("شير");
    // After the 1 the list still holds codes 1 and 10; the 0 leaves just 10, which becomes the
    // current row.
    QTest::newRow("code search") << "codeSearch"
                                 << "10" << QStringLiteral("کره");
    QTest::newRow("name search") << "nameSearch" << QStringLiteral("پ") << QStringLiteral("پنير");
}

// Checks that the change key works wherever the focus is and acts on the row that the search left
// current. The title and name of the opened dialog are put into one string, so a single comparison
// covers both.
void GoodsScreensTest::ctrlInsertChangesFromEveryBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    GoodsScene scene;
    GoodsListScreen list(scene.context, "لبنيات", GoodsPicking::Browse, {});
    QVERIFY(showActive(&list));
    auto *target = list.findChild<QWidget *>(box);
    target->setFocus();
    typeText(target, typed);
    // Stays empty when no dialog comes up, so the comparison at the end fails in that case too.
    QString opened;
    whenModalShown([&](QWidget *edit) {
        opened = edit->windowTitle() + QLatin1Char(' ') + edit->findChild<QLineEdit *>("name")->text();
        QTest::keyClick(edit->focusWidget(), Qt::Key_Escape);
    });
    // As a keyboard sends it: Ctrl goes down first, alone, then Insert. In a search box
    // Qt would take Ctrl+Insert as copy.
    QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control);
    QCOMPARE(opened, QStringLiteral("اصلاح ") + name);
}

// Follows a pick from the groups through the goods and back to the caller. pickGoods returns after
// both dialogs are done, so both handlers have to be in place before it is called.
void GoodsScreensTest::pickForASaleThroughBothLists()
{
    GoodsScene scene;
    // Default settings keep this test apart from the repetition setting, which has a test of its
    // own.
    scene.session.setSettings(ShopSettings{});
    bool groupsClosedAfterPick = false;
    whenModalShown([&](QWidget *groups) {
        selectRow(*qobject_cast<QDialog *>(groups), "لبنيات");
        whenModalShown([&](QWidget *modal) {
            auto &list = *qobject_cast<QDialog *>(modal);
            QCOMPARE(shown(list), (QStringList{"1", "3", "10"})); // stock 0 is not sold
            auto *code = list.findChild<NumericEdit *>("codeSearch");
            // For a sale the focus starts in the code search; when browsing it starts in the list.
            QVERIFY(code->hasFocus());
            typeText(code, "10");
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClick(list.findChild<ListGrid *>("grid"), Qt::Key_K); // any key picks
        });
        QTest::keyClick(groups->findChild<ListGrid *>("grid"), Qt::Key_Return);
        // Read right after the key that opened the goods list returns. By then the pick must
        // already have closed the groups screen as well.
        groupsClosedAfterPick = !groups->isVisible();
    });
    // The strings are all empty: no goods is on the invoice yet, so none is left out on that
    // account.
    const std::optional<GoodsItem> picked =
        GroupsScreen::pickGoods(scene.context, GoodsPicking::InStock, QStringList(97, QString()));
    QVERIFY(picked);
    QVERIFY(groupsClosedAfterPick);
    QCOMPARE(picked->name, QStringLiteral("کره"));
    // The text of the price comes back as it was stored, here without separators. A price saved
    // through the edit box keeps its commas instead.
    QCOMPARE(picked->priceView, QStringLiteral("110000"));
    QCOMPARE(picked->stock.toText(), QStringLiteral("2"));
}

// Two rules act together. With goodsRepetition at 1, goods 1 is left out because it is on the
// invoice; a sale also leaves out goods 2, whose stock is 0. A purchase drops the second rule but
// not the first, which gives 2, 3 and 10.
void GoodsScreensTest::pickerRespectsGoodsRepetition_data()
{
    QTest::addColumn<int>("yn");
    QTest::addColumn<int>("caller");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("YN 1, sale: goods on the invoice left out")
        << 1 << int(GoodsPicking::InStock) << QStringList{"3", "10"};
    QTest::newRow("YN 0, sale: shown again") << 0 << int(GoodsPicking::InStock) << QStringList{"1", "3", "10"};
    QTest::newRow("YN 1, purchase: stock 0 shown") << 1 << int(GoodsPicking::AnyGoods) << QStringList{"2", "3", "10"};
}

void GoodsScreensTest::pickerRespectsGoodsRepetition()
{
    QFETCH(int, yn);
    QFETCH(int, caller);
    QFETCH(QStringList, listed);
    GoodsScene scene;
    ShopSettings settings;
    settings.goodsRepetition = yn;
    // The settings must be in the session before the list is built, as the list is filled on
    // construction; it is read here without being shown.
    scene.session.setSettings(settings);
    QStringList onInvoice(97);
    onInvoice[2] = "شير"; // grid row 3 of the open invoice
    GoodsListScreen list(scene.context, "لبنيات", GoodsPicking(caller), onInvoice);
    QCOMPARE(shown(list), listed);
}

// Covers three values of the minimum: a good one, a malformed one and none. Calling save()
// directly keeps the dialog in the test's hands, so its visibility and result can be checked after
// each try.
void GoodsScreensTest::minimumStockChangedAndRefused()
{
    GoodsScene scene;
    QVERIFY(scene.goods.change(1, "شير", "11,000", std::nullopt, "3").ok());
    // The goods is read again after the change, so the dialog starts with the minimum of 3.
    GoodsEditDialog edit(scene.context, "لبنيات", scene.goods.byCode(1));
    QVERIFY(showActive(&edit));
    auto *minStock = edit.findChild<NumericEdit *>("minStock");
    QCOMPARE(minStock->text(), QStringLiteral("3"));
    // More than three decimals is no quantity: the screen stays and says so.
    minStock->setText("1.2345");
    edit.save();
    QCOMPARE(scene.messages.lastText(), GoodsTexts::BadMinStock);
    QVERIFY(edit.isVisible());
    // A refused save leaves the stored minimum as it was.
    QCOMPARE(scene.goods.byCode(1)->minStock, Quantity::parse("3"));
    // Emptied: the goods has no minimum any more.
    minStock->clear();
    edit.save();
    QCOMPARE(edit.result(), int(QDialog::Accepted));
    QVERIFY(!scene.goods.byCode(1)->minStock);
    // Taking the minimum away does not touch the stock.
    QCOMPARE(scene.goods.byCode(1)->stock.toText(), QStringLiteral("5"));
}

// Builds on the plain fixture rather than the goods scene, because the goods must come from the
// older file and not from the seeding.
void GoodsScreensTest::olderYearFileGoodsGainAnEmptyMinimum()
{
    // This year's file is one of an older installation, brought up to date on opening.
    AppFixture app;
    // The order matters: the database is closed before its file is replaced, and the schema is
    // upgraded before the catalogue reads from it.
    app.database.closeDatabase();
    removeWithCompanions(app.session.yearFilePath());
    makeLegacyYearFile(app.session.yearFilePath());
    QCOMPARE(app.database.open(app.session.yearFilePath()), YearDatabase::OpenStatus::Opened);
    QVERIFY(app.database.upgradeSchema().ok);
    GoodsCatalogue goods(app.db());
    const std::optional<GoodsItem> rice = goods.byCode(7);
    QVERIFY(rice);
    QVERIFY(!rice->minStock);
    // Goods without a minimum do not count as low, however much or little is in stock.
    QCOMPARE(LowStock(app.db()).count(), 0);

    GoodsEditDialog edit(app.context, QString(), rice);
    QVERIFY(showActive(&edit));
    QCOMPARE(edit.findChild<NumericEdit *>("minStock")->text(), QString());
    QCOMPARE(edit.findChild<QLineEdit *>("stock")->text(), QStringLiteral("40"));
    QCOMPARE(edit.findChild<AmountEdit *>("price")->text(), QStringLiteral("900,000"));
    // Saved as it is, it stays as it was; given a minimum above its stock, it is low.
    edit.save();
    QCOMPARE(goods.byCode(7)->name, QStringLiteral("برنج"));
    QCOMPARE(goods.byCode(7)->stock.toText(), QStringLiteral("40"));
    QCOMPARE(goods.byCode(7)->price, 900000);
    QVERIFY(!goods.byCode(7)->minStock);
    // The stock is still 40, so a minimum of 50 puts it below the limit and the count goes from 0
    // to 1.
    QVERIFY(goods.change(7, "برنج", "900,000", std::nullopt, "50").ok());
    QCOMPARE(LowStock(app.db()).count(), 1);
}

// Creates the QApplication that the widgets need before any slot runs. The .moc include belongs
// here because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(GoodsScreensTest)
#include "tst_goods_screens.moc"
