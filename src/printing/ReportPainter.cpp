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
#include <QPdfWriter>
#include <QPolygonF>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace bazarnova::ReportPainter {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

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
void drawText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, qreal leading,
              const QTextOption &option, bool keepsGlyphs)
{
    // A "\n" in a box's text starts a new line (the layout reads only its own separator).
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    layout.setTextOption(option);
    // Shaped once: breaking the lines and reading the glyphs out share the shaping.
    layout.setCacheEnabled(true);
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
    const Qt::Alignment alignment = option.alignment();
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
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

} // namespace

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
        painter.drawText(QRectF(box.topLeft() * kTenths, box.size() * kTenths), flags, text);
        painter.restore();
    }

private:
    static constexpr double kTenths = 10;
    void setSize(double size) { m_font.setPixelSize(std::max(1, qRound(size * kTenths))); }
    QFont m_font;
};

// One red pyramid a row in row order from left to right, standing on the zero line, or
// hanging from it for a loss; the value axis marked in round amounts.
void paintChart(const PlacedChart &placed, QPainter &painter)
{
    const ReportChart &chart = placed.chart;
    painter.fillRect(chart.rect, Qt::white);
    if (placed.points.isEmpty())
        return;
    constexpr double kTextSize = 3;   // mm
    constexpr double kMarkSize = 2.6; // mm
    double highest = 0;
    double lowest = 0;
    for (const auto &point : placed.points) {
        highest = std::max(highest, double(point.second));
        lowest = std::min(lowest, double(point.second));
    }
    const double step = axisStep(highest - lowest);
    const double top = std::ceil(highest / step) * step;
    const double bottom = std::floor(lowest / step) * step;
    const double span = top - bottom > 0 ? top - bottom : step;

    ChartLettering texts;
    double markWidth = 0;
    for (double mark = bottom; mark <= top + step / 2; mark += step)
        markWidth = std::max(markWidth, texts.width(amountText(qint64(mark)), kMarkSize));
    const double captionRoom = chart.yCaption.isEmpty() ? 0 : 6;
    const QRectF area = chart.rect.adjusted(captionRoom + markWidth + 2, chart.showValues ? 7 : 3, -3,
                                            chart.xCaption.isEmpty() ? -7 : -13);
    const auto yOf = [&](double value) { return area.bottom() - (value - bottom) / span * area.height(); };
    const double zeroY = yOf(0);

    painter.setPen(Qt::black);
    for (double mark = bottom; mark <= top + step / 2; mark += step) {
        const double y = yOf(mark);
        painter.setPen(QPen(QColor(210, 210, 210), 0.15));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(area.left() - markWidth - 1.5, y - 2, markWidth, 4), amountText(qint64(mark)),
                   kMarkSize, Qt::AlignRight | Qt::AlignVCenter);
    }
    const double slot = area.width() / placed.points.size();
    for (qsizetype i = 0; i < placed.points.size(); ++i) {
        const auto &[label, value] = placed.points[i];
        const double centre = area.left() + slot * (i + 0.5);
        const double tip = yOf(double(value));
        QPolygonF pyramid;
        pyramid << QPointF(centre - slot * 0.35, zeroY) << QPointF(centre, tip) << QPointF(centre + slot * 0.35, zeroY);
        painter.setBrush(QColor(220, 30, 30));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(pyramid);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(centre - slot / 2, area.bottom() + 1, slot, 5), label, kTextSize, Qt::AlignCenter);
        if (chart.showValues) {
            // Above a profit's tip, below a loss's.
            const QRectF box = value < 0 ? QRectF(centre - slot / 2, tip + 0.5, slot, 4)
                                         : QRectF(centre - slot / 2, tip - 4.5, slot, 4);
            texts.draw(painter, box.adjusted(0.3, 0, -0.3, 0), amountText(value), kTextSize, Qt::AlignCenter);
        }
    }
    painter.setPen(QPen(Qt::black, 0.25));
    painter.drawLine(QPointF(area.left(), zeroY), QPointF(area.right(), zeroY));
    painter.drawLine(QPointF(area.left(), area.top()), QPointF(area.left(), area.bottom()));
    if (!chart.xCaption.isEmpty())
        texts.draw(painter, QRectF(area.left(), chart.rect.bottom() - 6, area.width(), 5), chart.xCaption, kTextSize,
                   Qt::AlignCenter);
    if (!chart.yCaption.isEmpty()) {
        painter.save();
        painter.translate(chart.rect.left() + 3, area.center().y());
        painter.rotate(-90);
        texts.draw(painter, QRectF(-area.height() / 2, -2.5, area.height(), 5), chart.yCaption, kTextSize,
                   Qt::AlignCenter);
        painter.restore();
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

bool paintPages(const QList<ReportPage> &pages, QPagedPaintDevice &device)
{
    if (pages.isEmpty())
        return false;
    device.setPageSize(pageSizeOf(pages.first()));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0) {
            device.setPageSize(pageSizeOf(pages[index]));
            device.newPage();
        }
        painter.save();
        const double dotsPerMm = device.logicalDpiX() / 25.4;
        painter.scale(dotsPerMm, device.logicalDpiY() / 25.4);
        paintPage(pages[index], painter);
        painter.restore();
    }
    return painter.end();
}

Status writePdf(const QList<ReportPage> &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Bazarnova"));
    return paintPages(pages, writer) ? succeeded() : failed(MessageTexts::OperationFailed, Problem::Failed);
}

} // namespace bazarnova::ReportPainter
