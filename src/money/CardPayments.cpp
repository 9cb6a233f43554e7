// The card payments' journal operations.
#include "money/CardPayments.h"

#include "kernel/Messages.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "values/NumericInput.h"

#include <QDateTime>

namespace bazarnova {

// record stores a terminal's state as its bare number and the journal reads that number as a
// JournalState, so a change to either enum that parts the two must stop the build.
static_assert(int(TerminalState::Sent) == int(JournalState::Sent));
static_assert(int(TerminalState::Approved) == int(JournalState::Approved));
static_assert(int(TerminalState::Declined) == int(JournalState::Declined));
static_assert(int(TerminalState::TimedOut) == int(JournalState::TimedOut));
static_assert(int(TerminalState::Cancelled) == int(JournalState::Cancelled));
static_assert(int(TerminalState::Unknown) == int(JournalState::Unknown));

// Digits are turned to Latin before the check, so Persian ones pass. Blanks around the number are
// ignored, but one inside it, as in "12 34", makes it no tracking number.
bool isTrackingNumber(const QString &typed)
{
    const QString digits = latinDigits(typed.trimmed());
    if (digits.isEmpty())
        return false;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// m_rows is built from the member, as the parameter has been moved from by then; both use one
// connection, so the rows' writes fall inside the operations opened here.
CardPayments::CardPayments(QSqlDatabase db) : m_db(std::move(db)), m_rows(m_db) {}

// The caller gets a request to send only after the journal row is committed; on any failure there
// is no request, so nothing can go out unrecorded.
Outcome<TerminalRequest> CardPayments::open(TerminalRequest::Purpose purpose, qint64 amount, const QString &terminal,
                                            const QString &invoice)
{
    if (amount < 1)
        return Outcome<TerminalRequest>::failure(MessageTexts::OperationFailed);
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failureOf<TerminalRequest>();
    TerminalPaymentRow row;
    row.key = m_rows.nextKey();
    row.purpose = purpose == TerminalRequest::Purpose::Refund ? 2 : 1;
    row.amount = amount;
    row.state = int(JournalState::Sent);
    row.terminal = terminal;
    row.invoice = invoice;
    // describe reads the time back with this same pattern, so the two must change together.
    row.started = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A key below 1 counts as a failure to get one, and no row is written.
    if (row.key < 1 || !m_rows.insert(operation, row))
        return operation.failureOf<TerminalRequest>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<TerminalRequest>::failure(committed);
    // The request carries the journal row's key, which record and the slip methods later need to
    // find the row again.
    return Outcome<TerminalRequest>::success(TerminalRequest{purpose, row.key, amount, invoice});
}

// The common last step of the methods that change a row's state: they alter a copy in memory, and
// this writes it in one transaction.
Status CardPayments::answer(const TerminalPaymentRow &row)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    // A refused update is explained by looking the row up again: if it is there, its state was
    // already recorded; if not, the operation's own failure is returned.
    if (!m_rows.answer(operation, row))
        return m_rows.find(row.key) ? failed(CardPaymentTexts::AlreadyAnswered) : operation.failure();
    return operation.commit();
}

Status CardPayments::record(qint64 key, const TerminalOutcome &outcome)
{
    std::optional<TerminalPaymentRow> row = m_rows.find(key);
    if (!row)
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    row->state = int(outcome.state);
    // The tracking number and the card's data are taken over only from an approval; for other
    // states the row keeps the values it was read with. The message is stored in either case.
    if (outcome.state == TerminalState::Approved) {
        row->rrn = outcome.answer.rrn;
        row->stan = outcome.answer.stan;
        row->card = outcome.answer.card;
        row->stamp = outcome.answer.stamp;
    }
    row->note = outcome.message;
    return answer(*row);
}

Status CardPayments::approvedBySlip(qint64 key, const QString &rrn)
{
    // Checked before the database is touched, and the message quotes the number as the cashier
    // typed it.
    if (!isTrackingNumber(rrn))
        return failed(CardPaymentTexts::NotDigits.arg(rrn.trimmed()));
    std::optional<TerminalPaymentRow> row = m_rows.find(key);
    if (!row)
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    row->state = int(JournalState::Approved);
    // Stored in the same trimmed Latin form that the check accepted. The other terminal data stay
    // as they were, since the slip gives only this number here.
    row->rrn = latinDigits(rrn.trimmed());
    row->note = CardPaymentTexts::SlipRead;
    return answer(*row);
}

Status CardPayments::declinedBySlip(qint64 key)
{
    std::optional<TerminalPaymentRow> row = m_rows.find(key);
    if (!row)
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    row->state = int(JournalState::Declined);
    row->note = CardPaymentTexts::SlipRead;
    return answer(*row);
}

Status CardPayments::voided(qint64 key)
{
    std::optional<TerminalPaymentRow> row = m_rows.find(key);
    if (!row)
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    row->state = int(JournalState::Voided);
    row->note = CardPaymentTexts::Voided;
    return answer(*row);
}

QString CardPayments::describe(const TerminalPaymentRow &row)
{
    // Any state but Approved is described as still waiting for an answer.
    const bool approved = row.state == int(JournalState::Approved);
    // Stored as the till's clock gave it; shown on the shop's calendar.
    const QDateTime sent = QDateTime::fromString(row.started, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A row sent at 14:05:09 shows 14:05 after its date; a start time that cannot be read is shown
    // just as stored instead of being dropped.
    const QString when =
        sent.isValid() ? formatDate(sent.date()) + QLatin1Char(' ') + sent.time().toString(QStringLiteral("HH:mm"))
                       : row.started;
    return CardPaymentTexts::Unfinished.arg(amountText(row.amount), when,
                                            approved ? CardPaymentTexts::ApprovedUnstored
                                                     : CardPaymentTexts::WaitingState);
}

} // namespace bazarnova
