/*
 * Drives the invoice entry screen by key presses through entering, changing and deleting returns
 * of sales and purchases, then checks the messages, the stored rows and the stock. A test fills a
 * fresh scene with invoices, opens the screen on it for one kind and mode, looks up the invoice to
 * return, types lines and saves. The scene is the shared state: the screen works on its context,
 * and its message list grows until cleared, so tests clear it between steps and queue answers
 * before the key that raises the question. The two kinds have different limits: a sale return is
 * held to what is left of the sale when it is stored, a purchase return to the stock while the
 * line is being entered.
 */
#include "books/OpeningBalanceRows.h"
#include "invoices/InvoiceEntry.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/LineGridView.h"
#include "support/EntryKeys.h"
#include "support/ModalDriver.h"
#include "support/PurchaseScene.h"
#include "values/Amount.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The invoice to return looked up by its code, from the screen's first box.
void lookUp(QDialog &screen, const QString &code)
{
    auto *number = screen.findChild<QLineEdit *>("number");
    number->setFocus();
    // Selecting the old text lets the new code replace it, so a test can look up twice in a row:
    // "2" is refused first and the sale's code typed over it next. Enter then starts the look-up.
    number->selectAll();
    type(screen, code);
    press(screen, Qt::Key_Return);
}

// Sale 1: 5 دفتر (of 10) and 1 قلم to customer 1 "علي رضايي" on 1405/09/20.
qint64 storeSaleOne(PurchaseScene &scene)
{
    // Takes the stock of دفتر from 10 to 5. The result is the sale's code, which tests type into
    // the number box or hand to storeReturn.
    return scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "5", "20,000"}, {"قلم", "1", "10,000"}});
}

// Purchase 1: 10 دفتر from seller 1 "حسين كاظمي" at 16,000 (sale price 21,000): stock 20.
qint64 storePurchaseOne(PurchaseScene &scene)
{
    // Besides the stock, this moves the catalogue to 16,000 and 21,000, the prices that later
    // sales and returns are compared with.
    return scene.storePurchase("1405/09/20", 1, {{"دفتر", "10", "16,000", "21,000"}});
}

} // namespace

// Qt Test runs the private slots as test functions and calls a slot once for each row of the
// "_data" slot with the same name. The tests build their own PurchaseScene, so no test or row sees
// the invoices, stock or messages of another.
class ReturnEntryScreenTest : public QObject {
    Q_OBJECT
private slots:
    void saleReturnByKeys();
    void saleReturnOfMoreThanTheSaleHolds_data();
    void saleReturnOfMoreThanTheSaleHolds();
    void saleReturnChangedAndDeleted();
    void unreadableCountIsSaid();
    void purchaseReturnByKeys();
    void purchaseReturnAboveTheStock();
    void purchaseReturnChangedAndDeleted();
    void partyComesOnlyFromTheReturnedInvoice_data();
    void partyComesOnlyFromTheReturnedInvoice();
    void pricedAsTheReturnedInvoiceCharged_data();
    void pricedAsTheReturnedInvoiceCharged();
    void lastYearsInvoiceIsReturnedInItsYear_data();
    void lastYearsInvoiceIsReturnedInItsYear();
};

void ReturnEntryScreenTest::saleReturnByKeys()
{
    PurchaseScene scene;
    storePurchaseOne(scene);
    scene.storePurchase("1405/09/21", 2, {{"قلم", "1", "7,000", "10,000"}}); // purchase 2; no sale 2
    // Sold at the catalogue's price, which the return takes from the sale.
    const qint64 sale =
        scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "5", "21,000"}, {"قلم", "1", "10,000"}});
    // Type tells the kinds apart in the shared invoice tables: 2 is a purchase return, 3 a sale, 4
    // a sale return. The discount of 10 and the description are put on the sale so that the
    // look-up has something to carry over to the return.
    scene.exec("UPDATE Data_FactKh1 SET DT = '10', ShF = 'نقدي' WHERE Type = 3");
    // 10 at the start, 10 bought and 5 sold leave 15.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("15"));

    InvoiceEntryScreen screen(scene.context, InvoiceKind::SaleReturn, EntryMode::Add);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("افزودن فاكتور  برگشت ازفروش"));
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    QCOMPARE(box(screen, "number"), QString());
    // The return has a code of its own, counted apart from sales and purchases: it is 1 although a
    // purchase 2 exists.
    QCOMPARE(box(screen, "code"), QStringLiteral("1"));
    QCOMPARE(box(screen, "date"), QString());
    QVERIFY(!screen.findChild<QPushButton *>("print")->isVisible());
    // Nothing looked up yet: no customer.
    screen.save();
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::NoParty});
    // The list is compared as a whole each time, so a message left in it would break the next
    // comparison.
    scene.messages.clear();
    // A purchase's code is no sale's.
    lookUp(screen, "2");
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::NoSuchInvoice});
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    // The refused code stays selected, ready to be typed over.
    QCOMPARE(screen.findChild<QLineEdit *>("number")->selectedText(), QStringLiteral("2"));
    scene.messages.clear();
    lookUp(screen, QString::number(sale));
    QCOMPARE(box(screen, "name") + ' ' + box(screen, "family"), QStringLiteral("علي رضايي"));
    // Date, description and discount were empty or unset on the new return; they now hold the
    // values of the sale.
    QCOMPARE(box(screen, "date") + ' ' + box(screen, "description") + ' ' + box(screen, "discount"),
             QStringLiteral("1405/09/20 نقدي 10"));
    // The customer is the sale's and cannot be typed here.
    QVERIFY(screen.findChild<QLineEdit *>("name")->isReadOnly());
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    QCOMPARE(cursor(screen), std::pair(0, GridField::Name));
    // Ctrl from the first column of row 1 goes back to the sale's code.
    press(screen, Qt::Key_Control);
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    // Ctrl has left the grid, and the line's keys must go to it.
    gridOf(screen)->setFocus();

    // 2 دفتر at the sale price the picker brings; no stock check.
    typeLine(screen, "1", {"2", ""});
    QCOMPARE(cell(screen, 0, GridField::SalePrice), QStringLiteral("21,000"));
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("42,000"));
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return);
    // The sale's discount works as a percentage: 42,000 less 10% (4,200) is 37,800. Enter on the
    // discount also fills the received box with that amount.
    QCOMPARE(box(screen, "total"), QStringLiteral("37,800"));
    QCOMPARE(box(screen, "received"), QStringLiteral("37,800"));
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("sale-return-entry.png"))));
    // Enter on the received box saves, so the amounts have to be checked before this key.
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored}); // no print offer
    // The sale of 5 and the return of 2: 3 fewer than before the sale.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("17"));
    // The stored row links back to the sale through Sh_F and keeps its customer in CodeF. SumP is
    // the amount after the discount, while MainSum is the cost of the goods at their purchase
    // price and takes no discount.
    QCOMPARE(scene
                 .value("SELECT CAST(Sh_F AS INTEGER) || '|' || CodeF || '|' || DateS || '|' || SumP || '|' || "
                        "MainSum FROM Data_FactKh1 WHERE Type = 4")
                 .toString(),
             QStringLiteral("1|1|1405/09/20|37800|32000")); // the sale it returns; 2 × 16,000 cost
}

void ReturnEntryScreenTest::saleReturnOfMoreThanTheSaleHolds_data()
{
    // Sale 1 holds 5 دفتر and 1 قلم; an earlier return took 3 دفتر back.
    QTest::addColumn<QString>("goodsCode");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("refusedFor"); // empty: stored
    // 5 sold less the 3 already returned leaves 2, so 2 is the highest count that can be stored.
    QTest::newRow("the 2 left") << "1"
                                << "2" << QString();
    // The refusal names the goods and the count still returnable, not the count that was typed.
    QTest::newRow("3, with 2 left") << "1"
                                    << "3" << QStringLiteral("دفتر: 2");
    QTest::newRow("goods the sale does not hold") << "3"
                                                  << "1" << QStringLiteral("مداد: 0");
    QTest::newRow("half of the one") << "2"
                                     << "0.5" << QString();
}

void ReturnEntryScreenTest::saleReturnOfMoreThanTheSaleHolds()
{
    QFETCH(QString, goodsCode);
    QFETCH(QString, count);
    QFETCH(QString, refusedFor);
    PurchaseScene scene;
    const qint64 sale = storeSaleOne(scene);
    // The earlier return uses up part of the sale; without it the row with 3 would fit in the 5
    // sold and be stored.
    scene.storeReturn(InvoiceKind::SaleReturn, sale, {{"دفتر", "3", "20,000"}});
    // Taken after the earlier return, so it is the stock that a refused return must leave as it
    // was.
    const QString stock = scene.stockOf("دفتر") + '|' + scene.stockOf("مداد");

    InvoiceEntryScreen screen(scene.context, InvoiceKind::SaleReturn, EntryMode::Add);
    QVERIFY(showActive(&screen));
    lookUp(screen, QString::number(sale));
    typeLine(screen, goodsCode, {count, ""});
    // True here means that the keys went through, not that the return was stored: the refused rows
    // pass this line too. The message list below tells the two apart.
    QVERIFY(storeByKeys(screen));
    if (refusedFor.isEmpty()) {
        QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
        return;
    }
    QCOMPARE(scene.messages.texts(), QStringList{rulesOf(InvoiceKind::SaleReturn).beyondOriginal + '\n' + refusedFor});
    QVERIFY(screen.isVisible());
    // The one return left is the earlier one from the scene.
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1 WHERE Type = 4").toInt(), 1);
    QCOMPARE(scene.stockOf("دفتر") + '|' + scene.stockOf("مداد"), stock);
}

void ReturnEntryScreenTest::saleReturnChangedAndDeleted()
{
    PurchaseScene scene;
    const qint64 sale = storeSaleOne(scene);
    const qint64 back = scene.storeReturn(InvoiceKind::SaleReturn, sale, {{"دفتر", "2", "20,000"}});
    // 10 less the 5 sold plus the 2 returned.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("7"));
    // Both payments carry code 1, one for the return (Type 4) and one for the sale (Type 3).
    // Deleting payments by code without the type would take the sale's as well, and the last check
    // of this test would show it.
    scene.exec("INSERT INTO Tasvehesab (Type, Code, DateChD, Priced) VALUES (4, 1, '1405/09/21', 1000), "
               "(3, 1, '1405/09/21', 500)");
    {
        // Changed to 4: the stock moves by the difference.
        InvoiceEntryScreen screen(scene.context, InvoiceKind::SaleReturn, EntryMode::Change, back);
        QVERIFY(showActive(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("اصلاح فاكتور  برگشت ازفروش"));
        QCOMPARE(box(screen, "number"), QString::number(sale)); // the sale it returns
        gridOf(screen)->setFocus();
        // The line already exists, so the cursor goes straight to its count; the two Enters below
        // leave the count and then the price.
        gridOf(screen)->moveTo(0, GridField::Count);
        type(screen, "4");
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        QVERIFY(storeByKeys(screen));
        QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Changed});
        // The old 2 is taken out and the new 4 put in: 7 - 2 + 4 = 9. Adding 4 on top of the old
        // return would give 11.
        QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("9"));
    }
    {
        // Emptied and deleted: the stock as before the return; its payments go with it,
        // in the same change, and the sale's stay.
        scene.messages.clear();
        // A new screen reads the return back from the database, so the deletion starts from the
        // stored count of 4.
        InvoiceEntryScreen screen(scene.context, InvoiceKind::SaleReturn, EntryMode::Change, back);
        QVERIFY(showActive(&screen));
        gridOf(screen)->setFocus();
        // Answers are used in the order they are queued, and must be there before the key that
        // brings up the question.
        scene.messages.answerYes(); // remove the line
        scene.messages.answerYes(); // its payments go when stored
        QTest::keyClick(gridOf(screen), Qt::Key_F8);
        scene.messages.answerYes(); // delete the emptied return
        screen.save();
        QCOMPARE(scene.messages.texts(),
                 (QStringList{MessageTexts::AskDelete, EntryTexts::AskDropPayments, InvoiceTexts::EmptyInvoice}));
        QVERIFY(!screen.isVisible());
    }
    // 9 less the 4 of the deleted return: the sale of 5 out of 10 is all that is left.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("5"));
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1 WHERE Type = 4").toInt(), 0);
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh2 WHERE Type = 4").toInt(), 0);
    // The sale's payment is the single row left, so the list of types is just "3".
    QCOMPARE(scene.value("SELECT group_concat(Type) FROM Tasvehesab").toString(), QStringLiteral("3"));
}

void ReturnEntryScreenTest::unreadableCountIsSaid()
{
    PurchaseScene scene;
    const qint64 sale = storeSaleOne(scene);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::SaleReturn, EntryMode::Add);
    QVERIFY(showActive(&screen));
    lookUp(screen, QString::number(sale));
    // "1..2" has two decimal points and cannot be read as a number.
    typeLine(screen, "1", {"1..2", ""});
    // Said as on a sale; the count is cleared and under the cursor, the totals leave it out.
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Unreadable});
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    QCOMPARE(cell(screen, 0, GridField::Count), QString());
    QCOMPARE(box(screen, "total"), QStringLiteral("0"));
    type(screen, "1.5");
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // 1.5 at the sale's price of 20,000. The line recovers in place, with no need to pick the
    // goods again.
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("30,000"));
    QCOMPARE(box(screen, "countTotal"), QStringLiteral("1.5"));
}

void ReturnEntryScreenTest::purchaseReturnByKeys()
{
    PurchaseScene scene;
    const qint64 purchase = storePurchaseOne(scene);
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("20"));
    InvoiceEntryScreen screen(scene.context, InvoiceKind::PurchaseReturn, EntryMode::Add);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("افزودن فاكتور برگشت از خريد"));
    // The scene holds purchase 1 alone, so 7 is the code of no purchase.
    lookUp(screen, "7");
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::NoSuchInvoice});
    scene.messages.clear();
    lookUp(screen, QString::number(purchase));
    QCOMPARE(box(screen, "name") + ' ' + box(screen, "family") + ' ' + box(screen, "date"),
             QStringLiteral("حسين كاظمي 1405/09/20"));
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // The picker brings the goods' purchase price; the count is not checked on leaving it.
    typeLine(screen, "1", {"4", ""});
    QCOMPARE(cell(screen, 0, GridField::PurchasePrice), QStringLiteral("16,000"));
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("64,000"));
    QCOMPARE(cursor(screen), std::pair(1, GridField::Name));
    // Ctrl: the row number, then the price of the row above.
    press(screen, Qt::Key_Control);
    press(screen, Qt::Key_Control);
    QCOMPARE(cursor(screen), std::pair(0, GridField::PurchasePrice));
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return);
    // No discount here, so the amount received is the line total: 4 × 16,000.
    QCOMPARE(box(screen, "received"), QStringLiteral("64,000"));
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("purchase-return-entry.png"))));
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
    // The purchase of 10 and the return of 4; the catalogue's prices stay.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("16"));
    QCOMPARE(scene.pricesOf("دفتر"), QStringLiteral("16000|21000|21,000"));
    // MainSum, the cost kept for a sale return, is left empty on a purchase return. ifnull is
    // needed because joining a NULL with || would make the whole text NULL.
    QCOMPARE(scene
                 .value("SELECT CAST(Sh_F AS INTEGER) || '|' || CodeF || '|' || SumP || '|' || ifnull(MainSum, '') "
                        "FROM Data_FactKh1 WHERE Type = 2")
                 .toString(),
             QStringLiteral("1|1|64000|"));
    // N2 is the purchase price, N3 the sale price and N4 the count. N3 must be an empty text and
    // not NULL, or the joined text would be NULL and the comparison would fail.
    QCOMPARE(scene.value("SELECT N2 || '|' || N3 || '|' || N4 FROM Data_FactKh2 WHERE Type = 2 AND R = 1").toString(),
             QStringLiteral("16,000||4"));
}

void ReturnEntryScreenTest::purchaseReturnAboveTheStock()
{
    PurchaseScene scene;
    const qint64 purchase = storePurchaseOne(scene);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::PurchaseReturn, EntryMode::Add);
    QVERIFY(showActive(&screen));
    lookUp(screen, QString::number(purchase));
    // مداد has 3: a return of 5 is set back to 3 with the message, the cursor on the price.
    typeLine(screen, "3", {"5", ""});
    QCOMPARE(scene.messages.texts(), QStringList{QStringLiteral("بيش ازحد قابل برگشت نميباشد")});
    QCOMPARE(cell(screen, 0, GridField::Count), QStringLiteral("3"));
    QCOMPARE(cursor(screen), std::pair(0, GridField::PurchasePrice));
    // The refusal used up an Enter, so the line needs one more to be finished; its total is then 3
    // × 22,500 = 67,500.
    press(screen, Qt::Key_Return);
    QCOMPARE(cell(screen, 0, GridField::Total), QStringLiteral("67,500"));
    // A count raised again on the finished line is checked again.
    gridOf(screen)->moveTo(0, GridField::Count);
    type(screen, "4");
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // The list was not cleared, so two messages mean that the second attempt was refused as well.
    QCOMPARE(scene.messages.texts().size(), 2);
    QCOMPARE(cell(screen, 0, GridField::Count), QStringLiteral("3"));
    press(screen, Qt::Key_Return);
    QVERIFY(storeByKeys(screen));
    QCOMPARE(scene.messages.lastText(), InvoiceTexts::Stored);
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("0"));
}

void ReturnEntryScreenTest::purchaseReturnChangedAndDeleted()
{
    PurchaseScene scene;
    const qint64 purchase = storePurchaseOne(scene);
    const qint64 back = scene.storeReturn(InvoiceKind::PurchaseReturn, purchase, {{"دفتر", "2", "16,000"}});
    scene.storeSale("1405/09/22", "علي", "رضايي", 1, {{"دفتر", "15", "21,000"}});
    // 20 after the purchase, less the 2 returned and the 15 sold.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("3"));
    scene.exec("INSERT INTO Tasvehesab (Type, Code, DateChD, Priced) VALUES (2, 1, '1405/09/23', 1000)");
    {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::PurchaseReturn, EntryMode::Change, back);
        QVERIFY(showActive(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("اصلاح فاكتور برگشت ازخريد"));
        // Without this return there are 5: 6 is set back to 5, 5 is taken.
        gridOf(screen)->setFocus();
        gridOf(screen)->moveTo(0, GridField::Count);
        type(screen, "6");
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        QCOMPARE(scene.messages.texts(), QStringList{QStringLiteral("بيش ازحد قابل برگشت نميباشد")});
        QCOMPARE(cell(screen, 0, GridField::Count), QStringLiteral("5"));
        press(screen, Qt::Key_Return);
        QVERIFY(storeByKeys(screen));
        QCOMPARE(scene.messages.lastText(), InvoiceTexts::Changed);
    }
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("0"));
    {
        // A line removed keeps the return's payments; the whole return deleted takes them.
        scene.messages.clear();
        InvoiceEntryScreen screen(scene.context, InvoiceKind::PurchaseReturn, EntryMode::Change, back);
        QVERIFY(showActive(&screen));
        gridOf(screen)->setFocus();
        scene.messages.answerYes(); // remove the line: no payments question
        QTest::keyClick(gridOf(screen), Qt::Key_F8);
        scene.messages.answerYes(); // delete the emptied return
        screen.save();
        // Unlike the sale return above, removing the last line asks nothing about payments; they
        // go with the return once its deletion is confirmed.
        QCOMPARE(scene.messages.texts(), (QStringList{MessageTexts::AskDelete, InvoiceTexts::EmptyInvoice}));
        QVERIFY(!screen.isVisible());
    }
    // The 5 returned come back to a stock of 0.
    QCOMPARE(scene.stockOf("دفتر"), QStringLiteral("5"));
    QCOMPARE(scene.value("SELECT count(*) FROM Data_FactKh1 WHERE Type = 2").toInt(), 0);
    QCOMPARE(scene.value("SELECT count(*) FROM Tasvehesab").toInt(), 0);
}

void ReturnEntryScreenTest::partyComesOnlyFromTheReturnedInvoice_data()
{
    // Held as int because the same number also goes into the SQL as the Type of the return.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("lookedUp"); // the invoice without a party looked up, a line entered
    QTest::newRow("sale return, nothing looked up") << int(InvoiceKind::SaleReturn) << false;
    QTest::newRow("sale return of a cash sale without a customer") << int(InvoiceKind::SaleReturn) << true;
    QTest::newRow("purchase return, nothing looked up") << int(InvoiceKind::PurchaseReturn) << false;
    QTest::newRow("purchase return of a purchase without a seller") << int(InvoiceKind::PurchaseReturn) << true;
}

void ReturnEntryScreenTest::partyComesOnlyFromTheReturnedInvoice()
{
    QFETCH(int, kind);
    QFETCH(bool, lookedUp);
    const InvoiceKind k = InvoiceKind(kind);
    PurchaseScene scene;
    // The one invoice to return has no party: a sale paid in cash at the till, or a
    // purchase whose seller was left out.
    const qint64 original = k == InvoiceKind::SaleReturn
                                ? scene.storeSale("1405/09/20", "", "", std::nullopt, {{"دفتر", "5", "20,000"}})
                                : storePurchaseOne(scene);
    // No WHERE is needed, as the scene holds a single invoice. This gives both kinds the same
    // state: an empty name and no party code.
    scene.exec("UPDATE Data_FactKh1 SET NameF = '', FamilyF = '', CodeF = NULL");
    const QString stock = scene.stockOf("دفتر");

    InvoiceEntryScreen screen(scene.context, k, EntryMode::Add);
    QVERIFY(showActive(&screen));
    if (lookedUp) {
        lookUp(screen, QString::number(original));
        typeLine(screen, "1", {"1", ""});
        QVERIFY(goToDiscount(screen));
        press(screen, Qt::Key_Return);
    }
    // Noted before saving, since the refusal has to leave the focus where it was.
    const QString focused = focusName(screen);
    // Any party picker that comes up is taken down and named.
    QStringList opened;
    bool watched = false;
    // Set up before the keys, because a modal dialog opened by one of them could hold the test
    // until it is closed. The callback also copes with a null pointer, for when no dialog came up,
    // and sets the flag in both cases.
    whenModalShown([&](QWidget *modal) {
        watched = true;
        if (modal) {
            opened << modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    // The two ways to save: Enter on the last box after a full entry, or the button when nothing
    // was looked up.
    if (lookedUp)
        press(screen, Qt::Key_Return); // Save from the paid box
    else
        screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::NoParty});
    QCOMPARE(focusName(screen), focused); // not the read-only name box
    // Enter again where the refusal left the focus opens no picker.
    press(screen, Qt::Key_Return);
    // Wait for the watcher to finish before reading the list; an empty list read earlier would
    // prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(watched, 10000);
    QCOMPARE(opened, QStringList());
    QVERIFY(box(screen, "name").isEmpty() && box(screen, "family").isEmpty());
    QVERIFY(screen.isVisible());
    QCOMPARE(scene.value(QStringLiteral("SELECT count(*) FROM Data_FactKh1 WHERE Type = %1").arg(kind)).toInt(), 0);
    QCOMPARE(scene.stockOf("دفتر"), stock);
}

void ReturnEntryScreenTest::pricedAsTheReturnedInvoiceCharged_data()
{
    // Purchase 1 bought دفتر at 16,000; sale 1 sold it at 18,000 and, on a later line, at
    // 20,000. Purchase 2 has since raised its prices to 17,500 and 25,000.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("goodsCode");
    QTest::addColumn<QString>("broughtIn");  // the price the picked goods bring into the row
    QTest::addColumn<QString>("typedPrice"); // empty: that price is kept
    QTest::addColumn<QString>("total");      // of the 2 returned
    // The sale has دفتر on two lines, and the later one gives the price: 2 × 20,000, not 2 ×
    // 18,000.
    QTest::newRow("sale return: the sale's last price of the goods") << int(InvoiceKind::SaleReturn) << "1"
                                                                     << "20,000" << QString() << "40,000";
    QTest::newRow("sale return: another price typed") << int(InvoiceKind::SaleReturn) << "1"
                                                      << "20,000"
                                                      << "19000"
                                                      << "38,000";
    QTest::newRow("purchase return: the purchase's price") << int(InvoiceKind::PurchaseReturn) << "1"
                                                           << "16,000" << QString() << "32,000";
    QTest::newRow("purchase return: another price typed") << int(InvoiceKind::PurchaseReturn) << "1"
                                                          << "16,000"
                                                          << "15500"
                                                          << "31,000";
    // With no price on the purchase to go by, the catalogue's 22,500 is used, and 2 of them make
    // 45,000.
    QTest::newRow("purchase return of goods the purchase does not hold: the catalogue's")
        << int(InvoiceKind::PurchaseReturn) << "3"
        << "22,500" << QString() << "45,000";
}

void ReturnEntryScreenTest::pricedAsTheReturnedInvoiceCharged()
{
    QFETCH(int, kind);
    QFETCH(QString, goodsCode);
    QFETCH(QString, broughtIn);
    QFETCH(QString, typedPrice);
    QFETCH(QString, total);
    const InvoiceKind k = InvoiceKind(kind);
    PurchaseScene scene;
    const qint64 purchase = storePurchaseOne(scene);
    const qint64 sale = scene.storeSale("1405/09/20", "علي", "رضايي", 1,
                                        {{"دفتر", "2", "18,000"}, {"قلم", "1", "10,000"}, {"دفتر", "3", "20,000"}});
    scene.storePurchase("1405/09/21", 2, {{"دفتر", "5", "17,500", "25,000"}});
    // Makes sure the catalogue has moved away from both invoices. A return priced from it would
    // show 25,000 or 17,500 and fail the rows for دفتر.
    QCOMPARE(scene.pricesOf("دفتر"), QStringLiteral("17500|25000|25,000"));

    InvoiceEntryScreen screen(scene.context, k, EntryMode::Add);
    QVERIFY(showActive(&screen));
    lookUp(screen, QString::number(k == InvoiceKind::SaleReturn ? sale : purchase));
    const GridField priceField = k == InvoiceKind::SaleReturn ? GridField::SalePrice : GridField::PurchasePrice;
    // Count alone, with no price string, so the cursor stops in the price cell; what is typed next
    // replaces the price brought in.
    typeLine(screen, goodsCode, {"2"});
    QCOMPARE(cell(screen, 0, priceField), broughtIn);
    if (!typedPrice.isEmpty())
        type(screen, typedPrice);
    press(screen, Qt::Key_Return);
    // The cell shows thousands separators, so a typed 19000 is expected back as 19,000.
    const QString price = typedPrice.isEmpty() ? broughtIn : amountText(typedPrice.toLongLong());
    QCOMPARE(cell(screen, 0, priceField), price);
    QCOMPARE(cell(screen, 0, GridField::Total), total);
    QVERIFY(storeByKeys(screen));
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
    const QString column = k == InvoiceKind::SaleReturn ? QStringLiteral("N3") : QStringLiteral("N2");
    // Checks line and header together: the line keeps price and total as formatted text, while
    // SumP in the header is a plain number, so 40,000 is compared as 40000.
    QCOMPARE(scene
                 .value(QStringLiteral("SELECT l.%1 || '|' || l.N5 || '|' || h.SumP FROM Data_FactKh2 l JOIN "
                                       "Data_FactKh1 h ON h.Type = l.Type AND h.Code = l.Code "
                                       "WHERE l.Type = %2 AND l.R = 1")
                            .arg(column)
                            .arg(kind))
                 .toString(),
             price + '|' + total + '|' + StripThousands(total));
}

void ReturnEntryScreenTest::lastYearsInvoiceIsReturnedInItsYear_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("returned"); // the returned kind's name
    QTest::newRow("sale return") << InvoiceKind::SaleReturn << QStringLiteral("فروش");
    QTest::newRow("purchase return") << InvoiceKind::PurchaseReturn << QStringLiteral("خريد");
}

// A year made at the rollover from last year's file: a code of no invoice of this year
// may be one of last year's, which is returned in last year's file; still refused here.
void ReturnEntryScreenTest::lastYearsInvoiceIsReturnedInItsYear()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, returned);
    PurchaseScene scene;
    storePurchaseOne(scene);
    const QString lastYearsFile = scene.folder.pathFor(1404);
    // Records in this year's database which year it was carried from and where that file is; the
    // refusal below takes both from there.
    QVERIFY(recordCarriedFrom(scene.db(), 1404, lastYearsFile));
    // All invoice rows as they stand, so that a change to the purchase would be noticed as well as
    // an added return.
    const QString before = tableRows(scene.db(), QStringLiteral("Data_FactKh1"));
    InvoiceEntryScreen screen(scene.context, kind, EntryMode::Add);
    QVERIFY(showActive(&screen));
    lookUp(screen, "12");
    // The two-argument arg fills the first two places in one pass, with the kind and the code; the
    // later calls fill the next places with the year and the file.
    QCOMPARE(scene.messages.texts(),
             QStringList{EntryTexts::NotOfThisYear.arg(returned, QStringLiteral("12")).arg(1404).arg(lastYearsFile)});
    QCOMPARE(focusName(screen), QStringLiteral("number"));
    // Saving after the refusal must not store a return without its invoice.
    screen.save();
    QCOMPARE(tableRows(scene.db(), QStringLiteral("Data_FactKh1")), before);
}

// The macro supplies main with the application object that widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ReturnEntryScreenTest)
#include "tst_return_entry_screen.moc"
