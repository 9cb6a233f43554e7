#pragma once

#include "kernel/AppContext.h"

#include <QDialog>

namespace bazarnova {

class ChoiceList;

// The cheque menu's filter ("چك"): which cheques the register lists. Enter or "نمايش"
// opens the register on the chosen view, captioned with it; the filter stays behind it.
class ChequeFilterScreen : public QDialog {
    Q_OBJECT
public:
    explicit ChequeFilterScreen(AppContext &context, QWidget *parent = nullptr);

    void showRegister();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void becomeActive();

    AppContext &m_context;
    ChoiceList *m_views;
};

} // namespace bazarnova
