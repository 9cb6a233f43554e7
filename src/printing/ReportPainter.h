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
// Every page onto a paged device (a printer or a PDF writer), one sheet each.
bool paintPages(const QList<ReportPage> &pages, QPagedPaintDevice &device);
// Every page into a PDF file.
Status writePdf(const QList<ReportPage> &pages, const QString &path);

} // namespace ReportPainter
} // namespace bazarnova
