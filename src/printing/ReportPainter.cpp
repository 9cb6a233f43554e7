// Paints laid-out pages on a printer, a PDF file or an image.
#include "printing/ReportPainter.h"

#include "kernel/Messages.h"
#include "values/Amount.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace bazarnova::ReportPainter {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// A negative amount in right-to-left text reads with its minus sign after the digits
// ("1,500-") under the bidirectional rules; set apart as a left-to-right run it reads
// "-1,500", as amounts are written. Only the direction changes, no visible character.
QString readableNegatives(const QString &text)
{
    if (!text.contains(QLatin1Char('-')))
        return text;
    static const QRegularExpression negative(QStringLiteral("(^|[\\s:(])(-[0-9][0-9,.]*)"));
    QString result = text;
    result.replace(negative, QStringLiteral("\\1") + QChar(0x2066) + QStringLiteral("\\2") + QChar(0x2069));
    return result;
}

QPageSize pageSizeOf(const ReportPage &page)
{
    return QPageSize(page.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Lays a text out in its box with the given options and draws it there. The layout is
// done here, not by the device: a print preview records a page into a picture that
// keeps only strings and lays them out again when it replays them, under whatever
// direction its view has, which breaks mixed Persian and Latin text. So the laid-out
// glyphs are drawn at their places, which come out the same on an image, a printer, a
// PDF file and the preview. A PDF engine writes the glyphs of the laid-out lines as
// they are, so there they are drawn straight from the lines (the same page, without
// making a glyph run of every text first).
// Breaks a box's text into lines of the box's width, one under another, and returns the
// top of the first line as the box's vertical alignment puts it, and the lines' height.
std::pair<qreal, qreal> layOutLines(QTextLayout &layout, const QRectF &box, qreal leading, Qt::Alignment alignment)
{
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax<qreal>(0, box.width()));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal top = box.top();
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    return {top, height};
}

// A "\n" in a box's text starts a new line (the layout reads only its own separator).
QString layoutText(const QString &text)
{
    return readableNegatives(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
}

void drawText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, qreal leading,
              const QTextOption &option, bool keepsGlyphs)
{
    QTextLayout layout(layoutText(text), font);
    layout.setTextOption(option);
    // Shaped once: breaking the lines and reading the glyphs out share the shaping.
    layout.setCacheEnabled(true);
    const auto [top, height] = layOutLines(layout, box, leading, option.alignment());
    const bool overflows = height > box.height() || layout.maximumWidth() > box.width();
    if (overflows) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    const QPointF origin(box.left(), top);
    if (keepsGlyphs) {
        layout.draw(&painter, origin);
    } else {
        for (const QGlyphRun &run : layout.glyphRuns())
            painter.drawGlyphRun(origin, run);
    }
    if (overflows)
        painter.restore();
}

// The font a box's text is painted in, in the painter's unit of one point.
QFont boxFont(double fontSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(qMax(1, qRound(fontSize)));
    font.setBold(bold);
    return font;
}

} // namespace

QSizeF textExtent(const QString &text, double width, double fontSize, bool bold)
{
    const QFont font = boxFont(fontSize, bold);
    QTextLayout layout(layoutText(text), font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    const qreal room = qMax<qreal>(0, width * kPointsPerMm - 4); // the 2 points a side a box keeps clear
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        height += leading + line.height();
    }
    layout.endLayout();
    return QSizeF((layout.maximumWidth() + 4) / kPointsPerMm, qMax<qreal>(0, height) / kPointsPerMm);
}

bool fits(const PlacedText &text)
{
    if (text.text.isEmpty())
        return true;
    // The ink of the glyphs where paintPage puts them, against the box they are clipped to.
    const QFont font = boxFont(text.fontSize, text.bold);
    const QRectF box(text.rect.topLeft() * kPointsPerMm, text.rect.size() * kPointsPerMm);
    const QRectF room = box.adjusted(2, 0, -2, 0);
    QTextLayout layout(layoutText(text.text), font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    option.setAlignment(text.alignment | Qt::AlignAbsolute);
    layout.setTextOption(option);
    const qreal top = layOutLines(layout, room, QFontMetricsF(font).leading(), text.alignment).first;
    // The outlines of the glyphs, not their lines' height: the Persian font's lines are
    // far taller than its letters.
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= raw.pathForGlyph(glyphs[i]).boundingRect().translated(positions[i] + QPointF(room.left(), top));
    }
    constexpr double kSlack = 0.3; // points: smoothing at a glyph's edge
    return box.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(ink);
}

namespace {

// The step between the marks of the value axis: 1, 2 or 5 times a power of ten, about
// five steps over the span.
double axisStep(double span)
{
    if (span <= 0)
        return 1;
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double multiple : {1.0, 2.0, 5.0})
        if (multiple * power >= rough)
            return std::max(1.0, multiple * power);
    return std::max(1.0, 10 * power);
}

// The chart's texts on a millimetre painter: a font's pixel size is a whole number, so
// they are drawn in tenths of a millimetre, at a size that fits the box's width.
class ChartLettering {
public:
    ChartLettering() : m_font(QStringLiteral("Noto Sans Arabic")) {}

    double width(const QString &text, double size)
    {
        setSize(size);
        return QFontMetricsF(m_font).horizontalAdvance(text) / kTenths;
    }

    void draw(QPainter &painter, const QRectF &box, const QString &text, double size, int flags)
    {
        const double wide = width(text, size);
        if (wide > box.width() && wide > 0)
            size = size * box.width() / wide;
        setSize(size);
        painter.save();
        painter.scale(1 / kTenths, 1 / kTenths);
        painter.setFont(m_font);
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.drawText(QRectF(box.topLeft() * kTenths, box.size() * kTenths), flags | Qt::AlignAbsolute,
                         readableNegatives(text));
        painter.restore();
    }

private:
    static constexpr double kTenths = 10;
    void setSize(double size) { m_font.setPixelSize(std::max(1, qRound(size * kTenths))); }
    QFont m_font;
};

// Where a chart's parts go: the plotting area, the value range and each bar's column.
struct ChartGeometry {
    QRectF area;
    double bottom = 0, span = 1, step = 1, top = 0, markWidth = 0;
    double slot = 0;
    double yOf(double value) const { return area.bottom() - (value - bottom) / span * area.height(); }
    // Bars run right to left, as the months and days are read.
    double centreOf(qsizetype index) const { return area.right() - slot * (double(index) + 0.5); }
};

constexpr double kChartTextSize = 3;   // mm
constexpr double kChartMarkSize = 2.6; // mm

ChartGeometry chartGeometry(const PlacedChart &placed, ChartLettering &texts)
{
    const ReportChart &chart = placed.chart;
    ChartGeometry g;
    double highest = 0;
    double lowest = 0;
    for (const auto &point : placed.points) {
        highest = std::max(highest, double(point.second));
        lowest = std::min(lowest, double(point.second));
    }
    g.step = axisStep(highest - lowest);
    g.top = std::ceil(highest / g.step) * g.step;
    g.bottom = std::floor(lowest / g.step) * g.step;
    g.span = g.top - g.bottom > 0 ? g.top - g.bottom : g.step;
    for (double mark = g.bottom; mark <= g.top + g.step / 2; mark += g.step)
        g.markWidth = std::max(g.markWidth, texts.width(amountText(qint64(mark)), kChartMarkSize));
    // The value axis stands at the right, where a right-to-left reader starts; its caption
    // is a line of its own above the marks, read across as any text is.
    const double captionRoom = chart.yCaption.isEmpty() ? 0 : 7;
    g.area = chart.rect.adjusted(3, (chart.showValues ? 7 : 3) + captionRoom, -(g.markWidth + 2),
                                 chart.xCaption.isEmpty() ? -7 : -13);
    g.slot = placed.points.isEmpty() ? 0 : g.area.width() / double(placed.points.size());
    return g;
}

// One red bar a row, in row order from right to left, standing on the zero line, or
// hanging from it for a loss; the value axis marked in round amounts.
void paintChart(const PlacedChart &placed, QPainter &painter)
{
    const ReportChart &chart = placed.chart;
    painter.fillRect(chart.rect, Qt::white);
    if (placed.points.isEmpty())
        return;
    ChartLettering texts;
    const ChartGeometry g = chartGeometry(placed, texts);
    const QRectF &area = g.area;
    const double zeroY = g.yOf(0);

    for (double mark = g.bottom; mark <= g.top + g.step / 2; mark += g.step) {
        const double y = g.yOf(mark);
        painter.setPen(QPen(QColor(210, 210, 210), 0.15));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(area.right() + 1.5, y - 2, g.markWidth, 4), amountText(qint64(mark)), kChartMarkSize,
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (qsizetype i = 0; i < placed.points.size(); ++i) {
        const auto &[label, value] = placed.points[i];
        const double centre = g.centreOf(i);
        const double tip = g.yOf(double(value));
        const QRectF bar = QRectF(QPointF(centre - g.slot * 0.32, std::min(tip, zeroY)),
                                  QPointF(centre + g.slot * 0.32, std::max(tip, zeroY)));
        painter.fillRect(bar, QColor(200, 40, 40));
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(centre - g.slot / 2, area.bottom() + 1, g.slot, 5), label, kChartTextSize,
                   Qt::AlignCenter);
        if (chart.showValues) {
            // Above a profit's top, below a loss's.
            const QRectF box = value < 0 ? QRectF(centre - g.slot / 2, tip + 0.5, g.slot, 4)
                                         : QRectF(centre - g.slot / 2, tip - 4.5, g.slot, 4);
            texts.draw(painter, box.adjusted(0.3, 0, -0.3, 0), amountText(value), kChartTextSize, Qt::AlignCenter);
        }
    }
    painter.setPen(QPen(Qt::black, 0.25));
    painter.drawLine(QPointF(area.left(), zeroY), QPointF(area.right(), zeroY));
    painter.drawLine(QPointF(area.right(), area.top()), QPointF(area.right(), area.bottom()));
    if (!chart.xCaption.isEmpty())
        texts.draw(painter, QRectF(area.left(), chart.rect.bottom() - 6, area.width(), 5), chart.xCaption,
                   kChartTextSize, Qt::AlignCenter);
    if (!chart.yCaption.isEmpty()) {
        // Beginning at the right edge of the marks, a line's height above the highest.
        const double right = area.right() + 1.5 + g.markWidth;
        texts.draw(painter, QRectF(right - 40, area.top() - 7.5, 40, 5), chart.yCaption, kChartTextSize,
                   Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

void paintPage(const ReportPage &page, QPainter &painter)
{
    painter.save();
    for (const PlacedChart &chart : page.charts)
        paintChart(chart, painter);
    for (const ReportPicture &picture : page.pictures) {
        const QSizeF fitted = QSizeF(picture.image.size()).scaled(picture.rect.size(), Qt::KeepAspectRatio);
        const QRectF target(picture.rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, picture.image);
    }
    for (const ReportShade &shade : page.shades)
        painter.fillRect(shade.rect, shade.colour);
    painter.setPen(QPen(Qt::black, 0.2));
    for (const QRectF &line : page.lines)
        painter.drawLine(line.topLeft(), line.bottomRight());

    // Texts are drawn in a unit of one point, where a font's pixel size of n is n points
    // on any device; one font is made for each size and weight the page uses.
    painter.scale(1 / kPointsPerMm, 1 / kPointsPerMm);
    painter.setPen(QPen(Qt::black, 0.2 * kPointsPerMm));
    QFont font(QStringLiteral("Noto Sans Arabic"));
    int fontPixels = -1;
    bool fontBold = false;
    qreal leading = 0;
    painter.setLayoutDirection(Qt::RightToLeft);
    const QPaintEngine *engine = painter.paintEngine();
    const bool keepsGlyphs = engine && engine->type() == QPaintEngine::Pdf;
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    for (const PlacedText &text : page.texts) {
        const int pixels = qMax(1, qRound(text.fontSize));
        if (pixels != fontPixels || text.bold != fontBold) {
            fontPixels = pixels;
            fontBold = text.bold;
            font.setPixelSize(pixels);
            font.setBold(fontBold);
            painter.setFont(font);
            leading = QFontMetricsF(font).leading();
        }
        const QRectF box(text.rect.topLeft() * kPointsPerMm, text.rect.size() * kPointsPerMm);
        if (text.framed)
            painter.drawRect(box);
        // A template's left and right are the page's, not mirrored by the right-to-left text.
        option.setAlignment(text.alignment | Qt::AlignAbsolute);
        drawText(painter, box.adjusted(2, 0, -2, 0), text.text, font, leading, option, keepsGlyphs);
    }
    painter.restore();
}

QList<ChartBar> chartBars(const PlacedChart &placed)
{
    ChartLettering texts;
    const ChartGeometry g = chartGeometry(placed, texts);
    QList<ChartBar> bars;
    for (qsizetype i = 0; i < placed.points.size(); ++i) {
        const double centre = g.centreOf(i);
        bars.append({QRectF(centre - g.slot / 2, g.area.top(), g.slot, g.area.height()),
                     placed.points[i].first + QStringLiteral(": ") + amountText(placed.points[i].second)});
    }
    return bars;
}

bool paintPages(const ReportPages &pages, QPagedPaintDevice &device)
{
    if (pages.isEmpty())
        return false;
    // One page at a time: laid out, painted and let go, so a long report streams out.
    ReportPage page = pages.page(0);
    device.setPageSize(pageSizeOf(page));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int index = 0; index < pages.count(); ++index) {
        if (index > 0) {
            page = pages.page(index);
            device.setPageSize(pageSizeOf(page));
            device.newPage();
        }
        painter.save();
        const double dotsPerMm = device.logicalDpiX() / 25.4;
        painter.scale(dotsPerMm, device.logicalDpiY() / 25.4);
        paintPage(page, painter);
        painter.restore();
    }
    return painter.end();
}

Status writePdf(const ReportPages &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Bazarnova"));
    writer.setTitle(pages.title());
    return paintPages(pages, writer) ? succeeded() : failed(MessageTexts::OperationFailed, Problem::Failed);
}

} // namespace bazarnova::ReportPainter
