#include "reports/ReportPainter.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

namespace bazarnova::ReportPainter {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

QPageSize pageSizeOf(const ReportPage &page)
{
    return QPageSize(page.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

void paintPage(const ReportPage &page, QPainter &painter)
{
    painter.save();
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
        }
        const QRectF box(text.rect.topLeft() * kPointsPerMm, text.rect.size() * kPointsPerMm);
        if (text.framed)
            painter.drawRect(box);
        option.setAlignment(text.alignment);
        painter.drawText(box.adjusted(2, 0, -2, 0), text.text, option);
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
    return paintPages(pages, writer) ? succeeded() : failed(QStringLiteral("اشتباه در انجام عمليات"));
}

} // namespace bazarnova::ReportPainter
