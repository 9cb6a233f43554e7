/*
 * Moves a cheque from one state to the next and carries the effects over to the invoices it paid.
 * Deposit, clear, bounce and passOn all end in change, which does the work in one operation: check
 * the move, do any extra work, write the state and its step, record it, and after a bounce work
 * out the remainders again. The permitted moves are decided by allowed, and canChange puts the
 * same question for a screen before it asks for details.
 */
#include "money/ChequeStates.h"

#include "books/OpeningBalanceRows.h"
#include "books/PaymentRows.h"
#include "data/WriteFailure.h"
#include "kernel/Messages.h"
#include "money/Cheques.h"
#include "money/Settlements.h"
#include "values/Dates.h"

namespace bazarnova {

namespace {

// The comparison is exact, so the direction must come trimmed; anything other than the issued text
// is treated as received.
bool isIssued(const QString &direction)
{
    return direction == ChequeTexts::Issued;
}

// The changes a state allows; an issued cheque is only paid or bounced.
bool allowed(const QString &direction, ChequeState from, ChequeState to)
{
    // Whether the cheque can still be paid or bounce. A received cheque that was deposited can;
    // one already cleared or bounced cannot, so those two states are final here.
    const bool stillOut =
        from == ChequeState::Open
        || (!isIssued(direction) && (from == ChequeState::Deposited || from == ChequeState::PassedOn));
    switch (to) {
    case ChequeState::Deposited:
    case ChequeState::PassedOn:
        return !isIssued(direction) && from == ChequeState::Open;
    case ChequeState::Cleared:
    case ChequeState::Bounced:
        return stillOut;
    // No change made through this class leads back to Open, so it falls through to the refusal
    // below.
    case ChequeState::Open:
        break;
    }
    return false;
}

} // namespace

const QList<ChequeStateFilter> &chequeStateFilters()
{
    using namespace ChequeStateTexts;
    // One state can stand for two captions: Open is in hand for a received cheque but issued for
    // an issued one, so these entries need the direction as well. Bounced names no direction, and
    // the first entry names neither.
    static const QList<ChequeStateFilter> filters{
        {AnyState, std::nullopt, {}},
        {InHand, ChequeState::Open, ChequeTexts::Received},
        {Deposited, ChequeState::Deposited, ChequeTexts::Received},
        {Cleared, ChequeState::Cleared, ChequeTexts::Received},
        {PassedOn, ChequeState::PassedOn, ChequeTexts::Received},
        {Issued, ChequeState::Open, ChequeTexts::Issued},
        {Paid, ChequeState::Cleared, ChequeTexts::Issued},
        {Bounced, ChequeState::Bounced, {}},
    };
    return filters;
}

// The table classes are grouped here so that the header needs only the struct's name.
struct ChequeStates::Statements {
    explicit Statements(const QSqlDatabase &db) : cheques(db), payments(db), openingBalances(db), settlements(db) {}
    ChequeRows cheques;
    PaymentRows payments;
    OpeningBalanceRows openingBalances;
    Settlements settlements;
};

// The statements are made from m_db because the parameter has already been moved from; m_db must
// therefore stay declared before m_statements.
ChequeStates::ChequeStates(QSqlDatabase db) : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)) {}

// Defined here because unique_ptr needs the complete Statements type to delete it.
ChequeStates::~ChequeStates() = default;

std::optional<ChequeState> ChequeStates::stateOf(qint64 key) const
{
    const std::optional<Cheque> cheque = m_statements->settlements.cheques().find(key);
    return cheque ? std::optional(cheque->state) : std::nullopt;
}

Status ChequeStates::canChange(qint64 key, ChequeState to) const
{
    const std::optional<Cheque> cheque = m_statements->settlements.cheques().find(key);
    if (!cheque)
        return writeFailed(MessageTexts::OperationFailed, m_db);
    // The stored direction may carry blanks around it, which would make an issued cheque pass for
    // a received one.
    if (!allowed(cheque->direction.trimmed(), cheque->state, to))
        return failed(ChequeStateTexts::NotAllowed);
    return succeeded();
}

Status ChequeStates::change(qint64 key, ChequeState to, const QString &date, const QString &note,
                            const std::function<Status()> &alsoDo, const SayadTransfer &transfer)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    // Asked again inside the operation, since the cheque may have changed after the screen asked.
    if (Status allowedNow = canChange(key, to); !allowedNow)
        return allowedNow;
    if (!isValidDate(date))
        return failed(ChequeTexts::EnterCorrectly);
    // The extra work runs while the cheque still has its old state. If it fails, its own status
    // goes back to the caller and nothing is committed.
    if (alsoDo)
        if (Status done = alsoDo(); !done)
            return done;
    ChequeRows &cheques = m_statements->cheques;
    // Read before the new state is written, for the trail's earlier text. Should the cheque not be
    // found, the trail names it by its key.
    const std::optional<Cheque> before = m_statements->settlements.cheques().find(key);
    if (!cheques.setState(operation, key, to, date)
        || !cheques.addStep(operation, key, to, date, note.trimmed(), transfer)
        || !operation.record(Change::ChequeStep, before ? before->number : QString::number(key),
                             before ? ChequeBook::textOf(*before) : QString(),
                             journalText({QString::number(int(to)), date, note.trimmed(), transfer.to, transfer.code,
                                          transfer.on})))
        return operation.failure();
    // Must follow setState, as a bounced cheque no longer counts as paid. An invoice of 1000
    // settled by 400 in cash and this cheque of 600 goes from a remainder of 0 back to 600.
    if (to == ChequeState::Bounced && !refreshRemainders(key))
        return operation.failure();
    return operation.commit();
}

bool ChequeStates::refreshRemainders(qint64 key)
{
    // The invoices and opening balances it paid this year, and the opening balances of
    // the parties whose last year's invoices it paid.
    Settlements &settlements = m_statements->settlements;
    for (const auto &[type, code] :
         m_statements->payments.invoicesPaidWith(key) + m_statements->openingBalances.tiedTo(key)) {
        // An entry that cannot be read as a settled invoice is passed over; only a failed write
        // stops the loop and with it the whole change. A cheque that paid nothing gives empty
        // lists and succeeds.
        const Outcome<SettledInvoice> invoice = settlements.settled(type, code);
        if (invoice && !settlements.writeRemainder(invoice.value()))
            return false;
    }
    return true;
}

Status ChequeStates::deposit(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Deposited, date, note);
}

Status ChequeStates::clear(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Cleared, date, note);
}

Status ChequeStates::bounce(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Bounced, date, note);
}

Status ChequeStates::passOn(qint64 key, qint64 purchaseCode, const QString &date, const QString &note,
                            const SayadTransfer &typed)
{
    const std::optional<Cheque> cheque = m_statements->settlements.cheques().find(key);
    // Checked before the operation opens, so a wrong transfer costs no write. A missing cheque is
    // checked with an empty identity here and is then refused by canChange.
    const Outcome<SayadTransfer> transfer = checkedTransfer(typed, cheque ? cheque->sayad.identity : QString(), date);
    if (!transfer)
        return failed(transfer.error());
    // The lambda may capture by reference because change calls it before returning and does not
    // keep it.
    return change(
        key, ChequeState::PassedOn, date, note,
        [&] {
            Settlements &settlements = m_statements->settlements;
            // The purchase is looked up and paid within the operation that changes the state, so
            // the payment and the passing on are committed together or not at all.
            const Outcome<SettledInvoice> purchase = settlements.invoice(InvoiceKind::Purchase, purchaseCode);
            if (!purchase)
                return failed(ChequeStateTexts::NotAPurchase);
            return settlements.payWithChequeInHand(purchase.value(), key);
        },
        transfer.value());
}

} // namespace bazarnova
