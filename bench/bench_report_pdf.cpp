// Laying out a long list report with its page totals and writing it to PDF.
//   BAZARNOVA_BENCH_REPORT_ROWS  rows of the list; default 10,000 (about 290 pages)
#include "BulkYearFile.h"

#include "reports/ListReport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>


using namespace bazarnova;

static void ListReportToPdf(benchmark::State &state)
{
    const int count = bench::sizeFromEnvironment("BAZARNOVA_BENCH_REPORT_ROWS", 10'000);
    ReportRows rows;
    rows.fields = {"Code", "Name", "Count", "Price"};
    for (int i = 1; i <= count; ++i)
        rows.rows.append({i, QStringLiteral("کالاي نمونه شماره %1").arg(i), QString::number(i % 7 + 1),
                          QString::number(1000 * (i % 500 + 1))});
    const ReportTemplate templ = listReport({{"كد", "Code", 20}, {"نام كالا", "Name", 80},
                                            {"تعداد", "Count", 30, true}, {"مبلغ", "Price", 50, true}});
    const QString pdf = QDir(bench::benchDataFolder()).filePath(QStringLiteral("list-report.pdf"));
    int pages = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        ReportLayout layout(templ, rows);
        layout.setText("Memo1", "فروشگاه نور");
        layout.setText("Memo3", "گزارش موجودي کالا");
        const QList<ReportPage> laidOut = layout.pages();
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
BENCHMARK(ListReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
