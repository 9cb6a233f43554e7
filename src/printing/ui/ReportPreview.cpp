// The preview of laid-out pages at a zoom, with printing and PDF export.
#include "printing/ui/ReportPreview.h"

#include "kernel/Messages.h"
#include "printing/ReportPainter.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QtMath>

namespace bazarnova {

void ReportPreview::preview(const QList<ReportPage> &pages, double zoom)
{
    if (pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("پيش نمايش"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *target) { ReportPainter::paintPages(pages, *target); });
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoom);
    }
    // Room for a whole first page at the zoom, with the toolbar and the view's margins,
    // as far as the screen allows.
    const QSizeF paper = pages.first().paper;
    QSize wanted(qCeil(paper.width() / 25.4 * dialog.logicalDpiX() * zoom) + 120,
                 qCeil(paper.height() / 25.4 * dialog.logicalDpiY() * zoom) + 160);
    if (const QScreen *screen = dialog.screen())
        wanted = wanted.boundedTo(screen->availableSize());
    dialog.resize(wanted);
    if (auto *tools = dialog.findChild<QToolBar *>()) {
        QAction *exportPdf = tools->addAction(QStringLiteral("PDF"));
        exportPdf->setToolTip(QStringLiteral("ذخيره به صورت PDF (Ctrl+S)"));
        // The keyboard reaches it too: the preview's own tool buttons take no keys.
        exportPdf->setShortcut(QKeySequence::Save);
        QObject::connect(exportPdf, &QAction::triggered, &dialog, [&] {
            const QString file = QFileDialog::getSaveFileName(&dialog, QStringLiteral("ذخيره به صورت PDF"), QString(),
                                                              QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            if (const Status written = ReportPainter::writePdf(pages, file); !written)
                QMessageBox::warning(&dialog, QStringLiteral("اخطار"), written.error());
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
    if (dialog.exec() == QDialog::Accepted && !ReportPainter::paintPages(pages, printer))
        QMessageBox::warning(m_parent, QStringLiteral("اخطار"), MessageTexts::OperationFailed);
}

} // namespace bazarnova
