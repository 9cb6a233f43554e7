/*
 * Drives the yearly and monthly profit chart screens by key presses over a made-up year, and
 * checks the figures, captions and drawn bars that come out. ChartScene fills the books and hands
 * the screen a context whose report output is WatchedReports, so a chart asked for with Return is
 * kept in memory. The tests read the points and texts of the kept page, and the loss test also
 * paints it and measures its bars with redBars. Expected numbers are worked out from the amounts
 * in ChartScene, so a change there has to be carried into the tests.
 */
#include "printing/ReportPainter.h"
#include "reports/ui/ProfitChartScreen.h"
#include "support/AppFixture.h"
#include "support/InvoiceBooks.h"
#include "support/ReportFiles.h"
#include "widgets/ApplicationLook.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Keeps the pages previewed, and the caption of the screen while its chart was shown.
class WatchedReports : public ReportOutput {
public:
    void preview(const ReportPages &pages, double zoom) override
    {
        // Each preview replaces the last one, so previewed.first() is a page of the newest chart.
        previewed = pages.all();
        this->zoom = zoom;
        // Read during the call, because the waiting caption is gone again once the chart is done.
        // It stays empty when no window is active.
        captionWhileShown = QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString();
        ++previews;
    }
    void print(const ReportPages &) override {}
    QList<ReportPage> previewed;
    double zoom = 0;
    QString captionWhileShown;
    int previews = 0;
};

// A made-up year: a sale every month, twenty sales of 2,000,000,000 in Ordibehesht (a
// month's and the year's sums far past the 32-bit range), and in Mordad expenses above
// the month's gross profit.
struct ChartScene : AppFixture {
    // Pass false to leave out the twenty large sales. Beside a bar of 10,000,000,000 the loss of
    // 3,500,000 would be under a two-thousandth as tall, too small to measure in a picture.
    explicit ChartScene(bool pastThe32BitRange = true) : AppFixture(currentBackend())
    {
        InvoiceBooks books(db());
        // Dates are numbers of the form yyyymmdd: month 2 gives 14050203. The profit grows by
        // 100,000 a month, from 1,100,000 in month 1 to 2,200,000 in month 12.
        for (int month = 1; month <= 12; ++month)
            books.sale(14050000 + month * 100 + 3, 3'000'000 + month * 100'000, 2'000'000);
        for (int day = 1; day <= 20 && pastThe32BitRange; ++day)
            books.sale(14050200 + day, 2'000'000'000, 1'500'000'000);
        // Takes 200,000 − 150,000 = 50,000 off the profit of day 10 of Ordibehesht.
        books.saleReturn(14050210, 200'000, 150'000);
        // Mordad's gross is 3,500,000 − 2,000,000 = 1,500,000, so this expense turns its net into
        // −3,500,000.
        books.expense("1405/05/05", 5'000'000);
        books.expense("1405/02/07", 12'345);
        ShopSettings shop;
        shop.shopName = QStringLiteral("فروشگاه نور");
        session.setSettings(shop);
    }
    // Declared before charts, since members are built in order and the context takes this output.
    WatchedReports watched;
    AppContext charts{session, database, books, messages, drives, settings, files, watched, kLegacyShift};
};

// The red of the bars in a column of a page painted at 4 pixels a millimetre: the
// topmost and lowest red rows of each bar, right to left.
QList<std::pair<int, int>> redBars(const ReportPage &page)
{
    QImage image(int(page.paper.width() * 4), int(page.paper.height() * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(4, 4);
    ReportPainter::paintPage(page, painter);
    // The painter has to finish before the pixels are read.
    painter.end();
    const auto red = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        // Limits instead of one exact colour, so slightly different shades of red count too.
        return c.red() > 180 && c.green() < 90 && c.blue() < 90;
    };
    QList<std::pair<int, int>> bars;
    bool inBar = false;
    // In reading order: the bars run from right to left.
    for (int x = image.width() - 1; x >= 0; --x) {
        // −1 marks a column in which no red has been found yet.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (red(x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        // A column without red ends the bar. Bars are told apart only by such gaps, so two that
        // touched would count as one.
        if (top < 0) {
            inBar = false;
            continue;
        }
        if (!inBar)
            bars.append({top, bottom});
        // The bar's extent is the widest over its columns: the smallest top and the largest
        // bottom, as y grows downwards.
        bars.last().first = std::min(bars.last().first, top);
        bars.last().second = std::max(bars.last().second, bottom);
        inBar = true;
    }
    return bars;
}

} // namespace

class ProfitChartScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Rows of initTestCase_data are global data in Qt Test: each test function runs once for every
    // row, and the scene is built on the current backend.
    void initTestCase_data() { addBackendRows(); }
    void initTestCase() { applyApplicationLook(*qApp); }
    void yearlyNetByKeys();
    void monthlyByKeysKeepsItsChoices();
    void aLossHangsBelowTheLine();
};

void ProfitChartScreenTest::yearlyNetByKeys()
{
    ChartScene scene;
    ProfitChartScreen screen(scene.charts, ChartPeriod::Yearly);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("نمودار سالانه"));
    auto *kind = screen.findChild<SelectOnlyComboBox *>("profitKind");
    QVERIFY(kind->hasFocus());
    QCOMPARE(kind->currentText(), QStringLiteral("ناخالص"));
    screen.grab().save(outputPath("yearly-chart-screen.png"));

    // Gross first, for the net figures below.
    QTest::keyClick(kind, Qt::Key_Return);
    QCOMPARE(scene.watched.previews, 1);
    // Copied, because the next preview replaces the kept pages.
    const QList<std::pair<QString, qint64>> gross = scene.watched.previewed[0].charts[0].points;

    QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(kind->currentText(), QStringLiteral("خالص"));
    QTest::keyClick(kind, Qt::Key_Return);
    QCOMPARE(scene.watched.previews, 2);
    QCOMPARE(scene.watched.zoom, 0.94);
    QCOMPARE(scene.watched.captionWhileShown, QStringLiteral("لطفا چند لحظه منتظر بمانيد سيستم در حال تهيه نمودار..."));
    QCOMPARE(screen.windowTitle(), QStringLiteral("نمودارسالانه"));
    const ReportPage page = scene.watched.previewed.first();
    const QList<std::pair<QString, qint64>> net = page.charts[0].points;
    QCOMPARE(net.size(), 12);
    // Ordibehesht: 20 × 500,000,000 of sales' profit, 3,200,000 − 2,000,000 more, less
    // a return's 50,000 and the month's expenses: exact, past 2,147,483,647.
    QCOMPARE(net[1], (std::pair<QString, qint64>("ارديبهشت", 10'000'000'000 + 1'200'000 - 50'000 - 12'345)));
    // Index 4 is Mordad: a net of −3,500,000, so a loss keeps its sign.
    QCOMPARE(net[4].second, qint64(3'500'000 - 2'000'000 - 5'000'000));
    const QList<qint64> expenses{0, 12'345, 0, 0, 5'000'000, 0, 0, 0, 0, 0, 0, 0};
    qint64 total = 0;
    // Net must be gross less that month's expenses, for every month. The return is already in the
    // gross figures and so is not in the list.
    for (int m = 0; m < 12; ++m) {
        QCOMPARE(net[m].second, gross[m].second - expenses[m]);
        total += net[m].second;
    }
    // The total comes to 10,014,737,655 and is printed without digit grouping.
    QCOMPARE(page.textsOf("Memo1"), QStringList{QStringLiteral("جمع کل سود خالص در طي يکسال:  %1").arg(total)});
    QCOMPARE(page.textsOf("Memo3"), QStringList{QStringLiteral("نمودار سود خالص سال  1405 فروشگاه نور")});
    QVERIFY(total > 2'147'483'647);
    QVERIFY(writePdfAndPictures(scene.watched.previewed, "yearly-chart", 80));

    // Next time the list starts at gross again; Esc closes the screen, asking nothing.
    screen.reject();
    // The same screen object is shown again, so kind still points to its list and the reset is the
    // screen's own doing.
    QVERIFY(showActive(&screen));
    QCOMPARE(kind->currentText(), QStringLiteral("ناخالص"));
    QTest::keyClick(kind, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    QCOMPARE(scene.messages.shown().size(), 0);
}

void ProfitChartScreenTest::monthlyByKeysKeepsItsChoices()
{
    ChartScene scene;
    ProfitChartScreen screen(scene.charts, ChartPeriod::Monthly);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("نمودار ماهانه"));
    auto *month = screen.findChild<SelectOnlyComboBox *>("month");
    auto *kind = screen.findChild<SelectOnlyComboBox *>("profitKind");
    QVERIFY(month->hasFocus());
    QCOMPARE(month->currentText(), QStringLiteral("فروردين"));
    // Down moves the list from Farvardin to Ordibehesht; Return then passes the focus on to the
    // kind of profit instead of drawing the chart.
    QTest::keyClick(month, Qt::Key_Down);
    QTest::keyClick(month, Qt::Key_Return);
    QVERIFY(kind->hasFocus());
    QTest::keyClick(kind, Qt::Key_Down);
    screen.grab().save(outputPath("monthly-chart-screen.png"));
    QTest::keyClick(kind, Qt::Key_Return);
    QCOMPARE(scene.watched.previews, 1);
    QCOMPARE(screen.windowTitle(), QStringLiteral("نمودارماهانه"));
    const ReportPage page = scene.watched.previewed.first();
    const QList<std::pair<QString, qint64>> days = page.charts[0].points;
    QCOMPARE(days.size(), 31);
    QCOMPARE(days[0], (std::pair<QString, qint64>("01", 500'000'000)));
    // Day 3 has both a large sale and the month's ordinary one, 3,200,000 − 2,000,000 = 1,200,000.
    // Days 7 and 10 below carry the expense and the return.
    QCOMPARE(days[2].second, qint64(500'000'000 + 1'200'000));
    QCOMPARE(days[6].second, qint64(500'000'000 - 12'345));
    QCOMPARE(days[9].second, qint64(500'000'000 - 50'000));
    // The large sales end on day 20, yet a day without any entry still has its point, with zero.
    QCOMPARE(days[30].second, qint64(0));
    QCOMPARE(page.textsOf("Memo3"), QStringList{QStringLiteral("نمودار سود خالص ماه ارديبهشت فروشگاه نور")});
    // The same sum as Ordibehesht's point in the yearly net chart.
    QCOMPARE(page.textsOf("Memo1"),
             QStringList{
                 QStringLiteral("جمع کل سود خالص در طي يکماه:  %1").arg(10'000'000'000 + 1'200'000 - 50'000 - 12'345)});
    QVERIFY(writePdfAndPictures(scene.watched.previewed, "monthly-chart", 80));

    // The lists keep their choices for the next visit.
    screen.reject();
    QVERIFY(showActive(&screen));
    QCOMPARE(month->currentText(), QStringLiteral("ارديبهشت"));
    QCOMPARE(kind->currentText(), QStringLiteral("خالص"));
    QVERIFY(month->hasFocus());
    QTest::keyClick(month, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
}

void ProfitChartScreenTest::aLossHangsBelowTheLine()
{
    // Without the large sales Ordibehesht still earns 1,200,000 − 50,000 − 12,345 = 1,137,655, so
    // Mordad is the only loss.
    ChartScene scene(false);
    ProfitChartScreen screen(scene.charts, ChartPeriod::Yearly);
    QVERIFY(showActive(&screen));
    auto *kind = screen.findChild<SelectOnlyComboBox *>("profitKind");
    QTest::keyClick(kind, Qt::Key_Down);
    QTest::keyClick(kind, Qt::Key_Return);
    const ReportPage page = scene.watched.previewed.first();
    QCOMPARE(page.charts[0].points[4].second, qint64(3'500'000 - 2'000'000 - 5'000'000));
    // Every bar stands on one line, Mordad's loss hangs below it, and the taller profit
    // of a later month reaches higher.
    const QList<std::pair<int, int>> bars = redBars(page);
    QCOMPARE(bars.size(), 12);
    // The first month is a profit, so the lowest red row of its bar lies on the zero line.
    const int zeroLine = bars[0].second;
    // All months but Mordad (index 4) end at the line. Two pixels, half a millimetre at this
    // scale, are allowed for rounding; a failure names the month's index.
    for (int m : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
        QVERIFY2(std::abs(bars[m].second - zeroLine) <= 2, qPrintable(QString::number(m)));
    // For the loss it is the top of the bar that touches the line, and its bottom lies more than
    // 20 pixels, 5 mm, below.
    QVERIFY(std::abs(bars[4].first - zeroLine) <= 2);
    QVERIFY(bars[4].second > zeroLine + 20);
    // A smaller row is higher on the page: 2,200,000 in the last month against 1,100,000 in the
    // first.
    QVERIFY(bars[11].first < bars[0].first);
    QVERIFY(writePdfAndPictures(scene.watched.previewed, "yearly-chart-loss", 80));
}

QTEST_MAIN(ProfitChartScreenTest)
#include "tst_profit_chart_screen.moc"
