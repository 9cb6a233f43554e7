// The tender step: cash with change, card through the fake terminal, transfer, three-way splits, credit, and the
// refusals.
#include "books/TerminalPaymentRows.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "money/ui/SettlementScreen.h"
#include "money/ui/TenderDialog.h"
#include "support/EntryKeys.h"
#include "support/FakeTerminalProcess.h"
#include "support/ModalDriver.h"
#include "support/ReportFiles.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "values/Amount.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The payments of a closed tender: "كارتخوان 60,000 (rrn)" each, joined by " | ".
QString paymentsOf(const TenderDialog &dialog)
{
    // Just the kind and the amount go into the text, so a tender is compared without its
    // references. No payments give an empty string, which is what the cash rows expect.
    QStringList listed;
    for (const TenderPayment &payment : dialog.payments())
        listed << QStringLiteral("%1 %2").arg(paymentKindName(payment.kind), amountText(payment.amount));
    return listed.join(QStringLiteral(" | "));
}

// Keys as a script: "t:text" types (over the selection), "enter", "f7", "f8".
void play(QDialog &dialog, const QStringList &script)
{
    // A step that matches none of these forms presses nothing and raises no error, so a new key
    // needs its own branch here.
    for (const QString &step : script) {
        if (step.startsWith(QLatin1String("t:")))
            type(dialog, step.mid(2));
        else if (step == QLatin1String("enter"))
            press(dialog, Qt::Key_Return);
        else if (step == QLatin1String("f7"))
            press(dialog, TenderKeys::RestByCard);
        else if (step == QLatin1String("f8"))
            press(dialog, TenderKeys::SlipDeclined);
        // The dialog closes itself once the total is settled, and a key sent after that would go
        // to a hidden window. The steps left over are dropped, so a script longer than needed
        // still ends well; the checks after it have to prove the outcome.
        if (!dialog.isVisible())
            return;
    }
}

// A new sale's lines on its screen: 2 × 20,000 and 1 × 10,000.
void typeFiftyThousand(InvoiceEntryScreen &screen)
{
    // The lines come to 2 × 20,000 + 1 × 10,000 = 50,000, the total that the tests calling this
    // expect in the tender and in the stored invoice.
    QVERIFY(showActive(&screen));
    screen.startAtGoods();
    typeLine(screen, "1", {"2", ""});
    typeLine(screen, "2", {"1", ""});
}

} // namespace

// Some tests drive a TenderDialog directly and read its payments; the others let the entry screen
// open it on F6 and read what was stored. Each test starts its own fake terminal and its own shop,
// so request counts and row numbers begin afresh.
class TenderTest : public QObject {
    Q_OBJECT
private slots:
    void tenders_data();
    void tenders();
    void refundsAndTheShopsOwnCard();
    void aSaleIsStoredWithItsTender();
    void aChangedSaleTakesTheTender();
    void theReceiptPrintsTheCashHandedOver_data();
    void theReceiptPrintsTheCashHandedOver();
    void aKilledTenderLeavesItsCardPaymentToTheCashier();
};

// Each row is a script of keys on a sale of 100,000. Enter takes the amount standing in the box
// and goes on from cash to card to transfer, each box proposing what is still unpaid. The cash
// column is what the shop keeps, never what was handed over, and the rest column is what stays
// unpaid when the script ends.
void TenderTest::tenders_data()
{
    QTest::addColumn<QString>("mode");       // the fake terminal's
    QTest::addColumn<bool>("customer");      // a customer of the list (credit allowed)
    QTest::addColumn<QStringList>("script"); // on a total of 100,000
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("cash");
    QTest::addColumn<QString>("payments");
    QTest::addColumn<qint64>("rest");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("sent"); // amounts that reached the terminal

    const QString card = PaymentKindTexts::Card;
    const QString transfer = PaymentKindTexts::Transfer;
    QTest::newRow("cash as proposed") << "approve" << false << QStringList{"enter"} << true << qint64(100000)
                                      << QString() << qint64(0) << QStringList{} << 0;
    // Of 120,000 handed over, 100,000 is kept and 20,000 is change. The first Enter leaves the
    // dialog open so that the change can be read, hence not accepted yet with a rest of 0.
    QTest::newRow("cash with change: shown, then stored on the next Enter")
        << "approve" << false << QStringList{"t:120000", "enter"} << false << qint64(100000) << QString() << qint64(0)
        << QStringList{} << 0;
    QTest::newRow("cash with change, stored") << "approve" << false << QStringList{"t:120000", "enter", "enter"} << true
                                              << qint64(100000) << QString() << qint64(0) << QStringList{} << 0;
    QTest::newRow("all by card: F7") << "approve" << false << QStringList{"f7"} << true << qint64(0)
                                     << card + " 100,000" << qint64(0) << QStringList{} << 1;
    // After 40,000 in cash the card box proposes 100,000 - 40,000 = 60,000, and the second Enter
    // sends that to the terminal.
    QTest::newRow("half cash, half card") << "approve" << false << QStringList{"t:40000", "enter", "enter"} << true
                                          << qint64(40000) << card + " 60,000" << qint64(0) << QStringList{} << 1;
    // The nought typed for the card skips it without a request. Enter then takes the proposed
    // 70,000 as a transfer, and 98765 is its reference.
    QTest::newRow("cash and transfer") << "approve" << false
                                       << QStringList{"t:30000", "enter", "t:0", "enter", "enter", "t:98765", "enter"}
                                       << true << qint64(30000) << transfer + " 70,000" << qint64(0) << QStringList{}
                                       << 0;
    // 20,000 in cash and 50,000 by card leave 100,000 - 70,000 = 30,000, which the transfer box
    // proposes and Enter accepts; 555 is the reference. One request goes out, for the card share
    // alone.
    QTest::newRow("three ways") << "approve" << false
                                << QStringList{"t:20000", "enter", "t:50000", "enter", "enter", "t:555", "enter"}
                                << true << qint64(20000) << card + " 50,000 | " + transfer + " 30,000" << qint64(0)
                                << QStringList{} << 1;
    // Noughts for both card and transfer leave 70,000 open, and with a customer to owe it the
    // tender is accepted. The next row presses the same keys without a customer and is refused.
    QTest::newRow("credit left to a customer")
        << "approve" << true << QStringList{"t:30000", "enter", "t:0", "enter", "t:0", "enter"} << true << qint64(30000)
        << QString() << qint64(70000) << QStringList{} << 0;
    QTest::newRow("no credit without a customer")
        << "approve" << false << QStringList{"t:30000", "enter", "t:0", "enter", "t:0", "enter"} << false
        << qint64(30000) << QString() << qint64(70000) << QStringList{TenderTexts::NoCredit.arg("70,000")} << 0;
    // The amount is checked against the rest before anything is sent, so the terminal sees no
    // request and the whole 100,000 stays open.
    QTest::newRow("a card amount beyond the rest is not sent")
        << "approve" << false << QStringList{"t:0", "enter", "t:150000", "enter"} << false << qint64(0) << QString()
        << qint64(100000) << QStringList{TenderTexts::BeyondRest.arg(card, "150,000", "100,000")} << 0;
    // The third Enter takes the proposed 100,000 as a transfer and the fourth confirms an empty
    // reference. The transfer does not count as paid until it has one, so the rest stays at
    // 100,000.
    QTest::newRow("a transfer without its reference")
        << "approve" << false << QStringList{"t:0", "enter", "t:0", "enter", "enter", "enter"} << false << qint64(0)
        << QString() << qint64(100000) << QStringList{TenderTexts::BadReference.arg("")} << 0;
    // The request did reach the terminal, so one is counted as sent although nothing was paid.
    QTest::newRow("declined: nothing paid, the tender stays open")
        << "decline" << false << QStringList{"f7"} << false << qint64(0) << QString() << qint64(100000)
        << QStringList{TerminalTexts::Declined} << 1;
    // With the line dropped the program cannot know the outcome, so the printed slip decides. A
    // tracking number typed from it counts the 100,000 as paid, and no second request is sent.
    QTest::newRow("line dropped: the slip's tracking number")
        << "drop" << false << QStringList{"f7", "t:4444", "enter"} << true << qint64(0) << card + " 100,000"
        << qint64(0) << QStringList{TerminalTexts::LineDropped} << 1;
    // F8 is the other answer to the same question: the slip shows no payment, so the amount
    // returns to the rest and the tender stays open.
    QTest::newRow("line dropped: the slip says not paid")
        << "drop" << false << QStringList{"f7", "f8"} << false << qint64(0) << QString() << qint64(100000)
        << QStringList{TerminalTexts::LineDropped} << 1;
    QTest::newRow("answered twice: paid once") << "twice" << false << QStringList{"f7"} << true << qint64(0)
                                               << card + " 100,000" << qint64(0) << QStringList{} << 1;
    // An answer for 101,000 to a request for 100,000 is not taken as payment. The slip is asked
    // for as after a dropped line, and F8 leaves the full rest open.
    QTest::newRow("answered for another amount: the slip says")
        << "other" << false << QStringList{"f7", "f8"} << false << qint64(0) << QString() << qint64(100000)
        << QStringList{TerminalTexts::OtherAmount.arg("101,000", "100,000")} << 1;
}

void TenderTest::tenders()
{
    QFETCH(QString, mode);
    QFETCH(bool, customer);
    QFETCH(QStringList, script);
    QFETCH(bool, accepted);
    QFETCH(qint64, cash);
    QFETCH(QString, payments);
    QFETCH(qint64, rest);
    QFETCH(QStringList, messages);
    QFETCH(int, sent);
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp, mode);
    QVERIFY(fake.ok());
    SaleScene shop;
    const std::unique_ptr<PaymentTerminal> terminal = fake.terminal(3000);
    // Customer 1 or none at all decides whether a rest may be left as credit; the amount, the
    // invoice kind and the terminal stay the same in every row.
    TenderDialog dialog(shop.context, InvoiceKind::Sale, 100000, customer ? std::optional<qint64>(1) : std::nullopt,
                        QStringLiteral("3-1"), *terminal);
    QVERIFY(showActive(&dialog));
    play(dialog, script);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // A tender that was not accepted must still be on the screen, so that the cashier can go on
    // from the figures it shows.
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.cashKept(), cash);
    QCOMPARE(paymentsOf(dialog), payments);
    QCOMPARE(dialog.figures().rest, rest);
    QCOMPARE(shop.messages.texts(), messages);
    QCOMPARE(fake.requests().size(), sent);
    if (!accepted && dialog.isVisible()) {
        QCOMPARE(box(dialog, "rest"), amountText(rest));
        // The row's name becomes the file name, with each run of other characters turned into one
        // hyphen: "declined: nothing paid, the tender stays open" gives
        // "declined-nothing-paid-the-tender-stays-open".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-");
        QVERIFY(dialog.grab().save(outputPath(QStringLiteral("tender-%1.png").arg(name))));
    }
}

void TenderTest::refundsAndTheShopsOwnCard()
{
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SaleScene shop;
    const std::unique_ptr<PaymentTerminal> terminal = fake.terminal();
    {
        // A sale return paid back by card: a refund through the terminal.
        TenderDialog refund(shop.context, InvoiceKind::SaleReturn, 45000, std::nullopt, "4-1", *terminal);
        QVERIFY(showActive(&refund));
        play(refund, {"f7"});
        QCOMPARE(refund.result(), int(QDialog::Accepted));
        QCOMPARE(fake.requests(), QStringList{"REFUND 1 45000 approve"});
        QCOMPARE(CardPayments(shop.db()).find(1)->purpose, 2);
    }
    {
        // A purchase paid with the shop's own card: typed by hand from its slip, nothing sent.
        TenderDialog purchase(shop.context, InvoiceKind::Purchase, 80000, std::optional<qint64>(1), "1-1", *terminal);
        QVERIFY(showActive(&purchase));
        // The same F7 that sent the refund sends nothing for a purchase. It moves the cursor to
        // the slip box and the status line names the 80,000 to be paid by hand.
        play(purchase, {"f7"});
        QCOMPARE(focusName(purchase), QStringLiteral("slip"));
        QCOMPARE(purchase.findChild<QLabel *>("status")->text(), TerminalTexts::ByHand.arg("80,000"));
        play(purchase, {"t:777", "enter"});
        QCOMPARE(purchase.result(), int(QDialog::Accepted));
        QCOMPARE(purchase.payments().first().reference, QStringLiteral("777"));
        // The one request is still the refund from the block above, as both dialogs share this
        // fake terminal.
        QCOMPARE(fake.requests().size(), 1);
        QCOMPARE(shop.messages.texts(), QStringList{});
    }
}

void TenderTest::aSaleIsStoredWithItsTender()
{
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SaleScene shop;
    // The screen is handed no terminal, so the fake one is reached through the shop's settings.
    fake.configure(shop.settings);
    InvoiceEntryScreen screen(shop.context, InvoiceKind::Sale, EntryMode::Add);
    typeFiftyThousand(screen);
    bool driven = false;
    // The driver has to be in place before F6, because the tender is modal and the key press does
    // not return until it has closed.
    whenModalShown([&](QWidget *modal) {
        auto &tender = *static_cast<QDialog *>(modal);
        QCOMPARE(box(tender, "total"), QStringLiteral("50,000"));
        // 25,000 is taken in cash, and the second Enter sends the proposed other 25,000 to the
        // card terminal.
        play(tender, {"t:25000", "enter", "enter"});
        driven = true;
    });
    // A picker that closed leaves the screen inactive, and its keys wait for an active window.
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_F6);
    // The checks inside the driver run only if the tender came up. A failed check there leaves the
    // driver before the flag is set, so this line stops the test in both cases.
    QVERIFY(driven);
    QCOMPARE(shop.messages.texts(), QStringList{InvoiceTexts::Stored});
    // PP holds the cash share alone. The card's 25,000 is a row of Tasvehesab, and the two
    // together bring Rem to 0.
    QCOMPARE(shop.value("SELECT SumP || ':' || PP || ':' || Rem FROM Data_FactKh1").toString(),
             QStringLiteral("50000:25000:0"));
    QCOMPARE(shop.value("SELECT TypeDP || ':' || Priced || ':' || NumCh FROM Tasvehesab").toString(),
             PaymentKindTexts::Card + QStringLiteral(":25000:100000000001"));
    QCOMPARE(
        shop.value("SELECT TpState || ':' || Type || ':' || Code || ':' || TpPay FROM TerminalPayments").toString(),
        QStringLiteral("2:3:1:1"));
    // Storing the invoice finishes the approved card payment. Without that it would stay listed
    // for the cashier, as in the test of the killed tender.
    QCOMPARE(CardPayments(shop.db()).unfinished().size(), 0);
    // The settlement screen lists the card payment by its kind, with its details.
    SettlementScreen settlement(shop.context, InvoiceKind::Sale, 1);
    QVERIFY(showActive(&settlement));
    const QAbstractItemModel *rows = settlement.findChild<QTableView *>()->model();
    QCOMPARE(rows->rowCount(), 1);
    QStringList shown;
    // The texts of the whole row are gathered, so the checks do not depend on the order of the
    // columns, and a failure prints everything the row showed.
    for (int column = 0; column < rows->columnCount(); ++column)
        shown << rows->index(0, column).data().toString();
    QVERIFY2(shown.contains(PaymentKindTexts::Card), qPrintable(shown.join('|')));
    QVERIFY2(shown.contains(PaymentKindTexts::CardDetails.arg("603799******1234", "100000000001")),
             qPrintable(shown.join('|')));
    QVERIFY(settlement.grab().save(outputPath("settlement-with-card.png")));
}

void TenderTest::aChangedSaleTakesTheTender()
{
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SaleScene shop;
    fake.configure(shop.settings);
    {
        // Stored in cash, 50,000.
        InvoiceEntryScreen screen(shop.context, InvoiceKind::Sale, EntryMode::Add);
        typeFiftyThousand(screen);
        // A single Enter accepts the proposed 50,000 in cash, so this first store sends nothing to
        // the terminal.
        whenModalShown([&](QWidget *modal) { play(*static_cast<QDialog *>(modal), {"enter"}); });
        QVERIFY(showActive(&screen));
        press(screen, Qt::Key_F6);
    }
    QCOMPARE(shop.value("SELECT PP || ':' || Rem FROM Data_FactKh1").toString(), QStringLiteral("50000:0"));
    // Changed: 20,000 of it in cash, the rest by card through the terminal.
    InvoiceEntryScreen change(shop.context, InvoiceKind::Sale, EntryMode::Change, 1);
    QVERIFY(showActive(&change));
    bool driven = false;
    whenModalShown([&](QWidget *modal) {
        auto &tender = *static_cast<QDialog *>(modal);
        QCOMPARE(box(tender, "total"), QStringLiteral("50,000"));
        // The tender starts again from the full 50,000, not from what was paid before: 20,000 in
        // cash leaves 50,000 - 20,000 = 30,000 for the card.
        play(tender, {"t:20000", "enter", "enter"});
        driven = true;
    });
    QVERIFY(showActive(&change));
    press(change, Qt::Key_F6);
    QVERIFY(driven);
    // The message of the first store is still in the list, so the last one is compared.
    QCOMPARE(shop.messages.texts().last(), InvoiceTexts::Changed);
    // PP falls from 50,000 to 20,000: the new cash share replaces the old one and is not added to
    // it.
    QCOMPARE(shop.value("SELECT SumP || ':' || PP || ':' || Rem FROM Data_FactKh1").toString(),
             QStringLiteral("50000:20000:0"));
    QCOMPARE(shop.value("SELECT TypeDP || ':' || Priced FROM Tasvehesab").toString(),
             PaymentKindTexts::Card + QStringLiteral(":30000"));
    QCOMPARE(shop.value("SELECT TpState || ':' || TpPay FROM TerminalPayments").toString(), QStringLiteral("2:1"));
    QCOMPARE(fake.requests().size(), 1);
}

// The change is the cash handed over less the cash share of the total: 60,000 - 50,000 = 10,000 in
// the second row, and 25,000 - 25,000 = 0 where the card pays the other half.
void TenderTest::theReceiptPrintsTheCashHandedOver_data()
{
    QTest::addColumn<QStringList>("script"); // on a total of 50,000
    QTest::addColumn<QString>("handed");     // empty: the receipt has no such line
    QTest::addColumn<QString>("change");
    QTest::newRow("cash as proposed") << QStringList{"enter"} << "50,000"
                                      << "0";
    QTest::newRow("cash with change") << QStringList{"t:60000", "enter", "enter"} << "60,000"
                                      << "10,000";
    QTest::newRow("cash and card: no change from the card's share")
        << QStringList{"t:25000", "enter", "enter"} << "25,000"
        << "0";
    QTest::newRow("all by card: no cash handed") << QStringList{"f7"} << QString() << QString();
}

// The receipt of a sale paid through the tender prints the cash handed over and the change
// the tender counted, not the received box's amount.
void TenderTest::theReceiptPrintsTheCashHandedOver()
{
    QFETCH(QStringList, script);
    QFETCH(QString, handed);
    QFETCH(QString, change);
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SaleScene shop;
    fake.configure(shop.settings);
    ShopSettings settings = shop.session.settings();
    settings.printPaper = 1;       // the receipt
    settings.printDestination = 1; // printed without the preview
    settings.quickSalePrint = 1;
    QVERIFY(SettingsStore(shop.db()).save(settings).ok());
    shop.session.setSettings(settings);
    InvoiceEntryScreen screen(shop.context, InvoiceKind::Sale, EntryMode::Add);
    typeFiftyThousand(screen);
    whenModalShown([&](QWidget *modal) { play(*static_cast<QDialog *>(modal), script); });
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_F6);
    // The count is checked first, since taking the first page from an empty list would be invalid.
    // The print happens within the F6 press, once the tender has closed.
    QCOMPARE(shop.reports.prints, 1);
    const ReportPage &receipt = shop.reports.printed.first();
    const QStringList shownHanded = receipt.textsOf("ReceiptTendered");
    const QStringList shownChange = receipt.textsOf("ReceiptChange");
    // An empty expectation means the field is absent from the receipt, not that it prints an empty
    // text, so it is compared with an empty list.
    QCOMPARE(shownHanded, handed.isEmpty() ? QStringList() : QStringList{handed});
    QCOMPARE(shownChange, change.isEmpty() ? QStringList() : QStringList{change});
    // The paid amount is 50,000 in every row, which keeps it apart from the 60,000 handed over in
    // the row with change.
    QCOMPARE(receipt.textsOf("ReceiptPaid"), QStringList{"50,000"});
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-");
    QVERIFY(writePdfAndPictures(shop.reports.printed, QStringLiteral("tender-receipt-%1").arg(name), 80));
}

void TenderTest::aKilledTenderLeavesItsCardPaymentToTheCashier()
{
    // Approved, and the tender abandoned (as a till killed before the store would leave
    // it): the approval is kept for the cashier, nothing is stored.
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    SaleScene shop;
    const std::unique_ptr<PaymentTerminal> terminal = fake.terminal();
    TenderDialog dialog(shop.context, InvoiceKind::Sale, 100000, std::nullopt, QStringLiteral("3-1"), *terminal);
    QVERIFY(showActive(&dialog));
    // The tender is completed and closes, but no invoice screen stands behind it to store the
    // result.
    play(dialog, {"t:40000", "enter", "enter"});
    QVERIFY(!dialog.isVisible());
    CardPayments cards(shop.db());
    const QList<TerminalPaymentRow> left = cards.unfinished();
    // Only the card share is left over, 100,000 - 40,000 = 60,000; the cash leaves no row in
    // Tasvehesab, as the count below shows.
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().amount, 60000);
    QCOMPARE(shop.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
    QVERIFY(CardPayments::describe(left.first()).contains(QStringLiteral("60,000")));
    // Given back at the terminal, it is settled.
    QVERIFY(cards.voided(left.first().key));
    QCOMPARE(cards.unfinished().size(), 0);
}

QTEST_MAIN(TenderTest)
#include "tst_tender.moc"
