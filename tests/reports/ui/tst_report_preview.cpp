/*
 * Opens the real print preview dialog on a report long enough for several pages, and checks that
 * it shows every page at the zoom asked for.
 */
#include "reports/ListReport.h"
#include "reports/ui/ReportPreview.h"
#include "support/ModalDriver.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

using namespace bazarnova;
using bazarnova::test::whenModalShown;

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void previewShowsThePagesAtTheZoom();
};

void ReportPreviewTest::previewShowsThePagesAtTheZoom()
{
    applyApplicationLook(*qApp);
    ReportRows rows;
    rows.fields = {"Name", "Price"};
    // Sixty rows overflow one page, so the page count compared below is more than one.
    for (int i = 0; i < 60; ++i)
        rows.rows.append({QStringLiteral("کالا %1").arg(i), 1000 * i});
    ReportLayout layout(listReport({{"نام", "Name", 80}, {"مبلغ", "Price", 40, true}}), rows);
    const QList<ReportPage> pages = layout.pages();
    QVERIFY(pages.size() >= 2);

    int shownPages = 0;
    double zoom = 0;
    // Set up before preview() is called, because the modal dialog holds that call until it is
    // closed.
    whenModalShown([&](QWidget *modal) {
        auto *view = modal ? modal->findChild<QPrintPreviewWidget *>() : nullptr;
        QVERIFY(view);
        // The pages are laid out after the dialog appears, so the count is polled while events
        // run.
        QTRY_VERIFY(view->pageCount() > 0);
        shownPages = view->pageCount();
        zoom = view->zoomFactor();
        // Closes the dialog, which lets preview() return to the checks below.
        qobject_cast<QDialog *>(modal)->reject();
    });
    ReportPreview preview;
    preview.preview(pages, 1.25);
    QCOMPARE(shownPages, int(pages.size()));
    QCOMPARE(zoom, 1.25);
}

QTEST_MAIN(ReportPreviewTest)
#include "tst_report_preview.moc"
