// Lays a report template and its rows out into pages of placed texts, lines and pictures.
#include "printing/ReportLayout.h"

#include "values/Amount.h"
#include "values/NumericInput.h"
#include "values/Quantity.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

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

namespace {

// A field named as a template names it: SQL names are the same in any case, and a
// server gives the columns of a query in lower case.
qsizetype indexOfField(const QStringList &fields, const QString &field)
{
    for (qsizetype index = 0; index < fields.size(); ++index)
        if (fields[index].compare(field, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

} // namespace

QVariant ReportRows::value(int row, const QString &field) const
{
    const qsizetype column = indexOfField(fields, field);
    return column < 0 ? QVariant() : rows.value(row, column);
}

void ReportRows::appendField(const QString &field, const std::function<QVariant(int row)> &valueOf)
{
    ReportRowValues widened;
    widened.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QVariantList values = rows.row(row);
        values.resize(fields.size());
        values << valueOf(row);
        widened << values;
    }
    rows = std::move(widened);
    fields << field;
}

QStringList ReportPage::textsOf(const QString &name) const
{
    QList<const PlacedText *> found;
    for (const PlacedText &text : texts)
        if (text.name == name)
            found << &text;
    std::stable_sort(found.begin(), found.end(),
                     [](const PlacedText *a, const PlacedText *b) { return a->rect.top() < b->rect.top(); });
    QStringList result;
    for (const PlacedText *text : found)
        result << text->text;
    return result;
}

namespace {

// One piece of a text box's content: plain text, or an expression between brackets.
struct Piece {
    enum class Kind { Literal, Field, LineNumber, PageNumber, PageCount, PageSum, RunningSum, CarriedSum };
    Kind kind = Kind::Literal;
    QString text;   // a literal piece
    int field = -1; // the field of the bound rows an expression reads (-1: none of them)
};

// A box's content read once per layout, not once per row: which pieces it has, so that
// a row costs a lookup per piece instead of a parse.
QList<Piece> compile(const QString &content, const QString &alias, const QStringList &fields)
{
    // Compiled once for the program: [expression], D."Field", and the three sums.
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression field(QStringLiteral("^(\\w+)\\.\"(\\w+)\"$"));
    static const QRegularExpression pageSum(QStringLiteral("^Sum\\(<(\\w+)\\.\"(\\w+)\">\\)$"));
    static const QRegularExpression runningSum(QStringLiteral("^SUM\\(<(\\w+)\\.\"(\\w+)\">,MasterData1,2\\)$"));
    static const QRegularExpression carriedSum(QStringLiteral("^Carried\\(<(\\w+)\\.\"(\\w+)\">\\)$"));
    static const QList<std::pair<const QRegularExpression *, Piece::Kind>> expressions{
        {&field, Piece::Kind::Field},
        {&pageSum, Piece::Kind::PageSum},
        {&runningSum, Piece::Kind::RunningSum},
        {&carriedSum, Piece::Kind::CarriedSum}};

    QList<Piece> pieces;
    const auto literal = [&](const QString &text) {
        if (text.isEmpty())
            return;
        if (!pieces.isEmpty() && pieces.last().kind == Piece::Kind::Literal)
            pieces.last().text += text;
        else
            pieces.append({Piece::Kind::Literal, text, -1});
    };
    qsizetype last = 0;
    for (auto it = bracketed.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        literal(content.mid(last, match.capturedStart() - last));
        last = match.capturedEnd();
        const QString inner = match.captured(1);
        if (inner == QLatin1String("Line#")) {
            pieces.append({Piece::Kind::LineNumber, {}, -1});
            continue;
        }
        if (inner == QLatin1String("Page#")) {
            pieces.append({Piece::Kind::PageNumber, {}, -1});
            continue;
        }
        if (inner == QLatin1String("Pages#")) {
            pieces.append({Piece::Kind::PageCount, {}, -1});
            continue;
        }
        bool known = false;
        for (const auto &[expression, kind] : expressions) {
            const QRegularExpressionMatch part = expression->match(inner);
            if (part.hasMatch() && part.captured(1) == alias) {
                pieces.append({kind, {}, int(indexOfField(fields, part.captured(2)))});
                known = true;
                break;
            }
        }
        if (!known)
            literal(match.captured(0)); // not an expression: printed as written
    }
    literal(content.mid(last));
    return pieces;
}

// Which rows a box is evaluated for: its row, and the rows of its page for the sums.
struct Place {
    int row = 0;
    int page = 0;
    int firstRow = 0; // the page's first row
    int endRow = 0;   // one past the page's last row
    int pages = 1;    // how many pages the report has
    bool summary = false;
};

QString numberText(Quantity value, bool thousands)
{
    return thousands ? InsertThousands(value.toText()) : value.toText();
}

// The bound rows with, for every field a sum reads, the sums of its first rows (prefix
// sums): a page's sum and the running sum are then two lookups, not a walk from row 0.
struct Evaluator {
    const ReportRows &rows;
    QHash<int, QList<Quantity>> prefix; // by field: prefix[field][n] is the sum of rows 0 … n-1

    void prepareSums(const QList<Piece> &pieces)
    {
        for (const Piece &piece : pieces) {
            const bool isSum = piece.kind == Piece::Kind::PageSum || piece.kind == Piece::Kind::RunningSum
                               || piece.kind == Piece::Kind::CarriedSum;
            if (!isSum || piece.field < 0 || prefix.contains(piece.field))
                continue;
            QList<Quantity> sums;
            sums.reserve(rows.rows.size() + 1);
            Quantity total;
            sums.append(total);
            for (qsizetype row = 0; row < rows.rows.size(); ++row) {
                total += ReportLayout::numberOf(rows.rows.value(row, piece.field));
                sums.append(total);
            }
            prefix.insert(piece.field, sums);
        }
    }

    Quantity sum(int field, int from, int to) const
    {
        const auto sums = prefix.constFind(field);
        if (sums == prefix.cend())
            return {};
        return sums->at(to) - sums->at(from);
    }

    // The value of a one-piece expression that is a number (a sum), read exactly.
    std::optional<Quantity> number(const Piece &piece, const Place &at) const
    {
        switch (piece.kind) {
        case Piece::Kind::PageSum:
            // In the summary the sum is the whole report's; in the footer, this page's.
            return at.summary ? sum(piece.field, 0, int(rows.rows.size())) : sum(piece.field, at.firstRow, at.endRow);
        case Piece::Kind::RunningSum:
            return sum(piece.field, 0, at.endRow);
        case Piece::Kind::CarriedSum:
            return sum(piece.field, 0, at.firstRow);
        default:
            return std::nullopt;
        }
    }

    QVariant fieldValue(int field, int row) const { return field < 0 ? QVariant() : rows.rows.value(row, field); }

    QString text(const QList<Piece> &pieces, const Place &at) const
    {
        QString result;
        for (const Piece &piece : pieces) {
            switch (piece.kind) {
            case Piece::Kind::Literal:
                result += piece.text;
                break;
            case Piece::Kind::Field:
                result += fieldValue(piece.field, at.row).toString();
                break;
            case Piece::Kind::LineNumber:
                result += QString::number(at.row + 1);
                break;
            case Piece::Kind::PageNumber:
                result += QString::number(at.page + 1);
                break;
            case Piece::Kind::PageCount:
                result += QString::number(at.pages);
                break;
            default:
                result += number(piece, at)->toText();
            }
        }
        return result;
    }

    // What a box prints: a number box formats its value, read exactly from the row or
    // the sum (no text in between); any other box prints its pieces joined.
    QString boxText(const ReportText &box, const QList<Piece> &pieces, const Place &at) const
    {
        if (!box.thousands && !box.quantity)
            return text(pieces, at);
        Quantity value;
        if (pieces.size() == 1 && pieces.first().kind == Piece::Kind::Field)
            value = ReportLayout::numberOf(fieldValue(pieces.first().field, at.row));
        else if (const std::optional<Quantity> sum = pieces.size() == 1 ? number(pieces.first(), at) : std::nullopt)
            value = *sum;
        else
            value = ReportLayout::numberOf(text(pieces, at));
        return numberText(value, box.thousands);
    }
};

} // namespace

ReportLayout::~ReportLayout() = default;

// What is prepared points into the layout's own rows and boxes: a copy prepares afresh.
ReportLayout::ReportLayout(const ReportLayout &other)
    : m_template(other.m_template), m_rows(other.m_rows), m_literal(other.m_literal)
{
}

ReportLayout::ReportLayout(ReportLayout &&other) noexcept
    : m_template(std::move(other.m_template)), m_rows(std::move(other.m_rows)), m_literal(std::move(other.m_literal))
{
    other.m_prepared.reset();
}

ReportLayout::ReportLayout(ReportTemplate templ, ReportRows rows)
    : m_template(std::move(templ)), m_rows(std::move(rows))
{
}

void ReportLayout::setText(const QString &name, const QString &text)
{
    m_prepared.reset();
    m_literal.insert(name, text);
}

void ReportLayout::setExpression(const QString &name, const QString &expression)
{
    m_prepared.reset();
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

Quantity ReportLayout::numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Quantity::fromWhole(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) && std::abs(number) < 9e12 ? Quantity::fromStored(number) : Quantity();
    }
    default:
        break;
    }
    return Quantity::parseWritten(value.toString()).value_or(Quantity());
}

// What a layout reads once and every page shares: the compiled boxes, the sums and where
// each page's rows begin, so that any page is laid out alone, in any order.
struct ReportLayout::Prepared {
    explicit Prepared(const ReportRows &rows) : evaluator{rows, {}} {}
    Evaluator evaluator;
    QHash<const ReportText *, QList<Piece>> compiled;
    QList<int> pageStarts; // the first row of each page; a page ends where the next begins
};

const ReportLayout::Prepared &ReportLayout::prepared() const
{
    if (m_prepared)
        return *m_prepared;
    const ReportTemplate &t = m_template;
    auto prepared = std::make_shared<Prepared>(m_rows);
    // Every box's content is read once here; a box set by name keeps its literal text.
    for (const ReportBand *band : {&t.pageHeader, &t.masterData, &t.columnFooter, &t.summary})
        for (const ReportText &box : band->texts)
            if (!m_literal.contains(box.name)) {
                QList<Piece> pieces = compile(box.content, t.alias, m_rows.fields);
                prepared->evaluator.prepareSums(pieces);
                prepared->compiled.insert(&box, std::move(pieces));
            }
    // The bands have fixed heights: where the pages break follows from the row count.
    const double footerTop = t.paper.height() - t.marginBottom - t.columnFooter.height;
    const double firstTop = t.marginTop + t.pageHeader.height;
    prepared->pageStarts.append(0);
    double y = firstTop;
    const int count = int(m_rows.rows.size());
    for (int row = 0; row < count; ++row) {
        if (y + t.masterData.height > footerTop + 1e-9) {
            prepared->pageStarts.append(row);
            y = firstTop;
        }
        y += t.masterData.height;
    }
    if (t.summary.height > 0 && y + t.summary.height > footerTop + 1e-9)
        prepared->pageStarts.append(count);
    m_prepared = std::move(prepared);
    return *m_prepared;
}

QList<ReportLayout::RowColumn> ReportLayout::rowColumns() const
{
    const ReportTemplate &t = m_template;
    const Prepared &ready = prepared();
    QList<std::pair<const ReportText *, RowColumn>> found;
    for (const ReportText &cell : t.masterData.texts) {
        const QList<Piece> pieces = ready.compiled.value(&cell);
        const bool field = pieces.size() == 1 && pieces.first().kind == Piece::Kind::Field && pieces.first().field >= 0;
        const bool number = pieces.size() == 1 && pieces.first().kind == Piece::Kind::LineNumber;
        if (!field && !number)
            continue;
        RowColumn column;
        column.field = field ? pieces.first().field : -1;
        column.title = field ? m_rows.fields.value(column.field) : QString();
        // The heading is the header's literal box standing over the cell.
        for (const ReportText &heading : t.pageHeader.texts)
            if (std::abs(heading.rect.left() - cell.rect.left()) < 0.5
                && std::abs(heading.rect.width() - cell.rect.width()) < 0.5 && !heading.content.contains('[')
                && !heading.content.trimmed().isEmpty()) {
                column.title = heading.content.simplified();
                break;
            }
        for (const ReportBand *band : {&t.columnFooter, &t.summary})
            for (const ReportText &total : band->texts)
                for (const Piece &piece : ready.compiled.value(&total))
                    if (piece.field == column.field && column.field >= 0
                        && (piece.kind == Piece::Kind::PageSum || piece.kind == Piece::Kind::RunningSum
                            || piece.kind == Piece::Kind::CarriedSum))
                        column.summed = true;
        found.append({&cell, column});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first->rect.right() > b.first->rect.right(); });
    QList<RowColumn> columns;
    for (const auto &[cell, column] : found)
        columns << column;
    return columns;
}

int ReportLayout::pageCount() const
{
    return int(prepared().pageStarts.size());
}

ReportPage ReportLayout::page(int index) const
{
    const ReportTemplate &t = m_template;
    const Prepared &ready = prepared();
    const Evaluator &evaluator = ready.evaluator;
    const int pageTotal = int(ready.pageStarts.size());
    const int count = int(m_rows.rows.size());
    const bool last = index == pageTotal - 1;
    ReportPage page{t.paper, {}, {}, {}, {}, {}};
    Place at;
    at.page = index;
    at.pages = pageTotal;
    at.firstRow = at.endRow = ready.pageStarts.value(index);

    const auto place = [&](const ReportBand &band, double top, int row) {
        at.row = row;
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
            const int labelField = int(indexOfField(m_rows.fields, chart.labelField));
            const int valueField = int(indexOfField(m_rows.fields, chart.valueField));
            for (int r = 0; r < count; ++r) {
                const qint64 thousandths = numberOf(evaluator.fieldValue(valueField, r)).thousandths();
                placed.points.append({evaluator.fieldValue(labelField, r).toString(),
                                      (thousandths + (thousandths < 0 ? -500 : 500)) / Quantity::kScale});
            }
            page.charts.append(placed);
        }
        for (const ReportText &box : band.texts) {
            if ((box.pages == PrintedOn::AllButFirst && index == 0) || (box.pages == PrintedOn::AllButLast && last))
                continue;
            const auto literal = m_literal.constFind(box.name);
            QString text =
                literal != m_literal.cend() ? *literal : evaluator.boxText(box, ready.compiled.value(&box), at);
            page.texts.append({box.name, box.rect.translated(0, top), std::move(text), box.alignment, box.fontSize,
                               box.bold, box.framed});
        }
    };

    place(t.pageHeader, t.marginTop, at.firstRow);
    double y = t.marginTop + t.pageHeader.height;
    const int endRow = last ? count : ready.pageStarts.value(index + 1);
    for (int row = at.firstRow; row < endRow; ++row) {
        place(t.masterData, y, row);
        y += t.masterData.height;
        at.endRow = row + 1;
    }
    if (last) {
        at.summary = true;
        place(t.summary, y, count - 1);
        at.summary = false;
    }
    place(t.columnFooter, t.paper.height() - t.marginBottom - t.columnFooter.height, at.endRow - 1);
    return page;
}

QList<ReportPage> ReportLayout::pages() const
{
    QList<ReportPage> result;
    const int count = pageCount();
    result.reserve(count);
    for (int index = 0; index < count; ++index)
        result.append(page(index));
    return result;
}

ReportPages::ReportPages(QList<ReportPage> pages)
    : m_count(int(pages.size())), m_list(std::make_shared<const QList<ReportPage>>(std::move(pages)))
{
}

ReportPages::ReportPages(ReportLayout layout)
    : m_layout(std::make_shared<const ReportLayout>(std::move(layout))), m_count(m_layout->pageCount())
{
}

ReportPage ReportPages::page(int index) const
{
    if (m_list)
        return m_list->value(index);
    return m_layout && index >= 0 && index < m_count ? m_layout->page(index) : ReportPage{};
}

QList<ReportPage> ReportPages::all() const
{
    if (m_list)
        return *m_list;
    return m_layout ? m_layout->pages() : QList<ReportPage>{};
}

QString ReportPages::title() const
{
    if (!m_title.isEmpty() || m_count == 0)
        return m_title;
    // A report's title is its title box's text.
    const QStringList titles = page(0).textsOf(QStringLiteral("Memo3"));
    return titles.isEmpty() ? QString() : titles.first().trimmed();
}

double receiptHeight(int lines)
{
    return 70 + 5 * std::max(0, lines - 4); // 70 mm holds up to four lines
}

} // namespace bazarnova
