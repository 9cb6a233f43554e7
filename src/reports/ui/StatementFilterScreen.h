#pragma once

#include "kernel/AppContext.h"
#include "reports/AccountStatement.h"

#include <QDialog>
#include <QSqlRecord>

class QProgressBar;

namespace bazarnova {

class ChoiceList;

// "وضعيت صورتحساب خريدها" or "وضعيت صورتحساب مشتريان": which side of the sellers' or
// customers' balances the statement lists. "تاييد" (or Enter in the list) builds the
// statement and shows it over the filter, which stays for the next one.
class StatementFilterScreen : public QDialog {
    Q_OBJECT
public:
    StatementFilterScreen(AppContext &context, StatementKind kind, QWidget *parent = nullptr);

    void confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void becomeActive();
    // The settlement of the party's opening balance, over the statement; the statement built again after it.
    void settleOpeningBalance(qint64 party, BalanceSide side, QWidget *over);
    // The party's payments, each with its kind and reference, in the preview.
    void showPayments(const QSqlRecord &party);

    AppContext &m_context;
    StatementKind m_kind;
    AccountStatement m_statement;
    ChoiceList *m_sides;
    QProgressBar *m_progress;
};

} // namespace bazarnova
