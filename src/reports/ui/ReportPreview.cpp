/*
 * Shows report pages in Qt's print preview, with a PDF button added to its toolbar, or sends them
 * to a printer chosen in the print dialog. Paper, preview and PDF are all made by ReportPainter
 * from the same page list. An empty list opens no dialog in either method.
 */
#include "reports/ui/ReportPreview.h"

#include "reports/ReportPainter.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace bazarnova {

void ReportPreview::preview(const QList<ReportPage> &pages, double zoom)
{
    if (pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("پيش نمايش"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    // Qt asks for the pages whenever the preview must be drawn again, so the painting is a slot
    // and not a single call. Holding pages by reference works because exec() returns only once the
    // dialog is closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *target) { ReportPainter::paintPages(pages, *target); });
    // The view and the toolbar are the dialog's own inner widgets, found by type; if one is
    // absent, only its adjustment is skipped. Custom zoom keeps the given factor, 1.25 being 125
    // %, instead of fitting the page to the window.
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoom);
    }
    if (auto *tools = dialog.findChild<QToolBar *>()) {
        QAction *exportPdf = tools->addAction(QStringLiteral("PDF"));
        exportPdf->setToolTip(QStringLiteral("ذخيره به صورت PDF"));
        QObject::connect(exportPdf, &QAction::triggered, &dialog, [&] {
            const QString file = QFileDialog::getSaveFileName(&dialog, QStringLiteral("ذخيره به صورت PDF"), QString(),
                                                              QStringLiteral("PDF (*.pdf)"));
            // The name is empty when the user cancels the file dialog.
            if (!file.isEmpty())
                ReportPainter::writePdf(pages, file);
        });
    }
    dialog.exec();
}

void ReportPreview::print(const QList<ReportPage> &pages)
{
    if (pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() == QDialog::Accepted)
        ReportPainter::paintPages(pages, printer);
}

} // namespace bazarnova
