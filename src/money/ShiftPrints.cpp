// Laying out the X and Z reports through the list report.
#include "money/ShiftPrints.h"

#include "printing/ListReport.h"

namespace bazarnova {

QList<ReportPage> shiftReportPages(const ShiftRow &shift, const ShiftFigures &figures,
                                   const std::optional<ZCloseRow> &z, const QString &shopName, double paperWidth)
{
    namespace T = ShiftPrintTexts;
    ReportRows rows;
    rows.fields = {QStringLiteral("Item"), QStringLiteral("Value")};
    auto add = [&rows](const QString &item, qint64 value) { rows.rows.append({item, value}); };
    add(T::Float, figures.openingFloat);
    add(T::CashReceived, figures.cashReceived);
    add(T::CashRefunded, -figures.cashRefunded);
    add(T::CashExpenses, -figures.cashExpenses);
    add(T::CashIn, figures.cashIn);
    add(T::CashOut, -figures.cashOut);
    add(T::Expected, figures.expectedCash);
    add(T::Card, figures.cardNet());
    for (const ShiftEntryRow &entry : figures.transfers)
        add(T::Transfer.arg(entry.code ? QString::number(*entry.code) : QString()),
            entry.role == int(ShiftEntryRole::Received) ? entry.amount : -entry.amount);
    for (const ShiftEntryRow &entry : figures.cheques)
        add(T::Cheque.arg(entry.code ? QString::number(*entry.code) : QString()),
            entry.role == int(ShiftEntryRole::Received) ? entry.amount : -entry.amount);
    if (z) {
        add(T::Batch, z->cardBatch);
        add(T::Counted, z->counted);
        add(z->reason.isEmpty() ? T::Difference : T::DifferenceWithReason.arg(z->reason), z->difference);
    }
    const bool receipt = paperWidth < 100;
    const double width = paperWidth - (receipt ? 8 : 20);
    const QSizeF paper(paperWidth, receipt ? receiptHeight(int(rows.rows.size()) + 4) : paperWidth > 200 ? 297 : 210);
    ReportTemplate page = listReport({{T::Item, QStringLiteral("Item"), width * 0.6},
                                      {T::Value, QStringLiteral("Value"), width * 0.4, ColumnFormat::Amount}},
                                     paper, ListTotals::None);
    ReportLayout layout(page, rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), z ? T::ZTitle.arg(z->number).arg(shift.till) : T::XTitle.arg(shift.till));
    layout.setText(QStringLiteral("Memo4"), T::Heading.arg(shift.cashier, shift.day));
    return layout.pages();
}

} // namespace bazarnova
