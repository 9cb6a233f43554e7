// The VAT report's periods and pages.
#include "tax/VatReport.h"

#include "books/InvoiceKind.h"
#include "printing/ListReport.h"

namespace bazarnova {

namespace {

namespace Fields {
// These names tie a value in a report row to the column that prints it, so the rows and the
// template below must use the same ones.
const QString Period = QStringLiteral("Period");
const QString Sales = QStringLiteral("Sales");
const QString SalesVat = QStringLiteral("SalesVat");
const QString Purchases = QStringLiteral("Purchases");
const QString PurchasesVat = QStringLiteral("PurchasesVat");
const QString Owed = QStringLiteral("Owed");
} // namespace Fields

} // namespace

QList<VatPeriod> vatPeriods(const QList<MonthVatRow> &months, bool seasons)
{
    QList<VatPeriod> periods;
    // Every period is made beforehand, so a month without invoices still has its row with zeros
    // and the index below always finds its place.
    for (int i = 0; i < (seasons ? 4 : 12); ++i)
        periods.append({seasons ? VatReportTexts::Seasons[i] : VatReportTexts::Months[i]});
    for (const MonthVatRow &month : months) {
        // A month outside the year would index past the list, so its row is left out of the
        // report.
        if (month.month < 1 || month.month > 12)
            continue;
        // Whole division groups the months by three: months 4 to 6 give 1, the second season, and
        // month 7 gives 2.
        VatPeriod &period = periods[seasons ? (month.month - 1) / 3 : month.month - 1];
        switch (InvoiceKind(month.type)) {
        case InvoiceKind::Sale:
            period.sales += month.withoutVat;
            period.salesVat += month.vat;
            break;
        // Returns are taken off in the period they fall in, so a period with more returns than
        // sales goes below zero. Kinds not listed here add nothing.
        case InvoiceKind::SaleReturn:
            period.sales -= month.withoutVat;
            period.salesVat -= month.vat;
            break;
        case InvoiceKind::Purchase:
            period.purchases += month.withoutVat;
            period.purchasesVat += month.vat;
            break;
        case InvoiceKind::PurchaseReturn:
            period.purchases -= month.withoutVat;
            period.purchasesVat -= month.vat;
            break;
        }
    }
    return periods;
}

QList<ReportPage> vatReportPages(const QList<VatPeriod> &periods, const QString &shopName, int year)
{
    ReportRows rows;
    // The values appended below follow this order; a field added or moved here must be added or
    // moved there too.
    rows.fields = {Fields::Period,    Fields::Sales,        Fields::SalesVat,
                   Fields::Purchases, Fields::PurchasesVat, Fields::Owed};
    for (const VatPeriod &period : periods)
        rows.rows.append({period.name, period.sales, period.salesVat, period.purchases, period.purchasesVat,
                          period.owed()});
    // Each column names its heading, its field and its width; the widths add up to 175 of the
    // page's 210.
    const ReportTemplate report =
        listReport({{QStringLiteral("دوره"), Fields::Period, 25},
                    {QStringLiteral("فروش بدون ماليات"), Fields::Sales, 32, ColumnFormat::Amount, true},
                    {QStringLiteral("ماليات فروش"), Fields::SalesVat, 28, ColumnFormat::Amount, true},
                    {QStringLiteral("خريد بدون ماليات"), Fields::Purchases, 32, ColumnFormat::Amount, true},
                    {QStringLiteral("ماليات خريد"), Fields::PurchasesVat, 28, ColumnFormat::Amount, true},
                    {QStringLiteral("ماليات پرداختني"), Fields::Owed, 30, ColumnFormat::Amount, true}},
                   QSizeF(210, 297), ListTotals::AllOnly);
    ReportLayout layout(report, rows);
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), VatReportTexts::Title);
    layout.setText(QStringLiteral("Memo4"), VatReportTexts::Year + QString::number(year));
    return layout.pages();
}

} // namespace bazarnova
