/*
 * Turns the sales figures of a year's months or a month's days into profit bars and lays them out
 * as a printed chart. The yearly and monthly entry points only prepare labels and date ranges; a
 * shared routine computes the profits, replaces the stored bars in one operation, commits, and
 * reads them back for the total. The page step then passes the finished run to ReportLayout as
 * rows, with the title and total line set as fixed texts.
 */
#include "reports/ProfitChart.h"

#include "kernel/Messages.h"

namespace bazarnova {

namespace {

constexpr int kSale = 3;
constexpr int kSaleReturn = 4;

int daysOfMonth(int month)
{
    return month <= 6 ? 31 : 30;
}

// Packs a date so that integer order is date order: year 1403, month 7, day 5 gives 14030705.
// Ranges can then be compared as plain numbers.
int keyOf(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

QString kindWord(ProfitKind kind)
{
    return kind == ProfitKind::Gross ? ChartTexts::Gross : ChartTexts::Net;
}

} // namespace

// Sums that cannot be read come back as empty sums here, so the caller cannot tell a failure from
// a period without sales; chart() reports the same case as a failure.
PeriodFigures ProfitCharts::figures(int fromKey, int toKey) const
{
    return PeriodFigures{ChartRows(m_db, kSale, kSaleReturn).sums(fromKey, toKey).value_or(PeriodSums{})};
}

// The two lists run in parallel: ranges[i] holds the first and last date key of periods[i], so
// they must have the same length and order.
Outcome<ProfitChartRun> ProfitCharts::chart(const QList<ChartPoint> &periods, const QList<std::pair<int, int>> &ranges,
                                            ProfitKind kind, const QString &title, const QString &totalLabel)
{
    using Result = Outcome<ProfitChartRun>;
    ChartRows rows(m_db, kSale, kSaleReturn);
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failureOf<ProfitChartRun>();
    QList<ChartPoint> bars = periods;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const std::optional<PeriodSums> sums = rows.sums(ranges[i].first, ranges[i].second);
        if (!sums)
            return Result::failure(MessageTexts::OperationFailed, Problem::Failed);
        // With sales 1000 costing 700, returns 200 costing 140 and expenses 100, gross is 300 - 60
        // = 240 and net is 140. A loss stays negative.
        bars[i].profit = PeriodFigures{*sums}.profit(kind);
    }
    if (!rows.replaceBars(operation, bars))
        return operation.failureOf<ProfitChartRun>();
    if (const Status committed = operation.commit(); !committed)
        return Result::failure(committed);

    // Read after the commit, so a failure here is reported although the new bars are already
    // stored.
    const std::optional<QList<ChartPoint>> stored = rows.bars();
    if (!stored)
        return Result::failure(MessageTexts::OperationFailed, Problem::Failed);
    ProfitChartRun run{*stored, 0, title, {}};
    for (const ChartPoint &point : run.points)
        run.total += point.profit;
    run.totalLine = totalLabel + QString::number(run.total);
    return Result::success(run);
}

Outcome<ProfitChartRun> ProfitCharts::yearly(int year, ProfitKind kind, const QString &shopName)
{
    QList<ChartPoint> months;
    QList<std::pair<int, int>> ranges;
    for (int month = 1; month <= 12; ++month) {
        months.append({month, ChartTexts::MonthNames[month - 1], 0});
        // Month 7 of 1403 covers 14030701 to 14030730. Month 12 runs to day 30 in every year,
        // which in a common year only adds a key without a date.
        ranges.append({keyOf(year, month, 1), keyOf(year, month, daysOfMonth(month))});
    }
    const QString title =
        (kind == ProfitKind::Gross ? QStringLiteral("نمودار سود ناخالص سال ") : QStringLiteral("نمودار سود خالص سال  "))
        + QString::number(year) + QLatin1Char(' ') + shopName.trimmed();
    return chart(months, ranges, kind, title, QStringLiteral("جمع کل سود %1 در طي يکسال:  ").arg(kindWord(kind)));
}

Outcome<ProfitChartRun> ProfitCharts::monthly(int year, int month, ProfitKind kind, const QString &shopName)
{
    QList<ChartPoint> days;
    QList<std::pair<int, int>> ranges;
    for (int day = 1; day <= daysOfMonth(month); ++day) {
        days.append({day, QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), 0});
        // Both ends are included, so one day is a range whose two keys are equal.
        ranges.append({keyOf(year, month, day), keyOf(year, month, day)});
    }
    const QString title = QStringLiteral("نمودار سود %1 ماه ").arg(kindWord(kind))
                          + ChartTexts::MonthNames.value(month - 1) + QLatin1Char(' ') + shopName.trimmed();
    return chart(days, ranges, kind, title, QStringLiteral("جمع کل سود %1 در طي يکماه:  ").arg(kindWord(kind)));
}

ReportTemplate profitChartTemplate(ChartPeriod period)
{
    const auto centred = [](const QString &name, const QRectF &rect, double size) {
        ReportText text;
        text.name = name;
        text.rect = rect;
        text.alignment = Qt::AlignCenter;
        text.fontSize = size;
        text.bold = true;
        return text;
    };
    ReportTemplate t;
    t.paper = QSizeF(280, 210);
    const double width = t.paper.width() - t.marginLeft - t.marginRight - 8;
    t.pageHeader.height = 16;
    t.pageHeader.texts << centred(QStringLiteral("Memo3"), QRectF(5, 3, width, 10), 14);

    // The chart prints once, after the rows it draws; the total under it.
    const bool yearly = period == ChartPeriod::Yearly;
    // Header and summary take 16 + 185 = 201 of the 210 mm; if margins, rows and footer need more
    // than the remaining 9 mm, pages() moves the summary to a second page.
    t.summary.height = 185;
    t.summary.charts << ReportChart{QRectF(5, 0, width, 170),
                                    ChartColumns::Label,
                                    ChartColumns::Profit,
                                    yearly,
                                    yearly ? QString() : ChartTexts::DaysOfMonth,
                                    yearly ? QString() : ChartTexts::Amount};
    t.summary.texts << centred(QStringLiteral("Memo1"), QRectF(5, 173, width, 9), 12);
    return t;
}

QList<ReportPage> profitChartPages(ChartPeriod period, const ProfitChartRun &run)
{
    ReportRows rows;
    rows.fields = {ChartColumns::Number, ChartColumns::Label, ChartColumns::Profit};
    for (const ChartPoint &point : run.points)
        rows.rows.append({point.key, point.label, point.profit});
    ReportLayout layout(profitChartTemplate(period), rows);
    // Set as literals, so brackets in a shop name are printed and not evaluated.
    layout.setText(QStringLiteral("Memo3"), run.title);
    layout.setText(QStringLiteral("Memo1"), run.totalLine);
    return layout.pages();
}

} // namespace bazarnova
