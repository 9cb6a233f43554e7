// The tender step's screen.
#include "money/ui/TenderDialog.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "values/Amount.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// Splits an invoice's total over cash, card and transfer until it is covered or the rest may stay
// owing. The Enter handlers drive it, and completeIfCovered() is the one place that accepts the
// dialog. Card and transfer amounts join m_payments once approved or given a reference, while cash
// stays a number in its box; figures() works out change and rest from both. A card payment waits
// in a nested event loop inside sendToTerminal(), and m_waiting and m_pendingSlip block completion
// and leaving while its outcome is open.
QLineEdit *shownAmount(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TenderDialog::TenderDialog(AppContext &context, InvoiceKind kind, qint64 total, std::optional<qint64> party,
                           const QString &invoiceName, PaymentTerminal &terminal, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_kind(kind)
    , m_total(total)
    , m_party(party)
    , m_invoiceName(invoiceName)
    , m_terminal(terminal)
    , m_cards(context.books.make<CardPayments>())
{
    setUpScreen(this, QStringLiteral("tenderDialog"), TenderTexts::Title);
    setPlacement(this, Placement::Centred);
    // These flags leave the title bar without a close button, so the cashier leaves by the cancel
    // command, whose reject() can refuse.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *form = new QFormLayout;
    m_totalBox = shownAmount(QStringLiteral("total"), this);
    m_totalBox->setText(amountText(total));
    m_totalCaption = new QLabel(QStringLiteral("جمع فاكتور:"), this);
    form->addRow(m_totalCaption, m_totalBox);
    m_cash = new AmountEdit(this);
    m_cash->setObjectName(QStringLiteral("cash"));
    // Until something is typed the whole total is cash, as at the received box.
    m_cash->setAmount(total);
    form->addRow(QStringLiteral("نقدي:"), m_cash);
    m_card = new AmountEdit(this);
    m_card->setObjectName(QStringLiteral("card"));
    m_card->setAmount(0);
    form->addRow(QStringLiteral("كارتخوان:"), m_card);
    m_slip = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_slip->setObjectName(QStringLiteral("slip"));
    // Enabled only while a card payment waits for its slip to be read; see waitForSlip() and
    // slipRead().
    m_slip->setEnabled(false);
    form->addRow(QStringLiteral("شماره پيگيري رسيد:"), m_slip);
    m_transfer = new AmountEdit(this);
    m_transfer->setObjectName(QStringLiteral("transfer"));
    m_transfer->setAmount(0);
    form->addRow(QStringLiteral("انتقال وجه:"), m_transfer);
    m_reference = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_reference->setObjectName(QStringLiteral("reference"));
    form->addRow(QStringLiteral("شماره مرجع انتقال:"), m_reference);
    m_change = shownAmount(QStringLiteral("change"), this);
    form->addRow(QStringLiteral("باقي پول مشتري:"), m_change);
    m_rest = shownAmount(QStringLiteral("rest"), this);
    form->addRow(QStringLiteral("مانده (نسيه):"), m_rest);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("payments"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMaximumHeight(90);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    const QList<QWidget *> menuOn{m_cash, m_card, m_slip, m_transfer, m_reference};
    // One list feeds both the shortcuts and the buttons. Storing has no key of its own here, since
    // Enter in the boxes leads to it.
    const QList<ScreenCommand> commands{
        {QStringLiteral("ثبت"), {}, [this] { completeIfCovered(true); }, QStringLiteral("store")},
        {QStringLiteral("همه مانده با كارتخوان"), {QKeySequence(TenderKeys::RestByCard)}, [this] { payRestByCard(); }},
        {QStringLiteral("رسيد: پرداخت انجام نشد"),
         {QKeySequence(TenderKeys::SlipDeclined)},
         [this] { slipSaysDeclined(); }},
        {CommandTexts::Cancel, {QKeySequence(Qt::Key_Escape)}, [this] { reject(); }, QStringLiteral("cancel")},
    };
    addScreenCommands(this, menuOn, commands);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list);
    layout->addWidget(m_status);
    layout->addLayout(commandButtons(this, commands));
    setMinimumWidth(440);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_cash, m_card, m_slip, m_transfer, m_reference});
    chain->setEnterHandler(m_cash, [this] { return enterInCash(); });
    chain->setEnterHandler(m_card, [this] { return enterInCard(); });
    chain->setEnterHandler(m_slip, [this] { return enterInSlip(); });
    chain->setEnterHandler(m_transfer, [this] { return enterInTransfer(); });
    chain->setEnterHandler(m_reference, [this] { return enterInReference(); });
    // textEdited comes from the user's typing and not from text set by code, so proposed amounts
    // leave m_cashTyped false. New cash also means new change, which has to be announced again.
    connect(m_cash, &QLineEdit::textEdited, this, [this] {
        m_cashTyped = true;
        m_changeShown = false;
        showFigures();
    });
    showFigures();
    m_cash->setFocus();
    m_cash->selectAll();
}

// Lifts the credit check in completeIfCovered(), so a rest above 0 can be stored whatever the
// invoice's kind or party. The total box keeps its figure; only its caption changes.
void TenderDialog::letRestStayOwing()
{
    m_restMayStay = true;
    m_totalCaption->setText(QStringLiteral("مانده فاكتور:"));
}

// Text that does not parse as an amount counts as 0, so the handlers treat it like a box left
// unused.
qint64 TenderDialog::typed(AmountEdit *box) const
{
    const Outcome<qint64> amount = box->amount();
    return amount ? amount.value() : 0;
}

TenderFigures TenderDialog::figures() const
{
    return tenderFigures(m_total, typed(m_cash), m_payments);
}

void TenderDialog::showFigures()
{
    const TenderFigures now = figures();
    m_change->setText(amountText(now.change));
    m_rest->setText(amountText(now.rest));
}

// With a total of 100,000 and 60,000 typed, completeIfCovered(false) returns false and 40,000 is
// proposed in the card box. With 100,000 typed the dialog is accepted at once and the card box is
// not visited.
bool TenderDialog::enterInCash()
{
    if (m_waiting)
        return true;
    showFigures();
    if (completeIfCovered(false))
        return true;
    // What the cash leaves is proposed for the card.
    m_card->setAmount(figures().rest);
    m_card->setFocus();
    m_card->selectAll();
    return true;
}

bool TenderDialog::enterInCard()
{
    if (m_waiting)
        return true;
    const qint64 amount = typed(m_card);
    // An amount of 0 means no card: what is still uncovered is offered as a transfer instead.
    if (amount == 0) {
        m_transfer->setAmount(figures().rest);
        m_transfer->setFocus();
        m_transfer->selectAll();
        return true;
    }
    // Cash is what the card leaves: the card counts first against the total.
    const QList<TenderPayment> before = m_payments;
    if (const std::optional<QString> refused = checkTenderAmount(PaymentKind::Card, amount, m_total, before)) {
        m_context.messages.showInfo(*refused);
        m_card->selectAll();
        return true;
    }
    sendToTerminal(amount);
    return true;
}

// The cash box opens holding the whole total, which would leave a rest of 0 and nothing to charge.
// Untyped cash is therefore set to 0 before the rest is read; typed cash is kept, so 30,000 of
// 100,000 sends 70,000 to the card.
void TenderDialog::payRestByCard()
{
    if (m_waiting || m_pendingSlip)
        return;
    // The cash box as first proposed is no cash handed over.
    if (!m_cashTyped)
        m_cash->setAmount(0);
    showFigures();
    const qint64 rest = figures().rest;
    if (rest < 1)
        return;
    m_card->setAmount(rest);
    sendToTerminal(rest);
}

// Runs one card payment from its journal entry to its outcome and returns only when the terminal
// has answered. Sales and sale returns use the till's terminal, the latter as a refund; other
// invoice kinds use a by-hand terminal that lives just for this call.
void TenderDialog::sendToTerminal(qint64 amount)
{
    const bool refund = m_kind == InvoiceKind::SaleReturn;
    const bool throughTerminal = m_kind == InvoiceKind::Sale || refund;
    ByHandTerminal hand;
    PaymentTerminal &terminal = throughTerminal ? m_terminal : static_cast<PaymentTerminal &>(hand);
    // The request is opened in the journal before the terminal starts, so a refusal here ends the
    // payment before the terminal has been asked for anything.
    const Outcome<TerminalRequest> request =
        m_cards.open(refund ? TerminalRequest::Purpose::Refund : TerminalRequest::Purpose::Sale, amount,
                     terminal.name(), m_invoiceName);
    if (!request) {
        m_context.messages.showInfo(request.error());
        return;
    }
    m_status->setText(TenderTexts::Waiting.arg(amountText(amount)));
    // The nested loop keeps handling keys and clicks, so this flag is what stops a second payment
    // or a completion from starting inside it.
    m_waiting = true;
    TerminalOutcome outcome;
    QEventLoop loop;
    // Connected before start() so that no answer is missed. The answer must arrive while the loop
    // runs: quit() on a loop not yet running does nothing, and exec() would go on waiting. The
    // lambda writes to locals of this call, hence the disconnect afterwards.
    const QMetaObject::Connection answered =
        connect(&terminal, &PaymentTerminal::finished, &loop, [&](const TerminalOutcome &given) {
            outcome = given;
            loop.quit();
        });
    terminal.start(request.value());
    loop.exec();
    disconnect(answered);
    m_waiting = false;
    m_status->clear();
    const qint64 key = request.value().payment;
    // The outcome is recorded before it is acted on, because cardApproved() works from the row
    // read back out of the journal.
    if (Status recorded = m_cards.record(key, outcome); !recorded) {
        m_context.messages.showInfo(recorded.error());
        return;
    }
    switch (outcome.state) {
    case TerminalState::Approved:
        cardApproved(m_cards.find(key).value_or(TerminalPaymentRow{}));
        return;
    case TerminalState::Declined:
    case TerminalState::Cancelled:
        m_context.messages.showInfo(outcome.message.isEmpty() ? TerminalTexts::Declined : outcome.message);
        m_card->setFocus();
        m_card->selectAll();
        return;
    case TerminalState::Sent:
    case TerminalState::TimedOut:
    case TerminalState::Unknown:
        // Whether the money moved is not known in these states. The key is held until the slip
        // settles it, through enterInSlip() or slipSaysDeclined().
        m_pendingSlip = key;
        // By hand the status line says it; from a line terminal the cashier is told at once.
        waitForSlip(outcome.message, !terminal.byHand());
        return;
    }
}

// The order matters: a disabled box cannot take the focus, so the slip box is enabled first, and
// it has the focus before the amount boxes are disabled, or Qt would move the focus on from the
// one that held it.
void TenderDialog::waitForSlip(const QString &message, bool tell)
{
    m_status->setText(message);
    m_slip->setEnabled(true);
    m_slip->clear();
    m_slip->setFocus();
    setAmountsEnabled(false);
    if (tell)
        m_context.messages.showInfo(message);
}

// Takes the slip's number as proof of the pending payment. If the number is refused, the payment
// stays pending and the amount boxes stay disabled.
bool TenderDialog::enterInSlip()
{
    if (!m_pendingSlip)
        return true;
    if (Status approved = m_cards.approvedBySlip(*m_pendingSlip, m_slip->text()); !approved) {
        m_context.messages.showInfo(approved.error());
        m_slip->selectAll();
        return true;
    }
    const qint64 key = *m_pendingSlip;
    // Has to be cleared before cardApproved(), since completeIfCovered() refuses to finish while a
    // slip is pending.
    m_pendingSlip.reset();
    cardApproved(m_cards.find(key).value_or(TerminalPaymentRow{}));
    return true;
}

void TenderDialog::setAmountsEnabled(bool enabled)
{
    for (QWidget *box : std::initializer_list<QWidget *>{m_cash, m_card, m_transfer, m_reference})
        box->setEnabled(enabled);
}

// Undoes waitForSlip(). Disabling the slip box can move the focus, so callers place it afterwards
// where they need it.
void TenderDialog::slipRead()
{
    m_slip->clear();
    m_slip->setEnabled(false);
    m_status->clear();
    setAmountsEnabled(true);
}

// Does nothing unless a slip is pending. Once the decline is recorded, the card box still holds
// its amount, selected, so Enter tries it again.
void TenderDialog::slipSaysDeclined()
{
    if (!m_pendingSlip)
        return;
    if (Status declined = m_cards.declinedBySlip(*m_pendingSlip); !declined) {
        m_context.messages.showInfo(declined.error());
        return;
    }
    m_pendingSlip.reset();
    slipRead();
    m_card->setFocus();
    m_card->selectAll();
}

// Adds an approved payment to the tender, with the journal's key kept in it, then finishes if the
// total is covered or offers the rest as a transfer.
void TenderDialog::cardApproved(const TerminalPaymentRow &row)
{
    TenderPayment payment;
    payment.kind = PaymentKind::Card;
    payment.amount = row.amount;
    payment.reference = row.rrn;
    payment.card = row.card;
    payment.journal = row.key;
    m_payments << payment;
    m_list->addItem(QStringLiteral("%1: %2 (%3)").arg(PaymentKindTexts::Card, amountText(row.amount), row.rrn));
    slipRead();
    // The amount now counts through m_payments; left in the box, the next Enter there would send
    // it to the terminal again.
    m_card->setAmount(0);
    // The cash handed over stays what was typed; as first proposed it is what the card leaves.
    if (!m_cashTyped)
        m_cash->setAmount(qMax<qint64>(0, figures().rest));
    m_changeShown = false;
    showFigures();
    if (completeIfCovered(false))
        return;
    m_transfer->setAmount(figures().rest);
    m_transfer->setFocus();
    m_transfer->selectAll();
}

bool TenderDialog::enterInTransfer()
{
    // No transfer means the cashier is done, so completion is tried with a rest allowed to stay
    // where credit permits. The result is true either way, also when completion was refused.
    if (typed(m_transfer) == 0)
        return completeIfCovered(true) || true;
    if (const std::optional<QString> refused =
            checkTenderAmount(PaymentKind::Transfer, typed(m_transfer), m_total, m_payments)) {
        m_context.messages.showInfo(*refused);
        m_transfer->selectAll();
        return true;
    }
    m_reference->setFocus();
    m_reference->selectAll();
    return true;
}

bool TenderDialog::enterInReference()
{
    const qint64 amount = typed(m_transfer);
    if (amount == 0)
        return completeIfCovered(true) || true;
    // Checked again because the transfer box can have changed, or been passed without Enter, since
    // enterInTransfer() looked at it.
    if (const std::optional<QString> refused = checkTenderAmount(PaymentKind::Transfer, amount, m_total, m_payments)) {
        m_context.messages.showInfo(*refused);
        m_transfer->setFocus();
        m_transfer->selectAll();
        return true;
    }
    if (const std::optional<QString> refused = checkTransferReference(m_reference->text())) {
        m_context.messages.showInfo(*refused);
        m_reference->selectAll();
        return true;
    }
    TenderPayment payment;
    payment.kind = PaymentKind::Transfer;
    payment.amount = amount;
    payment.reference = m_reference->text().trimmed();
    m_payments << payment;
    m_list->addItem(
        QStringLiteral("%1: %2 (%3)").arg(PaymentKindTexts::Transfer, amountText(amount), payment.reference));
    // Both boxes are emptied once the payment is in m_payments, so another Enter cannot add the
    // same transfer twice.
    m_transfer->setAmount(0);
    m_reference->clear();
    if (!m_cashTyped)
        m_cash->setAmount(qMax<qint64>(0, figures().rest));
    showFigures();
    completeIfCovered(true);
    return true;
}

// Returns true when the dialog was accepted or the change was just announced, and false when more
// is needed. With finishing false a rest above 0 simply sends the caller on to the next box; with
// finishing true it may be stored as owing, if letRestStayOwing() was called or the kind and party
// allow credit.
bool TenderDialog::completeIfCovered(bool finishing)
{
    if (m_waiting || m_pendingSlip)
        return false;
    const TenderFigures now = figures();
    showFigures();
    if (now.rest > 0) {
        if (!finishing)
            return false;
        if (!m_restMayStay && !allowsCredit(m_kind, m_party)) {
            m_context.messages.showInfo(TenderTexts::NoCredit.arg(amountText(now.rest)));
            m_cash->setFocus();
            m_cash->selectAll();
            return false;
        }
    }
    // For a total of 100,000 and cash of 150,000, the first call shows a change of 50,000 and
    // returns true with the dialog still open; a second call accepts it.
    if (now.change > 0 && !m_changeShown) {
        // The change is said once; the next Enter stores.
        m_changeShown = true;
        m_status->setText(TenderTexts::ChangeDue.arg(amountText(now.change)));
        return true;
    }
    QDialog::accept();
    return true;
}

void TenderDialog::reject()
{
    // Cancelling is only a request here: the dialog stays open until the terminal's answer ends
    // the loop in sendToTerminal().
    if (m_waiting) {
        m_terminal.cancel();
        return;
    }
    if (m_pendingSlip)
        return; // the slip must be read first: the money may have been taken
    // Only card payments are counted, so a listed transfer alone does not bring up the question.
    // Leaving reverses nothing on the terminal, hence the cashier's confirmation.
    int approved = 0;
    for (const TenderPayment &payment : m_payments)
        approved += payment.kind == PaymentKind::Card ? 1 : 0;
    if (approved > 0 && !m_context.messages.askYesNo(TenderTexts::ApprovedLeft.arg(approved)))
        return;
    QDialog::reject();
}

} // namespace bazarnova
