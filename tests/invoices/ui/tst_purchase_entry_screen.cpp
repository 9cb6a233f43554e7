/*
 * Types purchases into the invoice entry screen key by key and checks the focus, the cells and the
 * messages on the way, then the rows in the database. PurchaseScene holds three goods, the sellers
 * and a today of 1405/09/24, and its message recorder gives the answers a test has prepared. What
 * a purchase does beyond its own rows is checked as well: stock rises by the counts, and the
 * catalogue takes over the prices typed last. For a change or a view, a purchase is first stored
 * through the scene and then opened by its code.
 */
#include "invoices/InvoiceEntry.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/LineGridView.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/PurchaseScene.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/JalaliDateEdit.h"

#include "widgets/KeyboardLayout.h"
#include <QLineEdit>
#include <QPushButton>

#include <QApplication>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A purchase of 5 مداد from seller 1 at 20,000 (sale price 30,000): stock 3 + 5 = 8.
qint64 storeFivePencils(PurchaseScene &scene, const QString &paid = QStringLiteral("0"))
{
    // The total is 5 × 20,000 = 100,000, of which nothing is paid unless the caller says so. The
    // returned code is the one to open the purchase with for a change or a view.
    return scene.storePurchase("1405/09/20", 1, {{"مداد", "5", "20,000", "30,000"}}, paid);
}

} // namespace

// Every test builds its own scene and screen. The keyboard layout is the one thing they share: it
// is installed on the application once, before the first test, and the typed Persian texts depend
// on it.
class PurchaseEntryScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The program's keyboard layout, as the look sets it up at start.
    void initTestCase() { KeyboardLayout::install(*qApp); }
    void wholePurchaseTypedByKeys();
    void paidStaysAtTheNextDiscountEnter_data();
    void paidStaysAtTheNextDiscountEnter();
    void enterAndCtrlOnThePurchaseGrid();
    void changeMovesStockByTheDifferenceAndKeepsTheSeller();
    void takingBackGoodsSoldSinceIsRefused();
    void remainderCountsSettlementPayments();
    void dateEnterAndSave_data();
    void dateEnterAndSave();
    void unreadablePriceIsRefused();
    void typedGoodsNames();
    void viewModeChangesNothing();
};

// One purchase from the first Enter to the stored rows, with no shortcut through setText or
// setFocus, so that a step which leaves the focus in the wrong box fails here.
void PurchaseEntryScreenTest::wholePurchaseTypedByKeys()
{
    PurchaseScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("افزودن فاكتور خريد"));
    QCOMPARE(box(screen, "code"), QStringLiteral("1"));
    QCOMPARE(box(screen, "number"), QStringLiteral("1"));
    auto *date = screen.findChild<InvoiceDateEdit *>("date");
    QVERIFY(date->inputMask().isEmpty()); // a plain box: the whole date is typed
    QCOMPARE(date->dateText(), QStringLiteral("1405/09/24"));

    // Header: number, date (its text selected), then Enter in the empty seller name
    // opens the sellers; the pick leaves the focus in the description.
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("date"));
    QCOMPARE(date->selectedText(), QStringLiteral("1405/09/24"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("name"));
    // Has to be set before Enter, because the list of sellers opens while that key press is being
    // handled. The same goes for the goods picker further down.
    pickPartyWhenAsked("1");
    press(screen, Qt::Key_Return);
    QCOMPARE(box(screen, "name") + ' ' + box(screen, "family"), QStringLiteral("حسين كاظمي"));
    QCOMPARE(focusName(screen), QStringLiteral("description"));
    type(screen, "فاكتور 77"); // the Persian keyboard's digits
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("grid"));

    // The first line cell by cell: the picker brings only the name; both prices are typed.
    pickGoodsWhenAsked("1");
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    QCOMPARE(cell(screen, 0, GridField::PurchasePrice), QString());
    QCOMPARE(cell(screen, 0, GridField::SalePrice), QString());
    type(screen, "10");
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(0, GridField::PurchasePrice));
    type(screen, "16000");
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::PurchasePrice), QStringLiteral("16,000"));
    QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
    type(screen, "21000");
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::SalePrice), QStringLiteral("21,000"));
    // The total is the count times the purchase price, 10 × 16,000; the sale price has no part in
    // it.
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("160,000"));
    QCOMPARE(cursor(screen), std::pair(1, GridField::Name));
    // 2.5 at 1,001 is 2,502.5, rounded to the even 2,502; a purchase price of 0; the
    // first goods again, whose last row gives its prices.
    typeLine(screen, "2", {"2.5", "1001", "1500"});
    typeLine(screen, "3", {"4", "0", "35000"});
    typeLine(screen, "1", {"2", "17000", "22000"});
    QCOMPARE(cell(screen, 1, GridField::Total), QStringLiteral("2,502"));
    QCOMPARE(cell(screen, 2, GridField::Total), QStringLiteral("0"));
    // 160,000 + 2,502 + 0 + 34,000, so the sum is taken from the line totals already rounded.
    QCOMPARE(box(screen, "total"), QStringLiteral("196,502"));
    // 10 + 2.5 + 4 + 2 over all lines, whatever the goods are.
    QCOMPARE(box(screen, "countTotal"), QStringLiteral("18.5"));

    // The discount, then the whole total proposed as paid; Enter there again with nothing
    // changed proposes the total again, never 0.
    QVERIFY(goToDiscount(screen));
    QCOMPARE(focusName(screen), QStringLiteral("discount"));
    // The first pass starts in the discount. The two after it start in the paid box and go back
    // with Ctrl, so Enter in the discount is pressed three times in all.
    for (const char *proposed : {"196,502", "196,502", "196,502"}) {
        if (focusName(screen) == QStringLiteral("received")) {
            press(screen, Qt::Key_Control);
            QCOMPARE(focusName(screen), QStringLiteral("discount"));
        }
        press(screen, Qt::Key_Return);
        QCOMPARE(focusName(screen), QStringLiteral("received"));
        QCOMPARE(box(screen, "received"), QString(proposed));
    }
    QCOMPARE(box(screen, "remainder"), QStringLiteral("0"));
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("purchase-entry-filled.png"))));
    // Replaces the proposed 196,502 and is not added behind it; Enter in this box then stores the
    // purchase.
    type(screen, "100000");
    press(screen, Qt::Key_Return);

    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored}); // no print offer
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // The whole header in one string. Rem is 196,502 − 100,000 = 96,502 and RemView is the same
    // amount as text with separators. The digits of the description are stored as the Persian ones
    // that were typed.
    QCOMPARE(scene
                 .value("SELECT Type || '|' || Code || '|' || CAST(Sh_F AS INTEGER) || '|' || CodeF || '|' || NameF || "
                        "' ' || FamilyF "
                        "|| '|' || ShF || '|' || DateS || '|' || SumP || '|' || PP || '|' || Rem || '|' || RemView "
                        "|| '|' || SumT FROM Data_FactKh1")
                 .toString(),
             QStringLiteral("1|1|1|1|حسين كاظمي|فاكتور ۷۷|1405/09/24|196502|100000|96502|96,502|18.5"));
    // Four lines were typed and four are stored, each with the type, code and seller code of its
    // header.
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh2 WHERE Type = 1 AND Code = 1 AND CodeF = 1").toInt(), 4);
    // The subquery sorts by R, so that group_concat joins the lines in the order in which they
    // were typed. For each line it gives the name, count, purchase price, sale price and total.
    QCOMPARE(scene
                 .value("SELECT group_concat(N1 || ':' || N4 || ':' || N2 || ':' || N3 || ':' || N5, '|') FROM "
                        "(SELECT * FROM Data_FactKh2 WHERE N1 <> '' ORDER BY R)")
                 .toString(),
             QStringLiteral("دفتر:10:16,000:21,000:160,000|قلم:2.5:1,001:1,500:2,502|مداد:4:0:35,000:0|"
                            "دفتر:2:17,000:22,000:34,000"));
    // Stock up by the counts (10 + 2 of دفتر), prices from the last row of each goods.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("22"));
    QCOMPARE(scene.stockOf("قلم"), QStringLiteral("7.5"));
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("7"));
    // Both stock columns must move together, for all three goods.
    QCOMPARE(scene.value("SELECT count(*) FROM Data_Anbar WHERE BNumberK = NumberK").toInt(), 3);
    // Two lines hold these goods, at 16,000 and later at 17,000; the later line decides both
    // prices.
    QCOMPARE(scene.pricesOf("دفتر"), QStringLiteral("17000|22000|22,000"));
    QCOMPARE(scene.pricesOf("قلم"), QStringLiteral("1001|1500|1,500"));
    // A typed purchase price of 0 counts as a price and is written to the catalogue like the
    // others.
    QCOMPARE(scene.pricesOf("مداد"), QStringLiteral("0|35000|35,000"));
}

// The line typed in the test is 2 at 1,000, a total of 2,000, and each stored remainder is what
// the paid amount leaves of it.
void PurchaseEntryScreenTest::paidStaysAtTheNextDiscountEnter_data()
{
    QTest::addColumn<QString>("typed");  // into the paid box before going back to the discount; empty: nothing
    QTest::addColumn<QString>("paid");   // after Enter in the discount once more
    QTest::addColumn<QString>("stored"); // PP|Rem
    QTest::newRow("the whole total, proposed") << ""
                                               << "2,000"
                                               << "2000|0";
    QTest::newRow("an amount typed by hand") << "500"
                                             << "500"
                                             << "500|1500";
    // Tells a typed 0 from an empty box: a purchase bought wholly on credit must not be turned
    // into a paid one by passing through the discount again.
    QTest::newRow("0 typed by hand") << "0"
                                     << "0"
                                     << "0|2000";
}

void PurchaseEntryScreenTest::paidStaysAtTheNextDiscountEnter()
{
    QFETCH(QString, typed);
    QFETCH(QString, paid);
    QFETCH(QString, stored);
    PurchaseScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    // Filled directly, which gives a seller without a code and keeps the list of sellers from
    // opening.
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    gridOf(screen)->setFocus();
    typeLine(screen, "2", {"2", "1000", "1500"});
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return);
    QCOMPARE(box(screen, "received"), QStringLiteral("2,000"));
    if (!typed.isEmpty())
        type(screen, typed);
    // Ctrl leaves the paid box without Enter, so the typed amount has to survive although it was
    // never confirmed.
    press(screen, Qt::Key_Control);
    QCOMPARE(focusName(screen), QStringLiteral("discount"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("received"));
    QCOMPARE(box(screen, "received"), paid);
    // This time Enter stores the purchase, and the database shows which amount was really taken.
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
    QCOMPARE(scene.value("SELECT PP || '|' || Rem FROM Data_FactKh1").toString(), stored);
}

// Enter goes forward to the next cell that needs something, Ctrl goes back one cell at a time and
// on into the header. The test follows both, with prices that are empty, 0 and filled.
void PurchaseEntryScreenTest::enterAndCtrlOnThePurchaseGrid()
{
    PurchaseScene scene;
    ShopSettings settings;
    // With two rows, row 1 is already the last one, which the end of this test needs. The settings
    // go into the session before the screen is built.
    settings.invoiceRows = 2;
    scene.session.setSettings(settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    LineGridView *grid = gridOf(screen);
    grid->setFocus();
    pickGoodsWhenAsked("2");
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return); // an empty count stays
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    type(screen, "3");
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return); // so does an empty price
    QCOMPARE(cursor(screen), std::pair(0, GridField::PurchasePrice));
    // A typed 0 lets the cursor go on where an empty price held it. The cell counts as filled from
    // then on.
    type(screen, "0");
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
    type(screen, "5000");
    press(screen, Qt::Key_Return);
    // 3 × 0; the line is complete and the cursor moves to the next name, even though its total is
    // nothing.
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("0"));
    QCOMPARE(cursor(screen), std::pair(1, GridField::Name));

    // Ctrl: to the row number, then the sale price of the row above, then column by column.
    press(screen, Qt::Key_Control);
    QCOMPARE(cursor(screen), std::pair(1, GridField::Row));
    press(screen, Qt::Key_Control);
    QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
    // Two steps back from the sale price, over the purchase price to the count, each cell being a
    // stop whether it is filled or not.
    press(screen, Qt::Key_Control);
    press(screen, Qt::Key_Control);
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    // With a purchase price of 0 and the sale price there, Enter in the count passes
    // over both prices and completes the line.
    type(screen, "4");
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::Count), QStringLiteral("4"));
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("0"));
    QCOMPARE(cursor(screen), std::pair(1, GridField::Name));

    // Enter on a filled name passes over the filled count and purchase price.
    grid->moveTo(0, GridField::PurchasePrice);
    // From here on the purchase price is not 0, and Enter behaves differently: it stops at the
    // sale price and needs a second press to complete the line, 4 × 1,200 = 4,800.
    type(screen, "1200");
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("4,800"));
    grid->moveTo(0, GridField::Name);
    press(screen, Qt::Key_Return);
    // The sale price is filled too, yet the cursor stops on it. Enter on the name does not
    // complete the line by itself.
    QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
    for (GridField expected : {GridField::PurchasePrice, GridField::Count, GridField::Name, GridField::Row}) {
        press(screen, Qt::Key_Control);
        QCOMPARE(cursor(screen), std::pair(0, expected));
    }
    // From the row number of the first row there is no cell left to go back to, so Ctrl leaves the
    // grid for the description above it.
    press(screen, Qt::Key_Control);
    QCOMPARE(focusName(screen), QStringLiteral("description"));
    // And on through the header, each box's text selected.
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    // The header in reverse order. It ends in the number, from where the two Enters below lead
    // over the date to the name.
    for (const char *previous : {"family", "name", "date", "number"}) {
        press(screen, Qt::Key_Control);
        QCOMPARE(focusName(screen), QString(previous));
    }
    QCOMPARE(screen.findChild<QLineEdit *>("date")->selectedText(), QStringLiteral("1405/09/24"));
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    QCOMPARE(screen.findChild<QLineEdit *>("name")->selectedText(), QStringLiteral("حسن"));

    // The last row: a completed line leaves the cursor on its name, in the grid; Enter
    // on its line total goes on to the discount.
    grid->setFocus();
    grid->moveTo(1, GridField::Name);
    // The line is 1 at 100, which with the 4,800 of the first row makes the 4,900 checked below.
    typeLine(screen, "3", {"1", "100", "200"});
    QCOMPARE(cell(screen, 1, GridField::Total), QStringLiteral("100"));
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // After a completed line the cursor otherwise goes to the name in the next row; here there is
    // none, so it stays in its own row and the focus does not jump to the discount unasked.
    QCOMPARE(cursor(screen), std::pair(1, GridField::Name));
    QCOMPARE(box(screen, "total"), QStringLiteral("4,900"));
    grid->moveTo(1, GridField::Total);
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("discount"));
    // Arrows and Insert do not move the cursor.
    grid->setFocus();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Insert})
        press(screen, key);
    QCOMPARE(cursor(screen), std::pair(1, GridField::Total));
}

// A change has to replace the old effect of the purchase on stock and remainder, not add a second
// one. The purchase is opened and stored twice: once with a new count, once with nothing but a new
// seller name.
void PurchaseEntryScreenTest::changeMovesStockByTheDifferenceAndKeepsTheSeller()
{
    PurchaseScene scene;
    // Bought from seller 2, ten at 16,000 with 60,000 paid. The stock goes from 10 to 20.
    const qint64 code = scene.storePurchase("1405/09/20", 2, {{"دفتر", "10", "16,000", "21,000"}}, "60000");
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("20"));
    {
        // The block closes the screen before the database is read and before the same purchase is
        // opened a second time.
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("اصلاح فاكتور خريد"));
        QCOMPARE(screen.findChild<InvoiceDateEdit *>("date")->dateText(), QStringLiteral("1405/09/20"));
        // Enter through the filled seller name keeps the seller's code.
        for (const char *next : {"date", "name", "family", "description", "grid"}) {
            press(screen, Qt::Key_Return);
            QCOMPARE(focusName(screen), QString(next));
        }
        press(screen, Qt::Key_Return); // the filled name passes to the sale price
        QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
        // Twice Ctrl leads from the sale price back to the count, where the 12 replaces the stored
        // 10.
        press(screen, Qt::Key_Control);
        press(screen, Qt::Key_Control);
        type(screen, "12");
        press(screen, Qt::Key_Return); // the filled purchase price is passed over
        QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
        press(screen, Qt::Key_Return);
        // 12 × 16,000; less the 60,000 paid before this leaves the remainder of 132,000 further
        // down.
        QCOMPARE(box(screen, "total"), QStringLiteral("192,000"));
        QVERIFY(goToDiscount(screen));
        press(screen, Qt::Key_Return);
        QCOMPARE(box(screen, "received"), QStringLiteral("60,000")); // a change keeps what was paid
        QCOMPARE(box(screen, "remainder"), QStringLiteral("132,000"));
        press(screen, Qt::Key_Return);
        QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Changed});
    }
    // Up by the difference, 20 − 10 + 12 = 22. Adding the new count without taking back the old
    // one would give 32.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("22"));
    // The seller code is still 2, because passing through the filled name with Enter did not count
    // as typing a name.
    QCOMPARE(scene.value("SELECT CodeF || '|' || SumP || '|' || Rem FROM Data_FactKh1").toString(),
             QStringLiteral("2|192000|132000"));
    QCOMPARE(scene.pricesOf("دفتر"), QStringLiteral("16000|21000|21,000"));

    // A name typed over by hand is another seller, with no code.
    scene.messages.clear();
    {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        QCOMPARE(focusName(screen), QStringLiteral("name"));
        type(screen, "احمد"); // replaces the selected name
        press(screen, Qt::Key_Return);
        QCOMPARE(focusName(screen), QStringLiteral("family"));
        QVERIFY(storeByKeys(screen));
        QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Changed});
    }
    // The old code 2 must not stay beside the new name, or the purchase would belong to a seller
    // other than the one shown. The family typed nowhere here plays no part in this.
    QCOMPARE(scene.value("SELECT ifnull(CodeF, 'none') || '|' || NameF FROM Data_FactKh1").toString(),
             QStringLiteral("none|احمد"));
    // The lines were not touched this time, so taking back 12 and adding 12 leaves the stock as it
    // was.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("22"));
}

// The goods of a purchase may have been sold before it is changed. Making it smaller or removing
// it must then be refused if the stock would fall below zero, and nothing may be written.
void PurchaseEntryScreenTest::takingBackGoodsSoldSinceIsRefused()
{
    PurchaseScene scene;
    const qint64 code = storeFivePencils(scene);
    scene.storeSale("1405/09/22", "علي", "رضايي", 1, {{"مداد", "6", "30,000"}});
    // 3 at the start, 5 bought and 6 sold leave 2.
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("2"));
    // The message names the goods and the stock there is now, 2, not the negative number the
    // change would lead to.
    const QString refusal = InvoiceTexts::StockBelowZero + QStringLiteral("\nمداد: 2");

    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Change, code);
    QVERIFY(showActive(&screen));
    LineGridView *grid = gridOf(screen);
    grid->setFocus();
    grid->moveTo(0, GridField::Count);
    type(screen, "1"); // 2 − 5 + 1 would leave −2
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // Being true says only that the keys went through. That the store was refused shows in the
    // message, in the screen still being open and in the unchanged rows below.
    QVERIFY(storeByKeys(screen));
    QCOMPARE(scene.messages.texts(), QStringList{refusal});
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("2"));
    // Narrowed to Type 1, because the lines of the sale stand in the same table.
    QCOMPARE(scene.value("SELECT N4 FROM Data_FactKh2 WHERE Type = 1 AND R = 1").toString(), QStringLiteral("5"));

    // So is the whole purchase removed.
    scene.messages.clear();
    grid->setFocus();
    grid->moveTo(0, GridField::Name);
    // Both answers are prepared ahead of the step that asks: one for removing the line with F8,
    // one for deleting the purchase when it is saved without lines.
    scene.messages.answerYes(); // remove the line
    QTest::keyClick(grid, Qt::Key_F8);
    scene.messages.answerYes(); // delete the emptied purchase
    screen.save();
    // In the order they appeared. The refusal comes last, after both questions were answered yes,
    // because removing the purchase would leave 2 − 5 = −3.
    QCOMPARE(scene.messages.texts(), (QStringList{MessageTexts::AskDelete, InvoiceTexts::EmptyInvoice, refusal}));
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1 WHERE Type = 1").toInt(), 1);
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("2"));
}

// Money paid later is kept in Tasvehesab and not in the purchase itself. The remainder is
// therefore the total less the paid amount and less these later payments.
void PurchaseEntryScreenTest::remainderCountsSettlementPayments()
{
    PurchaseScene scene;
    const qint64 code = storeFivePencils(scene, "20000"); // total 100,000, remainder 80,000
    // A later payment of 30,000 for purchase 1. It is written straight into the table, so the
    // header is brought into line by the statement after it: 100,000 − 20,000 − 30,000 = 50,000.
    scene.exec("INSERT INTO Tasvehesab (Type, Code, DateChD, Priced) VALUES (1, 1, '1405/09/22', 30000)");
    scene.exec("UPDATE Data_FactKh1 SET Rem = 50000, RemView = '50,000'");
    {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        QCOMPARE(box(screen, "remainder"), QStringLiteral("50,000"));
        gridOf(screen)->setFocus();
        // Stored with nothing changed. A remainder counted from the total and the paid amount
        // alone would go back to 80,000 here.
        QVERIFY(storeByKeys(screen));
        QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Changed});
    }
    QCOMPARE(scene.value("SELECT PP || '|' || Rem || '|' || RemView FROM Data_FactKh1").toString(),
             QStringLiteral("20000|50000|50,000"));

    // Paid plus the payments since may not pass the total: 80,000 + 30,000 > 100,000.
    scene.messages.clear();
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Change, code);
    QVERIFY(showActive(&screen));
    gridOf(screen)->setFocus();
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return);
    // Less than the total of 100,000 and so acceptable by itself; only together with the later
    // 30,000 does it go too far.
    type(screen, "80000");
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول پرداخت نماييد")});
    QVERIFY(screen.isVisible());
    // The amount paid before is still stored, so the refusal came ahead of any writing.
    QCOMPARE(scene.value("SELECT PP FROM Data_FactKh1").toLongLong(), qint64(20000));
}

// Two kinds of refusal: a date that has the right form but is not in the calendar is named in the
// message, while one that is cut short or lies in another year is reported as incomplete.
void PurchaseEntryScreenTest::dateEnterAndSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("refusal"); // what Save says when the date is not accepted
    QTest::newRow("a day of this year") << "1405/09/20" << true << QString();
    QTest::newRow("in Persian digits") << "۱۴۰۵/۰۹/۲۰" << true << QString();
    QTest::newRow("Esfand 30 of a common year") << "1405/12/30" << false << DateTexts::doesNotExist("1405/12/30");
    // Mehr is the seventh month, and the months from the seventh on have no day 31.
    QTest::newRow("Mehr 31") << "1405/07/31" << false << DateTexts::doesNotExist("1405/07/31");
    QTest::newRow("month 13") << "1405/13/45" << false << DateTexts::doesNotExist("1405/13/45");
    QTest::newRow("month and day 0") << "1405/00/00" << false << DateTexts::doesNotExist("1405/00/00");
    // A real day, refused only because the invoice has to lie in the year that is open.
    QTest::newRow("last year") << "1404/09/24" << false << EntryTexts::Incomplete;
    // The month has one digit; the date is taken only with two digits each for month and day.
    QTest::newRow("incomplete") << "1405/9/24" << false << EntryTexts::Incomplete;
}

// Each date is tried in two ways, by Enter in the box and by saving. A date that is not accepted
// has to hold the focus, keep the way to the discount closed and stop the save.
void PurchaseEntryScreenTest::dateEnterAndSave()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, refusal);
    PurchaseScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_Return);
    type(screen, typed + "x"); // replaces the selected date; letters are not taken
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), accepted ? QStringLiteral("name") : QStringLiteral("date"));
    // The seller and one line are filled in, so that the date is the only thing left for the save
    // to refuse.
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    gridOf(screen)->setFocus();
    typeLine(screen, "1", {"1", "100", "200"});
    QVERIFY(goToDiscount(screen));
    // With a bad date the focus stays in the grid, although the keys for the discount were
    // pressed.
    QCOMPARE(focusName(screen), accepted ? QStringLiteral("discount") : QStringLiteral("grid"));
    // Called directly, since the way by keys leads through the discount and a bad date blocks
    // that.
    screen.save();
    QCOMPARE(scene.messages.texts(), QStringList{accepted ? InvoiceTexts::Stored : refusal});
    // Without a stored purchase group_concat gives NULL, which ifnull turns into an empty string.
    // An accepted date is stored four ways: as text, as the number 14050920, and as month and day
    // without a leading zero. Persian digits end up as the same Latin ones.
    QCOMPARE(scene
                 .value("SELECT ifnull(group_concat(DateS || '|' || DS || '|' || Mah || '|' || Roz), '') "
                        "FROM Data_FactKh1")
                 .toString(),
             accepted ? QStringLiteral("1405/09/20|14050920|9|20") : QString());
}

// Prices are whole amounts, while a count such as 2.5 is accepted. A price of 1.5 is caught in two
// places: at Enter in the cell and, if Enter was never pressed there, when the purchase is stored.
void PurchaseEntryScreenTest::unreadablePriceIsRefused()
{
    PurchaseScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    // No seller yet (blanks are none): refused, the focus to the seller's name.
    screen.findChild<QLineEdit *>("family")->setText("  ");
    // The name box is empty and the family holds blanks alone, so there is no seller and the save
    // stops before it looks at the lines.
    screen.save();
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::NoParty});
    QCOMPARE(focusName(screen), QStringLiteral("name"));
    scene.messages.clear();
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    gridOf(screen)->setFocus();
    typeLine(screen, "2", {"2", "1000", "1.5"});
    QCOMPARE(scene.messages.texts(), QStringList{AmountTexts::NotANumber});
    // The refused sale price is empty and under the cursor; the next keys replace it.
    QCOMPARE(cell(screen, 0, GridField::SalePrice), QString());
    // The line is not complete while one of its prices is refused, so no total is shown, even
    // though count and purchase price are there.
    QCOMPARE(cell(screen, 0, GridField::Total), QString());
    QCOMPARE(cursor(screen), std::pair(0, GridField::SalePrice));
    type(screen, "1500");
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("2,000"));

    // Typed again without Enter through the line: the store refuses it, naming the goods.
    scene.messages.clear();
    gridOf(screen)->moveTo(0, GridField::SalePrice);
    // No Enter follows, so the check of the cell does not run and the text stays in the line as it
    // was typed.
    type(screen, "1.5");
    QVERIFY(storeByKeys(screen));
    QCOMPARE(scene.messages.texts(), QStringList{AmountTexts::NotANumber + QStringLiteral("\nقلم: 1.5")});
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1").toInt(), 0);
    // The refused purchase left the catalogue alone too: these are the prices the goods had
    // before.
    QCOMPARE(scene.pricesOf("قلم"), QStringLiteral("7500|10000|10,000"));
}

void PurchaseEntryScreenTest::typedGoodsNames()
{
    PurchaseScene scene;
    ShopSettings settings;
    // Set before the screen is built. Enter on a typed name then goes on to the count without
    // opening the goods picker.
    settings.goodsInsertion = 0; // goods names typed by hand
    scene.session.setSettings(settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    // The seller's name, the description and the grid type Persian from the keys.
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // Latin keys, turned into Persian letters by the layout installed in initTestCase. Without it
    // the box would show them as typed and the comparison would fail.
    type(screen, "lnDv");
    QCOMPARE(box(screen, "name"), QStringLiteral("مدير"));
    gridOf(screen)->setFocus();
    type(screen, "ntjv");
    QCOMPARE(cell(screen, 0, GridField::Name), QStringLiteral("دفتر"));
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count)); // known: no prices brought
    QCOMPARE(cell(screen, 0, GridField::SalePrice), QString());
    // A count of 1 at 100, to be sold at 200. The last Enter completes the line and moves to the
    // name in the next row, where the unknown goods are typed.
    for (const char *typed : {"1", "100", "200"}) {
        type(screen, typed);
        press(screen, Qt::Key_Return);
    }
    // Goods the catalogue does not know stay on their line, stored without moving stock.
    type(screen, "خودكار");
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(1, GridField::Count));
    // 3 × 500 gives the total of 1,500 expected in the stored line.
    for (const char *typed : {"3", "500", "700"}) {
        type(screen, typed);
        press(screen, Qt::Key_Return);
    }
    QVERIFY(storeByKeys(screen));
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
    QCOMPARE(
        scene
            .value(
                "SELECT group_concat(N1 || ':' || N5, '|') FROM (SELECT * FROM Data_FactKh2 WHERE N1 <> '' ORDER BY R)")
            .toString(),
        QStringLiteral("دفتر:100|خودكار:1,500"));
    // 10 and the one bought. The goods are found by the typed name, just as when they are picked.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("11"));
    // Still the three goods of the scene: a name the catalogue does not know is stored in the
    // purchase but not added to the catalogue.
    QCOMPARE(scene.value("SELECT count(*) FROM Data_Anbar").toInt(), 3);
}

// Focus and cursor can still be moved in a view, so each way of changing something is tried:
// typing in a cell, F2, Enter in the discount and an emptied seller name.
void PurchaseEntryScreenTest::viewModeChangesNothing()
{
    PurchaseScene scene;
    const qint64 code = storeFivePencils(scene, "40000");
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::View, code);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("مشاهده فاكتور خريد"));
    QVERIFY(!screen.findChild<QPushButton *>("save")->isEnabled());
    QVERIFY(!screen.findChild<QPushButton *>("remove")->isEnabled());
    QCOMPARE(box(screen, "received"), QStringLiteral("40,000"));
    // The total of 100,000 less the 40,000 paid.
    QCOMPARE(box(screen, "remainder"), QStringLiteral("60,000"));
    LineGridView *grid = gridOf(screen);
    grid->setFocus();
    grid->moveTo(0, GridField::Count);
    type(screen, "9");
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::Count), QStringLiteral("5"));
    // Enter does not move on from the cell either, and the typed 9 has left no trace.
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // Focused directly, since F2 has just left the focus in the grid.
    screen.findChild<QLineEdit *>("discount")->setFocus();
    press(screen, Qt::Key_Return);
    // In a new purchase Enter here proposes the whole total as paid; a view has to keep showing
    // the stored amount.
    QCOMPARE(box(screen, "received"), QStringLiteral("40,000"));
    // An emptied seller name does not open the sellers: Enter goes on to the family.
    auto *name = screen.findChild<QLineEdit *>("name");
    name->clear();
    name->setFocus();
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("family"));
    press(screen, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    // Escape closes the view without a question, even though the name box was emptied on the
    // screen.
    QVERIFY(scene.messages.texts().isEmpty());
    // Header and line are read together to show that neither the paid amount nor the count was
    // written.
    QCOMPARE(scene
                 .value("SELECT PP || '|' || N4 FROM Data_FactKh1 JOIN Data_FactKh2 USING (Type, Code) "
                        "WHERE Data_FactKh2.R = 1")
                 .toString(),
             QStringLiteral("40000|5"));
}

// Builds main() around the test class. The .moc file below is needed because the class with
// Q_OBJECT stands in this source file.
QTEST_MAIN(PurchaseEntryScreenTest)
#include "tst_purchase_entry_screen.moc"
