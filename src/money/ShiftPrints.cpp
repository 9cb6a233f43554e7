// Laying out the X and Z reports through the list report.
#include "money/ShiftPrints.h"

#include "printing/ListReport.h"
#include "values/Amount.h"

namespace bazarnova {

QList<std::pair<QString, qint64>> shiftFigureLines(const ShiftFigures &figures)
{
    namespace T = ShiftPrintTexts;
    // The lines from the float to the cash paid out add up to the expected cash: a float of
    // 1000000, 500000 received and 100000 refunded, shown as -100000, give 1400000. The card line
    // is outside that sum.
    QList<std::pair<QString, qint64>> lines{{T::Float, figures.openingFloat},
                                            {T::CashReceived, figures.cashReceived},
                                            {T::CashRefunded, -figures.cashRefunded},
                                            {T::CashExpenses, -figures.cashExpenses},
                                            {T::CashIn, figures.cashIn},
                                            {T::CashOut, -figures.cashOut},
                                            {T::Expected, figures.expectedCash},
                                            {T::Card, figures.cardNet()}};
    // Every role other than Received counts as money going out.
    const auto signedAmount = [](const ShiftEntryRow &entry) {
        return entry.role == int(ShiftEntryRole::Received) ? entry.amount : -entry.amount;
    };
    // An entry without an invoice code leaves the place in its caption empty.
    const auto codeOf = [](const ShiftEntryRow &entry) {
        return entry.code ? QString::number(*entry.code) : QString();
    };
    for (const ShiftEntryRow &entry : figures.transfers)
        lines.append({T::Transfer.arg(codeOf(entry)), signedAmount(entry)});
    for (const ShiftEntryRow &entry : figures.cheques)
        lines.append({T::Cheque.arg(codeOf(entry)), signedAmount(entry)});
    return lines;
}

QList<ReportPage> shiftReportPages(const ShiftRow &shift, const ShiftFigures &figures,
                                   const std::optional<ZCloseRow> &z, const QString &shopName, double paperWidth)
{
    namespace T = ShiftPrintTexts;
    ReportRows rows;
    // The names tie the values to the columns below; each row has to give its text first and its
    // amount second.
    rows.fields = {QStringLiteral("Item"), QStringLiteral("Value")};
    auto add = [&rows](const QString &item, qint64 value) { rows.rows.append({item, value}); };
    for (const auto &[item, value] : shiftFigureLines(figures))
        add(item, value);
    // An X has no count yet, so it ends with the shift's own figures.
    if (z) {
        add(T::Batch, z->cardBatch);
        // The notes as counted ("200000×2 50000×3"), each with what it comes to.
        for (const QString &part : z->counts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The sign between note and count must be the one countsText() writes. "200000×2"
            // gives a note of 200000 and a count of 2, a line worth 400000.
            const qint64 note = part.section(QChar(0x00D7), 0, 0).toLongLong();
            const qint64 count = part.section(QChar(0x00D7), 1, 1).toLongLong();
            // A part that does not parse reads as 0 and is left out; the counted total below comes
            // from the close itself and does not depend on these lines.
            if (note > 0 && count > 0)
                add(T::NotesCounted.arg(amountText(note)).arg(count), note * count);
        }
        add(T::Counted, z->counted);
        add(z->reason.isEmpty() ? T::Difference : T::DifferenceWithReason.arg(z->reason), z->difference);
    }
    // Widths under 100 are taken as a roll. A roll of 80 leaves 72 for the columns, A5 leaves 128
    // and A4 190.
    const bool receipt = paperWidth < 100;
    const double width = paperWidth - (receipt ? 8 : 20);
    // A roll's height grows with its rows, with four more allowed for; the sheets have fixed
    // heights, 297 for the A4 width and 210 for A5.
    const QSizeF paper(paperWidth, receipt ? receiptHeight(int(rows.rows.size()) + 4) : paperWidth > 200 ? 297 : 210);
    // The two shares use up the whole width, on a roll 43.2 and 28.8. No totals are asked for,
    // since the lines already hold sums and would be counted twice.
    ReportTemplate page = listReport({{T::Item, QStringLiteral("Item"), width * 0.6},
                                      {T::Value, QStringLiteral("Value"), width * 0.4, ColumnFormat::Amount}},
                                     paper, ListTotals::None);
    if (receipt) {
        // A roll is one page as long as its rows: no page number, and the cashier's line
        // takes the whole width instead of sharing it with one.
        QList<ReportText> &texts = page.pageHeader.texts;
        texts.removeIf([](const ReportText &text) {
            return text.name == QLatin1String("Memo5") || text.name == ListReportBoxes::PageCount
                   || text.name == ListReportBoxes::Period;
        });
        for (ReportText &text : texts)
            if (text.name == QLatin1String("Memo4"))
                text.rect.setLeft(5);
    }
    ReportLayout layout(page, rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    // The presence of a Z alone decides the title, so a closed shift passed without its Z would be
    // headed as an open one.
    layout.setText(QStringLiteral("Memo3"), z ? T::ZTitle.arg(z->number).arg(shift.till) : T::XTitle.arg(shift.till));
    // Both values go in by one call, so a percent sign in the cashier's name is not taken for a
    // place to fill.
    layout.setText(QStringLiteral("Memo4"), T::Heading.arg(shift.cashier, shift.day));
    return layout.pages();
}

QList<ReportPage> zRegisterPages(const QList<ZCloseRow> &closes, const QString &shopName, const QString &fromDay,
                                 const QString &toDay)
{
    namespace T = ShiftPrintTexts;
    ReportRows rows;
    rows.fields = {"Number", "Day", "Till", "Cashier", "Expected", "Counted", "Difference", "Reason"};
    // The values follow the order of the field names above; a field added to one list needs its
    // place in the other.
    for (const ZCloseRow &z : closes)
        rows.rows.append({z.number, z.day, z.till, z.cashier, z.expected, z.counted, z.difference, z.reason});
    // The widths add up to 190, the same room an A4 shift report leaves on a page 210 wide.
    ReportTemplate page = listReport({{T::Number, "Number", 14},
                                      {T::Day, "Day", 20},
                                      {T::Till, "Till", 16},
                                      {T::Cashier, "Cashier", 26},
                                      {T::Expected, "Expected", 26, ColumnFormat::Amount},
                                      {T::Counted, "Counted", 26, ColumnFormat::Amount},
                                      {T::Difference, "Difference", 24, ColumnFormat::Amount, true},
                                      {T::Reason, "Reason", 38}},
                                     QSizeF(210, 297), ListTotals::AllOnly);
    ReportLayout layout(page, rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), T::RegisterTitle);
    layout.setText(QStringLiteral("Period"), T::RegisterPeriod.arg(fromDay, toDay));
    return layout.pages();
}

} // namespace bazarnova
