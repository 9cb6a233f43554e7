#include "reports/ui/ProfitChartScreen.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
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
    setUpScreen(this, yearly ? QStringLiteral("yearlyChartScreen") : QStringLiteral("monthlyChartScreen"),
                yearly ? ChartTexts::Yearly : ChartTexts::Monthly);
    auto *form = new QFormLayout;
    if (!yearly) {
        m_month = SelectOnlyComboBox::withItems(QStringLiteral("month"), ChartTexts::MonthNames, this);
        form->addRow(QStringLiteral("ماه:"), m_month);
    }
    m_kind = SelectOnlyComboBox::withItems(QStringLiteral("profitKind"), {ChartTexts::Gross, ChartTexts::Net}, this);
    form->addRow(QStringLiteral("سود:"), m_kind);

    // Wide enough for the caption shown while a chart is made.
    layOutChoiceScreen(this, {form, yearly ? QList<QWidget *>{m_kind} : QList<QWidget *>{m_month, m_kind},
                              ChartTexts::Show, QStringLiteral("show"), [this] { showChart(); }, 480});
}

void ProfitChartScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_month) {
        m_month->setFocus();
    } else {
        m_kind->setCurrentIndex(0);
        m_kind->setFocus();
    }
}

void ProfitChartScreen::showChart()
{
    setWindowTitle(ChartTexts::Preparing);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProfitKind kind = m_kind->currentIndex() == 1 ? ProfitKind::Net : ProfitKind::Gross;
    const int year = m_context.session.currentYear();
    const QString shop = m_context.session.settings().shopName;
    const Outcome<ProfitChartRun> run =
        m_month ? m_charts.monthly(year, m_month->currentIndex() + 1, kind, shop) : m_charts.yearly(year, kind, shop);
    QApplication::restoreOverrideCursor();
    if (run)
        m_context.reports.preview(profitChartPages(m_period, run.value()), kPreviewZoom);
    else
        m_context.messages.showInfo(run.error());
    setWindowTitle(m_month ? ChartTexts::MonthlyDone : ChartTexts::YearlyDone);
}

} // namespace bazarnova
