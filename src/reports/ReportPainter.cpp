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
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ReportShade &shade : page.shades)
        painter.fillRect(shade.rect, shade.colour);
    painter.setPen(QPen(Qt::black, 0.2));
    for (const QRectF &line : page.lines)
        painter.drawLine(line.topLeft(), line.bottomRight());
    for (const PlacedText &text : page.texts) {
        QFont font(QStringLiteral("Noto Sans Arabic"));
        // Font sizes are points: drawn in a unit of one point, a pixel size of n is n points
        // on any device.
        font.setPixelSize(qMax(1, qRound(text.fontSize)));
        font.setBold(text.bold);
        painter.save();
        painter.scale(1 / kPointsPerMm, 1 / kPointsPerMm);
        painter.setFont(font);
        const QRectF box(text.rect.topLeft() * kPointsPerMm, text.rect.size() * kPointsPerMm);
        if (text.framed)
            painter.drawRect(box);
        QTextOption option(text.alignment);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        painter.drawText(box.adjusted(2, 0, -2, 0), text.text, option);
        painter.restore();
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
