/*
 * Settles invoices and opening balances through the real screens by key presses, then checks the
 * boxes shown, the messages and the rows stored. The tests build their own scene, open a register,
 * statement or settlement screen on it, and reach the payment forms through the chooser that
 * Insert opens. Modal windows block the key press that opens them, so a callback is set with
 * whenModalShown before that key, and callbacks nest as the windows do. Answers to questions are
 * likewise queued in the scene's messages beforehand. Amounts follow from the scene: a sale of
 * 108,000 with 50,000 received leaves 58,000.
 */
#include "books/OpeningBalanceRows.h"
#include "invoices/ui/InvoiceRegister.h"
#include "money/CardPayments.h"
#include "money/Shifts.h"
#include "money/ui/ChequeRegister.h"
#include "money/ui/PaymentDialog.h"
#include "money/ui/SettlementScreen.h"
#include "money/ui/TenderDialog.h"
#include "reports/ui/StatementFilterScreen.h"
#include "support/FakeTerminalProcess.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/MoneyScene.h"
#include "support/PrintedPages.h"
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "terminal/PaymentTerminal.h"
#include "values/Amount.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ChoiceList.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A sale of 108,000 with 50,000 received, dated 1405/09/20, as the entry screen stores it.
struct SettleScene : MoneyScene {
    SettleScene()
    {
        // The quantities are raised before the sale is stored, so that the sale below is made from
        // an item holding 100.
        exec("UPDATE Data_Anbar SET NumberK = 100, BNumberK = 100 WHERE Name = 'دفتر'");
        sale = storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "1", "108,000"}}, "50,000");
    }
    // The number storeSale returned, which the tests use to open the settlement and to read the
    // remainder back. The constructor body replaces the 0.
    qint64 sale = 0;
};

// Like findChild, but a missing widget is named in the test log before the caller uses the null
// pointer it gets back. Where absence is the expected result, findChild is called directly to
// avoid the warning.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

QString boxText(QWidget *screen, const char *name)
{
    return child<QLineEdit>(screen, name)->text();
}

// Searches the whole widget tree, so labels inside nested panels are included; callers test for a
// caption without depending on its position.
QStringList labelsOf(QWidget *screen)
{
    QStringList texts;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// What the register shows in the remainder column of its current row.
QString remainderShown(InvoiceRegister &screen)
{
    // Goes by the current row, so a caller that has moved the selection reads another invoice's
    // remainder.
    auto *grid = screen.findChild<ListGrid *>("grid");
    return grid->model()->index(grid->currentIndex().row(), 5).data().toString();
}

// A key in the window, made active first as the window manager does when a window
// over it closes (the offscreen platform leaves no window active then).
void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Without an active window the focus checks after a closed dialog would fail, and the next key
    // could miss its field.
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key, modifiers);
}

// In the cash dialog: the amount typed over the "0", Enter to the description, Enter to save.
void payCashByKeys(QWidget *dialog, const QString &amount)
{
    press(dialog, Qt::Key_Return); // date → amount
    // The text goes to whatever has the focus after Enter, so a change in the dialog's field order
    // shows up as a wrong or refused payment.
    typeText(dialog->focusWidget(), amount);
    press(dialog, Qt::Key_Return); // → description
    press(dialog, Qt::Key_Return); // saves
}

// Inside a settlement screen: Insert, then the chooser's button, then what the form asks.
void addPayment(QWidget *settlement, const char *button, std::function<void(QWidget *)> form)
{
    // Two callbacks are chained: this one acts on the chooser, and sets the one for the form just
    // before pressing the button that opens it. Setting both at once would leave it open which
    // window each one gets.
    whenModalShown([button, form](QWidget *chooser) {
        QCOMPARE(chooser->windowTitle(), SettlementScreenTexts::ChooserCaption);
        QVERIFY(chooser->grab().save(outputPath("payment-chooser.png")));
        whenModalShown(form);
        // Returns when the form has closed, so the check below sees the chooser after the payment
        // was entered or given up.
        QTest::keyClick(child<QPushButton>(chooser, button), Qt::Key_Return);
        QVERIFY(!chooser->isVisible()); // it closes with what it opened
    });
    press(settlement, Qt::Key_Insert);
}

// In the cheque register: a new cheque by keys, then Enter on it takes it in.
void enterChequeByKeys(QWidget *chequeRegister, const QString &owner, const QString &number, const QString &amount)
{
    // The texts are captured by value, so the callback does not depend on the lifetime of the
    // caller's strings.
    whenModalShown([=](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("chequeDialog"));
        press(dialog, Qt::Key_Down); // "وارده"
        press(dialog, Qt::Key_Return);
        typeText(dialog->focusWidget(), owner);
        press(dialog, Qt::Key_Return); // → date
        // The proposed date is kept as it stands; two Enters in a row pass it by.
        press(dialog, Qt::Key_Return); // → number
        typeText(dialog->focusWidget(), number);
        press(dialog, Qt::Key_Return); // → amount
        typeText(dialog->focusWidget(), amount);
        press(dialog, Qt::Key_Return); // → description
        press(dialog, Qt::Key_Return); // saves
    });
    // On return the new cheque is saved and the register is still open. Taking the cheque in is a
    // separate Enter, which the caller presses.
    press(chequeRegister, Qt::Key_Insert);
}

// Customer 1 "علي رضايي" owed 70,000 on sale 1 of last year's file, 1404, carried into the
// scene's year as its opening balance by the rollover's step.
void carryLastYearsSale(MoneyScene &scene)
{
    // A failed check in this helper returns from the helper alone; the test is marked as failed
    // but its own code runs on.
    QVERIFY(scene.folder.files().createFresh(1404, AppFixture::Admin, QStringLiteral("not-a-real-hash")));
    // The file of last year gets a connection name of its own, so it can be open beside the
    // scene's database while balances are copied from one to the other.
    YearDatabase lastYear(QStringLiteral("lastYear"));
    QCOMPARE(lastYear.open(scene.folder.pathFor(1404)), YearDatabase::OpenStatus::Opened);
    execOrFail(lastYear.connection(), "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علي', 'رضايي')");
    // Type 3 is a sale. Nothing has been paid on it, so the whole 70,000 is left over and becomes
    // the opening balance.
    execOrFail(lastYear.connection(),
               "INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, SumP, PP, Rem) VALUES "
               "(1, 1, 3, 1, 'علي', 'رضايي', '1404/11/02', 70000, 0, 70000)");
    QVERIFY(carryOpeningBalances(lastYear.connection(), scene.db(), 1405));
}

} // namespace

// Qt Test runs the private slots as tests, and the slot ending in _data supplies rows to the one
// with the same name before it. Scenes are local to the test functions, so no money data passes
// from one test to the next.
class SettlementScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so the screens and the pictures saved of them have the
    // application's look.
    void initTestCase() { applyApplicationLook(*qApp); }
    void aSaleSettledWithCashAndACheque();
    void aChequeAlreadySettlingIsRefused();
    void theCashDialog();
    void eachKindHasItsWording_data();
    void eachKindHasItsWording();
    void printingTheStatement();
    void anOpeningBalanceSettledFromTheStatement();
    void anInvoiceShowsItsPartysOpeningBalance();
    void aSaleSettledByTheTender();
};

// Follows the remainder through two payments and back: 58,000, less 30,000 in cash is 28,000, less
// a cheque of 28,000 is 0. Deleting the cheque payment brings back 28,000 and leaves the cash
// payment in place.
void SettlementScreenTest::aSaleSettledWithCashAndACheque()
{
    SettleScene scene;
    InvoiceRegister sales(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&sales));
    QCOMPARE(remainderShown(sales), QStringLiteral("58,000"));
    // Set near the end of the callback. A failed check in a lambda leaves only the lambda, and a
    // window that never opens would not run it at all, so the flag is checked outside.
    bool settled = false;
    whenModalShown([&](QWidget *settlement) {
        QCOMPARE(settlement->windowTitle(), QStringLiteral("تسويه حساب"));
        // The window has no close button, so the test leaves it with Esc.
        QVERIFY(!(settlement->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(boxText(settlement, "paid"), QStringLiteral("50,000"));
        QCOMPARE(boxText(settlement, "total"), QStringLiteral("108,000"));
        QCOMPARE(boxText(settlement, "received"), QStringLiteral("50,000"));
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("58,000"));

        addPayment(settlement, "cash", [](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("cashDialog"));
            QCOMPARE(child<JalaliDateEdit>(dialog, "date")->dateText(), QStringLiteral("1405/09/24"));
            payCashByKeys(dialog, "30000");
        });
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("28,000"));
        // The invoice row is already updated while the settlement is open; nothing waits for the
        // screen to close.
        QCOMPARE(scene.rem(InvoiceKind::Sale, scene.sale).toInt(), 28000);

        // The cheque register opens as a picker on all cheques; a new cheque is entered
        // there and Enter takes it in.
        addPayment(settlement, "cheque", [](QWidget *cheques) {
            QCOMPARE(cheques->objectName(), QStringLiteral("chequeRegister"));
            enterChequeByKeys(cheques, "حسن كريمي", "123456", "28000");
            auto *grid = child<ListGrid>(cheques, "grid");
            QCOMPARE(grid->rowCountShown(), 1);
            // Focus must return from the closed cheque dialog to the grid, or the Enter below
            // would not take the cheque in.
            QCOMPARE(cheques->focusWidget(), grid);
            QVERIFY(cheques->grab().save(outputPath("cheque-register-picker.png")));
            press(cheques, Qt::Key_Return);
            QVERIFY(!cheques->isVisible());
        });
        QCOMPARE(boxText(settlement, "received"), QStringLiteral("108,000"));
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("0"));
        auto *grid = child<ListGrid>(settlement, "grid");
        QCOMPARE(grid->rowCountShown(), 2);
        // Row 0 is the cash payment and row 1 the cheque. Column 1 holds the kind and column 3 the
        // amount.
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("چکي"));
        QCOMPARE(grid->model()->index(1, 3).data().toString(), QStringLiteral("28,000"));
        QVERIFY(settlement->grab().save(outputPath("settlement-screen.png")));

        // Settled: a further add says so and opens nothing.
        press(settlement, Qt::Key_Insert);
        QCOMPARE(scene.messages.lastText(), SettlementTexts::AlreadySettled.trimmed()); // the boxes show it trimmed
        settled = true;
        press(settlement, Qt::Key_Escape);
    });
    press(&sales, Qt::Key_F5);
    QVERIFY(settled);
    QCOMPARE(scene.rem(InvoiceKind::Sale, scene.sale).toInt(), 0);
    QCOMPARE(scene.remView(InvoiceKind::Sale, scene.sale).toString(), QStringLiteral("0"));
    QCOMPARE(sales.lastMode(), EntryMode::Settling);
    // The register shows the new remainder as soon as the settlement closes, without a search or a
    // reopening.
    QCOMPARE(remainderShown(sales), QStringLiteral("0"));
    // Kept so that the checks after the deletion can show that this same row survived, not another
    // one entered in its place.
    const qint64 cheque = scene.value("SELECT R FROM CheckBank").toLongLong();
    // AD is 1 while the cheque settles an invoice; once its payment is deleted, the same row is
    // found with 2.
    QCOMPARE(scene.value("SELECT AD FROM CheckBank").toInt(), 1);
    QCOMPARE(scene.value("SELECT NF_Ch FROM CheckBank").toString(), QStringLiteral("حسن كريمي"));

    // Deleting the cheque payment gives the cheque back to the register, on its own.
    QVERIFY(showActive(&sales));
    whenModalShown([&](QWidget *settlement) {
        auto *grid = child<ListGrid>(settlement, "grid");
        // Row 1 is the cheque payment, as checked in the first visit; row 0, the cash, must stay.
        grid->selectRow(1);
        // Queued before Delete, because the confirmation is asked during that key press.
        scene.messages.answerYes();
        press(settlement, Qt::Key_Delete);
        QCOMPARE(scene.messages.shown().last().kind, ScriptedMessages::Kind::Deletion);
        QCOMPARE(grid->rowCountShown(), 1);
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("28,000"));
        press(settlement, Qt::Key_Escape);
    });
    press(&sales, Qt::Key_F5);
    QCOMPARE(scene.rem(InvoiceKind::Sale, scene.sale).toInt(), 28000);
    QCOMPARE(remainderShown(sales), QStringLiteral("28,000"));
    // The cheque itself is not deleted with its payment. It stays as one row whose link to the
    // invoice is emptied, so it can be used again.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM CheckBank").toInt(), 1);
    QCOMPARE(scene.value(QStringLiteral("SELECT AD FROM CheckBank WHERE R = %1").arg(cheque)).toInt(), 2);
    QCOMPARE(scene.value("SELECT Type_Fact FROM CheckBank").toString(), QString(""));
    QVERIFY(scene.value("SELECT Code_Fact FROM CheckBank").isNull());
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab WHERE TypeDP = 'نقدي'").toInt(), 1);
}

void SettlementScreenTest::aChequeAlreadySettlingIsRefused()
{
    SettleScene scene;
    scene.addCheque(1, "1405/10/01", 20000, "555");
    Settlements settlements(scene.db());
    const SettledInvoice first = settlements.invoice(InvoiceKind::Sale, scene.sale).value();
    // The first settlement is made directly through Settlements, without screens, so that the
    // cheque is already in use when the register offers it.
    QVERIFY(settlements.payByCheque(first, 1).ok());
    // Three at 10,000 make 30,000, with nothing received. That is more than the cheque's 20,000,
    // so the amount cannot be the reason for the refusal.
    const qint64 other = scene.storeSale("1405/09/22", "مريم", "احمدي", 2, {{"قلم", "3", "10,000"}});
    // Taken after the first payment and the second sale, so that the comparison at the end covers
    // just the refused attempt.
    const QString before = scene.moneyTables();

    SettlementScreen settlement(scene.context, InvoiceKind::Sale, other);
    QVERIFY(showActive(&settlement));
    bool tried = false;
    addPayment(&settlement, "cheque", [&](QWidget *cheques) {
        auto *grid = child<ListGrid>(cheques, "grid");
        // A cheque that already settles an invoice is still listed in the picker; the refusal
        // comes when it is chosen.
        QCOMPARE(grid->rowCountShown(), 1);
        press(cheques, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), ChequeTexts::AlreadySettles);
        QVERIFY(cheques->isVisible()); // the register stays for another choice
        tried = true;
        press(cheques, Qt::Key_Escape);
    });
    QVERIFY(tried);
    QCOMPARE(boxText(&settlement, "remainder"), QStringLiteral("30,000"));
    press(&settlement, Qt::Key_Escape);
    QCOMPARE(scene.moneyTables(), before);
}

// One dialog is led through a series of refusals. Each leaves it open with the entry in place, so
// every later step starts from the state the previous one left.
void SettlementScreenTest::theCashDialog()
{
    SettleScene scene;
    SettlementScreen settlement(scene.context, InvoiceKind::Sale, scene.sale);
    QVERIFY(showActive(&settlement));
    addPayment(&settlement, "cash", [&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("افزودن"));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(labelsOf(dialog).contains(QStringLiteral("مبلغ:")));
        auto *date = child<JalaliDateEdit>(dialog, "date");
        auto *amount = child<QLineEdit>(dialog, "amount");
        QVERIFY(date->hasFocus());
        QTest::keyClick(date, Qt::Key_Control); // the first field: nowhere to go back to
        QVERIFY(date->hasFocus());
        QVERIFY(dialog->grab().save(outputPath("cash-dialog.png")));
        press(dialog, Qt::Key_Return);
        QVERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), QStringLiteral("0"));
        amount->clear();
        press(dialog, Qt::Key_Return); // an empty amount box keeps the focus
        QVERIFY(amount->hasFocus());
        // One more than the 58,000 that is left, the smallest amount that must be refused. The box
        // puts in the thousands separator while typing.
        typeText(amount, "58001");
        QCOMPARE(amount->text(), QStringLiteral("58,001"));
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return); // saves: more than is left
        QCOMPARE(scene.messages.lastText(), QStringLiteral("عدد معتبر نميباشد"));
        QVERIFY(dialog->isVisible());
        QVERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), QStringLiteral("58,001"));
        // The refused text is selected, so typing replaces it. This is 2 to the power of 31, one
        // above the largest signed 32-bit number; it also exceeds the remainder, yet the message
        // is the one about the limit, so that check comes first.
        typeText(amount, "2147483648");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), AmountTexts::BeyondLimit);
        QVERIFY(dialog->isVisible());
        // The Ctrl key goes back from the description to the amount, its text selected.
        press(dialog, Qt::Key_Return);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Control);
        QVERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), amount->text());
        // Before the first day of the invoice's year: refused, since it would not count.
        typeText(amount, "1000");
        // The day before the year begins on 1405/01/01. The amount of 1,000 is well within the
        // remainder, so the date alone causes the refusal.
        date->setDateText("1404/12/29");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), SettlementTexts::CashBeforeYear.arg("1404/12/29", "1405/01/01"));
        QVERIFY(dialog->isVisible());
        // Nothing to pay closes it, silently.
        const int shown = int(scene.messages.shown().size());
        typeText(amount, "0");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(int(scene.messages.shown().size()), shown);
    });
    // None of the refused attempts, nor the zero, left a payment row behind.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
    // Esc leaves a dialog without saving, from any field.
    addPayment(&settlement, "cash", [](QWidget *dialog) {
        press(dialog, Qt::Key_Return);
        // A valid amount is typed before Esc, so the unchanged count below shows that leaving
        // discards an entry that could have been saved.
        typeText(dialog->focusWidget(), "500");
        press(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
    QVERIFY(settlement.isVisible());
    press(&settlement, Qt::Key_Escape);
    QVERIFY(!settlement.isVisible());
}

// The numbers are those of InvoiceKind. A purchase and a sale return share their wording, since
// money is paid out on both; a sale and a purchase return share the other, for money received.
void SettlementScreenTest::eachKindHasItsWording_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("remainder");
    QTest::newRow("purchase") << 1 << "مبلغ پرداختي:"
                              << "بدهكار:";
    QTest::newRow("purchase return") << 2 << "مبلغ دريافتي:"
                                     << "بستانكار:";
    QTest::newRow("sale") << 3 << "مبلغ دريافتي:"
                          << "بستانكار:";
    QTest::newRow("sale return") << 4 << "مبلغ پرداختي:"
                                 << "بدهكار:";
}

// Runs once per data row. The invoice of 250,000 with 100,000 prepaid opens at 150,000, and one
// cash payment of that sum must bring it to 0 on the screen, in the register and in the database.
void SettlementScreenTest::eachKindHasItsWording()
{
    QFETCH(int, kind);
    QFETCH(QString, received);
    QFETCH(QString, remainder);
    MoneyScene scene;
    scene.addInvoice(InvoiceKind(kind), 4, "1405/09/10", 250000, 100000, "حسن", "كريمي");
    InvoiceRegister screen(scene.context, InvoiceKind(kind));
    QVERIFY(showActive(&screen));
    bool opened = false;
    whenModalShown([&](QWidget *settlement) {
        opened = true;
        const QStringList labels = labelsOf(settlement);
        // The prepayment and total captions are the same for all four kinds; the other two come
        // from the data row. A failure names the missing caption.
        for (const QString &label : {QStringLiteral("پيش پرداخت:"), QStringLiteral("مبلغ كل:"), received, remainder})
            QVERIFY2(labels.contains(label), qPrintable(label));
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("150,000"));
        addPayment(settlement, "cash", [](QWidget *dialog) { payCashByKeys(dialog, "150000"); });
        QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("0"));
        // Limited to the purchase, because the rows share one file name and later ones would
        // overwrite the picture.
        if (kind == 1)
            QVERIFY(settlement->grab().save(outputPath("settlement-screen-purchase.png")));
        press(settlement, Qt::Key_Escape);
    });
    // Calls the register's settle directly instead of pressing F5; it returns when the settlement
    // has closed.
    screen.settle();
    QVERIFY(opened);
    QCOMPARE(remainderShown(screen), QStringLiteral("0"));
    QCOMPARE(scene.rem(InvoiceKind(kind), 4).toInt(), 0);
}

void SettlementScreenTest::printingTheStatement()
{
    SettleScene scene;
    SettlementScreen settlement(scene.context, InvoiceKind::Sale, scene.sale);
    QVERIFY(showActive(&settlement));
    // No payments: nothing to print, nothing asked.
    press(&settlement, Qt::Key_F9);
    QVERIFY(scene.messages.shown().isEmpty());
    addPayment(&settlement, "cash", [](QWidget *dialog) { payCashByKeys(dialog, "8000"); });
    // No to the first question: nothing.
    scene.messages.answerNo();
    press(&settlement, Qt::Key_F9);
    QCOMPARE(scene.messages.lastText(), QStringLiteral("آيا ميخواهيد اين اطلاعات را چاپ نماييد؟"));
    // The sum is 0 only if neither a preview nor a print took place.
    QCOMPARE(scene.reports.previews + scene.reports.prints, 0);
    // Yes, then yes to seeing it: the preview at 125 %.
    scene.messages.answerYes();
    // Two answers are queued and used in order: the first for printing at all, the second for
    // seeing it first.
    scene.messages.answerYes();
    press(&settlement, Qt::Key_F9);
    QCOMPARE(scene.messages.lastText(), QStringLiteral("آيا ميخواهيد اين اطلاعات را مشاهده نماييد؟"));
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    const ReportPage &page = scene.reports.previewed.first();
    QCOMPARE(page.textsOf("Memo10"), QStringList{"نام و فاميلي : علي رضايي"});
    // 58,000 less the 8,000 just paid in cash. The prepaid 50,000 is a different figure that
    // happens to be equal.
    QCOMPARE(page.textsOf("Memo15"), QStringList{"مانده: 50,000"});
    QCOMPARE(page.textsOf("Field5"), QStringList{"8,000"});
    // Yes, then no: straight to the printer.
    scene.messages.answerYes();
    scene.messages.answerNo();
    press(&settlement, Qt::Key_F9);
    // The preview count is 1 from the step before, so a print counted here went past the preview.
    QCOMPARE(scene.reports.prints, 1);
    QCOMPARE(scene.reports.printed.first().textsOf("Memo3"), QStringList{"وضعيت تسويه حساب"});
    press(&settlement, Qt::Key_Escape);
}

// Customer 1 owed 70,000 on a sale of last year's file, carried in as its opening
// balance: the debtors' statement settles it (F5) in cash and by a cheque, and lists
// what is left after each visit.
void SettlementScreenTest::anOpeningBalanceSettledFromTheStatement()
{
    MoneyScene scene;
    carryLastYearsSale(scene);
    StatementFilterScreen filter(scene.context, StatementKind::Customers);
    QVERIFY(showActive(&filter));
    // Collects what the list shows before the first visit, after it, and after the second, to be
    // compared in one go at the end.
    QStringList owed;
    whenModalShown([&](QWidget *list) {
        auto *grid = child<ListGrid>(list, "grid");
        owed << gridColumn(list, 3);
        // Set inside the list's callback, as the settlement opens over the list, which stays open
        // through both visits.
        whenModalShown([&](QWidget *settlement) {
            QCOMPARE(boxText(settlement, "total"), QStringLiteral("70,000"));
            QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("70,000"));
            QVERIFY(labelsOf(settlement).contains(remainderCaption(InvoiceKind::Sale)));
            // A carried balance has no invoice of this year behind it, so the label names the
            // invoice of last year it came from, here sale 1.
            QCOMPARE(child<QLabel>(settlement, "carriedFrom")->text(),
                     QStringLiteral("مانده سال قبل از فاكتورهاي: فروش 1"));
            addPayment(settlement, "cash", [](QWidget *dialog) { payCashByKeys(dialog, "30000"); });
            QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("40,000"));
            press(settlement, Qt::Key_Escape);
        });
        press(grid, Qt::Key_F5);
        // The list has been refreshed on return from the settlement: 70,000 less 30,000 leaves
        // 40,000.
        owed << gridColumn(list, 3);
        whenModalShown([&](QWidget *settlement) {
            addPayment(settlement, "cheque", [](QWidget *cheques) {
                enterChequeByKeys(cheques, "علي رضايي", "445566", "40000");
                press(cheques, Qt::Key_Return);
            });
            QCOMPARE(boxText(settlement, "remainder"), QStringLiteral("0"));
            press(settlement, Qt::Key_Escape);
        });
        press(grid, Qt::Key_F5);
        // With nothing left the customer drops out of the list, so the row count is noted instead
        // of an amount.
        owed << QString::number(grid->rowCountShown());
        press(grid, Qt::Key_Escape);
    });
    // Enter in this list opens the statement and runs the callbacks above before it returns; the
    // comparisons below rely on that.
    QTest::keyClick(filter.findChild<ChoiceList *>("sides"), Qt::Key_Return);
    QCOMPARE(owed, (QStringList{"70,000", "40,000", "0"}));
    QCOMPARE(scene.messages.shown().size(), 0);
    // The cheque is tied to the opening balance by this text in the column that otherwise names
    // the kind of invoice it settles.
    QCOMPARE(scene.value("SELECT Type_Fact FROM CheckBank").toString(), SettlementTexts::OpeningBalance);
}

// This year's sales of customer 1 show what its opening balance leaves; customer 2, who
// has only this year's sale, is sent from the statement to the sales register.
void SettlementScreenTest::anInvoiceShowsItsPartysOpeningBalance()
{
    SettleScene scene;
    // Both the sale in the scene and the carried balance belong to customer 1, so the label can
    // appear on that sale.
    carryLastYearsSale(scene);
    const qint64 second = scene.storeSale("1405/09/21", "مريم", "احمدي", 2, {{"دفتر", "1", "9,000"}});
    SettlementScreen sale(scene.context, InvoiceKind::Sale, scene.sale);
    QCOMPARE(child<QLabel>(&sale, "partyOpening")->text(),
             SettlementScreenTexts::PartyOpening.arg(QStringLiteral("70,000"), QStringLiteral("بدهكار")));
    SettlementScreen other(scene.context, InvoiceKind::Sale, second);
    // Customer 2 has no opening balance, and the label is then not created at all rather than left
    // empty.
    QVERIFY(!other.findChild<QLabel *>("partyOpening"));

    StatementFilterScreen filter(scene.context, StatementKind::Customers);
    QVERIFY(showActive(&filter));
    whenModalShown([&](QWidget *list) {
        auto *grid = child<ListGrid>(list, "grid");
        QCOMPARE(gridColumn(list, 0), (QStringList{"1", "2"}));
        // Row 1 is customer 2. The settlement does not open for it, so no further callback is set.
        QVERIFY(grid->selectRow(1));
        press(grid, Qt::Key_F5);
        QCOMPARE(scene.messages.texts(), QStringList{StatementTexts::NoOpeningBalance});
        press(grid, Qt::Key_Escape);
    });
    QTest::keyClick(filter.findChild<ChoiceList *>("sides"), Qt::Key_Return);
}

void SettlementScreenTest::aSaleSettledByTheTender()
{
    // 58,000 open: 8,000 in cash, 30,000 by card through the terminal, the rest left owing;
    // with shifts kept, the payments go into the till's open shift.
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SettleScene scene;
    // The terminal's settings and the one for keeping shifts are written before the settlement
    // screen is built.
    fake.configure(scene.settings);
    scene.settings.setValue(ShiftSettings::KeepKey, true);
    SettlementScreen settlement(scene.context, InvoiceKind::Sale, scene.sale);
    QVERIFY(showActive(&settlement));
    // No shift open: refused before any money is taken.
    whenModalShown([](QWidget *chooser) {
        // The chooser closes and no tender opens. The refusal comes before anything is sent, which
        // the empty request list below confirms.
        QTest::keyClick(child<QPushButton>(chooser, "tender"), Qt::Key_Return);
        QVERIFY(!chooser->isVisible());
    });
    press(&settlement, Qt::Key_Insert);
    QCOMPARE(scene.messages.lastText(), ShiftTexts::NoOpenShift.arg(ShiftSettings::DefaultName));
    QVERIFY(fake.requests().isEmpty());
    Shifts shifts(scene.db());
    // Opened under the same name the refusal mentioned, with 0 to start from, so the figures
    // checked later are those of this tender.
    QVERIFY(shifts.open(ShiftSettings::DefaultName, "admin", "1405/09/24", "1405-09-24T08:00:00", 0));
    addPayment(&settlement, "tender", [&](QWidget *modal) {
        auto &tender = *static_cast<QDialog *>(modal);
        QCOMPARE(tender.windowTitle(), TenderTexts::Title);
        QCOMPARE(child<QLineEdit>(&tender, "total")->text(), QStringLiteral("58,000"));
        auto *cash = child<QLineEdit>(&tender, "cash");
        // The box already holds a proposed amount, which must be selected for the typing to
        // replace it; the card and transfer boxes below are treated alike.
        cash->selectAll();
        typeText(cash, "8000");
        press(&tender, Qt::Key_Return); // cash → card, the rest proposed
        auto *card = child<QLineEdit>(&tender, "card");
        QVERIFY(card->hasFocus());
        // After 8,000 in cash, 50,000 is proposed here. Typing 30,000 instead leaves 20,000 for
        // the last box.
        card->selectAll();
        typeText(card, "30000");
        // The key press covers the whole exchange with the terminal; when it returns, the focus
        // has moved on to the transfer.
        press(&tender, Qt::Key_Return); // sent; approved
        QVERIFY(tender.isVisible());
        QVERIFY(tender.grab().save(outputPath("settlement-tender.png")));
        auto *transfer = child<QLineEdit>(&tender, "transfer");
        QVERIFY(transfer->hasFocus());
        transfer->selectAll();
        typeText(transfer, "0");
        press(&tender, Qt::Key_Return); // nothing by transfer: the rest stays owing
        QVERIFY(!tender.isVisible());
    });
    QCOMPARE(fake.requests().size(), 1);
    QCOMPARE(boxText(&settlement, "remainder"), QStringLiteral("20,000"));
    QCOMPARE(scene.value("SELECT Rem FROM Data_FactKh1").toLongLong(), 20000);
    // One row for the cash and one for the card. The transfer of 0 stores none.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 2);
    QCOMPARE(scene.value("SELECT TpState || ':' || TpPay FROM TerminalPayments").toString(), QStringLiteral("2:2"));
    // The card payment has been brought to its end, so none is left waiting to be resolved.
    QCOMPARE(CardPayments(scene.db()).unfinished().size(), 0);
    const Outcome<ShiftFigures> held = shifts.current(ShiftSettings::DefaultName);
    QVERIFY(held);
    // Cash and card are counted apart in the shift, and the 20,000 still owed appears in neither.
    QCOMPARE(held.value().cashReceived, 8000);
    QCOMPARE(held.value().cardReceived, 30000);
    QVERIFY(settlement.grab().save(outputPath("settlement-after-tender.png")));
    press(&settlement, Qt::Key_Escape);

    // The customers' statement shows the customer's payments (F6), each with its kind and reference.
    StatementFilterScreen filter(scene.context, StatementKind::Customers);
    QVERIFY(showActive(&filter));
    whenModalShown([&](QWidget *list) {
        // F6 produces its preview without opening a further modal window in this test; the pages
        // are read from the scene afterwards.
        press(child<ListGrid>(list, "grid"), Qt::Key_F6);
        press(list, Qt::Key_Escape);
    });
    QTest::keyClick(filter.findChild<ChoiceList *>("sides"), Qt::Key_Return);
    QCOMPARE(scene.reports.previews, 1);
    const QList<ReportPage> &pages = scene.reports.previewed;
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().textsOf("Field2"), (QStringList{PaymentKindTexts::Cash, PaymentKindTexts::Card}));
    // The two lists match row by row: the cash payment has no reference, while the card payment
    // carries the terminal's.
    QCOMPARE(pages.first().textsOf("Field3"), (QStringList{"", "100000000001"}));
    QVERIFY(writePdfToLookAt(pages, "statement-payments"));
}

QTEST_MAIN(SettlementScreenTest)
#include "tst_settlement_screen.moc"
