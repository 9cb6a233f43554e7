#pragma once

#include "printing/ReportTemplate.h"

namespace bazarnova {

// How a column of a list report prints its values: as they are, as amounts ("%2.0n":
// whole numbers grouped by three) or as quantities (exact decimals in their shortest
// text, 2.5 or 3).
enum class ColumnFormat { Text, Amount, Quantity };

// A column of a list report: its heading (a "\n" sets it on two lines), the field it
// prints, its width in millimetres, its format, and whether the column footer sums it.
// Sums are exact: amounts in 64 bits, quantities to the thousandth. A field in brackets
// is an expression printed as it is ([Line#], the running row number).
struct ReportColumn {
    QString heading;
    QString field;
    double width;
    ColumnFormat format = ColumnFormat::Text;
    bool summed = false;
};

// The headings of the columns in a shaded, framed row of the page header (at
// headingTop, headingHeight high), and one cell a row in the master band, from the right
// edge leftwards. Returns the left edge of the last column.
double addListColumns(ReportTemplate &t, const QList<ReportColumn> &columns, double right, double headingTop,
                      double headingHeight, double rowHeight, bool framedCells = false);

// Which totals the foot of each page of a list shows: those carried from the earlier
// pages, of this page and in all; or only the total in all (up to that page); or none
// (a list with nothing to add up has no foot).
enum class ListTotals { CarriedPageAndAll, AllOnly, None };

// The list template the list reports share: shop name (Memo1), title (Memo3), date line
// (Memo4), period (Period) and page n of N (Memo5, PageCount) in the page header with a shaded row of headings; one
// line per row; in a frame at the foot of every page the totals under each summed
// column. Columns run right to left.
ReportTemplate listReport(const QList<ReportColumn> &columns, QSizeF paper = QSizeF(210, 297),
                          ListTotals totals = ListTotals::CarriedPageAndAll);

namespace ListReportTexts {
inline const QString Carried = QStringLiteral(":جمع منقول از صفحه قبل");
inline const QString ThisPage = QStringLiteral(":جمع اين صفحه");
inline const QString Total = QStringLiteral(":جمع کل");
inline const QString PageNumber = QStringLiteral("صفحه:[Page#]");
inline const QString PageCount = QStringLiteral("از [Pages#]");
inline const QString PrintDate = QStringLiteral("تاريخ: ");
// "از تاريخ: 1405/09/01 تا تاريخ: 1405/09/30"
inline QString period(const QString &from, const QString &to)
{
    return QStringLiteral("از تاريخ: ") + from + QStringLiteral(" تا تاريخ: ") + to;
}
} // namespace ListReportTexts

// The list header's boxes beside those every list template has (Memo1, Memo3, Memo4, Memo5).
namespace ListReportBoxes {
inline const QString Period = QStringLiteral("Period");       // the period the list covers, where it has one
inline const QString PageCount = QStringLiteral("PageCount"); // "از 12" after the page number
} // namespace ListReportBoxes

} // namespace bazarnova
