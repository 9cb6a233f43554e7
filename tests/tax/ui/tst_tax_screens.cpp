// The tax's screens: identities typed and refused, the rate table, the outbox with its exports, the VAT report.
#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TaxInvoices.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "shell/ui/SettingsScreen.h"
#include "support/AppFixture.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/PrintedPages.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "tax/TaxNumber.h"
#include "tax/ui/TaxScreens.h"
#include "values/TaxIdentity.h"
#include "widgets/ApplicationLook.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Works the settings, party, goods, outbox, report and sale entry screens through their widgets,
// then compares what they show or refuse with what the database holds. Widgets are found by object
// name, so renaming one in a screen breaks its test here. Each test makes its own fixture on the
// backend of the current data row and shares no data with the others. The usual path is a wrong
// entry, its message, a look that nothing was stored, then the corrected entry and the stored row.
// The pictures are saved to look at and are not compared.
void setField(QWidget *screen, const char *name, const QString &text)
{
    auto *box = screen->findChild<QLineEdit *>(name);
    QVERIFY2(box, name);
    box->setText(text);
}

// The index is a place in the list counted from 0, so reordering a list's entries changes what the
// tests choose. A missing box fails the test but returns only from this helper.
void choose(QWidget *screen, const char *name, int index)
{
    auto *box = screen->findChild<SelectOnlyComboBox *>(name);
    QVERIFY2(box, name);
    box->setCurrentIndex(index);
}

// A stored rate as SQLite shows a real (the server's numeric shows more decimals).
QString percentText(const QVariant &stored)
{
    // One decimal makes 12 and 12.0000 both read "12.0", so one expected text serves every
    // backend.
    return QString::number(stored.toDouble(), 'f', 1);
}

// Stores a sale through InvoiceStore without opening the entry screen. Its callers first put the
// goods "X" into Data_Anbar and turn VAT on.
void storeSale(AppFixture &app, qint64 code, const QString &date)
{
    LineGrid grid(InvoiceKind::Sale, 3);
    grid.row(0).goods = "X";
    grid.row(0).setText(LineCell::Count, "2");
    grid.row(0).setText(LineCell::SalePrice, "150,000");
    // Worked out once the count and the price are both in the row.
    grid.computeLineTotal(0);
    InvoiceHeader header;
    header.kind = InvoiceKind::Sale;
    header.code = code;
    header.number = code;
    header.date = date;
    header.name = "علي";
    header.family = "رضايي";
    header.party = 1;
    header.discount = "0";
    // Written by hand as 2 × 150,000, before tax. It must change along with the count or the price
    // above.
    header.total = 300000;
    QVERIFY(InvoiceStore(app.db()).storeNew(header, grid).ok());
}

} // namespace

class TaxScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added here are global data: Qt Test repeats each test of the class for every one of
    // them, and currentBackend() tells which one is running.
    void initTestCase_data() { addBackendRows(); }
    // Runs once before the tests, so the look is in place when the first screen is made.
    void initTestCase() { applyApplicationLook(*qApp); }
    void settingsRefuseAWrongIdentityAndStoreNothing();
    void overlappingRatesAreRefused();
    void partyIdentitiesAreCheckedAndKept();
    void goodsIdentityIsCheckedAndKept();
    void outboxListsExportsAndMarksSent();
    void vatReportPrints();
    void saleEntryShowsItsTotalWithVat();
};

void TaxScreensTest::settingsRefuseAWrongIdentityAndStoreNothing()
{
    AppFixture app(currentBackend());
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    setField(&screen, "companyName", "فروشگاه نور");
    choose(&screen, "vatOn", 1);
    choose(&screen, "shopTaxKind", 1);
    // Differs from the code accepted below only in its last digit, which is the check digit.
    setField(&screen, "shopNationalId", "0013542418");
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(app.messages.lastText(), TaxIdentityTexts::BadNationalCode);
    // 0 is the result of a dialog that has not been accepted, so the refused save did not close
    // the screen as done.
    QCOMPARE(screen.result(), 0);
    // The company name was fine in itself. One refused field keeps the whole form from being
    // stored.
    QCOMPARE(scalar(app.db(), "SELECT CompanyName FROM Settings").toString(), QString());
    QCOMPARE(scalar(app.db(), "SELECT COALESCE(VatOn, 0) FROM Settings").toInt(), 0);

    // Persian digits are taken as they are typed and stored as Latin ones, as the stored row below
    // shows. With the code now right, the next refusal can only come from the postal code.
    setField(&screen, "shopNationalId", "۰۰۱۳۵۴۲۴۱۹");
    // Five digits are refused here, and ten are accepted below.
    setField(&screen, "shopPostalCode", "12345");
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(app.messages.lastText(), TaxIdentityTexts::BadPostalCode);

    setField(&screen, "shopPostalCode", "1234567890");
    setField(&screen, "shopEconomicCode", "411111111111");
    setField(&screen, "shopBranchCode", "1");
    auto *memory = screen.findChild<QLineEdit *>("memoryId");
    // Key presses go to the widget with focus, so the field takes it before anything is typed.
    memory->setFocus();
    // Typed key by key and not set as text, so the field handles the letters as it would a user's
    // and turns them into capitals.
    typeText(memory, "a11t1x");
    QCOMPARE(memory->text(), QStringLiteral("A11T1X"));
    screen.grab().save(outputPath("tax-settings-screen.png"));
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // In SQL a null joined with || makes the whole text null, so this one comparison also shows
    // that none of the four was left unset.
    QCOMPARE(scalar(app.db(), "SELECT NationalId || ':' || PostalCode || ':' || MemoryId || ':' || VatOn FROM Settings")
                 .toString(),
             QStringLiteral("0013542419:1234567890:A11T1X:1"));
    // The law's rates are stored with the settings, to be added to later.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Vat_Rates").toInt(), 2);
}

void TaxScreensTest::overlappingRatesAreRefused()
{
    AppFixture app(currentBackend());
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *rates = screen.findChild<QTableWidget *>("vatRates");
    // The table opens with the two default rates although nothing is stored yet.
    QCOMPARE(rates->rowCount(), 2);
    // Row 1 counted from 0 is the second rate, the one without an end date.
    QCOMPARE(rates->item(1, 0)->text(), QStringLiteral("1403/01/01"));
    screen.findChild<QPushButton *>("addRate")->click();
    QCOMPARE(rates->rowCount(), 3);
    // The columns are start, end and percent. The date is typed without slashes and the percent in
    // Persian digits, and both are stored in their usual form.
    rates->item(2, 0)->setText("14060101");
    rates->item(2, 2)->setText("۱۲");
    screen.findChild<QPushButton *>("save")->click();
    // The open 10 % row would cover 1406 too.
    QCOMPARE(app.messages.lastText(),
             QStringLiteral("در رديف %1 تاريخ پايان خالي است اما نرخ ديگري پس از آن شروع ميشود").arg(2));
    // Not even the two default rows were stored along with the refused one.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Vat_Rates").toInt(), 0);
    // Closing the 10 % row on the day before the new one starts is all the table needs to be
    // accepted.
    rates->item(1, 1)->setText("1405/12/29");
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // R follows the row's place in the table, so the added row is number 3.
    QCOMPARE(scalar(app.db(), "SELECT FromDate FROM Vat_Rates WHERE R = 3").toString() + '-'
                 + percentText(scalar(app.db(), "SELECT VatPercent FROM Vat_Rates WHERE R = 3")),
             QStringLiteral("1406/01/01-12.0"));
}

void TaxScreensTest::partyIdentitiesAreCheckedAndKept()
{
    AppFixture app(currentBackend());
    PartyEditDialog dialog(app.context, PartyKind::Customer, std::nullopt);
    QVERIFY(showActive(&dialog));
    setField(&dialog, "name", "علي");
    setField(&dialog, "family", "رضايي");
    // Choice 2 is stored as 2 and asks for the eleven-digit identity. The message is therefore
    // BadNationalId and not the BadNationalCode of the settings test.
    choose(&dialog, "taxKind", 2);
    // Only the last digit differs from the identity accepted below.
    setField(&dialog, "nationalId", "14007650913");
    dialog.findChild<QPushButton *>("save")->click();
    QCOMPARE(app.messages.lastText(), TaxIdentityTexts::BadNationalId);
    // The customer is not stored without the identity either: the refusal comes before anything is
    // written.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_cust").toInt(), 0);
    setField(&dialog, "nationalId", "14007650912");
    setField(&dialog, "postalCode", "1234567890");
    dialog.grab().save(outputPath("tax-party-dialog.png"));
    dialog.findChild<QPushButton *>("save")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The first customer of an empty table gets code 1, which is how the row is found.
    QCOMPARE(scalar(app.db(), "SELECT TaxKind || ':' || NationalId || ':' || PostalCode FROM Data_cust WHERE Code = 1")
                 .toString(),
             QStringLiteral("2:14007650912:1234567890"));
    // A change shows them again.
    const std::optional<Party> stored =
        Parties(app.db(), PartyKind::Customer)
            .byKey(scalar(app.db(), "SELECT R FROM Data_cust WHERE Code = 1").toLongLong());
    // The dialog is given the party read back by its key R, so the field shows what was stored and
    // not what the first dialog still holds.
    PartyEditDialog change(app.context, PartyKind::Customer, stored);
    QCOMPARE(change.findChild<QLineEdit *>("nationalId")->text(), QStringLiteral("14007650912"));
}

void TaxScreensTest::goodsIdentityIsCheckedAndKept()
{
    AppFixture app(currentBackend());
    // The dialog opens for the group "g", so the group is there first.
    app.exec("INSERT INTO Group_Anbar (Name) VALUES ('g')");
    GoodsEditDialog dialog(app.context, "g", std::nullopt);
    QVERIFY(showActive(&dialog));
    setField(&dialog, "name", "برنج");
    setField(&dialog, "price", "1000");
    // Twelve digits, one short of the thirteen accepted below.
    setField(&dialog, "goodsId", "271000012345");
    dialog.findChild<QPushButton *>("save")->click();
    QCOMPARE(app.messages.lastText(), TaxIdentityTexts::BadGoodsIdentity);
    // The name and the price were valid, but the item is not stored without a valid identity.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_Anbar").toInt(), 0);
    setField(&dialog, "goodsId", "2710000123456");
    setField(&dialog, "goodsUnit", "164");
    // Choice 2 goes with a rate of the item's own, the 9 typed next and found in VatRate at the
    // end.
    choose(&dialog, "goodsVat", 2);
    setField(&dialog, "goodsVatRate", "9");
    dialog.grab().save(outputPath("tax-goods-dialog.png"));
    dialog.findChild<QPushButton *>("save")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(scalar(app.db(), "SELECT GoodsId || ':' || GoodsUnit FROM Data_Anbar").toString() + ':'
                 + percentText(scalar(app.db(), "SELECT VatRate FROM Data_Anbar")),
             QStringLiteral("2710000123456:164:9.0"));
}

void TaxScreensTest::outboxListsExportsAndMarksSent()
{
    AppFixture app(currentBackend());
    app.exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, GoodsId) "
             "VALUES (1, 1, 'X', 'g', 100, 100, 150000, '150,000', 100000, '2710000123456')");
    app.exec("INSERT INTO Data_cust (R, Code, Name, Family, TaxKind, NationalId) VALUES (1, 1, 'علي', 'رضايي', 1, "
             "'0013542419')");
    // The settings come before the sales, so both invoices are stored with VAT on and a memory id
    // set.
    app.exec("UPDATE Settings SET VatOn = 1, MemoryId = 'A11T1X', EconomicCode = '411111111111'");
    const QString today = app.session.today();
    // Dates are counted from the session's today and not written out, so the deadlines keep their
    // distance whenever the test runs.
    const QDate day = *parseDate(today);
    // Eleven days old with a limit of twelve days: the deadline is tomorrow. The sale of today
    // below has all twelve days left.
    storeSale(app, 1, formatDate(day.addDays(-11)));
    storeSale(app, 2, today);
    TaxOutboxScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *table = screen.findChild<QTableWidget *>("outbox");
    QCOMPARE(table->rowCount(), 2);
    // The older invoice comes first, and column 2 shows its number.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("1"));
    // 300,000 and its 10 %.
    QCOMPARE(table->item(0, 8)->text(), QStringLiteral("330,000"));
    QCOMPARE(table->item(0, 4)->text(), formatDate(day.addDays(1)));
    // Only the first sale is within three days of its limit, so the label counts one of the two.
    QCOMPARE(screen.findChild<QLabel *>("nearDeadline")->text(), TaxOutboxTexts::NearDeadline.arg(1));
    screen.grab().save(outputPath("tax-outbox-screen.png"));

    // With nothing selected every one still to send goes into the file.
    screen.findChild<QPushButton *>("exportJson")->click();
    const QString folder = taxExportFolder(app.session.databaseFolder());
    const QStringList files = QDir(folder).entryList({"*.json"});
    // Both invoices go into a single file, and its array holds one packet for each.
    QCOMPARE(files.size(), 1);
    QCOMPARE(app.messages.lastText(),
             TaxScreenTexts::Written.arg(QDir::toNativeSeparators(QDir(folder).filePath(files.first()))));
    QFile packets(QDir(folder).filePath(files.first()));
    QVERIFY(packets.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(packets.readAll()).array().size(), 2);
    screen.findChild<QPushButton *>("exportSheet")->click();
    // The sheet is written to the same folder, beside the packets.
    QCOMPARE(QDir(folder).entryList({"*.xlsx"}).size(), 1);

    // The first one marked sent by hand leaves the list of those to send.
    table->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Without a reference the row is not marked, and the message asks for one.
    screen.findChild<QPushButton *>("markSent")->click();
    QCOMPARE(app.messages.lastText(), TaxScreenTexts::NoReference);
    screen.findChild<QLineEdit *>("reference")->setText("8812");
    // The refusal and the typed reference left the row selected, so the second click works on the
    // same invoice.
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    screen.findChild<QPushButton *>("markSent")->click();
    QCOMPARE(table->rowCount(), 1);
    // The rows move up: what was second is now at index 0, so the same index means another invoice
    // from here on.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2"));
    // State 1 is the stored number for sent, kept together with the reference typed.
    QCOMPARE(scalar(app.db(), "SELECT State || ':' || SentReference FROM Tax_Outbox WHERE Code = 1").toString(),
             QStringLiteral("1:8812"));
}

void TaxScreensTest::vatReportPrints()
{
    AppFixture app(currentBackend());
    app.exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
             "VALUES (1, 1, 'X', 'g', 100, 100, 150000, '150,000', 100000)");
    app.exec("UPDATE Settings SET VatOn = 1, CompanyName = 'فروشگاه نور'");
    // The year is the session's current one, so the sales fall in the year the report opens with.
    const QString year = QString::number(app.session.currentYear());
    // One sale in the second month and one in the fifth, so they land in different months and in
    // different quarters.
    storeSale(app, 1, year + "/02/10");
    storeSale(app, 2, year + "/05/03");
    VatReportScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *table = screen.findChild<QTableWidget *>("vatPeriods");
    // Twelve months and a row for the year's total.
    QCOMPARE(table->rowCount(), 13);
    // Row 1 counted from 0 is the second month: 10 % of 300,000.
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("30,000"));
    // The last row adds up the two sales, 2 × 30,000.
    QCOMPARE(table->item(12, 5)->text(), QStringLiteral("60,000"));
    choose(&screen, "vatPeriod", 1);
    // Four quarters and the total.
    QCOMPARE(table->rowCount(), 5);
    // The second quarter runs from the fourth to the sixth month and so holds only the sale of the
    // fifth.
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("30,000"));
    screen.grab().save(outputPath("tax-vat-report-screen.png"));
    screen.findChild<QPushButton *>("print")->click();
    // The fixture catches the preview, so nothing reaches a printer. Exactly one is expected for
    // one click.
    QCOMPARE(app.reports.previews, 1);
    QVERIFY(writePdfToLookAt(app.reports.previewed, "tax-vat-report"));
}

void TaxScreensTest::saleEntryShowsItsTotalWithVat()
{
    SaleScene scene(currentBackend());
    // VAT is turned on before the screen is made, so the sale is entered with it from the start.
    scene.exec("UPDATE Settings SET VatOn = 1");
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    // The Enters follow the screen's focus order: two to the name, one after each typed text and
    // one more to the grid. A field added to that order needs another Enter here.
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    type(screen, QStringLiteral("حسن"));
    press(screen, Qt::Key_Return);
    type(screen, QStringLiteral("كريمي"));
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    // Checked before a line is typed, so a wrong focus is reported here and not as a wrong total
    // further down.
    QCOMPARE(focusName(screen), QStringLiteral("grid"));
    // Two of goods 1, with the price left empty, so the line takes the item's own price of 20,000.
    typeLine(screen, "1", {"2", ""});
    QVERIFY(showActive(&screen));
    QTest::keyClick(screen.focusWidget(), Qt::Key_F2);
    type(screen, "0");
    press(screen, Qt::Key_Return);
    // 2 × 20,000 and its 10 %: the party pays 44,000.
    QCOMPARE(screen.findChild<QLineEdit *>("total")->text(), QStringLiteral("44,000"));
    // The amount received follows the total with tax, so a sale paid in full leaves nothing owed.
    QCOMPARE(screen.findChild<QLineEdit *>("received")->text(), QStringLiteral("44,000"));
    QCOMPARE(screen.findChild<QLabel *>("statusLine")->text(), TaxTexts::VatOfInvoice.arg("4,000"));
    screen.grab().save(outputPath("tax-sale-entry.png"));
    // The answer is set before the Enter that stores the sale, because the question comes up while
    // that key is handled.
    scene.messages.answerNo(); // no print
    press(screen, Qt::Key_Return);
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // The invoice's sum is stored with the tax in it, 44,000. The same amount is paid and the
    // remainder is 0.
    QCOMPARE(scene.value("SELECT SumP || ':' || PP || ':' || Rem FROM Data_FactKh1").toString(),
             QStringLiteral("44000:44000:0"));
    // The tax is also kept by itself, so the 40,000 without it can still be worked out.
    QCOMPARE(scene.value("SELECT VatSum FROM Vat_Invoices").toLongLong(), 4000LL);
}

// The screens are widgets and need a full QApplication, which this main creates.
QTEST_MAIN(TaxScreensTest)
#include "tst_tax_screens.moc"
