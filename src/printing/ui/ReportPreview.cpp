// The preview of laid-out pages at a zoom, with printing and PDF export.
#include "printing/ui/ReportPreview.h"

#include "kernel/Messages.h"
#include "printing/ListReport.h"
#include "printing/ReportPainter.h"
#include "printing/ui/ReportPageView.h"
#include "values/Dates.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/ListExport.h"
#include "widgets/ListGrid.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

namespace bazarnova {

// Both numbers count from one: the caller adds one to the view's page index before it gets here.
QString PreviewTexts::pageOf(int page, int pages)
{
    return QStringLiteral("صفحه %1 از %2").arg(page).arg(pages);
}

namespace {

// The print dialog, then the pages to the printer, the job named after the report.
bool printPages(const ReportPages &pages, QWidget *parent)
{
    // The dialog below works on this same printer, so what the user picks there (printer, copies,
    // paper) is what paintPages prints with. HighResolution asks for the printer's own resolution
    // instead of the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.title());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A cancelled dialog and a failed painting both return false, but only the failure shows a
    // message. The preview closes on true alone, so after either it stays open for another try.
    if (!ReportPainter::paintPages(pages, printer)) {
        QMessageBox::warning(parent, QStringLiteral("اخطار"), MessageTexts::OperationFailed);
        return false;
    }
    return true;
}

// The save dialog for the PDF: a file name is typed in Latin letters, whatever layout
// the last Persian box left on; the layout is given back afterwards.
void exportPdf(const ReportPages &pages, QWidget *parent)
{
    // The instance can be null, so each use is guarded; English is then assumed as the earlier
    // layout and nothing is switched back.
    KeyboardLayout *keyboard = KeyboardLayout::instance();
    const InputLanguage before = keyboard ? keyboard->current() : InputLanguage::English;
    if (keyboard)
        keyboard->switchToEnglish();
    QFileDialog dialog(parent, PreviewTexts::SavePdfCaption);
    // Qt's own dialog is needed because the name box is looked up below as a child widget, which a
    // native dialog does not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // A name typed without an ending gets this one: "march" is saved as "march.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString proposed = ReportPreview::proposedPdfPath(pages.title(), TodayDate(SystemClock()));
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
    // The proposed name is selected: a name typed instead replaces it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // The zero timer fires once exec() runs its event loop, when the dialog is up and its name
        // box can take the focus. With the dialog as the timer's context, the call is dropped if
        // the dialog is gone first.
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            name->setFocus();
            name->selectAll();
        }
    });
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Restored before the cancel check, so both ways out give the layout back. Only Farsi needs
    // it, as English is already on.
    if (keyboard && before == InputLanguage::Farsi)
        keyboard->switchToFarsi();
    if (!chosen)
        return;
    const QString file = dialog.selectedFiles().first();
    if (const Status written = ReportPainter::writePdf(pages, file); !written)
        QMessageBox::warning(parent, QStringLiteral("اخطار"), written.error());
}

} // namespace

void ReportPreview::exportRows(const ReportPages &pages)
{
    // Only pages that still carry their layout have rows to write; for others the call does
    // nothing.
    const ReportLayout *layout = pages.layout();
    if (!layout)
        return;
    const QList<ReportLayout::RowColumn> columns = layout->rowColumns();
    QList<SheetColumn> sheetColumns;
    for (const ReportLayout::RowColumn &column : columns)
        sheetColumns << SheetColumn{column.title, column.summed};
    // The period is read back from its box on the first page, so a report without that box exports
    // with an empty period.
    const QStringList periods = pages.page(0).textsOf(ListReportBoxes::Period);
    const ReportRows &rows = layout->rows();
    exportSheetRows(pages.title(), periods.isEmpty() ? QString() : periods.first().trimmed(), sheetColumns,
                    int(rows.rows.size()), [&](int row, int column) {
                        // A column with a negative field has no data behind it and gets the row's
                        // number, counted from one: row 0 writes 1. Other columns take the raw
                        // field value, not the printed text.
                        const int field = columns[column].field;
                        return field < 0 ? SheetValue::ofWhole(row + 1) : sheetValueOf(rows.rows.value(row, field));
                    });
}

QString ReportPreview::proposedPdfPath(const QString &title, const QString &today)
{
    // simplified() turns line breaks and runs of spaces into single spaces, and trimmed() drops
    // the joining space when the title or the date is empty.
    QString name = (title.simplified() + QLatin1Char(' ') + today).trimmed();
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|]"));
    // Each unfit character becomes its own dash, the date's slashes among them: title "Sales 1/2"
    // with today "1403/05/02" gives "Sales 1-2 1403-05-02.pdf".
    name.replace(unfit, QStringLiteral("-"));
    if (name.isEmpty())
        name = QStringLiteral("report");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void ReportPreview::preview(const ReportPages &pages, double zoom)
{
    // An empty report opens no window; page(0), used below for the window size, needs at least one
    // page.
    if (pages.isEmpty())
        return;
    // The dialog lives on the stack and exec() blocks until it closes, so the actions below may
    // hold the dialog and pages by reference.
    QDialog dialog(m_parent);
    dialog.setWindowTitle(pages.title().isEmpty() ? PreviewTexts::Caption
                                                  : PreviewTexts::Caption + QStringLiteral(" - ") + pages.title());
    dialog.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tools = new QToolBar(&dialog);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *view = new ReportPageView(pages, &dialog);
    view->setZoomFactor(zoom);
    auto *status = new QStatusBar(&dialog);
    status->setSizeGripEnabled(false);
    auto *pageLabel = new QLabel(&dialog);
    auto *barLabel = new QLabel(&dialog);
    status->addWidget(pageLabel);
    status->addWidget(barLabel, 1);
    layout->addWidget(tools);
    layout->addWidget(view, 1);
    layout->addWidget(status);

    // Adds one toolbar button. Its label is the text before " (", and the whole text, key
    // included, becomes the tooltip: "چاپ (Ctrl+P)" shows as "چاپ". An empty key leaves the action
    // without a shortcut, so for those the key named in the text is not bound here.
    const auto add = [&](const QString &text, const QKeySequence &key, auto &&act) {
        QAction *action = tools->addAction(text.section(QLatin1String(" ("), 0, 0));
        action->setToolTip(text);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &dialog, act);
        return action;
    };
    // Printed from the preview, the report is done with: the preview closes.
    add(PreviewTexts::Print, QKeySequence::Print, [&] {
        if (printPages(pages, &dialog))
            dialog.accept();
    });
    add(PreviewTexts::SavePdf, QKeySequence::Save, [&] { exportPdf(pages, &dialog); });
    // The report's rows to a sheet, on the key every list exports with; pages laid out
    // beforehand (a sale, a chart) have no rows to give.
    if (pages.layout())
        add(PreviewTexts::SaveSheet, ListGrid::exportKey(), [&] { exportRows(pages); });
    tools->addSeparator();
    // Zooming in multiplies by the factor that zooming out divides by, so one step each way
    // returns to the same zoom.
    add(PreviewTexts::ZoomIn, QKeySequence::ZoomIn, [view] { view->setZoomFactor(view->zoomFactor() * 1.25); });
    add(PreviewTexts::ZoomOut, QKeySequence::ZoomOut, [view] { view->setZoomFactor(view->zoomFactor() / 1.25); });
    tools->addSeparator();
    add(PreviewTexts::FirstPage, {}, [view] { view->setCurrentPage(0); });
    add(PreviewTexts::PreviousPage, {}, [view] { view->setCurrentPage(view->currentPage() - 1); });
    add(PreviewTexts::NextPage, {}, [view] { view->setCurrentPage(view->currentPage() + 1); });
    add(PreviewTexts::LastPage, {}, [view] { view->setCurrentPage(view->pageCount() - 1); });
    tools->addSeparator();
    add(PreviewTexts::Close, {}, [&dialog] { dialog.reject(); });

    const auto showPage = [pageLabel, view](int page) {
        pageLabel->setText(PreviewTexts::pageOf(page + 1, view->pageCount()));
    };
    // Set once by hand, since the signal connected next reports only later page changes.
    showPage(0);
    QObject::connect(view, &ReportPageView::currentPageChanged, pageLabel, showPage);
    QObject::connect(view, &ReportPageView::barChosen, barLabel, &QLabel::setText);

    // Room for a whole first page at the zoom, with the toolbar and the view's margins,
    // as far as the screen allows.
    const QSizeF paper = pages.page(0).paper;
    // Paper millimetres become inches, then logical pixels, rounded up. At 96 dpi and zoom 1, a
    // 210 × 280 page gives 794 + 60 = 854 wide and 1059 + 110 = 1169 high.
    QSize wanted(qCeil(paper.width() / 25.4 * dialog.logicalDpiX() * zoom) + 60,
                 qCeil(paper.height() / 25.4 * dialog.logicalDpiY() * zoom) + 110);
    if (const QScreen *screen = dialog.screen())
        wanted = wanted.boundedTo(screen->availableSize());
    dialog.resize(wanted);
    // Keys pressed right after opening go to the page view, not to a toolbar button.
    view->setFocus();
    dialog.exec();
}

// The result of printPages is dropped, as there is no preview to close here.
void ReportPreview::print(const ReportPages &pages)
{
    if (!pages.isEmpty())
        printPages(pages, m_parent);
}

} // namespace bazarnova
