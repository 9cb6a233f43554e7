/*
 * Prepares two printed invoice reports: the list of invoices of a kind, and the goods lines of a
 * party's invoices. Each has a template that names its columns by query field and a page function
 * that reads a finished query into rows, lays them out and fills the heading boxes. The list comes
 * back as ReportPages around its layout, while the lines come back as pages already laid out. The
 * texts for titles and captions are put together here too, and InvoiceLines::lines decides which
 * lines a filter reaches.
 */
#include "reports/InvoiceReports.h"

#include "books/InvoiceRows.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

namespace bazarnova {

namespace {

const QSizeF kSheet(210, 280);
const QString kUnitPriceBox = QStringLiteral("Memo71");

QString fieldExpression(const QString &field)
{
    // Wraps a field name as a report expression: Count becomes [D."Count"].
    return QStringLiteral("[D.\"%1\"]").arg(field);
}

} // namespace

namespace InvoiceReportTexts {

QString kindName(InvoiceKind kind)
{
    static const QString purchase = QStringLiteral("خريد");
    static const QString purchaseReturn = QStringLiteral("برگشت از خريد");
    static const QString sale = QStringLiteral("فروش");
    static const QString saleReturn = QStringLiteral("برگشت از فروش");
    // The order of the arguments decides the text: purchase, purchase return, sale, sale return.
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

QString settlementName(Settlement settlement)
{
    switch (settlement) {
    case Settlement::Settled:
        return QStringLiteral("تسويه حساب شده");
    case Settlement::Unsettled:
        return QStringLiteral("تسويه حساب نشده");
    // Any leaves the switch and takes the word for "all" below. With no default case, a compiler
    // can warn when a new settlement is left out.
    case Settlement::Any:
        break;
    }
    return QStringLiteral("كل");
}

QString listTitle(InvoiceKind kind, Settlement settlement)
{
    // For unsettled sales this gives "فاكتور فروش- ليست تسويه حساب نشده".
    return QStringLiteral("فاكتور ") + kindName(kind) + QStringLiteral("-") + QStringLiteral(" ليست ")
           + settlementName(settlement);
}

QString linesCaption(InvoiceKind kind)
{
    return QStringLiteral("فاكتور ") + kindName(kind);
}

} // namespace InvoiceReportTexts

ReportTemplate invoiceListTemplate()
{
    // The widths add up to 200 on a sheet 210 wide, so widening one column means narrowing
    // another. The line breaks in two headings split them over two lines, and the three amount
    // columns are totalled.
    return listReport({{QStringLiteral("كد فاكتور"), InvoiceListColumns::Code, 18},
                       {QStringLiteral("تاريخ صدور"), InvoiceListColumns::Date, 24},
                       {QStringLiteral("نام"), InvoiceListColumns::Name, 30},
                       {QStringLiteral("فاميلي"), InvoiceListColumns::Family, 38},
                       {QStringLiteral("پيش پرداخت\nاوليه"), InvoiceListColumns::Paid, 28, ColumnFormat::Amount, true},
                       {QStringLiteral("مانده"), InvoiceListColumns::Remainder, 28, ColumnFormat::Amount, true},
                       {QStringLiteral("قيمت\n(ريال)"), InvoiceListColumns::Total, 34, ColumnFormat::Amount, true}},
                      kSheet);
}

ReportPages invoiceListPages(QSqlQuery &&listed, const QString &shopName, const QString &title, const QString &today,
                             const QString &period)
{
    ReportLayout layout(invoiceListTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), title);
    layout.setText(QStringLiteral("Memo4"), QStringLiteral("تاريخ: ") + today);
    // The sheet export of the preview reads this box back from the first page to put the period
    // under the title.
    layout.setText(ListReportBoxes::Period, period);
    // The layout is moved into the result, so the boxes must be filled before this. Keeping the
    // layout is also what lets the preview offer the export of rows.
    return ReportPages(std::move(layout));
}

QString unitPriceField(InvoiceKind kind)
{
    // Chosen by the rules of the kind, so the report shows the price that kind of invoice is
    // reckoned in.
    return rulesOf(kind).unitPrice == PriceField::Purchase ? InvoiceLineColumns::PurchasePrice
                                                           : InvoiceLineColumns::SalePrice;
}

QSqlQuery InvoiceLines::lines(const LineFilter &filter) const
{
    const QString party = filter.party.trimmed();
    // "0" stands for every party, and the month and day are then not applied.
    if (party == QLatin1String("0"))
        return m_rows.all();
    // No party chosen, or a code that is not one: no line is that party's.
    bool isNumber = false;
    // Empty or non-numeric text fails to convert and is passed on as no party, which finds no
    // lines; "12" looks for party 12.
    const qint64 code = party.toLongLong(&isNumber);
    return m_rows.ofParty(isNumber ? std::optional<qint64>(code) : std::nullopt, filter.month, filter.day);
}

ReportTemplate invoiceLinesTemplate()
{
    // One line of totals, as the running sums up to each page: a "جمع کل" of one page's
    // lines alone would read as the report's total on a report of several pages.
    ReportTemplate t =
        listReport({{QStringLiteral("نام محصول"), InvoiceLineColumns::Goods, 62},
                    {QStringLiteral("ماه"), InvoiceLineColumns::Month, 14},
                    {QStringLiteral("روز"), InvoiceLineColumns::Day, 14},
                    {QStringLiteral("قيمت واحد"), fieldExpression(InvoiceLineColumns::SalePrice), 36},
                    {QStringLiteral("تعداد/وزن"), InvoiceLineColumns::Count, 32, ColumnFormat::Quantity, true},
                    {QStringLiteral("قيمت کل"), InvoiceLineColumns::TotalAmount, 42, ColumnFormat::Amount, true}},
                   kSheet, ListTotals::AllOnly);
    // The unit price box prints the price field of the report's kind.
    if (ReportText *price = t.text(QStringLiteral("Field3")))
        price->name = kUnitPriceBox;
    // The unit price column starts out with the sale price. Its box, Field3 counting from zero,
    // now bears the name invoiceLinesPages uses to replace that expression.
    return t;
}

QList<ReportPage> invoiceLinesPages(QSqlQuery &&listed, InvoiceKind kind, const QString &shopName,
                                    const QString &partyName)
{
    ReportLayout layout(invoiceLinesTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), partyName.trimmed());
    // Replaces the template's sale price with the field for this kind. It must happen before
    // pages(), which evaluates the boxes as it lays them out.
    layout.setExpression(kUnitPriceBox, fieldExpression(unitPriceField(kind)));
    return layout.pages();
}

} // namespace bazarnova
