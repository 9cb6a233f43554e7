/*
 * Drives the invoice entry screen with key events and button clicks over a scene's database, then
 * checks the messages, the widgets and the rows left in the tables. Each test builds its own scene
 * first and its screens on that scene's context, so what one test stores is not seen by the next.
 * Answers to yes/no questions are queued in scene.messages before the key or click that raises
 * them, because the question comes up inside that call. Refusal tests therefore check three things
 * together: the message, where the cursor or focus stays, and that rows and stock are unchanged.
 */
#include "catalogue/LowStock.h"
#include "invoices/InvoiceEntry.h"
#include "invoices/SaleInvoicePrint.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/LineGridView.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/LowStockScene.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Number, date, name, family and description by Enter, then the three lines that make
// 120,000: 2 × 20,000 + 5 × 10,000 + 1 × 30,000.
void typeHeaderAndLines(QDialog &screen, const QString &name = QStringLiteral("حسن"),
                        const QString &family = QStringLiteral("كريمي"))
{
    // Focus is checked between keys so that a changed tab order fails here and not as text typed
    // into the wrong box. A failed QCOMPARE returns from this helper only, not from the test that
    // called it.
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("date"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("name"));
    // The name must not be empty: Enter in an empty name opens the customers list, a modal window
    // that would take the keys that follow.
    type(screen, name);
    press(screen, Qt::Key_Return);
    type(screen, family);
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("description"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // The first argument is the goods code, the list holds the cells after the name. An empty cell
    // is passed by with Enter, so the price proposed for the goods stands: 2 at 20,000 here.
    typeLine(screen, "1", {"2", ""});
    typeLine(screen, "2", {"5", ""});
    typeLine(screen, "3", {"1", ""});
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for its
// namesake, which then runs once per row, so both must be declared here with matching names.
class InvoiceEntryScreenTest : public QObject {
    Q_OBJECT
private slots:
    void wholeSaleTypedByKeys_data();
    void wholeSaleTypedByKeys();
    void overReceiptIsRefused();
    void dateOfLastYearIsRefused();
    void impossibleDateIsNamed_data();
    void impossibleDateIsNamed();
    void handTypedCustomerHasNoCode();
    void changeKeepsCustomerCodeAndMovesStock();
    void countAboveStockIsSetBack();
    void countChangedWithoutEnterIsNotStoredStale();
    void ctrlMovesBackThroughTheGrid();
    void typedCountIsTheLinesWhenLeft_data();
    void typedCountIsTheLinesWhenLeft();
    void lineRemovalDropsSettlementWhenStored();
    void emptySaleAsksBeforeAnything();
    void typedGoodsNamesAreLookedUp();
    void viewModeStoresNothing();
    void printFollowsTheSettings_data();
    void printFollowsTheSettings();
    void printsOnlyWhatIsStored_data();
    void printsOnlyWhatIsStored();
    void lineRefusedForTheLimitIsCleared();
    void lineWithoutItsNumbersIsRefusedAtSave_data();
    void lineWithoutItsNumbersIsRefusedAtSave();
    void anotherKindOpensTheSameScreen();
    void saleToTheMinimumShowsTheStatusLine_data();
    void saleToTheMinimumShowsTheStatusLine();
};

// Both rows sell for 120,000 less 10 percent, which is 108,000. Taking the proposed amount leaves
// 0 to pay; typing 50,000 over it leaves 108,000 - 50,000 = 58,000.
void InvoiceEntryScreenTest::wholeSaleTypedByKeys_data()
{
    QTest::addColumn<QString>("received"); // empty: the proposed amount is taken
    QTest::addColumn<qint64>("pp");
    QTest::addColumn<qint64>("rem");
    QTest::addColumn<QString>("remView");
    QTest::newRow("whole total received") << QString() << qint64(108000) << qint64(0) << QStringLiteral("0");
    QTest::newRow("50,000 received") << QStringLiteral("50000") << qint64(50000) << qint64(58000)
                                     << QStringLiteral("58,000");
}

// Walks a new sale from the first box to the stored rows without the mouse. The header and lines
// come from typeHeaderAndLines, then F2, discount and received amount, where the last Enter stores
// the sale.
void InvoiceEntryScreenTest::wholeSaleTypedByKeys()
{
    QFETCH(QString, received);
    QFETCH(qint64, pp);
    QFETCH(qint64, rem);
    QFETCH(QString, remView);
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("افزودن فاكتورفروش"));
    // The scene starts without invoices, so the first sale is offered number 1. The queries below
    // rely on that number.
    QCOMPARE(screen.findChild<QLineEdit *>("code")->text(), QStringLiteral("1"));
    typeHeaderAndLines(screen);
    auto *total = screen.findChild<QLineEdit *>("total");
    QCOMPARE(total->text(), QStringLiteral("120,000"));
    QCOMPARE(screen.findChild<QLineEdit *>("countTotal")->text(), QStringLiteral("8"));

    QVERIFY(showActive(&screen));
    // The key goes to the widget that holds the focus, which is the grid after the last line was
    // typed.
    QTest::keyClick(screen.focusWidget(), Qt::Key_F2); // go to discount
    QCOMPARE(focusName(screen), QStringLiteral("discount"));
    // The discount is a percentage: 10 of 120,000 takes off 12,000. The total changes only once
    // Enter leaves the box, so the check follows the key press.
    type(screen, "10");
    press(screen, Qt::Key_Return);
    QCOMPARE(total->text(), QStringLiteral("108,000"));
    auto *receivedBox = screen.findChild<AmountEdit *>("received");
    QCOMPARE(receivedBox->text(), QStringLiteral("108,000")); // proposed as received
    QCOMPARE(focusName(screen), QStringLiteral("received"));
    // Only the row that takes the proposal saves the picture, so the other row does not overwrite
    // it with a different state.
    if (received.isEmpty())
        QVERIFY(screen.grab().save(outputPath(QStringLiteral("sales-entry.png"))));
    if (!received.isEmpty())
        type(screen, received); // replaces the selected proposal
    // Queued before Enter, since that one key press stores the sale, shows the stored message and
    // asks about printing before it returns.
    scene.messages.answerNo();  // no print
    press(screen, Qt::Key_Return);

    // The order matters: the sale is reported as stored first and printing is offered afterwards,
    // so a No to printing does not undo the sale.
    QCOMPARE(scene.messages.texts(), (QStringList{InvoiceTexts::Stored, EntryTexts::AskPrint}));
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QCOMPARE(scene.value("SELECT PP FROM Data_FactKh1 WHERE Type = 3 AND Code = 1").toLongLong(), pp);
    // No WHERE is needed from here on, because this scene holds a single invoice header.
    QCOMPARE(scene.value("SELECT Rem FROM Data_FactKh1").toLongLong(), rem);
    QCOMPARE(scene.value("SELECT RemView FROM Data_FactKh1").toString(), remView);
    QCOMPARE(scene.value("SELECT SumP FROM Data_FactKh1").toLongLong(), qint64(108000));
    QCOMPARE(scene.value("SELECT SumPView FROM Data_FactKh1").toString(), QStringLiteral("108,000"));
    QCOMPARE(scene.value("SELECT DT FROM Data_FactKh1").toString(), QStringLiteral("10"));
    QCOMPARE(scene.value("SELECT SumT FROM Data_FactKh1").toDouble(), 8.0);
    QCOMPARE(scene.value("SELECT NameF || ' ' || FamilyF FROM Data_FactKh1").toString(), QStringLiteral("حسن كريمي"));
    // The customer was typed by hand and not picked from the list, so the code stays NULL, not 0.
    QVERIFY(scene.value("SELECT CodeF FROM Data_FactKh1").isNull());
    // Cost: 2 × 15,000 + 5 × 7,500 + 1 × 22,500.
    QCOMPARE(scene.value("SELECT MainSum FROM Data_FactKh1").toLongLong(), qint64(90000));
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh2 WHERE Type = 3 AND Code = 1").toInt(), 3);
    // The inner SELECT puts the lines in order before group_concat joins them, and the test on N1
    // leaves out rows without a goods name. Amounts are compared as grouped text, such as 20,000,
    // because that is how they are stored.
    QCOMPARE(scene
                 .value("SELECT group_concat(N1 || ':' || N4 || ':' || N3 || ':' || N5, '|') FROM "
                        "(SELECT * FROM Data_FactKh2 WHERE N1 <> '' ORDER BY R)")
                 .toString(),
             QStringLiteral("دفتر:2:20,000:40,000|قلم:5:10,000:50,000|مداد:1:30,000:30,000"));
    // The scene starts with 10, 5 and 3 of these goods, so selling 2, 5 and 1 leaves 8, 0 and 2.
    // The middle one shows that a sale may empty the stock completely.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("8"));
    QCOMPARE(scene.stockOf("قلم"), QStringLiteral("0"));
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("2"));
}

// A received amount above the discounted total must stop the store as a whole: 200,000 is typed
// where 108,000 is due.
void InvoiceEntryScreenTest::overReceiptIsRefused()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    typeHeaderAndLines(screen);
    QVERIFY(showActive(&screen));
    QTest::keyClick(screen.focusWidget(), Qt::Key_F2);
    type(screen, "10");
    press(screen, Qt::Key_Return);
    // Typed over the proposed 108,000, which is selected when the focus arrives, so the box holds
    // 200000 and not both numbers.
    type(screen, "200000");
    press(screen, Qt::Key_Return);
    // The whole list is compared, so a stored message or a print question after the refusal would
    // fail the test too.
    QCOMPARE(scene.messages.texts(), QStringList{rulesOf(InvoiceKind::Sale).overPayment});
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1").toInt(), 0);
    // Stock still at its starting 10 shows that the refusal came before the goods were moved, not
    // only before the header was written.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("10"));
}

// Checks the date twice: Enter must not leave the box, and Save must refuse even when the box is
// bypassed. The other tests date their sales in 1405, so 1404 is the year before.
void InvoiceEntryScreenTest::dateOfLastYearIsRefused()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_Return);
    auto *date = screen.findChild<InvoiceDateEdit *>("date");
    // Typing has to begin at the left end, since the digits are written over the date already
    // shown.
    date->setCursorPosition(0);
    type(screen, "04/09/24"); // the century digits are fixed: 1404/09/24
    QCOMPARE(date->dateText(), QStringLiteral("1404/09/24"));
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("date")); // Enter does not move on
    // Set directly because the keys cannot get past the date box. With a name present, the refusal
    // that follows is not caused by an empty name.
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::Incomplete});
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1").toInt(), 0);
}

// Each date has the right shape but no such day: Esfand has 30 days only in a leap year, Mehr has
// 30 days, and there is no month 13.
void InvoiceEntryScreenTest::impossibleDateIsNamed_data()
{
    QTest::addColumn<QString>("typed"); // after the fixed century
    QTest::addColumn<QString>("date");
    QTest::newRow("Esfand 30 of a common year") << "05/12/30"
                                                << "1405/12/30";
    QTest::newRow("Mehr 31") << "05/07/31"
                             << "1405/07/31";
    QTest::newRow("month 13") << "05/13/01"
                              << "1405/13/01";
}

// The refusal must name the whole date as the box shows it, with the century: typing 05/07/31 has
// to be reported as 1405/07/31.
void InvoiceEntryScreenTest::impossibleDateIsNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, date);
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_Return);
    screen.findChild<InvoiceDateEdit *>("date")->setCursorPosition(0);
    type(screen, typed);
    press(screen, Qt::Key_Return);
    // The text appears on the status line and not in a message box, so no answer has to be queued
    // for it.
    QCOMPARE(screen.findChild<QLabel *>("statusLine")->text(), DateTexts::doesNotExist(date));
    QCOMPARE(focusName(screen), QStringLiteral("date"));
}

// Two sales in one scene: the first customer is picked from the list, the second is typed with the
// same family name. Only the first may carry a customer code, so a matching family name alone must
// not link a sale to a customer.
void InvoiceEntryScreenTest::handTypedCustomerHasNoCode()
{
    SaleScene scene;
    {
        // First sale: Enter in the empty name opens the customers list; customer 2 is picked.
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
        QVERIFY(showActive(&screen));
        // Two Enters pass the number and the date, so the Enter after pickPartyWhenAsked falls on
        // the empty name.
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        // Has to be set up before the key press: the list is modal, so the Enter does not return
        // until the list has been answered.
        pickPartyWhenAsked("2");
        press(screen, Qt::Key_Return);
        QCOMPARE(screen.findChild<QLineEdit *>("family")->text(), QStringLiteral("احمدي"));
        // Picking a customer fills the family name too, and the focus skips that box and goes
        // straight to the description.
        QCOMPARE(focusName(screen), QStringLiteral("description"));
        press(screen, Qt::Key_Return);
        typeLine(screen, "1", {"1", ""});
        scene.messages.answerNo();
        screen.findChild<QPushButton *>("save")->click();
        QCOMPARE(scene.messages.texts().first(), InvoiceTexts::Stored);
    }
    {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
        QVERIFY(showActive(&screen));
        typeHeaderAndLines(screen, QStringLiteral("مريم"), QStringLiteral("احمدي"));
        scene.messages.answerNo();
        screen.findChild<QPushButton *>("save")->click();
    }
    // The result reads as invoice 1 with customer 2, invoice 2 with none. Without ifnull the
    // second entry would be NULL, and group_concat would drop it unseen.
    QCOMPARE(scene.value("SELECT group_concat(Code || ':' || ifnull(CodeF, ''), '|') FROM Data_FactKh1").toString(),
             QStringLiteral("1:2|2:"));
    // The customer code is also written to the line rows, not just to the header; the first sale
    // has one line, hence 1.
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh2 WHERE Code = 1 AND CodeF = 2").toInt(), 1);
}

// Changing a stored sale must first give back its old goods and then take the new ones. With 2
// sold out of 10 and the count changed to 5, the stock ends at 8 + 2 - 5 = 5, where taking 5 more
// would give 3.
void InvoiceEntryScreenTest::changeKeepsCustomerCodeAndMovesStock()
{
    SaleScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("8"));
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, code);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("اصلاح فاكتور فروش"));
    QCOMPARE(screen.findChild<QLineEdit *>("family")->text(), QStringLiteral("رضايي"));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    grid->moveTo(0, GridField::Count);
    type(screen, "5"); // replaces the 2
    // The first Enter leaves the count, the second leaves the price. After that the line total is
    // 5 × 20,000 = 100,000.
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("100,000"));
    scene.messages.answerNo();
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(scene.messages.texts().first(), InvoiceTexts::Changed);
    // The name was not touched, so the customer code the sale was stored with has to survive the
    // change.
    QCOMPARE(scene.value("SELECT CodeF FROM Data_FactKh1").toLongLong(), qint64(1));
    QCOMPARE(scene.value("SELECT SumP FROM Data_FactKh1").toLongLong(), qint64(100000));
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("5"));
}

// A count above the stock is replaced by what is there: 12 is typed, 10 are in stock, and the cell
// shows 10 after the message.
void InvoiceEntryScreenTest::countAboveStockIsSetBack()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    // Enter on an empty goods name opens the goods list, so the pick has to be waiting before the
    // key is pressed.
    pickGoodsWhenAsked("1");
    press(screen, Qt::Key_Return);
    type(screen, "12");
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{rulesOf(InvoiceKind::Sale).overStock});
    QCOMPARE(grid->lineModel()->text(0, GridField::Count), QStringLiteral("10"));
    // The cursor stays on the count, so the user sees the lowered number and must confirm it with
    // another Enter.
    QCOMPARE(grid->currentIndex().column(), grid->lineModel()->columnOf(GridField::Count));
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // The line goes on with the lowered count: 10 × 20,000.
    QCOMPARE(grid->lineModel()->text(0, GridField::Total), QStringLiteral("200,000"));
}

// Guards against storing a line whose total belongs to an older count. The count is changed from 2
// to 3 and the grid is left with F2 before the line is worked out again.
void InvoiceEntryScreenTest::countChangedWithoutEnterIsNotStoredStale()
{
    SaleScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, code);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    grid->moveTo(0, GridField::Count);
    type(screen, "3"); // no Enter through the price: the line total still says 40,000
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(focusName(screen), QStringLiteral("discount"));
    // Enter in the discount box makes the screen add up the lines again, which turns the old
    // 40,000 into 3 × 20,000 = 60,000.
    press(screen, Qt::Key_Return);
    QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("60,000"));
    QCOMPARE(screen.findChild<QLineEdit *>("countTotal")->text(), QStringLiteral("3"));
    scene.messages.answerNo();
    press(screen, Qt::Key_Return);
    // The stored line is read as well as the header, so a right total over a line still holding
    // 40,000 would be caught.
    QCOMPARE(scene.value("SELECT N5 FROM Data_FactKh2 WHERE R = 1").toString(), QStringLiteral("60,000"));
    QCOMPARE(scene.value("SELECT SumP FROM Data_FactKh1").toLongLong(), qint64(60000));
    // The 2 sold before come back and 3 go out: 8 + 2 - 3 = 7.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("7"));
}

// Ctrl walks the grid backwards cell by cell, across the row boundary, and out of the first name
// cell to the box before the grid. The line typed first leaves the cursor on the second row.
void InvoiceEntryScreenTest::ctrlMovesBackThroughTheGrid()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    typeLine(screen, "1", {"2", ""});
    QCOMPARE(grid->currentIndex().row(), 1);
    press(screen, Qt::Key_Control); // row 2's name → row 1's line total
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, grid->lineModel()->columnOf(GridField::Total)));
    // Three steps back from the line total: price, count, name.
    press(screen, Qt::Key_Control);
    press(screen, Qt::Key_Control);
    press(screen, Qt::Key_Control);
    QCOMPARE(grid->currentIndex().column(), grid->lineModel()->columnOf(GridField::Name));
    press(screen, Qt::Key_Control);
    QCOMPARE(focusName(screen), QStringLiteral("description"));
    // Up is pressed with the description focused, Down after the focus is put back in the grid, so
    // both ends of the boundary are tried.
    press(screen, Qt::Key_Up); // arrows do not move the cursor
    grid->setFocus();
    press(screen, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 0);
}

// The good count gives 3 × 20,000 = 60,000 without a message. The other row has a single line, so
// leaving it out of the totals gives 0.
void InvoiceEntryScreenTest::typedCountIsTheLinesWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("total");
    QTest::newRow("a count") << "3" << QStringList() << "60,000";
    // Kept as typed, and the totals say it does not read (the line leaves them).
    QTest::newRow("a count that does not read") << "1..2" << QStringList{InvoiceTexts::Unreadable} << "0";
}

// Leaving a cell with Ctrl must take over the typed text just as Enter does. The line starts as 2
// pieces, so an ignored edit would show 40,000.
void InvoiceEntryScreenTest::typedCountIsTheLinesWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, total);
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    gridOf(screen)->setFocus();
    typeLine(screen, "1", {"2", ""});
    gridOf(screen)->moveTo(0, GridField::Count);
    type(screen, typed);
    press(screen, Qt::Key_Control); // left by Ctrl, not Enter
    // The cursor moves back even when the count does not read; the complaint is left to the adding
    // up of the lines.
    QCOMPARE(cursor(screen), std::pair(0, GridField::Name));
    QCOMPARE(cell(screen, 0, GridField::Count), typed);
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return); // the discount step adds up the lines
    // For the readable count the expected list is empty, so this also checks that no message came
    // up.
    QCOMPARE(scene.messages.texts(), messages);
    QCOMPARE(box(screen, "total"), total);
}

// Removing a line from a sale with payments drops those payments, but only together with the
// stored change. Three screens open the same sale in turn: the first is cancelled, the second
// answers No, the third stores. The order matters, because the first two must leave the sale as it
// was for the next.
void InvoiceEntryScreenTest::lineRemovalDropsSettlementWhenStored()
{
    SaleScene scene;
    const qint64 code =
        scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1", "10,000"}});
    // Two payments belong to this sale. The third has the same code but another type, so a delete
    // that looks only at the code would be noticed.
    scene.exec("INSERT INTO Tasvehesab (Type, Code, DateChD, Priced) "
               "VALUES (3, 1, '1405/09/21', 1000), (3, 1, '1405/09/22', 2000), (1, 1, '1405/09/22', 5)");
    // F8 removes the line under the cursor, so the cursor is put on the first row beforehand. The
    // answers to the questions must be queued before this is called.
    const auto removeFirstLine = [&](InvoiceEntryScreen &screen) {
        auto *grid = screen.findChild<LineGridView *>("grid");
        grid->setFocus();
        grid->moveTo(0, GridField::Count);
        QTest::keyClick(grid, Qt::Key_F8);
        return grid;
    };
    {
        // Asked first; the payments stay while the change is not stored, and on Esc.
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        // One Yes for deleting the line and one for dropping the payments, taken in that order.
        scene.messages.answerYes();
        scene.messages.answerYes();
        LineGridView *grid = removeFirstLine(screen);
        QCOMPARE(scene.messages.texts(), (QStringList{MessageTexts::AskDelete, EntryTexts::AskDropPayments}));
        QCOMPARE(grid->lineModel()->text(0, GridField::Name), QStringLiteral("قلم"));
        // The grid keeps its 15 rows: the later line moves up into the gap and the grid does not
        // get shorter.
        QCOMPARE(grid->model()->rowCount(), 15);
        QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("10,000"));
        QCOMPARE(scene.value("SELECT count(*) FROM Tasvehesab WHERE Type = 3").toInt(), 2);
        QTest::keyClick(grid, Qt::Key_Escape); // a change closes at once, storing nothing
        QVERIFY(!screen.isVisible());
        QCOMPARE(scene.value("SELECT count(*) FROM Tasvehesab WHERE Type = 3").toInt(), 2);
        // The header still holds the old total, 2 × 20,000 + 1 × 10,000, although the screen
        // already showed 10,000.
        QCOMPARE(scene.value("SELECT SumP FROM Data_FactKh1").toLongLong(), qint64(50000));
        QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("8"));
    }
    {
        // No to the payments question keeps the line.
        scene.messages.clear();
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        scene.messages.answerYes();
        // The line has been agreed to, but this second answer refuses the loss of the payments,
        // and that calls off the whole removal.
        scene.messages.answerNo();
        LineGridView *grid = removeFirstLine(screen);
        QCOMPARE(grid->lineModel()->text(0, GridField::Name), QStringLiteral("دفتر"));
    }
    {
        // Stored: the sale's payments go with the change, other kinds' rows stay.
        scene.messages.clear();
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Change, code);
        QVERIFY(showActive(&screen));
        scene.messages.answerYes();
        scene.messages.answerYes();
        removeFirstLine(screen);
        scene.messages.answerNo(); // no print
        screen.save();
        QVERIFY(!screen.isVisible());
        QCOMPARE(scene.value("SELECT count(*) FROM Tasvehesab WHERE Type = 3").toInt(), 0);
        QCOMPARE(scene.value("SELECT count(*) FROM Tasvehesab WHERE Type = 1").toInt(), 1);
        // Only the line of 10,000 is left and no payment counts against it, so the total and the
        // remainder are equal.
        QCOMPARE(scene.value("SELECT SumP || '|' || Rem FROM Data_FactKh1").toString(), QStringLiteral("10000|10000"));
        // The removed line had taken 2 pieces; storing the change gives them back, 8 + 2 = 10.
        QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("10"));
    }
}

// Saving without lines raises a question, and No must leave everything as it was. Escape in a new
// sale asks too, unlike a change, which closes at once.
void InvoiceEntryScreenTest::emptySaleAsksBeforeAnything()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    // Filled in so that the missing lines are the first thing Save has to ask about.
    screen.findChild<QLineEdit *>("name")->setText("حسن");
    scene.messages.answerNo();
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::EmptyInvoice});
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1").toInt(), 0);
    scene.messages.answerNo(); // "do you give up?" no: the screen stays
    QTest::keyClick(screen.focusWidget(), Qt::Key_Escape);
    QVERIFY(screen.isVisible());
    // Only the last text is compared, because the question about the empty invoice is still in the
    // list.
    QCOMPARE(scene.messages.lastText(), EntryTexts::AskCancel);
}

// With this setting the goods name is typed into the cell instead of picked from a list. An
// unknown name must hold the cursor, and a known one must bring its price and stock along.
void InvoiceEntryScreenTest::typedGoodsNamesAreLookedUp()
{
    SaleScene scene;
    ShopSettings settings;
    settings.goodsInsertion = 0; // goods names typed by hand
    scene.session.setSettings(settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    type(screen, "خودكار");
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::UnknownGoods});
    QCOMPARE(grid->currentIndex().column(), grid->lineModel()->columnOf(GridField::Name));
    type(screen, "مداد"); // the first key replaces the refused name
    press(screen, Qt::Key_Return);
    // The price has arrived with the name, although no list was opened.
    QCOMPARE(grid->lineModel()->text(0, GridField::SalePrice), QStringLiteral("30,000"));
    type(screen, "4");
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.lastText(), rulesOf(InvoiceKind::Sale).overStock); // its stock came along: 3
    QCOMPARE(grid->lineModel()->text(0, GridField::Count), QStringLiteral("3"));
}

// A stored sale opened for viewing shows its amounts, but the ways of changing it are shut: save
// and remove are disabled and F2 does not lead to the discount.
void InvoiceEntryScreenTest::viewModeStoresNothing()
{
    SaleScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}}, "40000");
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::View, code);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("مشاهده فاكتورفروش"));
    QVERIFY(!screen.findChild<QPushButton *>("save")->isEnabled());
    QVERIFY(!screen.findChild<QPushButton *>("remove")->isEnabled());
    QCOMPARE(screen.findChild<QLineEdit *>("received")->text(), QStringLiteral("40,000"));
    QCOMPARE(screen.findChild<LineGridView *>("grid")->lineModel()->text(0, GridField::Total),
             QStringLiteral("40,000"));
    QTest::keyClick(screen.focusWidget(), Qt::Key_F2);
    QCOMPARE(focusName(screen), QStringLiteral("number")); // no discount in view mode
    QCOMPARE(scene.value("SELECT BNumberK FROM Data_Anbar WHERE Name = 'دفتر'").toDouble(), 8.0);
}

// The columns are the stored settings: typePrint 0 is A5 and 1 the receipt, stPrint 0 previews and
// 1 prints directly. The receipt row has the signature switched on yet expects no picture, because
// the receipt leaves it out.
void InvoiceEntryScreenTest::printFollowsTheSettings_data()
{
    QTest::addColumn<int>("typePrint");
    QTest::addColumn<int>("stPrint");
    QTest::addColumn<int>("vEmza");
    QTest::addColumn<double>("zoom"); // 0: printed without a preview
    QTest::addColumn<int>("pictures");
    QTest::newRow("A5 preview with signature") << 0 << 0 << 1 << 1.25 << 1;
    QTest::newRow("A5 preview, no signature") << 0 << 0 << 0 << 1.25 << 0;
    QTest::newRow("receipt preview") << 1 << 0 << 1 << 2.0 << 0;
    QTest::newRow("A5 straight to the printer") << 0 << 1 << 0 << 0.0 << 0;
}

// Prints a stored sale with F9 under each setting and reads what the scene's report recorder
// received.
void InvoiceEntryScreenTest::printFollowsTheSettings()
{
    QFETCH(int, typePrint);
    QFETCH(int, stPrint);
    QFETCH(int, vEmza);
    QFETCH(double, zoom);
    QFETCH(int, pictures);
    SaleScene scene;
    ShopSettings settings;
    settings.printPaper = typePrint;
    settings.printDestination = stPrint;
    settings.signaturePrinted = vEmza;
    // The signature is drawn here and encoded to PNG in memory, so the test needs no picture file.
    QImage signature(60, 30, QImage::Format_RGB32);
    signature.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    signature.save(&buffer, "PNG");
    // The settings go to two places: the database, which also receives the picture, and the
    // session just below. The picture is passed only here.
    QVERIFY(SettingsStore(scene.db()).save(settings, png).ok());
    scene.session.setSettings(settings);
    // The empty middle line is there on purpose: it must not appear in print, so two goods names
    // are expected from three lines.
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1,
                                        {{"دفتر", "2", "20,000"}, {"", "", ""}, {"قلم", "1", "10,000"}});

    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::View, code);
    QVERIFY(showActive(&screen));
    scene.messages.answerYes();
    QTest::keyClick(screen.focusWidget(), Qt::Key_F9);
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::AskPrint});
    QVERIFY(!screen.isVisible()); // printing from a stored sale closes the screen
    const QList<ReportPage> &pages = stPrint == 0 ? scene.reports.previewed : scene.reports.printed;
    // The sum is 1, so the sale went either to the preview or to the printer, not to both and not
    // twice.
    QCOMPARE(scene.reports.previews + scene.reports.prints, 1);
    // A direct print leaves the recorded zoom at 0, which is why the last data row expects 0.0.
    QCOMPARE(scene.reports.previewZoom, zoom);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().pictures.size(), pictures);
    // The goods names sit in a different field on each layout: Field0 on the receipt, Field1 on
    // the A5 page.
    QCOMPARE(pages.first().textsOf(typePrint == 1 ? "Field0" : "Field1"), (QStringList{"دفتر", "قلم"}));
}

// Printing must show what the database holds, not what the boxes show.
void InvoiceEntryScreenTest::printsOnlyWhatIsStored_data()
{
    // Sale 1: 2 دفتر at 20,000 to "علي رضايي", 40,000, with paid stored.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("count"); // typed over the 2; empty: left
    QTest::addColumn<QString>("name");  // typed over the name; empty: left
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("printedTotal"); // empty: nothing printed
    QTest::addColumn<qint64>("storedTotal");
    // 5 × 20,000 = 100,000. The messages show that F9 stores the change first and asks about
    // printing afterwards.
    QTest::newRow("change: stored, then printed as stored")
        << int(EntryMode::Change) << "0"
        << "5" << QString() << QStringList{InvoiceTexts::Changed, EntryTexts::AskPrint} << "100,000" << qint64(100000);
    // One piece comes to 20,000, less than the 40,000 already paid, so the store is refused, the
    // print question is not reached and the old total remains.
    QTest::newRow("change refused by Save's checks: nothing printed")
        << int(EntryMode::Change) << "40000"
        << "1" << QString() << QStringList{rulesOf(InvoiceKind::Sale).overPayment} << QString() << qint64(40000);
    QTest::newRow("view: a name typed over is not printed")
        << int(EntryMode::View) << "0" << QString() << "حسن" << QStringList{EntryTexts::AskPrint} << "40,000"
        << qint64(40000);
}

void InvoiceEntryScreenTest::printsOnlyWhatIsStored()
{
    QFETCH(int, mode);
    QFETCH(QString, paid);
    QFETCH(QString, count);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(QString, printedTotal);
    QFETCH(qint64, storedTotal);
    SaleScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}}, paid);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode(mode), code);
    QVERIFY(showActive(&screen));
    // The text is selected first so that typing replaces the name and does not add to it.
    if (!name.isEmpty()) {
        screen.findChild<QLineEdit *>("name")->setFocus();
        screen.findChild<QLineEdit *>("name")->selectAll();
        type(screen, name);
    }
    if (!count.isEmpty()) {
        gridOf(screen)->setFocus();
        gridOf(screen)->moveTo(0, GridField::Count);
        type(screen, count);
        // Leaves the count and then the price, so the line total is worked out before F9.
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
    }
    // Queued for every row; in the refused change the question does not come up and the answer is
    // left unused.
    scene.messages.answerYes(); // print
    QTest::keyClick(screen.focusWidget(), Qt::Key_F9);
    QCOMPARE(scene.messages.texts(), messages);
    QCOMPARE(scene.value("SELECT SumP FROM Data_FactKh1").toLongLong(), storedTotal);
    QCOMPARE(scene.reports.previews + scene.reports.prints, printedTotal.isEmpty() ? 0 : 1);
    QCOMPARE(screen.isVisible(), printedTotal.isEmpty()); // a refused store keeps the change open
    // Nothing was printed in this case, so the list of pages is empty and first() must not be
    // called on it.
    if (printedTotal.isEmpty())
        return;
    const ReportPage &page = scene.reports.previewed.first();
    QCOMPARE(page.textsOf("Memo13"), QStringList{printedTotal});
    // The buyer is printed with the family name first. In the view row this is the stored name,
    // not the one typed over it.
    QCOMPARE(page.textsOf("Memo10"), QStringList{SalePrintTexts::Buyer + QStringLiteral("رضايي علي")});
}

// A line whose total would pass the amount limit is refused by emptying its price. The count
// stays, so a smaller price is enough to put the line right.
void InvoiceEntryScreenTest::lineRefusedForTheLimitIsCleared()
{
    SaleScene scene;
    // The stock is raised far above the count typed below; otherwise the check on the stock would
    // step in before the limit is reached.
    scene.exec("UPDATE Data_Anbar SET NumberK = 1000000000 WHERE Name = 'دفتر'");
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    grid->moveTo(0, GridField::Name);
    pickGoodsWhenAsked("1");
    press(screen, Qt::Key_Return);
    type(screen, "200000"); // × 20,000 is past the limit
    press(screen, Qt::Key_Return);
    // The first Enter leaves the count, the second leaves the price. With both numbers known the
    // total would be 4,000,000,000, and that brings the refusal.
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{AmountTexts::BeyondLimit});
    // The refused price is empty and under the cursor; the totals leave the line out.
    QCOMPARE(grid->lineModel()->text(0, GridField::SalePrice), QString());
    QCOMPARE(grid->lineModel()->text(0, GridField::Total), QString());
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, grid->lineModel()->columnOf(GridField::SalePrice)));
    QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("0"));
    type(screen, "1"); // the next keys replace it
    press(screen, Qt::Key_Return);
    // The count of 200,000 was kept, so a price of 1 gives 200,000.
    QCOMPARE(grid->lineModel()->text(0, GridField::Total), QStringLiteral("200,000"));
    QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("200,000"));
}

void InvoiceEntryScreenTest::lineWithoutItsNumbersIsRefusedAtSave_data()
{
    // Row 1 is whole; row 2 gets دفتر (20,000 on a sale), then these cells are typed and
    // each left by Enter ("<" is Backspace). Save by keys follows.
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");  // the refusal, or the store's message
    QTest::addColumn<GridField>("cursor"); // on row 2 when refused
    const QString salePrice = InvoiceTexts::SalePriceName;
    QTest::newRow("a sale line left without a count")
        << InvoiceKind::Sale << QStringList{} << InvoiceTexts::NoCount.arg(2) << GridField::Count;
    // Backspace clears the proposed 20,000 and Enter leaves the cell empty. An emptied price is
    // missing, which is different from the typed 0 further down.
    QTest::newRow("a sale price emptied by hand") << InvoiceKind::Sale << QStringList{"2", "<"}
                                                  << InvoiceTexts::NoPrice.arg("2", salePrice) << GridField::SalePrice;
    // 200,000 × 20,000 passes the limit, so the refusal itself empties the price. Save must then
    // treat the cell like one emptied by hand.
    QTest::newRow("a sale price emptied by the limit refusal")
        << InvoiceKind::Sale << QStringList{"200000", ""} << InvoiceTexts::NoPrice.arg("2", salePrice)
        << GridField::SalePrice;
    // The cursor value is not looked at in this row, since the test returns after the stored
    // message.
    QTest::newRow("a typed 0 price is a price")
        << InvoiceKind::Sale << QStringList{"2", "0"} << InvoiceTexts::Stored << GridField::Name;
    QTest::newRow("a purchase line left without a count")
        << InvoiceKind::Purchase << QStringList{} << InvoiceTexts::NoCount.arg(2) << GridField::Count;
    // No purchase price is proposed, so passing the cell with Enter leaves it empty; a sale would
    // have taken its proposed price.
    QTest::newRow("a purchase line without a purchase price")
        << InvoiceKind::Purchase << QStringList{"2", ""}
        << InvoiceTexts::NoPrice.arg("2", InvoiceTexts::PurchasePriceName) << GridField::PurchasePrice;
}

void InvoiceEntryScreenTest::lineWithoutItsNumbersIsRefusedAtSave()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    QFETCH(GridField, cursor);
    SaleScene scene;
    // A large stock lets the count of 200,000 pass the stock check, and a known PKH makes any
    // price update visible later.
    scene.exec("UPDATE Data_Anbar SET NumberK = 1000000, BNumberK = 1000000, PKH = 15000");
    InvoiceEntryScreen screen(scene.context, kind, EntryMode::Add);
    QVERIFY(showActive(&screen));
    screen.findChild<QLineEdit *>("name")->setText(QStringLiteral("حسن"));
    gridOf(screen)->setFocus();
    // A purchase line has one cell more than a sale line: count, purchase price and sale price.
    // Goods 2 is used so that the figures of goods 1 depend on row 2 alone.
    typeLine(screen, "2", kind == InvoiceKind::Sale ? QStringList{"1", ""} : QStringList{"1", "7000", "9000"});
    pickGoodsWhenAsked("1");
    press(screen, Qt::Key_Return);
    for (const QString &typed : std::as_const(cells)) {
        if (typed == QStringLiteral("<"))
            press(screen, Qt::Key_Backspace);
        else if (!typed.isEmpty())
            type(screen, typed);
        press(screen, Qt::Key_Return);
    }
    // Stock and PKH are joined into one text, so a single comparison after the refusal covers
    // both.
    const QString before =
        scene.stockOf("دفتر") + '|' + scene.value("SELECT PKH FROM Data_Anbar WHERE Code = 1").toString();
    QVERIFY(storeByKeys(screen));
    if (message == InvoiceTexts::Stored) { // a sale then offers to print
        QVERIFY2(scene.messages.texts().contains(message), qPrintable(scene.messages.texts().join('|')));
        // Only the row with the typed 0 price gets here: 1,000,000 - 2 = 999,998.
        QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("999998"));
        return;
    }
    // The last message is taken because the limit refusal has already put one of its own before
    // it.
    QCOMPARE(scene.messages.texts().last(), message);
    // Nothing stored, no stock moved, no price set; the cursor on the cell to put right.
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1").toInt(), 0);
    QCOMPARE(scene.stockOf("دفتر") + '|' + scene.value("SELECT PKH FROM Data_Anbar WHERE Code = 1").toString(), before);
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // The full name is needed because the fetched column cursor hides the helper of the same name.
    // Rows count from 0, so 1 is the second line.
    QCOMPARE(bazarnova::test::cursor(screen), std::pair(1, cursor));
}

// The screen takes its title, captions, columns and party list from the invoice kind. A purchase
// has two price columns, has no visible print button and asks for a seller.
void InvoiceEntryScreenTest::anotherKindOpensTheSameScreen()
{
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Purchase, EntryMode::Add);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("افزودن فاكتور خريد"));
    QStringList captions;
    // The captions are plain labels, so all labels are gathered and searched by text; the check
    // also makes sure that the sale's caption is gone.
    for (const QLabel *label : screen.findChildren<QLabel *>())
        captions << label->text();
    QVERIFY(captions.contains(QStringLiteral("مبلغ پرداخت شده:")));
    QVERIFY(captions.contains(QStringLiteral("بدهكار:")));
    QVERIFY(!captions.contains(QStringLiteral("مبلغ دريافت شده:")));
    auto *grid = screen.findChild<LineGridView *>("grid");
    QStringList headings;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        headings << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"رديف", "نام كالا(براي ادامه اينتربزنيد)", "تعداد/کيلو", "قيمت خريد", "قيمت فروش",
                                    "قيمت كل(ريال)"}));
    QVERIFY(!screen.findChild<QPushButton *>("print")->isVisible());
    QCOMPARE(screen.findChild<QLineEdit *>("code")->text(), QStringLiteral("1")); // purchases are numbered apart
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("purchase-entry.png"))));
    // Enter on an empty name opens the sellers, not the customers.
    QString pickerTitle;
    // Runs while the list is open: it notes the title and closes the list with Escape, as the
    // Enter that opened it would otherwise not return.
    whenModalShown([&](QWidget *list) {
        pickerTitle = list->windowTitle();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    // Three Enters: number, date, and the empty name that opens the list.
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    QTRY_COMPARE(pickerTitle, QStringLiteral("فروشنده"));
}

void InvoiceEntryScreenTest::saleToTheMinimumShowsTheStatusLine_data()
{
    // Lines sold as (goods code, count) from LowStockScene: قلم 6 with minimum 2, مداد 3
    // with minimum 3.5 (low already); the status line while the stored message is up.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("status");
    // 6 - 4 = 2 equals the minimum, and reaching it already counts.
    QTest::newRow("to the minimum") << QStringList{"2=4"} << LowStockTexts::Reached + "قلم";
    // قلم falls to 6 - 5 = 1 and is named. مداد is sold too, but it was below its minimum before
    // the sale, so it is left out.
    QTest::newRow("below it, with goods low already") << QStringList{"3=1", "2=5"} << LowStockTexts::Reached + "قلم";
    QTest::newRow("stays above") << QStringList{"2=3"} << QString();
    // 3 is under 3.5 before the sale starts, so going down to 2 crosses nothing and the line stays
    // empty.
    QTest::newRow("low already") << QStringList{"3=1"} << QString();
}

// Goods that this sale brings down to their minimum are named on the status line without a further
// message to answer. The line is read while the stored message is showing, as that is when the
// user can see it.
void InvoiceEntryScreenTest::saleToTheMinimumShowsTheStatusLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, status);
    LowStockScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    auto *statusLine = screen.findChild<QLabel *>("statusLine");
    QVERIFY(statusLine->text().isEmpty());
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    type(screen, "حسن");
    press(screen, Qt::Key_Return);
    // The family name is left empty here; Enter passes it and then the description, and the focus
    // lands in the grid.
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // Each entry is split at the equals sign, so 2=4 types goods 2 with count 4 and takes the
    // proposed price.
    for (const QString &line : lines)
        typeLine(screen, line.section('=', 0, 0), {line.section('=', 1), ""});
    QString shownWithStored;
    // The hook has to be set before storing, because the message comes and goes inside
    // storeByKeys. Other messages, such as the print question, are ignored so they cannot
    // overwrite the text.
    scene.messages.onShow([&](const ScriptedMessages::Shown &shown) {
        if (shown.text != InvoiceTexts::Stored)
            return;
        shownWithStored = statusLine->text();
        if (!status.isEmpty() && QTest::currentDataTag() == QByteArray("to the minimum"))
            screen.grab().save(outputPath("sales-entry-status-line.png"));
    });
    scene.messages.answerNo(); // no print
    QVERIFY(storeByKeys(screen));
    // This also proves that the hook saw the stored message. Without it, the rows that expect no
    // status would pass on a text that was never read.
    QCOMPARE(scene.messages.texts(),
             (QStringList{InvoiceTexts::Stored, EntryTexts::AskPrint})); // nothing else to answer
    QCOMPARE(shownWithStored, status);
    QCOMPARE(screen.result(), int(QDialog::Accepted));
}

// Creates the application object and runs the slots. The moc output is included below because a
// class with Q_OBJECT in a .cpp file has its meta-object code compiled with that file.
QTEST_MAIN(InvoiceEntryScreenTest)
#include "tst_invoice_entry_screen.moc"
