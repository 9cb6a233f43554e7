/*
 * Lays an import plan out as a printed list, one line for each row outcome in the plan's order,
 * with the shop's name, the file's name and the plan's summary set as texts around it.
 */
#include "imports/ImportReport.h"

#include "printing/ListReport.h"

namespace bazarnova {

QList<ReportPage> importReportPages(const ImportPlan &plan, const QString &shopName, const QString &fileName)
{
    // These names tie each column of the layout to its value: rows.fields and the values added
    // below must keep the same order.
    const QString row = QStringLiteral("fileRow");
    const QString name = QStringLiteral("rowName");
    const QString action = QStringLiteral("rowAction");
    const QString reason = QStringLiteral("rowReason");
    ReportRows rows;
    rows.fields = {row, name, action, reason};
    for (const ImportRowOutcome &outcome : plan.rows)
        rows.rows << QVariantList{outcome.row, outcome.name, actionCaption(outcome.action), outcome.reason};
    // The column widths add up to 187 of the page's 210, so widening one leaves 23 to share with
    // the margins.
    ReportLayout layout(listReport({{ImportTexts::Row, row, 14},
                                    {fieldCaption(ImportField::Name), name, 55},
                                    {ImportTexts::Outcome, action, 18},
                                    {ImportTexts::Reason, reason, 100}},
                                   QSizeF(210, 297), ListTotals::None),
                        rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), ImportTexts::ReportTitle.arg(fileName));
    layout.setText(QStringLiteral("Memo4"), plan.summary());
    return layout.pages();
}

} // namespace bazarnova
