// A long list report with its page totals, the program's own way: to PDF straight from
// its pages (laid out one at a time as they are written) and through the preview object
// (its first page shown, then the export), beside a plain QPdfWriter loop drawing the same
// texts at the same places (the reference). Two sizes: a list of a busy month and the
// whole-year list of a large year; for each, the time to the preview's first page and the
// peak memory of the run.
//   BAZARNOVA_BENCH_REPORT_ROWS        rows of the smaller list; default 10,000 (about 290 pages)
//   BAZARNOVA_BENCH_REPORT_YEAR_ROWS   rows of the year's list; default 1,000,000 (about 29,000 pages)
#include "BulkYearFile.h"

#include "printing/ListReport.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPainter.h"
#include "printing/ui/ReportPageView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace bazarnova;

namespace {

// The rows as a query binds them: numbers as numbers, the name as text.
ReportRows benchRows(int count)
{
    ReportRows rows;
    rows.fields = {"Code", "Name", "Count", "Price"};
    rows.rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows.rows.append({i, QStringLiteral("کالاي نمونه شماره %1").arg(i), i % 7 + 1, qint64(1000) * (i % 500 + 1)});
    return rows;
}

int smallRows()
{
    return bench::sizeFromEnvironment("BAZARNOVA_BENCH_REPORT_ROWS", 10'000);
}

int yearRows()
{
    return bench::sizeFromEnvironment("BAZARNOVA_BENCH_REPORT_YEAR_ROWS", 1'000'000);
}

const ReportTemplate &benchTemplate()
{
    static const ReportTemplate templ = listReport({{"كد", "Code", 20},
                                                    {"نام كالا", "Name", 80},
                                                    {"تعداد", "Count", 30, ColumnFormat::Amount, true},
                                                    {"مبلغ", "Price", 50, ColumnFormat::Amount, true}});
    return templ;
}

// The program's pages: laid out when each is asked for.
ReportPages reportPages(ReportRows rows)
{
    ReportLayout layout(benchTemplate(), std::move(rows));
    layout.setText("Memo1", "فروشگاه نور");
    layout.setText("Memo3", "گزارش موجودي کالا");
    layout.setText("Memo4", "از 1405/01/01 تا 1405/12/29");
    return ReportPages(std::move(layout));
}

QString pdfPath(const char *name)
{
    return QDir(bench::benchDataFolder()).filePath(QLatin1String(name));
}

// What any program printing these pages does at the least: one PDF page a page, each
// text drawn in its box by QPainter::drawText, with the same fonts, lines and shades.
bool writeReference(const ReportPages &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(pages.page(0).paper, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double dotsPerMm = writer.logicalDpiX() / 25.4;
    constexpr double pointsPerMm = 72.0 / 25.4;
    QFont font(QStringLiteral("Noto Sans Arabic"));
    for (int index = 0; index < pages.count(); ++index) {
        if (index > 0)
            writer.newPage();
        const ReportPage page = pages.page(index);
        painter.save();
        painter.scale(dotsPerMm, dotsPerMm);
        for (const ReportShade &shade : page.shades)
            painter.fillRect(shade.rect, shade.colour);
        painter.setPen(QPen(Qt::black, 0.2));
        for (const QRectF &line : page.lines)
            painter.drawLine(line.topLeft(), line.bottomRight());
        painter.scale(1 / pointsPerMm, 1 / pointsPerMm);
        painter.setLayoutDirection(Qt::RightToLeft);
        for (const PlacedText &text : page.texts) {
            font.setPixelSize(qMax(1, qRound(text.fontSize)));
            font.setBold(text.bold);
            painter.setFont(font);
            const QRectF box(text.rect.topLeft() * pointsPerMm, text.rect.size() * pointsPerMm);
            if (text.framed)
                painter.drawRect(box);
            painter.drawText(box.adjusted(2, 0, -2, 0), int(text.alignment | Qt::AlignAbsolute), text.text);
        }
        painter.restore();
    }
    return painter.end();
}

// The processor time this program has used, in seconds: unlike the wall clock, other
// programs busy on the same machine do not move it.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// The preview object made over the pages and its first page painted, in milliseconds.
double firstPreviewPage(const ReportPages &pages)
{
    QElapsedTimer timer;
    timer.start();
    ReportPageView view(pages);
    view.resize(900, 1200);
    view.setZoomFactor(1.25);
    (void)view.grab();
    return timer.nsecsElapsed() / 1e6;
}

// One size: the preview's first page, then the report to PDF through the preview's pages
// and straight, and the reference, in turns, each timed on its own; the ratio is the
// report's time over the reference's, so that a busy or slow machine moves both alike.
// Wall-clock and processor time are both counted (cpu_ratio holds on a machine shared
// with other work). Up to 50,000 rows the reference draws pages laid out before its clock
// starts; past that they would not fit in memory, so it lays each out as it goes (and the
// ratio is the smaller for it).
static void ListReportToPdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    bench::resetPeakMemory();
    const bool preLaidOut = count <= 50'000;
    ReportPages referencePages = preLaidOut ? ReportPages(reportPages(benchRows(count)).all()) : ReportPages();
    double reportSeconds = 0, previewSeconds = 0, referenceSeconds = 0;
    double reportCpu = 0, referenceCpu = 0, firstPageMs = 0;
    QElapsedTimer timer;
    int pages = 0;
    for (auto _ : state) {
        // Each run binds its own rows (before its clock starts, as a screen's list is
        // there before the print) and lets them go at its end: one list lives at a time.
        double straight = 0;
        double cpu = 0;
        {
            ReportRows rows = benchRows(count);
            cpu = cpuSeconds();
            timer.start();
            const ReportPages report = reportPages(std::move(rows));
            pages = report.count();
            if (!ReportPainter::writePdf(report, pdfPath("list-report.pdf"))) {
                state.SkipWithError("PDF not written");
                break;
            }
            straight = timer.nsecsElapsed() / 1e9;
            reportCpu += cpuSeconds() - cpu;
        }

        {
            ReportRows rows = benchRows(count);
            timer.start();
            const ReportPages shown = reportPages(std::move(rows));
            firstPageMs += firstPreviewPage(shown);
            if (!ReportPainter::writePdf(shown, pdfPath("list-report-preview.pdf"))) {
                state.SkipWithError("PDF not written through the preview");
                break;
            }
            previewSeconds += timer.nsecsElapsed() / 1e9;
        }
        {
            const ReportPages reference = preLaidOut ? referencePages : reportPages(benchRows(count));
            cpu = cpuSeconds();
            timer.start();
            if (!writeReference(reference, pdfPath("list-report-reference.pdf"))) {
                state.SkipWithError("reference PDF not written");
                break;
            }
            referenceSeconds += timer.nsecsElapsed() / 1e9;
            referenceCpu += cpuSeconds() - cpu;
        }
        reportSeconds += straight;
        state.SetIterationTime(straight);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["pages"] = pages;
    state.counters["first_preview_page_ms"] = firstPageMs / iterations;
    state.counters["report_ms"] = reportSeconds * 1000 / iterations;
    state.counters["through_preview_ms"] = previewSeconds * 1000 / iterations;
    state.counters["reference_ms"] = referenceSeconds * 1000 / iterations;
    state.counters["ratio"] = referenceSeconds > 0 ? reportSeconds / referenceSeconds : 0;
    state.counters["preview_ratio"] = referenceSeconds > 0 ? previewSeconds / referenceSeconds : 0;
    state.counters["report_cpu_ms"] = reportCpu * 1000 / iterations;
    state.counters["reference_cpu_ms"] = referenceCpu * 1000 / iterations;
    state.counters["cpu_ratio"] = referenceCpu > 0 ? reportCpu / referenceCpu : 0;
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
    state.counters["pdf_MiB"] = double(QFile(pdfPath("list-report.pdf")).size()) / (1 << 20);
}

// The preview's first page alone on the year's list, with the memory it takes.
static void YearListFirstPreviewPage(benchmark::State &state)
{
    bench::resetPeakMemory();
    const int count = yearRows();
    double ms = 0;
    int pages = 0;
    for (auto _ : state) {
        ReportRows rows = benchRows(count);
        QElapsedTimer timer;
        timer.start();
        const ReportPages report = reportPages(std::move(rows));
        pages = report.count();
        firstPreviewPage(report);
        ms += timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["pages"] = pages;
    state.counters["first_preview_page_ms"] = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}

BENCHMARK(YearListFirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ListReportToPdf)->Unit(benchmark::kMillisecond)->Arg(smallRows())->Iterations(3)->UseManualTime();
BENCHMARK(ListReportToPdf)->Unit(benchmark::kMillisecond)->Arg(yearRows())->Iterations(1)->UseManualTime();
