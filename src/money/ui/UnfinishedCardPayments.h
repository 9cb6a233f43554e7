// The card payments a till left unfinished (killed while waiting, or approved and never stored), shown at the start
// until the cashier settles each.
#pragma once

#include "kernel/AppContext.h"
#include "money/CardPayments.h"

#include <QDialog>

class QListWidget;

namespace bazarnova {

class NumericEdit;

namespace UnfinishedTexts {
inline const QString Caption = QStringLiteral("پرداخت هاي كارتي نيمه تمام");
inline const QString Explain =
    QStringLiteral("رسيد كارتخوان را ببينيد. پرداخت انجام شده: شماره پيگيري را بنويسيد و Enter "
                   "بزنيد؛ پرداخت انجام نشده: F8؛ مبلغ در كارتخوان برگشت داده شده: F9");
inline const QString NotAnswered =
    QStringLiteral("اين پرداخت پاسخ كارتخوان را دارد؛ اگر مبلغ را برگردانده ايد F9 بزنيد");
inline const QString NotApproved = QStringLiteral("اين پرداخت تاييد نشده است؛ رسيد را ببينيد");
// An approval read from the slip still pays no invoice: the money is given back or the
// sale entered again and paid in cash.
inline const QString ApprovedNoInvoice =
    QStringLiteral("پرداخت تاييد شد اما فاكتوري براي آن ثبت نشده است؛ مبلغ را در كارتخوان برگردانيد و F9 بزنيد");
} // namespace UnfinishedTexts

// One row per unfinished payment; Enter in the slip box records the slip's tracking number
// for the current one, F8 says the slip shows it was not paid, F9 that its money was given
// back at the terminal. The list shrinks as they are settled; what is left shows again at
// the next start.
class UnfinishedCardPaymentsScreen : public QDialog {
    Q_OBJECT
public:
    explicit UnfinishedCardPaymentsScreen(AppContext &context, QWidget *parent = nullptr);
    int left() const { return int(m_rows.size()); }

    void slipApproved();
    void slipDeclined();
    void givenBack();

private:
    void reload();
    const TerminalPaymentRow *current() const;

    AppContext &m_context;
    CardPayments m_cards;
    QList<TerminalPaymentRow> m_rows;
    QListWidget *m_list = nullptr;
    NumericEdit *m_slip = nullptr;
};

// At the start: the screen, when a card payment is unfinished.
void showUnfinishedCardPayments(AppContext &context, QWidget *parent);

} // namespace bazarnova
