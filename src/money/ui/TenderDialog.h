// The tender step of an invoice: its total split among cash (with the change), card through the terminal, transfer and
// credit.
#pragma once

#include "kernel/AppContext.h"
#include "money/CardPayments.h"
#include "money/Tender.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace bazarnova {

class AmountEdit;
class NumericEdit;

namespace TenderKeys {
inline constexpr Qt::Key RestByCard = Qt::Key_F7;
inline constexpr Qt::Key SlipDeclined = Qt::Key_F8;
} // namespace TenderKeys

// Enter walks cash, card, transfer and its reference; the dialog closes accepted as soon
// as the payments cover the total (after the change is shown, when there is one), or
// on Enter in the last box when the rest may stay owing. A card amount goes to the
// terminal on Enter in the card box (or F7: the whole rest by card) and the dialog waits
// for its answer; when the answer is unknown the cashier types the slip's tracking
// number, or F8 when the slip says it was not paid. The invoice is the caller's to
// store with what this gives.
class TenderDialog : public QDialog {
    Q_OBJECT
public:
    // terminal: the till's, for a sale and a sale return (a refund); the purchases' card
    // payments are the shop's own card, typed by hand.
    TenderDialog(AppContext &context, InvoiceKind kind, qint64 total, std::optional<qint64> party,
                 const QString &invoiceName, PaymentTerminal &terminal, QWidget *parent = nullptr);

    // A settlement's tender: what it does not pay stays owing on the invoice, whoever the party.
    // Its total is then the invoice's remainder, and captioned so.
    void letRestStayOwing();

    qint64 cashKept() const { return figures().cash; }
    QList<TenderPayment> payments() const { return m_payments; }
    TenderFigures figures() const;

    void payRestByCard();
    void slipSaysDeclined();
    void reject() override;

private:
    qint64 typed(AmountEdit *box) const;
    void showFigures();
    bool enterInCash();
    bool enterInCard();
    bool enterInSlip();
    bool enterInTransfer();
    bool enterInReference();
    // Closes accepted when the payments cover the total, or when the rest may stay owing
    // (finishing: Enter in the last box); false when it stays open.
    bool completeIfCovered(bool finishing);
    void sendToTerminal(qint64 amount);
    void cardApproved(const TerminalPaymentRow &row);
    void waitForSlip(const QString &message, bool tell);
    // The slip's box closed again and the amounts open.
    void slipRead();
    void setAmountsEnabled(bool enabled);

    AppContext &m_context;
    InvoiceKind m_kind;
    qint64 m_total;
    std::optional<qint64> m_party;
    QString m_invoiceName;
    PaymentTerminal &m_terminal;
    CardPayments m_cards;
    QList<TenderPayment> m_payments;
    std::optional<qint64> m_pendingSlip; // the journal row whose slip the cashier reads
    bool m_restMayStay = false;
    bool m_waiting = false;
    bool m_cashTyped = false;
    bool m_changeShown = false;

    QLineEdit *m_totalBox = nullptr;
    QLabel *m_totalCaption = nullptr;
    AmountEdit *m_cash = nullptr;
    AmountEdit *m_card = nullptr;
    NumericEdit *m_slip = nullptr;
    AmountEdit *m_transfer = nullptr;
    NumericEdit *m_reference = nullptr;
    QLineEdit *m_change = nullptr;
    QLineEdit *m_rest = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace bazarnova
