#pragma once

#include "printing/ReportLayout.h"
#include "values/Outcome.h"

class QPainter;
class QPagedPaintDevice;

namespace bazarnova {

// Paints laid-out pages: the same pages go to the preview, the printer and PDF.
namespace ReportPainter {

// One page onto a painter whose unit is already the millimetre.
void paintPage(const ReportPage &page, QPainter &painter);
// What a box's text takes, in millimetres, wrapped in a box of this width as it is
// painted: its widest line and the height of its lines.
QSizeF textExtent(const QString &text, double width, double fontSize, bool bold);
// Whether a placed text shows whole in its box: no line cut off at its sides or its foot.
bool fits(const PlacedText &text);

// Every page onto a paged device (a printer or a PDF writer), one sheet each, laid out
// as it is painted.
bool paintPages(const ReportPages &pages, QPagedPaintDevice &device);
// Every page into a PDF file.
Status writePdf(const ReportPages &pages, const QString &path);

// A bar of a chart as the page shows it: the column it stands in, and its label and
// amount as a reader is told them.
struct ChartBar {
    QRectF column;
    QString text;
};
QList<ChartBar> chartBars(const PlacedChart &chart);

} // namespace ReportPainter
} // namespace bazarnova
