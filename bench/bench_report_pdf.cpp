// Laying out a long list report with its page totals and writing it to PDF, beside a
// plain QPdfWriter loop that draws the same texts at the same places (the reference).
//   BAZARNOVA_BENCH_REPORT_ROWS  rows of the list; default 10,000 (about 290 pages)
#include "BulkYearFile.h"

#include "printing/ListReport.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPainter.h"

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

ReportRows benchRows()
{
    const int count = bench::sizeFromEnvironment("BAZARNOVA_BENCH_REPORT_ROWS", 10'000);
    ReportRows rows;
    rows.fields = {"Code", "Name", "Count", "Price"};
    for (int i = 1; i <= count; ++i)
        rows.rows.append({i, QStringLiteral("کالاي نمونه شماره %1").arg(i), QString::number(i % 7 + 1),
                          QString::number(1000 * (i % 500 + 1))});
    return rows;
}

const ReportTemplate &benchTemplate()
{
    static const ReportTemplate templ = listReport({{"كد", "Code", 20},
                                                    {"نام كالا", "Name", 80},
                                                    {"تعداد", "Count", 30, ColumnFormat::Amount, true},
                                                    {"مبلغ", "Price", 50, ColumnFormat::Amount, true}});
    return templ;
}

QList<ReportPage> layOut(const ReportRows &rows)
{
    ReportLayout layout(benchTemplate(), rows);
    layout.setText("Memo1", "فروشگاه نور");
    layout.setText("Memo3", "گزارش موجودي کالا");
    return layout.pages();
}

QString pdfPath(const char *name)
{
    return QDir(bench::benchDataFolder()).filePath(QLatin1String(name));
}

// What any program printing these pages does at the least: one PDF page a page, each
// text drawn in its box by QPainter::drawText, with the same fonts, lines and shades.
bool writeReference(const QList<ReportPage> &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(pages.first().paper, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double dotsPerMm = writer.logicalDpiX() / 25.4;
    constexpr double pointsPerMm = 72.0 / 25.4;
    QFont font(QStringLiteral("Noto Sans Arabic"));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const ReportPage &page = pages[index];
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

static void ListReportToPdf(benchmark::State &state)
{
    const ReportRows rows = benchRows();
    const QString pdf = pdfPath("list-report.pdf");
    int pages = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        const QList<ReportPage> laidOut = layOut(rows);
        pages = int(laidOut.size());
        if (!ReportPainter::writePdf(laidOut, pdf)) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
    state.counters["pdf_MiB"] = double(QFile(pdf).size()) / (1 << 20);
}

// The report (laid out and written) and the reference (writing pages laid out before the
// clock starts) in turns, each timed on its own; the ratio is the report's time over
// the reference's, so that a busy or slow machine moves both alike. Wall-clock and
// processor time are both counted (cpu_ratio holds on a machine shared with other work).
static void ListReportToPdf_BesideReference(benchmark::State &state)
{
    const ReportRows rows = benchRows();
    const QList<ReportPage> referencePages = layOut(rows);
    double reportSeconds = 0;
    double referenceSeconds = 0;
    double reportCpu = 0;
    double referenceCpu = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        double cpu = cpuSeconds();
        timer.start();
        const QList<ReportPage> laidOut = layOut(rows);
        const double laidOutSeconds = timer.nsecsElapsed() / 1e9;
        if (!ReportPainter::writePdf(laidOut, pdfPath("list-report-timed.pdf"))) {
            state.SkipWithError("PDF not written");
            break;
        }
        const double report = timer.nsecsElapsed() / 1e9;
        reportCpu += cpuSeconds() - cpu;
        cpu = cpuSeconds();
        timer.start();
        if (!writeReference(referencePages, pdfPath("list-report-reference.pdf"))) {
            state.SkipWithError("reference PDF not written");
            break;
        }
        referenceSeconds += timer.nsecsElapsed() / 1e9;
        referenceCpu += cpuSeconds() - cpu;
        reportSeconds += report;
        state.counters["layout_ms"] += laidOutSeconds * 1000;
        state.SetIterationTime(report);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["layout_ms"] = state.counters["layout_ms"] / iterations;
    state.counters["report_ms"] = reportSeconds * 1000 / iterations;
    state.counters["reference_ms"] = referenceSeconds * 1000 / iterations;
    state.counters["ratio"] = referenceSeconds > 0 ? reportSeconds / referenceSeconds : 0;
    state.counters["report_cpu_ms"] = reportCpu * 1000 / iterations;
    state.counters["reference_cpu_ms"] = referenceCpu * 1000 / iterations;
    state.counters["cpu_ratio"] = referenceCpu > 0 ? reportCpu / referenceCpu : 0;
}

BENCHMARK(ListReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ListReportToPdf_BesideReference)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
