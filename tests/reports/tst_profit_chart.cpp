/*
 * Checks the profit charts from booked invoices and expenses to the printed page, once for each
 * backend row. InvoiceBooks stores the entries, and ProfitCharts sums them for a range of dates or
 * makes a run with one point per month or per day. Each run also replaces the bars kept in
 * Nemodar, so that table shows the last chart that succeeded, while the returned run keeps its own
 * points and can be printed after a later chart was made.
 */
#include "reports/ProfitChart.h"
#include "support/AppFixture.h"
#include "support/InvoiceBooks.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

QList<qint64> profits(const ProfitChartRun &run)
{
    QList<qint64> result;
    for (const ChartPoint &point : run.points)
        result << point.profit;
    return result;
}

} // namespace

class ProfitChartTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added in initTestCase_data form Qt Test's global data table: every test function is run
    // again for each of them, and currentBackend() gives the fixture the backend to use.
    void initTestCase_data() { addBackendRows(); }
    void periodFigures_data();
    void periodFigures();
    void yearPastThe32BitRange();
    void monthOfDaysWithALoss();
    void daysThatAreNotThere();
    void aChartThatFailsLeavesTheLastOne();
};

void ProfitChartTest::periodFigures_data()
{
    QTest::addColumn<QString>("books");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("net");
    QTest::newRow("a sale") << "sale" << qint64(300000) << qint64(300000);
    // Expenses touch only the net figure: 300,000 gross less 50,000 leaves 250,000.
    QTest::newRow("a sale and expenses") << "sale expense" << qint64(300000) << qint64(250000);
    // A return takes back the profit on the returned goods and not their price: 300,000 - (200,000
    // - 150,000) = 250,000.
    QTest::newRow("a sale and a return") << "sale return" << qint64(250000) << qint64(250000);
    QTest::newRow("purchases do not count") << "sale purchase" << qint64(300000) << qint64(300000);
    QTest::newRow("another year does not count") << "sale lastyear" << qint64(300000) << qint64(300000);
    QTest::newRow("nothing") << "" << qint64(0) << qint64(0);
    QTest::newRow("expenses only: a loss") << "expense" << qint64(0) << qint64(-50000);
}

void ProfitChartTest::periodFigures()
{
    QFETCH(QString, books);
    QFETCH(qint64, gross);
    QFETCH(qint64, net);
    AppFixture app(currentBackend());
    InvoiceBooks kept(app.db());
    // Skipping empty parts makes the row "nothing" an empty list rather than a list with one empty
    // word.
    const QStringList entries = books.split(' ', Qt::SkipEmptyParts);
    if (entries.contains("sale"))
        kept.sale(14050310, 1000000, 700000);
    if (entries.contains("expense"))
        kept.expense("1405/03/20", 50000);
    if (entries.contains("return"))
        kept.saleReturn(14050311, 200000, 150000);
    if (entries.contains("purchase")) {
        kept.invoice(1, 14050312, 900000);
        kept.invoice(2, 14050313, 100000);
    }
    if (entries.contains("lastyear"))
        kept.sale(14040310, 5000000, 1000000);
    // The range is the third month of 1405, given as yyyymmdd numbers. The sale of the row
    // "lastyear" has the same month and day in 1404, so only the year keeps it out.
    const PeriodFigures figures = ProfitCharts(app.db()).figures(14050301, 14050331);
    QCOMPARE(figures.gross(), gross);
    QCOMPARE(figures.net(), net);
}

void ProfitChartTest::yearPastThe32BitRange()
{
    AppFixture app(currentBackend());
    InvoiceBooks kept(app.db());
    // Each sale within the stored range; the month's and the year's sums far beyond it.
    for (int day = 1; day <= 20; ++day)
        kept.sale(14050200 + day, 2'000'000'000, 1'500'000'000);
    // Month 7 gets 2,147,483,647 - 2,000,000,000 = 147,483,647, from a sale priced at the largest
    // signed 32-bit number.
    kept.sale(14050701, 2'147'483'647, 2'000'000'000);
    kept.sale(14051230, 1'000'000, 0); // Esfand 30 counts for the month, leap year or not
    // The literal is too large for an int, so the division is done in a wider type and gives
    // 1,500,000,000.
    kept.expense("1405/02/10", 3'000'000'000 / 2);
    kept.expense("1405/05/05", 400'000);
    ProfitCharts charts(app.db());

    const Outcome<ProfitChartRun> gross = charts.yearly(1405, ProfitKind::Gross, " فروشگاه نور ");
    QVERIFY(gross.ok());
    QCOMPARE(profits(gross.value()),
             (QList<qint64>{0, 10'000'000'000, 0, 0, 0, 0, 147'483'647, 0, 0, 0, 0, 1'000'000}));
    QCOMPARE(gross.value().points[1].label, QStringLiteral("ارديبهشت"));
    // Keys count from 1 while the list counts from 0, so month 2 is at index 1. The key is also
    // the bar's R in Nemodar.
    QCOMPARE(gross.value().points[1].key, 2);
    // 20 sales of 500,000,000 profit each, then 147,483,647 and 1,000,000.
    QCOMPARE(gross.value().total, qint64(10'148'483'647));
    QCOMPARE(gross.value().title, QStringLiteral("نمودار سود ناخالص سال 1405 فروشگاه نور"));
    QCOMPARE(gross.value().totalLine, QStringLiteral("جمع کل سود ناخالص در طي يکسال:  10148483647"));
    // The bars are kept in Nemodar, exactly.
    QCOMPARE(scalar(app.db(), "SELECT Sod FROM Nemodar WHERE R = 2").toLongLong(), 10'000'000'000);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Nemodar").toInt(), 12);

    const Outcome<ProfitChartRun> net = charts.yearly(1405, ProfitKind::Net, "فروشگاه نور");
    QVERIFY(net.ok());
    // Net is gross less that month's expenses, month by month.
    const QList<qint64> expenses{0, 1'500'000'000, 0, 0, 400'000, 0, 0, 0, 0, 0, 0, 0};
    for (int m = 0; m < 12; ++m)
        QCOMPARE(net.value().points[m].profit, gross.value().points[m].profit - expenses[m]);
    // Titles are compared to the letter: the yearly net title has two spaces before the year, the
    // gross one a single space.
    QCOMPARE(net.value().title, QStringLiteral("نمودار سود خالص سال  1405 فروشگاه نور"));
    // The gross total less both expenses: 10,148,483,647 - 1,500,400,000. The total lines print
    // the number without separators.
    QCOMPARE(net.value().totalLine, QStringLiteral("جمع کل سود خالص در طي يکسال:  8648083647"));

    // The printed page: title, one chart of twelve bars with their exact values, the total.
    const QList<ReportPage> pages = profitChartPages(ChartPeriod::Yearly, gross.value());
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].paper, QSizeF(280, 210));
    QCOMPARE(pages[0].textsOf("Memo3"), QStringList{gross.value().title});
    QCOMPARE(pages[0].textsOf("Memo1"), QStringList{gross.value().totalLine});
    QCOMPARE(pages[0].charts.size(), 1);
    QCOMPARE(pages[0].charts[0].points.size(), 12);
    QCOMPARE(pages[0].charts[0].points[1], (std::pair<QString, qint64>("ارديبهشت", 10'000'000'000)));
    QVERIFY(pages[0].charts[0].chart.showValues);
}

void ProfitChartTest::monthOfDaysWithALoss()
{
    AppFixture app(currentBackend());
    InvoiceBooks kept(app.db());
    kept.sale(14050203, 1'000'000, 700'000);
    kept.saleReturn(14050203, 200'000, 150'000);
    kept.expense("1405/02/07", 900'000);
    kept.sale(14050231, 500'000, 100'000);
    ProfitCharts charts(app.db());
    const Outcome<ProfitChartRun> net = charts.monthly(1405, 2, ProfitKind::Net, "فروشگاه نور");
    QVERIFY(net.ok());
    QCOMPARE(net.value().points.size(), 31);
    // Day 3 is at index 2: a profit of 300,000 less 50,000 for the return. Day 7 has only an
    // expense and goes below zero, and day 31 adds 400,000, so the month ends at 250,000 - 900,000
    // + 400,000 = -250,000.
    QCOMPARE(net.value().points[2].profit, qint64(250'000));
    QCOMPARE(net.value().points[6].profit, qint64(-900'000));
    QCOMPARE(net.value().points[30].profit, qint64(400'000));
    QCOMPARE(net.value().points[0].label, QStringLiteral("01"));
    QCOMPARE(net.value().points[30].label, QStringLiteral("31"));
    QCOMPARE(net.value().total, qint64(-250'000));
    QCOMPARE(net.value().title, QStringLiteral("نمودار سود خالص ماه ارديبهشت فروشگاه نور"));
    QCOMPARE(net.value().totalLine, QStringLiteral("جمع کل سود خالص در طي يکماه:  -250000"));
    const Outcome<ProfitChartRun> gross = charts.monthly(1405, 2, ProfitKind::Gross, "فروشگاه نور");
    QCOMPARE(gross.value().title, QStringLiteral("نمودار سود ناخالص ماه ارديبهشت فروشگاه نور"));
    // Without the expense of day 7 the month gives 250,000 + 400,000.
    QCOMPARE(gross.value().totalLine, QStringLiteral("جمع کل سود ناخالص در طي يکماه:  650000"));
    const ReportPage page = profitChartPages(ChartPeriod::Monthly, net.value()).first();
    QVERIFY(!page.charts[0].chart.showValues);
    QCOMPARE(page.charts[0].chart.xCaption, QStringLiteral("روزهاي ماه"));
    QCOMPARE(page.charts[0].chart.yCaption, QStringLiteral("مبلغ"));
}

void ProfitChartTest::daysThatAreNotThere()
{
    AppFixture app(currentBackend());
    ProfitCharts charts(app.db());
    // Months 7 to 12 have 30 bars; Esfand 30 of a common year is a bar of 0.
    const Outcome<ProfitChartRun> esfand = charts.monthly(1405, 12, ProfitKind::Gross, "");
    QCOMPARE(esfand.value().points.size(), 30);
    QCOMPARE(esfand.value().points.last().profit, qint64(0));
    QCOMPARE(esfand.value().points.last().label, QStringLiteral("30"));
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Nemodar").toInt(), 30);
}

void ProfitChartTest::aChartThatFailsLeavesTheLastOne()
{
    AppFixture app(currentBackend());
    InvoiceBooks(app.db()).sale(14050203, 1'000'000, 700'000);
    ProfitCharts charts(app.db());
    QVERIFY(charts.yearly(1405, ProfitKind::Gross, "").ok());
    // The bars are written after Nemodar is emptied: a failure there rolls the emptying back.
    charts.failAtStatement(1);
    // A month of 31 bars is asked for over a stored year of 12, so the row count below tells which
    // of the two charts the table holds.
    const Outcome<ProfitChartRun> failed = charts.monthly(1405, 2, ProfitKind::Gross, "");
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error(), QStringLiteral("اشتباه در انجام عمليات"));
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Nemodar").toInt(), 12);
    // In the yearly chart R = 2 is the second month with its 300,000. In the monthly chart it
    // would be the second day, which has no sale.
    QCOMPARE(scalar(app.db(), "SELECT Sod FROM Nemodar WHERE R = 2").toLongLong(), 300'000);
    // The asked-for failure was for that chart alone.
    QVERIFY(charts.monthly(1405, 2, ProfitKind::Gross, "").ok());
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Nemodar").toInt(), 31);
}

QTEST_GUILESS_MAIN(ProfitChartTest)
#include "tst_profit_chart.moc"
