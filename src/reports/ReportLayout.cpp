/*
 * Lays a template's bands and a table of rows out into pages of placed texts, lines, shades,
 * pictures and charts. The caller first overrides boxes by name, then pages() walks the rows once,
 * opening a page with its header, placing one master band per row and closing it with the footer.
 * Each box is evaluated as it is placed, against a record of which rows the current page holds, so
 * that record must be up to date before a band is placed. Page sums, carried sums and running
 * totals all come from it.
 */
#include "reports/ReportLayout.h"

#include "data/Amount.h"
#include "data/Quantity.h"

#include <algorithm>
#include <QRegularExpression>

namespace bazarnova {

ReportText textBox(const QString &name, QRectF rect, const QString &content, double fontSize, bool bold,
                   Qt::Alignment alignment)
{
    ReportText text;
    text.name = name;
    text.rect = rect;
    text.content = content;
    text.fontSize = fontSize;
    text.bold = bold;
    text.alignment = alignment;
    return text;
}

// Searches the bands in the order listed and returns the first box of that name, or null. The
// pointer leads into the template's own list, so adding boxes to that band can invalidate it.
ReportText *ReportTemplate::text(const QString &name)
{
    for (ReportBand *band : {&pageHeader, &masterData, &columnFooter, &summary})
        for (ReportText &box : band->texts)
            if (box.name == name)
                return &box;
    return nullptr;
}

ReportPicture *ReportTemplate::picture(const QString &name)
{
    for (ReportBand *band : {&pageHeader, &masterData, &columnFooter, &summary})
        for (ReportPicture &picture : band->pictures)
            if (picture.name == name)
                return &picture;
    return nullptr;
}

// An unknown field, a row outside the table or a row shorter than the field list gives an invalid
// value, which prints as empty text and counts as 0 in sums. The footer of an empty report relies
// on this, as it asks for row -1.
QVariant ReportRows::value(int row, const QString &field) const
{
    const qsizetype column = fields.indexOf(field);
    if (column < 0 || row < 0 || row >= rows.size() || column >= rows[row].size())
        return {};
    return rows[row][column];
}

QStringList ReportPage::textsOf(const QString &name) const
{
    QList<const PlacedText *> found;
    for (const PlacedText &text : texts)
        if (text.name == name)
            found << &text;
    // The stable sort keeps texts at the same height in the order they were placed.
    std::stable_sort(found.begin(), found.end(), [](const PlacedText *a, const PlacedText *b) {
        return a->rect.top() < b->rect.top();
    });
    QStringList result;
    for (const PlacedText *text : found)
        result << text->text;
    return result;
}

// The rows of the page being laid out, for the sums of the column footer and summary.
struct ReportLayout::Sums {
    int firstRow = 0; // the page's first row
    int endRow = 0;   // one past the page's last row
    // True only while the summary band is placed; it widens Sum from the page's rows to all rows.
    bool summary = false;
};

namespace {

// A value read as a number: amounts with separators, counts with a point, a sign in
// front (a month's loss); anything else 0.
Quantity numberOf(const QVariant &value)
{
    // Trimmed first so that a leading space cannot hide the minus sign. The sign is taken off
    // before parsing and put back by subtracting from zero: -1250 is parsed as 1250 and returned
    // as 0 - 1250.
    QString text = StripThousands(value.toString().trimmed());
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const Quantity magnitude = Quantity::parse(text).value_or(Quantity());
    return negative ? Quantity() - magnitude : magnitude;
}

QString numberText(Quantity sum, bool thousands)
{
    // Only whole numbers are grouped; a sum with a fraction keeps its plain decimal text even
    // where grouping was asked for.
    if (thousands && sum.thousandths() % Quantity::kScale == 0)
        return InsertThousands(QString::number(sum.thousandths() / Quantity::kScale));
    return sum.toText();
}

} // namespace

ReportLayout::ReportLayout(ReportTemplate templ, ReportRows rows) : m_template(std::move(templ)), m_rows(std::move(rows))
{
}

void ReportLayout::setText(const QString &name, const QString &text)
{
    // A literal replaces the content of every box with this name on every page, and is neither
    // evaluated nor grouped. A name the template lacks has no effect.
    m_literal.insert(name, text);
}

void ReportLayout::setExpression(const QString &name, const QString &expression)
{
    // A literal takes precedence when a box is placed, so one left here would hide the new
    // expression.
    m_literal.remove(name);
    if (ReportText *box = m_template.text(name))
        box->content = expression;
}

void ReportLayout::setPicture(const QString &name, const QImage &image)
{
    if (ReportPicture *box = m_template.picture(name))
        box->image = image;
}

QString ReportLayout::formatThousands(const QVariant &value)
{
    return numberText(numberOf(value), true);
}

QString ReportLayout::evaluate(const QString &content, const Sums &sums, int row, int page) const
{
    // Matches a bracket pair with no bracket inside it. This pattern is fixed and shared between
    // calls; those below contain the template's alias and are built each time, with the alias
    // escaped so its characters are taken literally.
    static const QRegularExpression expression(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    const QString alias = QRegularExpression::escape(m_template.alias);
    const QRegularExpression field(QStringLiteral("^%1\\.\"(\\w+)\"$").arg(alias));
    // Matching is case-sensitive, which is all that separates the page's Sum from the running SUM
    // besides its arguments. With amounts 10, 20, 30 on page one and 40, 50 on page two, the
    // second footer has firstRow 3 and endRow 5: Carried gives 60, Sum 90 and SUM 150.
    const QRegularExpression pageSum(QStringLiteral("^Sum\\(<%1\\.\"(\\w+)\">\\)$").arg(alias));
    const QRegularExpression runningSum(QStringLiteral("^SUM\\(<%1\\.\"(\\w+)\">,MasterData1,2\\)$").arg(alias));
    const QRegularExpression carriedSum(QStringLiteral("^Carried\\(<%1\\.\"(\\w+)\">\\)$").arg(alias));

    // Covers from up to but not including to, so an empty range, such as the carried sum of the
    // first page, is 0.
    const auto sum = [&](const QString &name, int from, int to) {
        Quantity total;
        for (int r = from; r < to; ++r)
            total += numberOf(m_rows.value(r, name));
        return total;
    };
    QString result;
    qsizetype last = 0;
    for (auto it = expression.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += content.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString inner = match.captured(1);
        QRegularExpressionMatch part;
        if (inner == QLatin1String("Line#"))
            result += QString::number(row + 1);
        else if (inner == QLatin1String("Page#"))
            result += QString::number(page + 1);
        else if ((part = field.match(inner)).hasMatch())
            result += m_rows.value(row, part.captured(1)).toString();
        else if ((part = pageSum.match(inner)).hasMatch())
            // In the summary the sum is the whole report's; in the footer, this page's.
            result += sum(part.captured(1), sums.summary ? 0 : sums.firstRow, sums.summary ? int(m_rows.rows.size()) : sums.endRow).toText();
        else if ((part = runningSum.match(inner)).hasMatch())
            result += sum(part.captured(1), 0, sums.endRow).toText();
        else if ((part = carriedSum.match(inner)).hasMatch())
            result += sum(part.captured(1), 0, sums.firstRow).toText();
        else
            result += match.captured(0); // not an expression: printed as written
    }
    return result + content.mid(last);
}

QList<ReportPage> ReportLayout::pages() const
{
    const ReportTemplate &t = m_template;
    QList<ReportPage> pages;
    // The footer's place is fixed by the paper, not by how many rows the page holds.
    const double footerTop = t.paper.height() - t.marginBottom - t.columnFooter.height;
    double y = 0;
    Sums sums;

    // Shifts a band only downwards: horizontal positions in a template already count from the
    // paper's edge. Everything goes to the last page, so a page must have been appended before.
    const auto place = [&](const ReportBand &band, double top, int row) {
        ReportPage &page = pages.last();
        const int pageIndex = int(pages.size()) - 1;
        for (const ReportShade &shade : band.shades)
            page.shades.append({shade.rect.translated(0, top), shade.colour});
        for (const ReportLine &line : band.lines)
            page.lines.append(line.rect.translated(0, top));
        for (const ReportPicture &picture : band.pictures)
            if (!picture.image.isNull())
                page.pictures.append({picture.name, picture.rect.translated(0, top), picture.image});
        for (const ReportChart &chart : band.charts) {
            PlacedChart placed{chart, {}};
            placed.chart.rect.translate(0, top);
            // A chart draws all rows of the report, not just those of its page.
            for (int r = 0; r < m_rows.rows.size(); ++r)
                placed.points.append({m_rows.value(r, chart.labelField).toString(),
                                      numberOf(m_rows.value(r, chart.valueField)).toStored()});
            page.charts.append(placed);
        }
        for (const ReportText &box : band.texts) {
            QString text = m_literal.contains(box.name) ? m_literal.value(box.name)
                                                        : evaluate(box.content, sums, row, pageIndex);
            // The whole evaluated text is read as a number, so a box marked for thousands must
            // hold nothing but its expression; text that does not parse prints as 0.
            if (box.thousands && !m_literal.contains(box.name))
                text = numberText(numberOf(text), true);
            page.texts.append({box.name, box.rect.translated(0, top), text, box.alignment, box.fontSize, box.bold,
                               box.framed});
        }
    };
    const auto startPage = [&](int firstRow) {
        pages.append(ReportPage{t.paper, {}, {}, {}, {}, {}});
        // Set before the header is placed, so a Sum there is 0 and Carried already covers the
        // earlier pages. A field in the header shows the page's first row.
        sums.firstRow = sums.endRow = firstRow;
        place(t.pageHeader, t.marginTop, firstRow);
        y = t.marginTop + t.pageHeader.height;
    };
    const auto finishPage = [&] { place(t.columnFooter, footerTop, sums.endRow - 1); };

    // Opened before any row is looked at, so an empty report still gives one page with header and
    // footer.
    startPage(0);
    for (int row = 0; row < m_rows.rows.size(); ++row) {
        // The tolerance absorbs rounding from adding heights: ten 7 mm rows must still fit in 70
        // mm. The test runs once per row, so a row taller than the free space is placed on its new
        // page anyway and cannot loop.
        if (y + t.masterData.height > footerTop + 1e-9) {
            finishPage();
            startPage(row);
        }
        place(t.masterData, y, row);
        y += t.masterData.height;
        // Raised after the row is placed, so a Sum inside a row covers only the rows above it on
        // that page.
        sums.endRow = row + 1;
    }
    // The extra page starts past the last row: its footer shows a page sum of 0 and carries the
    // full total. A summary without height never forces a page.
    if (t.summary.height > 0 && y + t.summary.height > footerTop + 1e-9) {
        finishPage();
        startPage(int(m_rows.rows.size()));
    }
    sums.summary = true;
    place(t.summary, y, int(m_rows.rows.size()) - 1);
    // Must be cleared before the last footer, whose Sum would otherwise cover the whole report.
    sums.summary = false;
    finishPage();
    return pages;
}

double receiptHeight(int lines)
{
    // Six lines give 70 + 5 * 2 = 80 mm; the lower bound of 0 keeps shorter receipts at 70 mm.
    return 70 + 5 * std::max(0, lines - 4); // 70 mm holds up to four lines
}

} // namespace bazarnova
