/*
 * Adds up invoice and expense amounts per period, turns them into profits and lays these out as a
 * landscape bar chart. yearly() and monthly() build two parallel lists, the bars and their
 * date-key ranges, and hand them to chart(), which sums each range, stores the bars in Nemodar and
 * reads them back in order. profitChartPages() then binds the finished run to the template, whose
 * chart finds its columns by field name. Nemodar is shared state: a new run replaces the bars an
 * earlier one left there.
 */
#include "reports/ProfitChart.h"

#include "data/PreparedStatement.h"
#include "data/Transaction.h"
#include "kernel/Messages.h"

#include <QSqlQuery>

namespace bazarnova {

namespace {

constexpr int kSale = 3;
constexpr int kSaleReturn = 4;

// The sums of one period, prepared once for all the periods of a chart.
class PeriodSums {
public:
    // One pass over the invoices yields four sums: a CASE without ELSE gives NULL for the other
    // type, which SUM skips. COALESCE turns the NULL of a period without matching rows into 0.
    explicit PeriodSums(const QSqlDatabase &db)
        : m_invoices(db, QStringLiteral("SELECT COALESCE(SUM(CASE WHEN Type = ? THEN SumP END), 0), "
                                        "COALESCE(SUM(CASE WHEN Type = ? THEN MainSum END), 0), "
                                        "COALESCE(SUM(CASE WHEN Type = ? THEN SumP END), 0), "
                                        "COALESCE(SUM(CASE WHEN Type = ? THEN MainSum END), 0) "
                                        "FROM Data_FactKh1 WHERE Type IN (?, ?) AND DS >= ? AND DS <= ?")),
          m_expenses(db, QStringLiteral("SELECT COALESCE(SUM(Price), 0) FROM Hazeneh WHERE DD >= ? AND DD <= ?"))
    {
    }

    std::optional<PeriodFigures> of(int fromKey, int toKey)
    {
        // Values bind by position: four types for the CASEs, two for the IN list, then the date
        // bounds. The || chain stops at the first failure, so next() is called only after its
        // statement has run.
        if (!m_invoices.run({kSale, kSale, kSaleReturn, kSaleReturn, kSale, kSaleReturn, fromKey, toKey})
            || !m_invoices.query().next() || !m_expenses.run({fromKey, toKey}) || !m_expenses.query().next())
            return std::nullopt;
        const QSqlQuery &sums = m_invoices.query();
        // The initialisers follow both the SELECT list and the member order of PeriodFigures;
        // reordering either one alone would mix up the sums.
        PeriodFigures figures{sums.value(0).toLongLong(), sums.value(1).toLongLong(), sums.value(2).toLongLong(),
                              sums.value(3).toLongLong(), m_expenses.query().value(0).toLongLong()};
        // Releases both result sets so that the same prepared statements can run for the next
        // period.
        m_invoices.query().finish();
        m_expenses.query().finish();
        return figures;
    }

private:
    PreparedStatement m_invoices;
    PreparedStatement m_expenses;
};

// Month 12 gets 30 days in every year; as the upper bound of a range, a day that does not exist
// simply matches no rows.
int daysOfMonth(int month)
{
    return month <= 6 ? 31 : 30;
}

// Month and day take two digits each, so keys compare in date order: year 1402, month 7, day 5
// gives 14020705.
int keyOf(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

QString kindWord(ProfitKind kind)
{
    return kind == ProfitKind::Gross ? ChartTexts::Gross : ChartTexts::Net;
}

} // namespace

// A failed query comes back as all zeros, just like a period without entries; chart() reports the
// failure instead.
PeriodFigures ProfitCharts::figures(int fromKey, int toKey) const
{
    return PeriodSums(m_db).of(fromKey, toKey).value_or(PeriodFigures{});
}

// ranges[i] belongs to periods[i], so ranges must be at least as long as periods. The profit
// already in a period is ignored.
Outcome<ProfitChartRun> ProfitCharts::chart(const QList<ChartPoint> &periods, const QList<std::pair<int, int>> &ranges,
                                            ProfitKind kind, const QString &title, const QString &totalLabel)
{
    using Result = Outcome<ProfitChartRun>;
    PeriodSums sums(m_db);
    Transaction transaction(m_db);
    QSqlQuery clear(m_db);
    if (!transaction.isActive() || !clear.exec(QStringLiteral("DELETE FROM Nemodar")))
        return Result::failure(MessageTexts::OperationFailed, Problem::Failed);
    PreparedStatement insert(m_db, QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) VALUES (?, ?, ?)"));
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const std::optional<PeriodFigures> figures = sums.of(ranges[i].first, ranges[i].second);
        // With sales 1000 costing 700, returns 200 costing 140 and expenses 50, gross is 300 - 60
        // = 240 and net is 190.
        if (!figures || !insert.run({periods[i].r, periods[i].label, figures->profit(kind)}))
            return Result::failure(MessageTexts::OperationFailed, Problem::Failed);
    }
    if (!transaction.commit())
        return Result::failure(MessageTexts::OperationFailed, Problem::Failed);

    QSqlQuery stored(m_db);
    // Rows of a table have no order of their own; sorting by R puts the bars back in month or day
    // order.
    if (!stored.exec(QStringLiteral("SELECT R, Mah, Sod FROM Nemodar ORDER BY R")))
        return Result::failure(MessageTexts::OperationFailed, Problem::Failed);
    ProfitChartRun run{{}, 0, title, {}};
    while (stored.next()) {
        run.points.append({stored.value(0).toInt(), stored.value(1).toString(), stored.value(2).toLongLong()});
        // Losses count as negative bars: 500, -200 and 0 total 300.
        run.total += run.points.last().profit;
    }
    run.totalLine = totalLabel + QString::number(run.total);
    return Result::success(run);
}

Outcome<ProfitChartRun> ProfitCharts::yearly(int year, ProfitKind kind, const QString &shopName)
{
    QList<ChartPoint> months;
    QList<std::pair<int, int>> ranges;
    for (int month = 1; month <= 12; ++month) {
        months.append({month, ChartTexts::MonthNames[month - 1], 0});
        ranges.append({keyOf(year, month, 1), keyOf(year, month, daysOfMonth(month))});
    }
    const QString title = (kind == ProfitKind::Gross ? QStringLiteral("نمودار سود ناخالص سال ")
                                                     : QStringLiteral("نمودار سود خالص سال  "))
                          + QString::number(year) + QLatin1Char(' ') + shopName.trimmed();
    return chart(months, ranges, kind, title, QStringLiteral("جمع کل سود %1 در طي يکسال:  ").arg(kindWord(kind)));
}

Outcome<ProfitChartRun> ProfitCharts::monthly(int year, int month, ProfitKind kind, const QString &shopName)
{
    QList<ChartPoint> days;
    QList<std::pair<int, int>> ranges;
    for (int day = 1; day <= daysOfMonth(month); ++day) {
        // Pads the label to two digits, so day 5 reads 05.
        days.append({day, QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), 0});
        // Both bounds are inclusive, so one key used twice covers exactly that day.
        ranges.append({keyOf(year, month, day), keyOf(year, month, day)});
    }
    // value() gives an empty name for a month outside 1 to 12, where indexing with [] would be out
    // of range.
    const QString title = QStringLiteral("نمودار سود %1 ماه ").arg(kindWord(kind)) + ChartTexts::MonthNames.value(month - 1)
                          + QLatin1Char(' ') + shopName.trimmed();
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
    // Header and summary take 16 + 185 = 201 of the 210 mm. Margins, footer and rows share the
    // other 9; anything more makes the layout start another page.
    t.summary.height = 185;
    // Mah and Sod must be among the fields bound in profitChartPages(); an unknown name would
    // leave the labels empty and the bars at 0.
    t.summary.charts << ReportChart{QRectF(5, 0, width, 170), QStringLiteral("Mah"), QStringLiteral("Sod"), yearly,
                                    yearly ? QString() : ChartTexts::DaysOfMonth,
                                    yearly ? QString() : ChartTexts::Amount};
    t.summary.texts << centred(QStringLiteral("Memo1"), QRectF(5, 173, width, 9), 12);
    return t;
}

QList<ReportPage> profitChartPages(ChartPeriod period, const ProfitChartRun &run)
{
    ReportRows rows;
    rows.fields = {QStringLiteral("R"), QStringLiteral("Mah"), QStringLiteral("Sod")};
    for (const ChartPoint &point : run.points)
        rows.rows.append({point.r, point.label, point.profit});
    ReportLayout layout(profitChartTemplate(period), rows);
    // Text set by name replaces the box's content, and must be set before pages() builds the
    // output.
    layout.setText(QStringLiteral("Memo3"), run.title);
    layout.setText(QStringLiteral("Memo1"), run.totalLine);
    return layout.pages();
}

} // namespace bazarnova
