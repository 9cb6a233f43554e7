#pragma once

#include "books/ChequeRows.h"
#include "kernel/AppContext.h"
#include "values/Outcome.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace bazarnova {

class FocusChain;
class JalaliDateEdit;
class NumericEdit;

// A change of a cheque's state (deposited, cleared, bounced, passed on), captioned with
// the command: the day of the change ("تاريخ:", today when opened), for passing on the
// purchase it pays ("كد فاكتور خريد:") and, for a Sayad cheque, the transfer registered in the
// Sayad system (to whom, that one's national code, the day; the step's day until another is
// set), and a note ("شرح:"). Enter moves on and saves from
// the note, the Ctrl key moves back, Esc closes without saving; a refusal is shown and the
// dialog stays.
class ChequeStepDialog : public QDialog {
    Q_OBJECT
public:
    struct Step {
        QString date;
        qint64 purchaseCode = 0;
        QString note;
        SayadTransfer transfer;
    };
    using Save = std::function<Status(const Step &step)>;

    ChequeStepDialog(AppContext &context, const QString &caption, bool asksPurchase, Save save,
                     QWidget *parent = nullptr, bool asksTransfer = false);

    void save();

private:
    AppContext &m_context;
    Save m_save;
    JalaliDateEdit *m_date;
    NumericEdit *m_purchase = nullptr;
    QLineEdit *m_transferTo = nullptr;
    NumericEdit *m_transferCode = nullptr;
    JalaliDateEdit *m_transferOn = nullptr;
    QLineEdit *m_note;
};

} // namespace bazarnova
