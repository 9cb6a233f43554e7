/*
 * Lets the user choose a kind of profit, and for the monthly chart a month, then charts those
 * figures in the print preview or saves them as a sheet. Both ways go through run(), which reads
 * the boxes and the session afresh, so the chart and the sheet answer the same choices. The period
 * given to the constructor decides whether the month box exists, and the later code tests that
 * pointer to tell the monthly chart from the yearly one.
 */
#include "reports/ui/ProfitChartScreen.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "widgets/ListExport.h"
#include "widgets/ListGrid.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QFormLayout>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 0.94;

} // namespace

ProfitChartScreen::ProfitChartScreen(AppContext &context, ChartPeriod period, QWidget *parent)
    : QDialog(parent), m_context(context), m_period(period), m_charts(context.books.make<ProfitCharts>())
{
    const bool yearly = period == ChartPeriod::Yearly;
    // The two charts get object names of their own, since one class serves both screens.
    setUpScreen(this, yearly ? QStringLiteral("yearlyChartScreen") : QStringLiteral("monthlyChartScreen"),
                yearly ? ChartTexts::Yearly : ChartTexts::Monthly);
    auto *form = new QFormLayout;
    if (!yearly) {
        // Made for the monthly chart only. For the yearly one m_month stays null, and run(),
        // showEvent() and both outputs rely on that.
        m_month = SelectOnlyComboBox::withItems(QStringLiteral("month"), ChartTexts::MonthNames, this);
        form->addRow(QStringLiteral("ماه:"), m_month);
    }
    m_kind = SelectOnlyComboBox::withItems(QStringLiteral("profitKind"), {ChartTexts::Gross, ChartTexts::Net}, this);
    form->addRow(QStringLiteral("سود:"), m_kind);

    // Wide enough for the caption shown while a chart is made.
    layOutChoiceScreen(this, {form, yearly ? QList<QWidget *>{m_kind} : QList<QWidget *>{m_month, m_kind},
                              ChartTexts::Show, QStringLiteral("show"), [this] { showChart(); }, 480});
    addScreenAction(this, {}, ListExportTexts::ChartFigures, ListGrid::exportKey(), [this] { saveFigures(); });
}

void ProfitChartScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_month) {
        m_month->setFocus();
    } else {
        // The yearly screen goes back to gross profit at each showing, while the monthly one keeps
        // both its choices.
        m_kind->setCurrentIndex(0);
        m_kind->setFocus();
    }
}

Outcome<ProfitChartRun> ProfitChartScreen::run()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The order of the items set in the constructor matters here: index 1 is net, and whatever
    // else, no choice (-1) included, counts as gross.
    const ProfitKind kind = m_kind->currentIndex() == 1 ? ProfitKind::Net : ProfitKind::Gross;
    const int year = m_context.session.currentYear();
    const QString shop = m_context.session.settings().shopName;
    // The month box counts from 0 and the months from 1, so its first item, index 0, asks for
    // month 1.
    Outcome<ProfitChartRun> made =
        m_month ? m_charts.monthly(year, m_month->currentIndex() + 1, kind, shop) : m_charts.yearly(year, kind, shop);
    // Restored before returning, so that a caller's message or preview does not open under the
    // wait cursor.
    QApplication::restoreOverrideCursor();
    return made;
}

void ProfitChartScreen::saveFigures()
{
    const Outcome<ProfitChartRun> made = run();
    if (!made) {
        m_context.messages.showInfo(made.error());
        return;
    }
    // A reference into made, which lives to the end of the method; the cell callback below reads
    // through it.
    const QList<ChartPoint> &points = made.value().points;
    exportSheetRows(made.value().title, QString(),
                    {{m_month ? ChartTexts::DayColumn : ChartTexts::MonthColumn}, {ChartTexts::Amount, true}},
                    int(points.size()), [&](int row, int column) {
                        return column == 0 ? SheetValue::ofText(points[row].label)
                                           : SheetValue::ofWhole(points[row].profit);
                    });
}

void ProfitChartScreen::showChart()
{
    setWindowTitle(ChartTexts::Preparing);
    const Outcome<ProfitChartRun> run = this->run();
    if (run)
        m_context.reports.preview(profitChartPages(m_period, run.value()), kPreviewZoom);
    else
        m_context.messages.showInfo(run.error());
    // Reached after a failure too, so the title does not stay at the preparing caption.
    setWindowTitle(m_month ? ChartTexts::MonthlyDone : ChartTexts::YearlyDone);
}

} // namespace bazarnova
