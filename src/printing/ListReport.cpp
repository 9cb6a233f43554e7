// A list report's template built from its columns: headings, rows and page totals.
#include "printing/ListReport.h"

#include <algorithm>

namespace bazarnova {

namespace {

// Turns a list of columns into a report template, measured in millimetres from each band's own
// top. listReport sets up the page header, has addListColumns place headings and cells from the
// right edge leftwards, and uses the left edge it returns to draw the row line and the footer's
// frame. The footer walks the same widths again, so its sums stand under their cells. No data is
// read here: the bracketed expressions are evaluated when ReportLayout lays out the pages.
constexpr double kRow = 7;
constexpr double kLabelWidth = 40;

// Text leaves both flags off, so the layout prints the box's content as it reads; either flag
// makes it read the content as a number first.
void setFormat(ReportText &text, ColumnFormat format)
{
    text.thousands = format == ColumnFormat::Amount;
    text.quantity = format == ColumnFormat::Quantity;
}

} // namespace

double addListColumns(ReportTemplate &t, const QList<ReportColumn> &columns, double right, double headingTop,
                      double headingHeight, double rowHeight, bool framedCells)
{
    // The right edge of the next column: with right at 200 and widths 20 and 30, the columns start
    // at 180 and 150, and 150 is returned.
    double x = right;
    int index = 0;
    for (const ReportColumn &column : columns) {
        x -= column.width;
        // Heading and cell share left edge and width, which is how ReportLayout::rowColumns finds
        // a column's title.
        const QRectF heading(x, headingTop, column.width, headingHeight);
        t.pageHeader.shades << ReportShade{heading};
        // A heading on two lines in a smaller type, so that both lines show whole.
        ReportText title = textBox(QStringLiteral("Heading%1").arg(index), heading, column.heading,
                                   column.heading.contains(QLatin1Char('\n')) ? 8 : 9, true, Qt::AlignCenter);
        title.framed = true;
        t.pageHeader.texts << title;
        // A plain field is wrapped with the template's alias, as the layout reads only fields
        // under that alias and prints other bracketed text as written.
        const QString content = column.field.startsWith(QLatin1Char('['))
                                    ? column.field
                                    : QStringLiteral("[%1.\"%2\"]").arg(t.alias, column.field);
        ReportText cell = textBox(QStringLiteral("Field%1").arg(index), QRectF(x, 0, column.width, rowHeight), content,
                                  9, false, Qt::AlignCenter);
        setFormat(cell, column.format);
        cell.framed = framedCells;
        t.masterData.texts << cell;
        ++index;
    }
    return x;
}

ReportTemplate listReport(const QList<ReportColumn> &columns, QSizeF paper, ListTotals totals)
{
    const bool twoLineHeadings = std::any_of(columns.cbegin(), columns.cend(), [](const ReportColumn &c) {
        return c.heading.contains(QLatin1Char('\n'));
    });
    const double headingHeight = twoLineHeadings ? 11 : kRow;
    ReportTemplate t;
    t.paper = paper;
    const double right = paper.width() - t.marginRight - 4;
    const double width = right - (t.marginLeft + 4);

    // The headings start at 24, so 1 mm is left under them: 25 + 7 = 32 for one line, 25 + 11 = 36
    // for two.
    t.pageHeader.height = 25 + headingHeight;
    // The empty boxes are filled by name through ReportLayout::setText, and ReportPages::title
    // reads Memo3, so the names must stay.
    t.pageHeader.texts << textBox(QStringLiteral("Memo1"), QRectF(5, 0, width, 9), {}, 14, true, Qt::AlignCenter)
                       << textBox(QStringLiteral("Memo3"), QRectF(5, 9, width, 8), {}, 12, true, Qt::AlignCenter)
                       << textBox(QStringLiteral("Memo4"), QRectF(right - 70, 17, 70, 6), {}, 9)
                       << textBox(ListReportBoxes::Period, QRectF(48, 17, right - 70 - 48, 6), {}, 9, false,
                                  Qt::AlignCenter)
                       // "صفحه:2" then "از 12" at its left: page n of N, read right to left.
                       << textBox(QStringLiteral("Memo5"), QRectF(26, 17, 22, 6), ListReportTexts::PageNumber, 9, false,
                                  Qt::AlignLeft | Qt::AlignVCenter)
                       << textBox(ListReportBoxes::PageCount, QRectF(5, 17, 21.5, 6), ListReportTexts::PageCount, 9,
                                  false, Qt::AlignRight | Qt::AlignVCenter);

    t.masterData.height = kRow;
    const double x = addListColumns(t, columns, right, 24, headingHeight, kRow);
    t.masterData.lines << ReportLine{QRectF(x, kRow, right - x, 0)};
    if (totals == ListTotals::None)
        return t;

    // The totals, each a line: label at the right, values under the summed columns.
    QStringList labels{ListReportTexts::Carried, ListReportTexts::ThisPage, ListReportTexts::Total};
    // In the order of the labels. The layout matches these spellings exactly: Sum is the page's
    // own, SUM with its band runs from the first row to the page's end. If page one adds up to 100
    // and page two to 50, page two shows 100, 50 and 150.
    QStringList aggregates{QStringLiteral("Carried(<%1.\"%2\">)"), QStringLiteral("Sum(<%1.\"%2\">)"),
                           QStringLiteral("SUM(<%1.\"%2\">,MasterData1,2)")};
    if (totals == ListTotals::AllOnly) {
        // Both lists drop the same two entries, so that label and sum still pair by index.
        labels = labels.mid(2);
        aggregates = aggregates.mid(2);
    }
    const int lines = int(labels.size());
    // Three lines give 3 * 7 + 2 = 23, one gives 9; the spare 2 mm hold the frame lines above and
    // below.
    t.columnFooter.height = lines * kRow + 2;
    for (int line = 0; line < lines; ++line) {
        const double top = 1 + line * kRow;
        t.columnFooter.texts << textBox(QStringLiteral("FooterLabel%1").arg(line),
                                        QRectF(right - kLabelWidth, top, kLabelWidth, kRow), labels[line], 9, true);
        // Once the width is taken off, this is the column's left edge. The label fills the
        // rightmost 40 mm, so summed columns belong to the left of that.
        double columnRight = right;
        int column = 0;
        for (const ReportColumn &c : columns) {
            columnRight -= c.width;
            if (c.summed) {
                ReportText value = textBox(QStringLiteral("Footer%1_%2").arg(line).arg(column),
                                           QRectF(columnRight, top, c.width, kRow),
                                           QLatin1Char('[') + aggregates[line].arg(t.alias, c.field) + QLatin1Char(']'),
                                           9, true, Qt::AlignCenter);
                // A summed column of text prints its sums as amounts.
                setFormat(value, c.format == ColumnFormat::Text ? ColumnFormat::Amount : c.format);
                t.columnFooter.texts << value;
            }
            // Counts unsummed columns too, so a footer box carries the same column number as its
            // Field and Heading boxes.
            ++column;
        }
    }
    t.columnFooter.lines << ReportLine{QRectF(x, 0.5, right - x, 0)}
                         << ReportLine{QRectF(x, t.columnFooter.height - 0.5, right - x, 0)};
    return t;
}

} // namespace bazarnova
