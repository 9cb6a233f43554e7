#include "reports/ReportPainter.h"

#include "data/Amount.h"
#include "kernel/Messages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QGlyphRun>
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
    QTextLayout layout(text, font);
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

// One red pyramid a row, standing on the zero line in row order from left to right.
void paintChart(const PlacedChart &placed, QPainter &painter)
{
    const ReportChart &chart = placed.chart;
    painter.fillRect(chart.rect, Qt::white);
    if (placed.points.isEmpty())
        return;
    double highest = 0;
    double lowest = 0;
    for (const auto &point : placed.points) {
        highest = std::max(highest, double(point.second));
        lowest = std::min(lowest, double(point.second));
    }
    const double span = highest - lowest > 0 ? highest - lowest : 1;
    const QRectF area = chart.rect.adjusted(14, 8, -4, -12); // room for captions, labels and values
    const double zeroY = area.bottom() - (0 - lowest) / span * area.height();
    const double slot = area.width() / placed.points.size();
    painter.setPen(QPen(Qt::black, 0.2));
    painter.drawLine(QPointF(area.left(), zeroY), QPointF(area.right(), zeroY));
    painter.drawLine(QPointF(area.left(), area.top()), QPointF(area.left(), area.bottom()));

    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(3); // millimetres: the painter's unit here
    painter.setFont(font);
    for (qsizetype i = 0; i < placed.points.size(); ++i) {
        const auto &[label, value] = placed.points[i];
        const double centre = area.left() + slot * (i + 0.5);
        const double top = area.bottom() - (value - lowest) / span * area.height();
        QPolygonF pyramid;
        pyramid << QPointF(centre - slot * 0.35, zeroY) << QPointF(centre, top) << QPointF(centre + slot * 0.35, zeroY);
        painter.setBrush(QColor(220, 30, 30));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(pyramid);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(centre - slot / 2, area.bottom() + 1, slot, 5), Qt::AlignCenter, label);
        if (chart.showValues)
            painter.drawText(QRectF(centre - slot / 2, std::min(top, zeroY) - 5, slot, 4), Qt::AlignCenter,
                             amountText(value));
    }
    painter.setBrush(Qt::NoBrush);
    if (!chart.xCaption.isEmpty())
        painter.drawText(QRectF(area.left(), chart.rect.bottom() - 5, area.width(), 5), Qt::AlignCenter, chart.xCaption);
    if (!chart.yCaption.isEmpty()) {
        painter.save();
        painter.translate(chart.rect.left() + 4, area.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-area.height() / 2, -4, area.height(), 5), Qt::AlignCenter, chart.yCaption);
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
