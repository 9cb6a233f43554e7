// VAT rates by date, each line's tax and rounding, totals, tax numbers, the outbox's steps and deadlines, the packet.
#include "invoices/TaxInvoices.h"
#include "tax/TaxNumber.h"
#include "tax/TaxOutbox.h"
#include "tax/TaxPacket.h"
#include "tax/Vat.h"
#include "values/Dates.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace bazarnova;

namespace {

// Checks the tax arithmetic and the rules around it with fixed inputs and answers worked out by
// hand, without a window or a database. Line amounts go through vatOf, spreadDiscount and
// invoiceVat, and the same VatTotals later feed the lines of the packet. The rate table is tried
// twice: which rate a date finds, and which tables are refused with which message. taxStep is a
// pure decision from an action and the last outbox row, so its cases are listed as a table of
// rows. The last test builds a whole packet and compares it with a stored file byte for byte.
Quantity percent(const char *text)
{
    return *Quantity::parse(QString::fromLatin1(text));
}

// An outbox row as an earlier step left it. A main invoice refers to nothing, while the other
// subjects refer to "ORIGINAL", so a test can tell a step that points at this row's own number
// from one that passes on the older number.
TaxOutboxRow sentRow(const QString &taxNumber, int state, int subject = int(TaxSubject::Main))
{
    TaxOutboxRow row;
    row.serial = 7;
    row.taxNumber = taxNumber;
    row.state = state;
    row.subject = subject;
    row.refersTo = subject == int(TaxSubject::Main) ? QString() : QStringLiteral("ORIGINAL");
    return row;
}

} // namespace

Q_DECLARE_METATYPE(TaxStep)

class VatTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for every row of the slot with the same name and "_data" at its
    // end, so the two names of a pair must change together.
    void lineVatRoundsHalfToEven_data();
    void lineVatRoundsHalfToEven();
    void discountIsSpreadOverTheLines();
    void totalsWithAndWithoutVat();
    void pricesThatIncludeVat();
    void rateOfEachSideOfAChange_data();
    void rateOfEachSideOfAChange();
    void rateTableRefusals_data();
    void rateTableRefusals();
    void taxNumberOfAFixedInvoice_data();
    void taxNumberOfAFixedInvoice();
    void taxSteps_data();
    void taxSteps();
    void deadlineCountOnAFixedDay();
    void packetOfAFixedInvoice();
};

void VatTest::lineVatRoundsHalfToEven_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("included");
    QTest::addColumn<qint64>("vat");
    // 1,000,000 × 10 / 100 leaves no remainder, so rounding plays no part in this row.
    QTest::newRow("exact") << qint64(1'000'000) << "10" << false << qint64(100'000);
    // 100.5 lies midway between 100 and 101 and goes to the even 100. Ordinary half-up rounding
    // would give 101.
    QTest::newRow("half down to even") << qint64(1005) << "10" << false << qint64(100);
    // 101.5 also lies midway, but here the even neighbour is the upper one, 102.
    QTest::newRow("half up to even") << qint64(1015) << "10" << false << qint64(102);
    QTest::newRow("2.5 to 2") << qint64(25) << "10" << false << qint64(2);
    QTest::newRow("3.5 to 4") << qint64(35) << "10" << false << qint64(4);
    // 90.36 is no tie, so it goes to the nearest whole rial, 90.
    QTest::newRow("below half") << qint64(1004) << "9" << false << qint64(90);
    // 1005 × 9.5 / 100 is 95.475. A rate cut to the whole number 9 would give 90.45, and so 90.
    QTest::newRow("decimal rate") << qint64(1005) << "9.5" << false << qint64(95);
    QTest::newRow("exempt") << qint64(1005) << "0" << false << qint64(0);
    // The largest signed 32-bit number. The tax is 214,748,364.7, and amount × rate passes 32 bits
    // on the way, so the product needs the wider type.
    QTest::newRow("the largest amount") << qint64(2'147'483'647) << "10" << false << qint64(214'748'365);
    // Prices with the tax in them: the tax is the amount less amount × 100 / 110.
    QTest::newRow("included, exact") << qint64(1100) << "10" << true << qint64(100);
    QTest::newRow("included, rounded") << qint64(1105) << "10" << true << qint64(100); // 1004.545 → 1005
    // 1090 × 100 / 109 is 1000, so the divisor follows the rate and is not fixed at 110.
    QTest::newRow("included, 9 %") << qint64(1090) << "9" << true << qint64(90);
}

void VatTest::lineVatRoundsHalfToEven()
{
    QFETCH(qint64, amount);
    QFETCH(QString, rate);
    QFETCH(bool, included);
    QFETCH(qint64, vat);
    // The rate is dereferenced without a check, so the text in each data row must be one that
    // Quantity::parse accepts.
    QCOMPARE(vatOf(amount, *Quantity::parse(rate), included), vat);
}

void VatTest::discountIsSpreadOverTheLines()
{
    // 100 over 100, 200, 300: 16.67, 33.33, 50; the largest remainder takes the rial left.
    QCOMPARE(spreadDiscount({100, 200, 300}, 100), (QList<qint64>{17, 33, 50}));
    // Equal remainders: the first row takes it.
    QCOMPARE(spreadDiscount({100, 100, 100}, 1), (QList<qint64>{1, 0, 0}));
    // No discount still gives one zero for each line, so the result can be read by the line's
    // index.
    QCOMPARE(spreadDiscount({100, 200}, 0), (QList<qint64>{0, 0}));
    // Without lines there is nothing to carry the 50, and the result is empty and not a failure.
    QCOMPARE(spreadDiscount({}, 50), QList<qint64>{});
}

void VatTest::totalsWithAndWithoutVat()
{
    // 6,000 less 10 % discount: each line loses its tenth, then pays its own rate.
    const VatTotals totals =
        invoiceVat({{1000, percent("10")}, {2000, percent("0")}, {3000, percent("9")}}, 5400, false);
    // The total before discount is the sum of the lines, 1000 + 2000 + 3000. The 5400 handed in is
    // the total after discount, so the discount of 600 comes out as the difference.
    QCOMPARE(totals.beforeDiscount, qint64(6000));
    QCOMPARE(totals.discount, qint64(600));
    QCOMPARE(totals.afterDiscount, qint64(5400));
    // The 600 is spread as 100, 200 and 300, leaving 900, 1800 and 2700. The taxes are then 900 ×
    // 10 %, nothing, and 2700 × 9 %.
    QCOMPARE(totals.vat, qint64(90 + 0 + 243));
    // 5400 after discount plus 333 of tax.
    QCOMPARE(totals.withVat, qint64(5733));
    QCOMPARE(totals.lines.size(), 3);
    QCOMPARE(totals.lines.at(2).afterDiscount, qint64(2700));
    QCOMPARE(totals.lines.at(2).vat, qint64(243));
    // Each line carries its own total too: 2700 + 243.
    QCOMPARE(totals.lines.at(2).withVat, qint64(2943));
    // Rounded per line, not on the sum: 3 × 1005 at 10 % is 3 × 100, not 301.5 → 302.
    QCOMPARE(invoiceVat({{1005, percent("10")}, {1005, percent("10")}, {1005, percent("10")}}, 3015, false).vat,
             qint64(300));
}

void VatTest::pricesThatIncludeVat()
{
    // The total handed in equals the sum of the lines, 1100 + 545, so there is no discount and
    // only the tax is taken out of the prices.
    const VatTotals totals = invoiceVat({{1100, percent("10")}, {545, percent("9")}}, 1645, true);
    // 1100 holds 1000 and its 100, and 545 holds 500 and its 45 at 9 %.
    QCOMPARE(totals.vat, qint64(100 + 45));
    // With tax in the prices, the amount after discount is the part without tax, 1500 and not
    // 1645.
    QCOMPARE(totals.afterDiscount, qint64(1000 + 500));
    QCOMPARE(totals.withVat, qint64(1645)); // what the party pays is the total as shown
    QCOMPARE(totals.discount, qint64(0));
}

void VatTest::rateOfEachSideOfAChange_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("rate");
    // The two days on either side of a change must find different rates, which shows that the last
    // day still belongs to the old row.
    QTest::newRow("last day of 1402") << "1402/12/29"
                                      << "9";
    QTest::newRow("first day of 1403") << "1403/01/01"
                                       << "10";
    // A date well inside the row that has no end date.
    QTest::newRow("1405") << "1405/09/24"
                          << "10";
    // An empty rate in the data stands for a date that no row covers.
    QTest::newRow("before the table") << "1386/12/29"
                                      << "";
}

void VatTest::rateOfEachSideOfAChange()
{
    QFETCH(QString, date);
    QFETCH(QString, rate);
    const std::optional<Quantity> found = vatRateOn(defaultVatRates(), date);
    // A date without a rate gives an empty optional, compared here as an empty string. QString
    // takes a null and an empty string as equal.
    QCOMPARE(found ? found->toText() : QString(), rate);
    // A new row for a proposed rate: the open row closes the day before.
    const Outcome<QList<VatRate>> raised = checkedVatRates({{"1387/01/01", "1402/12/29", percent("9")},
                                                            {"1403/01/01", "1405/12/29", percent("10")},
                                                            {"1406/01/01", "", percent("12")}});
    QVERIFY(raised.ok());
    // An end date belongs to its row: 1405/12/29 still pays 10 %, and the next row starts with
    // 1406/01/01.
    QCOMPARE(vatRateOn(raised.value(), "1405/12/29")->toText(), QStringLiteral("10"));
    QCOMPARE(vatRateOn(raised.value(), "1406/01/01")->toText(), QStringLiteral("12"));
}

void VatTest::rateTableRefusals_data()
{
    QTest::addColumn<QList<VatRate>>("rates");
    QTest::addColumn<QString>("message");
    // Both rows claim 1403/01/01, since the end date counts as part of the row. One shared day is
    // enough to refuse the table.
    QTest::newRow("overlap") << QList<VatRate>{{"1403/01/01", "", percent("10")},
                                               {"1400/01/01", "1403/01/01", percent("9")}}
                             << VatTexts::Overlap.arg(1).arg(2);
    // The message names row 1, the one whose end date is empty, and not the later row that runs
    // into it.
    QTest::newRow("open row before another")
        << QList<VatRate>{{"1403/01/01", "", percent("10")}, {"1404/01/01", "", percent("12")}}
        << VatTexts::OpenNotLast.arg(1);
    // Both rows are open as well, but the same start is reported as an overlap and not as an open
    // row before another.
    QTest::newRow("same start") << QList<VatRate>{{"1403/01/01", "", percent("10")}, {"1403/01/01", "", percent("12")}}
                                << VatTexts::Overlap.arg(1).arg(2);
    // The last month has 29 days, or 30 in a leap year, so a 31st exists in no year.
    QTest::newRow("no such day") << QList<VatRate>{{"1403/12/31", "", percent("10")}} << VatTexts::BadFrom.arg(1);
    // The message names row 2 by its place in the list, counted from 1, although its dates come
    // before those of row 1.
    QTest::newRow("ends before it starts")
        << QList<VatRate>{{"1403/01/01", "", percent("10")}, {"1402/01/01", "1401/12/29", percent("9")}}
        << VatTexts::BadTo.arg(2);
    QTest::newRow("above 100 %") << QList<VatRate>{{"1403/01/01", "", percent("100.5")}} << VatTexts::BadRate.arg(1);
}

void VatTest::rateTableRefusals()
{
    QFETCH(QList<VatRate>, rates);
    QFETCH(QString, message);
    const Outcome<QList<VatRate>> checked = checkedVatRates(rates);
    QVERIFY(!checked.ok());
    QCOMPARE(checked.error(), message);
}

void VatTest::taxNumberOfAFixedInvoice_data()
{
    QTest::addColumn<qint64>("serial");
    QTest::addColumn<QString>("number");
    // 1404/01/01 is 2025-03-21, day 20168 from 1970 (4EC8). The check digit is Verhoeff's of
    // 65 49 49 84 49 88 ("A11T1X", letters as their codes, digits as they are), 020168 and
    // the serial in 12 digits: of 651184188020168000000000001 it is 1, with serial 255 it is 9.
    QTest::newRow("serial 1") << qint64(1) << "A11T1X04EC800000000011";
    // The serial is written in hexadecimal, 255 as 00000000FF, while the check digit is worked out
    // from its decimal form.
    QTest::newRow("serial 255") << qint64(255) << "A11T1X04EC800000000FF9";
}

void VatTest::taxNumberOfAFixedInvoice()
{
    QFETCH(qint64, serial);
    QFETCH(QString, number);
    const QString made = taxNumber(QStringLiteral("A11T1X"), QDate(2025, 3, 21), serial);
    QCOMPARE(made, number);
    // Six characters of memory id, five of the day in hexadecimal, ten of the serial and one check
    // digit.
    QCOMPARE(made.size(), 22);
    QVERIFY(isTaxNumber(made));
    QString changed = made;
    // Position 15, counted from 0, is one of the ten serial digits and is 0 in both rows, so it
    // becomes 1. That adds 16 to the fifth power, 1,048,576, to the serial while the check digit
    // stays as it was.
    changed[15] = changed[15] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    QVERIFY(!isTaxNumber(changed));
}

void VatTest::taxSteps_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<std::optional<TaxOutboxRow>>("last");
    QTest::addColumn<bool>("isReturn");
    QTest::addColumn<bool>("issue");
    QTest::addColumn<bool>("dropLast");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("refersTo");
    const auto none = std::optional<TaxOutboxRow>();
    // The states are given as stored numbers: 0 not sent, 1 sent, 2 accepted, 3 rejected. The
    // row's own number is "SENT", which is what a step expects to find when it refers to that row.
    const auto row = [](int state, int subject = int(TaxSubject::Main)) {
        return std::optional<TaxOutboxRow>(sentRow(QStringLiteral("SENT"), state, subject));
    };
    const int store = int(TaxAction::Store), change = int(TaxAction::Change), remove = int(TaxAction::Delete);
    QTest::newRow("new sale") << store << none << false << true << false << int(TaxSubject::Main) << "";
    // A return refers to the number of the sale it returns, handed to taxStep as its last
    // argument.
    QTest::newRow("new return") << store << none << true << true << false << int(TaxSubject::Return) << "SALE";
    // An invoice not yet sent is replaced: the old row is dropped and the new one is again a main
    // invoice that refers to nothing.
    QTest::newRow("change, not sent") << change << row(0) << false << true << true << int(TaxSubject::Main) << "";
    QTest::newRow("change, rejected") << change << row(3) << false << true << true << int(TaxSubject::Main) << "";
    // Once sent, the row must stay. The change goes out as a correction that refers to the number
    // of the row sent.
    QTest::newRow("change, sent") << change << row(1) << false << true << false << int(TaxSubject::Corrective)
                                  << "SENT";
    QTest::newRow("change, accepted") << change << row(2) << false << true << false << int(TaxSubject::Corrective)
                                      << "SENT";
    // The replacement keeps the reference of the row it drops, "ORIGINAL", and not the "SALE"
    // handed in.
    QTest::newRow("change of a return, not sent")
        << change << row(0, int(TaxSubject::Return)) << true << true << true << int(TaxSubject::Return) << "ORIGINAL";
    // Nothing was sent, so dropping the row is enough and no cancelling invoice goes out.
    QTest::newRow("delete, not sent") << remove << row(0) << false << false << true << int(TaxSubject::Main) << "";
    QTest::newRow("delete, sent") << remove << row(2) << false << true << false << int(TaxSubject::Cancelling)
                                  << "SENT";
    // The correction was not sent, but the invoice it corrects stands under "ORIGINAL". The
    // correction is dropped and the cancelling invoice refers to that older number.
    QTest::newRow("delete, correction not sent") << remove << row(0, int(TaxSubject::Corrective)) << false << true
                                                 << true << int(TaxSubject::Cancelling) << "ORIGINAL";
    QTest::newRow("delete, none issued") << remove << none << false << false << false << int(TaxSubject::Main) << "";
}

void VatTest::taxSteps()
{
    QFETCH(int, action);
    QFETCH(std::optional<TaxOutboxRow>, last);
    QFETCH(bool, isReturn);
    QFETCH(bool, issue);
    QFETCH(bool, dropLast);
    QFETCH(int, subject);
    QFETCH(QString, refersTo);
    const TaxStep step = taxStep(TaxAction(action), last, isReturn, QStringLiteral("SALE"));
    QCOMPARE(step.issue, issue);
    QCOMPARE(step.dropLast, dropLast);
    // Without a new invoice the step's subject and reference have no meaning, so they are left
    // unchecked.
    if (issue) {
        QCOMPARE(int(step.subject), subject);
        QCOMPARE(step.refersTo, refersTo);
    }
    // The serial is kept only when a change replaces an unsent row. Deleting an unsent correction
    // also drops one row and issues another, but there the serial is not kept.
    QCOMPARE(step.keepSerial, issue && dropLast && TaxAction(action) == TaxAction::Change);
}

void VatTest::deadlineCountOnAFixedDay()
{
    // Today 1405/09/24: the limit of an invoice of 1405/09/15 is 09/27, three days ahead.
    const QDate today = *parseDate(QStringLiteral("1405/09/24"));
    const auto row = [](const char *date, TaxState state) {
        TaxOutboxRow r;
        r.date = QString::fromLatin1(date);
        r.state = int(state);
        return r;
    };
    const QList<TaxOutboxRow> rows{row("1405/09/15", TaxState::ToSend), row("1405/09/16", TaxState::ToSend),
                                   row("1405/09/01", TaxState::ToSend), row("1405/09/10", TaxState::Rejected),
                                   row("1405/09/10", TaxState::Sent),   row("1405/09/12", TaxState::Accepted),
                                   row("1405/09/24", TaxState::ToSend)};
    // The limit is the invoice's date plus twelve days.
    QCOMPARE(formatDate(taxDeadline(QStringLiteral("1405/09/15"))), QStringLiteral("1405/09/27"));
    // 09/15 (3 days left), 09/01 (past), 09/10 rejected (past); not 09/16 (4 days), nor those sent.
    QCOMPARE(nearDeadlineCount(rows, today), 3);
    // A day earlier the limit of 09/27 is four days ahead, so that row drops out and the two that
    // are past remain.
    QCOMPARE(nearDeadlineCount(rows, today.addDays(-1)), 2);
}

void VatTest::packetOfAFixedInvoice()
{
    TaxPacketInput input;
    input.issued = QDate(2025, 3, 21);
    input.serial = 1;
    // The number is made from the date and serial set just above, so those two must be filled in
    // first.
    input.taxNumber = taxNumber(QStringLiteral("A11T1X"), input.issued, input.serial);
    input.type = TaxInvoiceType::Identified;
    input.sellerEconomicCode = QStringLiteral("14007650912");
    input.branchCode = QStringLiteral("1");
    input.buyerKind = 1;
    input.buyerId = QStringLiteral("0013542419");
    input.buyerPostalCode = QStringLiteral("1234567890");
    // The lines add up to 37,500 and the total is 36,000. The discount of 1,500 falls as 1,000 and
    // 500, which leaves 24,000 taxed at 10 % and 12,000 without tax.
    input.totals = invoiceVat({{25000, percent("10")}, {12500, percent("0")}}, 36000, false);
    // Count times price must give the amounts used for the totals: 2.5 × 10,000 and 5 × 2,500. The
    // tax of each line is taken by index, so both lists need the same order.
    input.lines = {{QStringLiteral("2710000123456"), QStringLiteral("برنج"), QStringLiteral("164"),
                    *Quantity::parse(QStringLiteral("2.5")), 10000, input.totals.lines.at(0)},
                   {QStringLiteral("2710000654321"), QStringLiteral("نان"), QStringLiteral("1627"),
                    Quantity::fromWhole(5), 2500, input.totals.lines.at(1)}};
    input.paid = 20000;
    const QByteArray made = packetsFile({taxPacket(input)});
    QFile golden(QStringLiteral(TAX_GOLDEN_DIR "/packet.json"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    // The whole packet is printed on a difference, because the comparison below shows long byte
    // arrays shortened.
    if (made != expected)
        qWarning().noquote() << QString::fromUtf8(made);
    // Compared as bytes, so the order of the keys and the spacing count as much as the values.
    QCOMPARE(made, expected);
}

QTEST_GUILESS_MAIN(VatTest)
#include "tst_vat.moc"
