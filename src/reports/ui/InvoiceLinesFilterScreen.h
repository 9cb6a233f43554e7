#pragma once

#include "kernel/AppContext.h"

#include <QDialog>

namespace bazarnova {

class SelectOnlyComboBox;

// "گزارش جزئيات فاكتور ها": the kind whose goods lines the invoice-line report shows.
// "گزارش" (or Enter in the list) opens the report over it when the kind has lines.
class InvoiceLinesFilterScreen : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceLinesFilterScreen(AppContext &context, QWidget *parent = nullptr);

    void report();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // On opening and after the report closes: the first kind chosen, and the focus on it.
    void becomeActive();

    AppContext &m_context;
    SelectOnlyComboBox *m_kind;
};

} // namespace bazarnova
