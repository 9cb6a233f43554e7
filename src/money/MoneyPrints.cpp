/*
 * Lays out two printed lists, the settlement statement and the cheque list. For each, one function
 * builds the template with named boxes and another reads the query into rows, fills those boxes by
 * name and returns the pages. A box renamed in a template must therefore be renamed where its text
 * is set. The statement leaves its sum to an expression in the template, while the cheque list
 * adds up its two totals before the layout takes the rows.
 */
#include "money/MoneyPrints.h"

#include "books/ChequeRows.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"
#include "values/Amount.h"

namespace bazarnova {

ReportTemplate settlementStatementTemplate()
{
    ReportTemplate t;
    t.alias = QStringLiteral("fDBD");
    // The content is set 4 mm inside the margins, and the columns, boxes and frame are all
    // measured from these two edges.
    const double left = t.marginLeft + 4;
    const double right = t.paper.width() - t.marginRight - 4;
    const double width = right - left;
    const double half = width / 2;

    // The column headings start at 24 and are 7 high, which makes up the 31.
    t.pageHeader.height = 31;
    t.pageHeader.texts << textBox(QStringLiteral("Memo3"), QRectF(left, 2, width, 10), {}, 15, true, Qt::AlignCenter)
                       << textBox(QStringLiteral("Memo5"), QRectF(left + half, 14, half, 7), {}, 10)
                       << textBox(QStringLiteral("Memo10"), QRectF(left, 14, half, 7), {}, 10, false,
                                  Qt::AlignLeft | Qt::AlignVCenter);
    constexpr double kRow = 7;
    t.masterData.height = kRow;
    // The five fixed columns take 14 + 22 + 26 + 22 + 66 = 150 mm and the amount gets what is
    // left, so a changed width means changing 150 here and in amountWidth below. The returned x
    // serves as the left edge of the amount column, which places the sum under it.
    const double x = addListColumns(t,
                                    {{QStringLiteral("رديف"), QStringLiteral("[Line#]"), 14},
                                     {QStringLiteral("نوع"), PaymentListColumns::Form, 22},
                                     {QStringLiteral("تاريخ"), PaymentListColumns::Date, 26},
                                     {QStringLiteral("نوع چک"), PaymentListColumns::Direction, 22},
                                     {QStringLiteral("نام و فاميلي صاحب چک"), PaymentListColumns::Owner, 66},
                                     {QStringLiteral("مبلغ"), PaymentListColumns::AmountText, width - 150}},
                                    right, 24, kRow, kRow, true);

    // In a frame: the sum under the amounts, then prepayment and received, remainder and total.
    ReportBand &s = t.summary;
    s.height = 28;
    const double amountWidth = width - 150;
    // The sum names the alias fDBD set above and adds up the Amount column, while the lines print
    // AmountText. The boxes left empty here are filled for the invoice by
    // settlementStatementPages.
    s.texts << textBox(QStringLiteral("Memo16"), QRectF(x + amountWidth, 2, 60, kRow), SettlementPrintTexts::Sum, 10,
                       true, Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("Memo17"), QRectF(x, 2, amountWidth, kRow),
                       QStringLiteral("[Sum(<fDBD.\"%1\">)]").arg(PaymentListColumns::Amount), 10, true,
                       Qt::AlignCenter)
            << textBox(QStringLiteral("Memo4"), QRectF(left + half, 10, half - 2, kRow), {}, 10)
            << textBox(QStringLiteral("Memo8"), QRectF(left + 2, 10, half - 2, kRow), {}, 10, false,
                       Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("Memo15"), QRectF(left + half, 18, half - 2, kRow), {}, 10)
            << textBox(QStringLiteral("Memo12"), QRectF(left + 2, 18, half - 2, kRow), {}, 10, false,
                       Qt::AlignLeft | Qt::AlignVCenter);
    // Index 1 is Memo17, the sum, by its place in the list above; a box put in before it would
    // take the thousands separators instead.
    s.texts[1].thousands = true;
    // The frame is two horizontal lines at 1 and 26 joined by two uprights 25 high. The lowest
    // boxes end at 18 + 7 = 25, just inside it.
    s.lines << ReportLine{QRectF(left, 1, width, 0)} << ReportLine{QRectF(left, 26, width, 0)}
            << ReportLine{QRectF(left, 1, 0, 25)} << ReportLine{QRectF(right, 1, 0, 25)};
    return t;
}

// Prepayment and total come from the invoice, remainder and received amount from the figures. None
// is worked out from the printed rows, so the caller must pass values that belong to the same
// invoice as the payments.
QList<ReportPage> settlementStatementPages(QSqlQuery &payments, const SettledInvoice &invoice,
                                           const SettlementFigures &figures, const QString &today)
{
    ReportLayout layout(settlementStatementTemplate(), reportRowsOf(payments));
    layout.setText(QStringLiteral("Memo3"), SettlementPrintTexts::Title);
    layout.setText(QStringLiteral("Memo5"), SettlementPrintTexts::Date + today);
    layout.setText(QStringLiteral("Memo10"), SettlementPrintTexts::Party + invoice.party.trimmed());
    layout.setText(QStringLiteral("Memo4"), SettlementPrintTexts::Paid + amountText(invoice.paid));
    layout.setText(QStringLiteral("Memo15"), SettlementPrintTexts::Remainder + amountText(figures.remainder));
    layout.setText(QStringLiteral("Memo8"), SettlementPrintTexts::Received + amountText(figures.received));
    layout.setText(QStringLiteral("Memo12"), SettlementPrintTexts::Total + amountText(invoice.total));
    return layout.pages();
}

// The eight widths add up to 200 mm of the 210 mm paper, so a wider column has to take its room
// from another.
ReportTemplate chequeListTemplate()
{
    ReportTemplate t =
        listReport({{QStringLiteral("تاريخ چك"), ChequeListColumns::Date, 22},
                    {QStringLiteral("نوع چك"), ChequeListColumns::Direction, 16},
                    {QStringLiteral("شماره چك"), ChequeListColumns::Number, 24},
                    {QStringLiteral("نام و فاميلي صاحب چك"), ChequeListColumns::Owner, 40},
                    {QStringLiteral("نوع فاكتور"), ChequeListColumns::InvoiceKindName, 22},
                    {QStringLiteral("كد فاكتور"), ChequeListColumns::InvoiceCode, 16},
                    {QStringLiteral("مبلغ چك"), ChequeListColumns::Amount, 38, ColumnFormat::Amount, true},
                    {QStringLiteral("وضعيت"), ChequeListColumns::StateName, 22}},
                   QSizeF(210, 280));
    // After the last cheque, the received and the issued apart: money in and money out
    // added together is no figure a shop reads.
    const double right = t.paper.width() - t.marginRight - 4;
    // The second total ends at 9 + 6 = 15, within the 16.
    t.summary.height = 16;
    t.summary.texts << textBox(QStringLiteral("ReceivedTotal"), QRectF(right - 120, 2, 120, 6), {}, 10, true)
                    << textBox(QStringLiteral("IssuedTotal"), QRectF(right - 120, 9, 120, 6), {}, 10, true);
    return t;
}

QList<ReportPage> chequeListPages(QSqlQuery &cheques, const QString &shopName, const QString &caption,
                                  const QString &today)
{
    // The rows are held in memory because they are needed twice, for the totals here and for the
    // layout after.
    ReportRows rows = reportRowsOf(cheques);
    qint64 received = 0;
    qint64 issued = 0;
    for (int row = 0; row < rows.rows.size(); ++row) {
        // numberOf counts in thousandths, so 250000 comes back as 250000000 and is divided down
        // again; a fraction of a rial would be dropped.
        const qint64 amount = ReportLayout::numberOf(rows.value(row, ChequeListColumns::Amount)).thousandths() / 1000;
        const QString direction = rows.value(row, ChequeListColumns::Direction).toString().trimmed();
        // The direction is compared without its surrounding spaces. A cheque with neither of the
        // two directions is still listed but counts in neither total.
        if (direction == ChequeDirection::Received)
            received += amount;
        else if (direction == ChequeDirection::Issued)
            issued += amount;
    }
    // The rows are moved into the layout, so the totals must be finished before this.
    ReportLayout layout(chequeListTemplate(), std::move(rows));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), ChequeListTexts::Title + caption);
    layout.setText(QStringLiteral("Memo4"), ChequeListTexts::Date + today);
    layout.setText(QStringLiteral("ReceivedTotal"), ChequeListTexts::ReceivedTotal + amountText(received));
    layout.setText(QStringLiteral("IssuedTotal"), ChequeListTexts::IssuedTotal + amountText(issued));
    return layout.pages();
}

} // namespace bazarnova
