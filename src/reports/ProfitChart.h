#pragma once

#include "books/ChartRows.h"
#include "data/Operation.h"
#include "printing/ReportLayout.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bazarnova {

namespace ChartTexts {
inline const QString Yearly = QStringLiteral("نمودار سالانه");
inline const QString Monthly = QStringLiteral("نمودار ماهانه");
// The captions the screens take back when their preview closes.
inline const QString YearlyDone = QStringLiteral("نمودارسالانه");
inline const QString MonthlyDone = QStringLiteral("نمودارماهانه");
inline const QString Preparing = QStringLiteral("لطفا چند لحظه منتظر بمانيد سيستم در حال تهيه نمودار...");
inline const QString Gross = QStringLiteral("ناخالص");
inline const QString Net = QStringLiteral("خالص");
inline const QString Show = QStringLiteral("نمايش");
inline const QString DaysOfMonth = QStringLiteral("روزهاي ماه");
inline const QString Amount = QStringLiteral("مبلغ");
// The column of the bars' periods when a chart's figures are saved as a sheet.
inline const QString MonthColumn = QStringLiteral("ماه");
inline const QString DayColumn = QStringLiteral("روز");
inline const QStringList MonthNames{QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                    QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                    QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                    QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
} // namespace ChartTexts

enum class ProfitKind { Gross, Net };

// What a period's profit is made of: its sums (a year's sales pass the 32-bit range of a
// single stored amount easily, so each is a sum of 64-bit amounts).
struct PeriodFigures : PeriodSums {
    qint64 gross() const { return (sales - salesCost) - (returns - returnsCost); }
    qint64 net() const { return gross() - expenses; }
    qint64 profit(ProfitKind kind) const { return kind == ProfitKind::Gross ? gross() : net(); }
};

// One bar of a chart is a ChartPoint (books/ChartRows.h).

// A chart as built: its bars in order and what its report prints.
struct ProfitChartRun {
    QList<ChartPoint> points;
    qint64 total = 0;
    QString title;     // Memo3
    QString totalLine; // Memo1
};

// The profit of the current year's months or of one month's days, gross (sales less
// their purchase cost, net of sale returns) or net (less the expenses). Purchases and
// their returns do not count, nor does whether an invoice is paid. A run keeps its bars
// in the chart's work table, rebuilt whole in one operation.
class ProfitCharts {
public:
    explicit ProfitCharts(QSqlDatabase db) : m_db(std::move(db)) {}

    // The sums of the date keys fromKey to toKey, both included.
    PeriodFigures figures(int fromKey, int toKey) const;

    // Months 1 to 12 of the year: days 1–31 for months 1 to 6, 1–30 for 7 to 12.
    Outcome<ProfitChartRun> yearly(int year, ProfitKind kind, const QString &shopName);
    // Days 1 to 31 (months 1 to 6) or 1 to 30 of a month of the year; a day the
    // calendar does not have (Esfand 30 of a common year) is a bar of 0.
    Outcome<ProfitChartRun> monthly(int year, int month, ProfitKind kind, const QString &shopName);

    // The write (from 0: emptying the work table, then its bars) at which the next chart fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    // Computes the periods' profits into the work table and reads the bars back, with their
    // total and the texts printed over and under them.
    Outcome<ProfitChartRun> chart(const QList<ChartPoint> &periods, const QList<std::pair<int, int>> &ranges,
                                  ProfitKind kind, const QString &title, const QString &totalLabel);
    QSqlDatabase m_db;
    WriteCounter m_writes;
};

// The one landscape page (280 × 210 mm) of a chart: the title, the bars with their
// labels (and values on the yearly one), the total under them.
enum class ChartPeriod { Yearly, Monthly };
ReportTemplate profitChartTemplate(ChartPeriod period);
QList<ReportPage> profitChartPages(ChartPeriod period, const ProfitChartRun &run);

} // namespace bazarnova
