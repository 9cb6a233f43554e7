#pragma once

#include "kernel/AppContext.h"
#include "money/Settlements.h"

#include <QDialog>

namespace bazarnova {

class ListGrid;
class NumericEdit;

namespace SettlementScreenTexts {
inline const QString Caption = QStringLiteral("تسويه حساب");
inline const QString ChooserCaption = QStringLiteral("دريافت براي تسويه حساب");
inline const QString ByTender = QStringLiteral("كارتخوان، انتقال يا تركيبي");
inline const QString AskPrint = QStringLiteral("آيا ميخواهيد اين اطلاعات را چاپ نماييد؟");
inline const QString AskPreview = QStringLiteral("آيا ميخواهيد اين اطلاعات را مشاهده نماييد؟");
// Beside an invoice, what its party's opening balance from last year still leaves: %1
// the amount, %2 "بدهكار" (the party owes the shop) or "بستانكار".
inline const QString PartyOpening = QStringLiteral("مانده سال قبل اين شخص: %1 %2 (از صورتحساب با F5 تسويه ميشود)");
} // namespace SettlementScreenTexts

// The settlement of one invoice ("تسويه حساب"), opened by its register: the payments
// recorded against it since it was entered, its prepayment, total, received amount and
// remainder in the kind's wording. Payments are added in cash, by a cheque of the
// cheque register, or by the tender (cash, card through the till's terminal, transfer,
// or several of them), and deleted; the statement is printed; closing writes the invoice's
// remainder. It closes only by its own command or Esc.
class SettlementScreen : public QDialog {
    Q_OBJECT
public:
    SettlementScreen(AppContext &context, InvoiceKind kind, qint64 code, QWidget *parent = nullptr);
    // A party's opening balance carried from last year, by the Type and code it is stored
    // under (see OpeningBalanceRows), settled the same way.
    SettlementScreen(AppContext &context, int openingBalanceType, qint64 code, QWidget *parent = nullptr);

    // False when the invoice could not be read (the register says so).
    bool isReady() const { return m_ready; }

    void addPayment();
    void deletePayment();
    void print();
    // Writes the remainder to the invoice and closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SettlementScreen(AppContext &context, InvoiceKind kind,
                     const std::function<Outcome<SettledInvoice>(Settlements &)> &read, QWidget *parent);
    void recompute();
    void payInCash(QWidget *over);
    void payByCheque(QWidget *over);
    void payByTender(QWidget *over);

    AppContext &m_context;
    Settlements m_settlements;
    SettledInvoice m_invoice;
    std::optional<SettlementFigures> m_figures;
    bool m_ready = false;
    ListGrid *m_grid;
    NumericEdit *m_paid;
    NumericEdit *m_total;
    NumericEdit *m_received;
    NumericEdit *m_remainder;
};

} // namespace bazarnova
