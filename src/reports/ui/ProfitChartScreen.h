#pragma once

#include "kernel/AppContext.h"
#include "reports/ProfitChart.h"

#include <QDialog>

namespace bazarnova {

class SelectOnlyComboBox;

// "نمودار سالانه" and "نمودار ماهانه": the kind of profit (and for the monthly chart the
// month of the current year) to chart; "نمايش" builds the chart and previews it. Made
// once for the program's run: the monthly lists keep their choices between visits.
class ProfitChartScreen : public QDialog {
    Q_OBJECT
public:
    ProfitChartScreen(AppContext &context, ChartPeriod period, QWidget *parent = nullptr);

    void showChart();
    // The chart's figures (each bar's period and profit, and their total) saved as a sheet.
    void saveFigures();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Outcome<ProfitChartRun> run();
    AppContext &m_context;
    ChartPeriod m_period;
    ProfitCharts m_charts;
    SelectOnlyComboBox *m_month = nullptr; // the monthly chart's only
    SelectOnlyComboBox *m_kind;
};

} // namespace bazarnova
