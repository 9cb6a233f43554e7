/*
 * Builds what a list report is laid out from: a table of rows read out of a query, and a template
 * whose boxes hold bracketed expressions over those rows' field names. The template repeats one
 * band per row and closes a page with carried, page and running totals. No total is computed here;
 * ReportLayout evaluates the expressions page by page, so field names and expression spelling must
 * agree on both sides.
 */
#include "reports/ListReport.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace bazarnova {

namespace {

constexpr double kRow = 7;
constexpr double kLabelWidth = 40;

ReportText box(const QString &name, QRectF rect, const QString &content, double size = 10, bool bold = false)
{
    ReportText text;
    text.name = name;
    text.rect = rect;
    text.content = content;
    text.fontSize = size;
    text.bold = bold;
    return text;
}

} // namespace

// The field names are taken before the query is checked, so an inactive or non-select query gives
// a result without rows, not an error. Reading goes forward from where the query stands, so rows
// the caller has already fetched are left out.
ReportRows reportRowsOf(QSqlQuery &&rows)
{
    ReportRows result;
    const QSqlRecord fields = rows.record();
    for (int i = 0; i < fields.count(); ++i)
        result.fields << fields.fieldName(i);
    if (!rows.isActive() || !rows.isSelect())
        return result;
    while (rows.next()) {
        QVariantList values;
        values.reserve(fields.count());
        for (int i = 0; i < fields.count(); ++i)
            values << rows.value(i);
        result.rows << values;
    }
    return result;
}

ReportTemplate listReport(const QList<ReportColumn> &columns, QSizeF paper)
{
    const bool twoLineHeadings = std::any_of(columns.cbegin(), columns.cend(), [](const ReportColumn &c) {
        return c.heading.contains(QLatin1Char('\n'));
    });
    const double headingHeight = twoLineHeadings ? 11 : kRow;
    ReportTemplate t;
    t.paper = paper;
    const double right = paper.width() - t.marginRight - 4;
    const double width = right - (t.marginLeft + 4);

    // Headings start at 24 mm and the header ends 1 mm below them: 32 mm in all with one-line
    // headings, 36 mm when any heading has a line break.
    t.pageHeader.height = 25 + headingHeight;
    t.pageHeader.texts << box(QStringLiteral("Memo1"), QRectF(5, 0, width, 9), {}, 14, true);
    t.pageHeader.texts.last().alignment = Qt::AlignCenter;
    t.pageHeader.texts << box(QStringLiteral("Memo3"), QRectF(5, 9, width, 8), {}, 12, true);
    t.pageHeader.texts.last().alignment = Qt::AlignCenter;
    t.pageHeader.texts << box(QStringLiteral("Memo4"), QRectF(right - 90, 17, 90, 6), {}, 9);
    t.pageHeader.texts << box(QStringLiteral("Memo5"), QRectF(5, 17, 40, 6), ListReportTexts::PageNumber, 9);
    t.pageHeader.texts.last().alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // Columns from the right edge leftwards.
    double x = right;
    int index = 0;
    t.masterData.height = kRow;
    for (const ReportColumn &column : columns) {
        // After the loop x is the left edge of the last column, where the rules under the rows and
        // around the footer begin.
        x -= column.width;
        const QRectF heading(x, 24, column.width, headingHeight);
        t.pageHeader.shades << ReportShade{heading};
        ReportText title = box(QStringLiteral("Heading%1").arg(index), heading, column.heading, 9, true);
        title.alignment = Qt::AlignCenter;
        title.framed = true;
        t.pageHeader.texts << title;
        ReportText cell = box(QStringLiteral("Field%1").arg(index), QRectF(x, 0, column.width, kRow),
                              QStringLiteral("[%1.\"%2\"]").arg(t.alias, column.field), 9);
        cell.alignment = Qt::AlignCenter;
        cell.thousands = column.format == ColumnFormat::Amount;
        cell.quantity = column.format == ColumnFormat::Quantity;
        t.masterData.texts << cell;
        ++index;
    }
    t.masterData.lines << ReportLine{QRectF(x, kRow, right - x, 0)};

    // The three totals, each a line: label at the right, values under the summed columns.
    const QStringList labels{ListReportTexts::Carried, ListReportTexts::ThisPage, ListReportTexts::Total};
    // ReportLayout::evaluate tells these apart by exact spelling, including the case of Sum and
    // SUM; an expression it does not match is printed as written, brackets included.
    const QStringList aggregates{QStringLiteral("Carried(<%1.\"%2\">)"), QStringLiteral("Sum(<%1.\"%2\">)"),
                                 QStringLiteral("SUM(<%1.\"%2\">,MasterData1,2)")};
    // Three 7 mm lines starting at 1 mm end at 22 mm, between the rules at 0.5 and 22.5 mm of a 23
    // mm band.
    t.columnFooter.height = 3 * kRow + 2;
    for (int line = 0; line < 3; ++line) {
        const double top = 1 + line * kRow;
        ReportText label = box(QStringLiteral("FooterLabel%1").arg(line), QRectF(right - kLabelWidth, top, kLabelWidth, kRow),
                               labels[line], 9, true);
        t.columnFooter.texts << label;
        double columnRight = right;
        int column = 0;
        for (const ReportColumn &c : columns) {
            // Repeats the walk of the heading loop, so a value sits exactly under its column;
            // columns that are not summed must still be subtracted.
            columnRight -= c.width;
            if (c.summed) {
                ReportText value = box(QStringLiteral("Footer%1_%2").arg(line).arg(column),
                                       QRectF(columnRight, top, c.width, kRow),
                                       QLatin1Char('[') + aggregates[line].arg(t.alias, c.field) + QLatin1Char(']'), 9, true);
                value.alignment = Qt::AlignCenter;
                value.thousands = c.format != ColumnFormat::Quantity;
                value.quantity = c.format == ColumnFormat::Quantity;
                t.columnFooter.texts << value;
            }
            ++column;
        }
    }
    t.columnFooter.lines << ReportLine{QRectF(x, 0.5, right - x, 0)}
                         << ReportLine{QRectF(x, t.columnFooter.height - 0.5, right - x, 0)};
    return t;
}

} // namespace bazarnova
