#pragma once

#include "reports/ReportTemplate.h"

namespace bazarnova {

// A column of a list report: its heading, the field it prints, its width in millimetres,
// and whether it is an amount (grouped by three) that the column footer sums. A field in
// brackets is an expression printed as it is ([Line#], the running row number).
struct ListColumn {
    QString heading;
    QString field;
    double width;
    bool summed = false;
};

// The headings of the columns in a shaded, framed row of the page header (at
// headingTop), and one cell a row in the master band, from the right edge leftwards.
// Returns the left edge of the last column.
double addListColumns(ReportTemplate &t, const QList<ListColumn> &columns, double right, double headingTop,
                      double rowHeight, bool framedCells = false);

// The list template the list reports share: shop name (Memo1), title (Memo3), date line
// (Memo4) and page number (Memo5) in the page header with a shaded row of headings; one
// line per row; in a frame at the foot of every page the totals carried from the earlier
// pages, of this page and in all, under each summed column. Columns run right to left.
ReportTemplate listReport(const QList<ListColumn> &columns, QSizeF paper = QSizeF(210, 297));

namespace ListReportTexts {
inline const QString Carried = QStringLiteral(":جمع منقول از صفحه قبل");
inline const QString ThisPage = QStringLiteral(":جمع اين صفحه");
inline const QString Total = QStringLiteral(":جمع کل");
inline const QString PageNumber = QStringLiteral("صفحه:[Page#]");
} // namespace ListReportTexts

} // namespace bazarnova
