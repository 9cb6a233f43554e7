#pragma once

#include "invoices/InvoiceList.h"
#include "kernel/AppContext.h"

#include <QDialog>

namespace bazarnova {

class JalaliDateEdit;
class SelectOnlyComboBox;

// "گزارش از فاكتور ها": which invoices the invoice list shows (a kind, settled, unsettled
// or all, issued in a date range). "گزارش" opens the list over it when some invoice
// matches; the filter stays behind it for the next report.
class InvoiceListFilterScreen : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceListFilterScreen(AppContext &context, QWidget *parent = nullptr);

    void report();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // On opening and after the list closes: the first kind and status, the range from the
    // first of this month (the to-date kept), the focus on the kinds.
    void becomeActive();

    AppContext &m_context;
    SelectOnlyComboBox *m_kind;
    SelectOnlyComboBox *m_status;
    JalaliDateEdit *m_from;
    JalaliDateEdit *m_to;
};

} // namespace bazarnova
