#include "printing/ListReport.h"
#include "printing/ReportPainter.h"
#include "printing/ui/ReportPageView.h"
#include "printing/ui/ReportPreview.h"
#include "support/ModalDriver.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListExport.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace bazarnova;
using bazarnova::test::whenModalShown;

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void previewShowsThePagesAtTheZoom();
    void previewDrawsMixedTextAsTheImageDoes();
    void aLongReportIsPaintedAPageAtATime();
    void aChartsBarsNameTheirAmounts();
    void theReportsRowsSaveAsASheetByTheListsKey();
};

void ReportPreviewTest::previewShowsThePagesAtTheZoom()
{
    applyApplicationLook(*qApp);
    ReportRows rows;
    rows.fields = {"Name", "Price"};
    for (int i = 0; i < 60; ++i)
        rows.rows.append({QStringLiteral("کالا %1").arg(i), 1000 * i});
    ReportLayout layout(listReport({{"نام", "Name", 80}, {"مبلغ", "Price", 40, ColumnFormat::Amount, true}}), rows);
    const QList<ReportPage> pages = layout.pages();
    QVERIFY(pages.size() >= 2);

    int shownPages = 0;
    double zoom = 0;
    QSize shownSize;
    QSize pageAtZoom;
    QSize screenRoom;
    whenModalShown([&](QWidget *modal) {
        auto *view = modal ? modal->findChild<ReportPageView *>() : nullptr;
        QVERIFY(view);
        QTRY_VERIFY(view->pageCount() > 0);
        shownPages = view->pageCount();
        zoom = view->zoomFactor();
        shownSize = modal->size();
        pageAtZoom = QSize(qRound(pages.first().paper.width() / 25.4 * modal->logicalDpiX() * 1.25),
                           qRound(pages.first().paper.height() / 25.4 * modal->logicalDpiY() * 1.25));
        screenRoom = modal->screen()->availableSize();
        qobject_cast<QDialog *>(modal)->reject();
    });
    ReportPreview preview;
    preview.preview(pages, 1.25);
    QCOMPARE(shownPages, int(pages.size()));
    QCOMPARE(zoom, 1.25);
    // The window opens big enough for a whole page at the zoom, or as big as the screen.
    QVERIFY2(shownSize.width() >= qMin(pageAtZoom.width(), screenRoom.width()),
             qPrintable(QString::number(shownSize.width())));
    QVERIFY2(shownSize.height() >= qMin(pageAtZoom.height(), screenRoom.height()),
             qPrintable(QString::number(shownSize.height())));
}

namespace {

constexpr double kDotsPerMm = 150 / 25.4;

// A small A5 page of boxes mixing Persian with Latin words, digits and punctuation.
ReportPage mixedTextPage()
{
    ReportPage page;
    page.paper = QSizeF(148, 210);
    const QStringList texts = {QStringLiteral("شماره : 1"),        QStringLiteral("تست O'Brien"),
                               QStringLiteral("سیب 100%"),         QStringLiteral("مانده: 0"),
                               QStringLiteral("Sait: Email: SMS"), QStringLiteral("جمع کل : 12,500 ریال")};
    double top = 10;
    for (const QString &text : texts) {
        for (Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter}) {
            page.texts.append({QStringLiteral("box"), QRectF(10, top, 128, 8), text, alignment | Qt::AlignVCenter, 11,
                               false, false});
            top += 9;
        }
    }
    return page;
}

QImage blankImage(const ReportPage &page)
{
    QImage image((page.paper * kDotsPerMm).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void paintAtImageScale(const ReportPage &page, QPainter &painter)
{
    painter.scale(kDotsPerMm, kDotsPerMm);
    ReportPainter::paintPage(page, painter);
}

// The share of pixels that differ clearly between two images of one size (smoothing at a
// glyph's edge may differ a little between a glyph drawn from a cache and from its outline).
double differingShare(const QImage &a, const QImage &b)
{
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 128)
                ++differing;
    return double(differing) / (qint64(a.width()) * a.height());
}

} // namespace

// The preview records each page into a picture and replays it onto its view, under the
// program's right-to-left direction; what it shows must be the page the printer and PDF get.
void ReportPreviewTest::previewDrawsMixedTextAsTheImageDoes()
{
    applyApplicationLook(*qApp);
    qApp->setLayoutDirection(Qt::RightToLeft);
    const ReportPage page = mixedTextPage();

    QImage direct = blankImage(page);
    {
        QPainter painter(&direct);
        paintAtImageScale(page, painter);
    }

    QPicture picture;
    {
        QPainter painter(&picture);
        paintAtImageScale(page, painter);
    }
    QImage replayed = blankImage(page);
    {
        QPainter painter(&replayed);
        painter.drawPicture(0, 0, picture);
    }

    const double share = differingShare(direct, replayed);
    if (share > 0.001) {
        const QString folder = qEnvironmentVariable("BAZARNOVA_TEST_OUTPUT", QDir::tempPath());
        QDir().mkpath(folder);
        direct.save(folder + QStringLiteral("/mixed-text-direct.png"));
        replayed.save(folder + QStringLiteral("/mixed-text-replayed.png"));
    }
    QVERIFY2(share <= 0.001, qPrintable(QStringLiteral("%1 of the pixels differ").arg(share)));
}

// A list of 300 pages: the view holds a few pages whatever it is shown, and turns them by keys.
void ReportPreviewTest::aLongReportIsPaintedAPageAtATime()
{
    applyApplicationLook(*qApp);
    ReportRows rows;
    rows.fields = {"Name", "Price"};
    for (int i = 0; i < 10'000; ++i)
        rows.rows.append({QStringLiteral("کالا %1").arg(i), 1000 * i});
    ReportLayout layout(listReport({{"نام", "Name", 80}, {"مبلغ", "Price", 40, ColumnFormat::Amount, true}}), rows);
    ReportPageView view{ReportPages(std::move(layout))};
    view.resize(900, 1100);
    view.setZoomFactor(1.25);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.pageCount() > 250);
    const QString folder = qEnvironmentVariable("BAZARNOVA_TEST_OUTPUT", QDir::tempPath());
    view.grab().save(folder + QStringLiteral("/preview-first-page.png"));
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.currentPage(), view.pageCount() - 1);
    view.grab().save(folder + QStringLiteral("/preview-last-page.png"));
    for (int turn = 0; turn < 20; ++turn)
        QTest::keyClick(&view, Qt::Key_PageUp);
    QCOMPARE(view.currentPage(), view.pageCount() - 21);
    (void)view.grab();
    QVERIFY2(view.heldPages() <= 6, qPrintable(QString::number(view.heldPages())));
}

// On a chart the arrow keys go from bar to bar in reading order, each named with its amount.
void ReportPreviewTest::aChartsBarsNameTheirAmounts()
{
    ReportPage page;
    page.paper = QSizeF(280, 210);
    ReportChart chart;
    chart.rect = QRectF(10, 20, 260, 160);
    page.charts.append({chart, {{"فروردين", 1'500'000}, {"ارديبهشت", -250'000}}});
    ReportPageView view{ReportPages(QList<ReportPage>{page})};
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.chosenBar(), QStringLiteral("فروردين: 1,500,000"));
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.chosenBar(), QStringLiteral("ارديبهشت: -250,000"));
    // The first month's bar stands at the right.
    const QList<ReportPainter::ChartBar> bars = ReportPainter::chartBars(page.charts.first());
    QVERIFY(bars[0].column.left() > bars[1].column.left());
}

namespace {

// The file asked for is the one given; the shop's name and the message are kept.
struct GivenSheetFile : SheetDestination {
    QString path;
    QString suggested;
    QString told;
    QString chooseSheetFile(const QString &suggestedName) override
    {
        suggested = suggestedName;
        return path;
    }
    QString shopName() const override { return QStringLiteral("فروشگاه نور"); }
    void tell(const QString &message) override { told = message; }
};

QStringList csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// F12 in the preview saves the report's rows as a list's F12 does: the printed columns
// right to left under their headings, numbers as numbers, the title and period, the total;
// pages laid out beforehand (a sale) have no such command.
void ReportPreviewTest::theReportsRowsSaveAsASheetByTheListsKey()
{
    applyApplicationLook(*qApp);
    ReportRows rows;
    rows.fields = {"Name", "Count", "Price"};
    for (int i = 1; i <= 50; ++i)
        rows.rows.append({QStringLiteral("کالا %1").arg(i), i % 2 ? "1.5" : "2", qint64(1000) * i});
    ReportLayout layout(listReport({{"رديف", "[Line#]", 12},
                                    {"نام\nكالا", "Name", 80},
                                    {"تعداد", "Count", 20, ColumnFormat::Quantity},
                                    {"مبلغ", "Price", 40, ColumnFormat::Amount, true}}),
                        rows);
    layout.setText("Memo3", "فهرست كالا");
    layout.setText(ListReportBoxes::Period, ListReportTexts::period("1405/09/01", "1405/09/30"));
    const ReportPages pages(std::move(layout));
    QVERIFY(pages.count() >= 2);

    QTemporaryDir dir;
    GivenSheetFile destination;
    destination.path = dir.filePath("report.csv");
    SheetDestination::install(&destination);
    QStringList captions;
    whenModalShown([&](QWidget *modal) {
        for (QAction *action : modal->findChild<QToolBar *>()->actions())
            if (action->shortcut() == ListGrid::exportKey())
                captions << action->text();
        modal->grab().save(bazarnova::test::outputPath("preview-with-sheet-export.png"));
        QTest::keyClick(modal, Qt::Key_F12);
        qobject_cast<QDialog *>(modal)->reject();
    });
    ReportPreview preview;
    preview.preview(pages, 1);
    QCOMPARE(captions, QStringList{PreviewTexts::SaveSheet.section(" (", 0, 0)});
    QCOMPARE(destination.suggested, QStringLiteral("فهرست كالا.xlsx"));
    QCOMPARE(destination.told, ListExportTexts::Saved.arg(50).arg("report.csv"));
    const QStringList lines = csvLines(destination.path);
    QCOMPARE(lines.size(), 2 + 50 + 1);
    QCOMPARE(lines[0], QStringLiteral("فروشگاه نور - فهرست كالا - از تاريخ: 1405/09/01 تا تاريخ: 1405/09/30"));
    QCOMPARE(lines[1], QStringLiteral("رديف,نام كالا,تعداد,مبلغ"));
    QCOMPARE(lines[2], QStringLiteral("1,کالا 1,1.5,1000"));
    QCOMPARE(lines[51], QStringLiteral("50,کالا 50,2,50000"));
    QCOMPARE(lines[52], QStringLiteral("جمع,,,1275000"));

    // A sale's pages come laid out: no rows to save, and no command for it.
    captions.clear();
    destination.told.clear();
    whenModalShown([&](QWidget *modal) {
        for (QAction *action : modal->findChild<QToolBar *>()->actions())
            if (action->shortcut() == ListGrid::exportKey())
                captions << action->text();
        QTest::keyClick(modal, Qt::Key_F12);
        qobject_cast<QDialog *>(modal)->reject();
    });
    preview.preview(pages.all(), 1);
    SheetDestination::install(nullptr);
    QVERIFY(captions.isEmpty());
    QVERIFY(destination.told.isEmpty());
}

QTEST_MAIN(ReportPreviewTest)
#include "tst_report_preview.moc"
