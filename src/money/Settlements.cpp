/*
 * Records payments against invoices and against opening balances carried from last year, and keeps
 * the remainder stored with each in step with its payment rows. A caller first looks the invoice
 * up, which fills its date, total and prepayment, and then passes that filled value to the
 * figures, the listing and the payment methods. The methods that write run in one operation:
 * check, write or remove the row, work the remainder out again from the rows, commit. An early
 * return leaves before the commit. The two ways of paying by cheque share one flow and differ in
 * the callback that approves the cheque.
 */
#include "money/Settlements.h"

#include "kernel/Messages.h"
#include "money/Shifts.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QDateTime>

namespace bazarnova {

QString receivedCaption(InvoiceKind kind)
{
    // The outer two arguments are the kinds on which the shop pays, the inner two those on which
    // it receives.
    static const QString paid = QStringLiteral("مبلغ پرداختي:");
    static const QString received = QStringLiteral("مبلغ دريافتي:");
    return byKind(kind, paid, received, received, paid);
}

QString remainderCaption(InvoiceKind kind)
{
    // Worded from the shop's side: what is left of a purchase or a sale return is the shop's debt,
    // what is left of the other two its claim.
    static const QString owed = QStringLiteral("بدهكار:");
    static const QString owing = QStringLiteral("بستانكار:");
    return byKind(kind, owed, owing, owing, owed);
}

// The rows are built on m_db, since db is already moved from. The cheque book gets the address of
// m_writes, so its writes are counted together with those of the operations here.
Settlements::Settlements(QSqlDatabase db)
    : m_db(std::move(db)), m_payments(m_db), m_invoices(m_db), m_cheques(m_db, &m_writes)
{
}

Settlements::~Settlements() = default;

int storedTypeOf(const SettledInvoice &invoice)
{
    // An opening balance and an invoice can share kind and code; the separate type keeps their
    // payments apart. settled() turns the type back.
    return invoice.opening ? openingBalanceType(int(invoice.kind)) : int(invoice.kind);
}

QString carriedFromText(const QList<std::pair<int, qint64>> &invoices)
{
    QStringList named;
    for (const auto &[type, code] : invoices) {
        const bool opening = isOpeningBalanceType(type);
        const int kind = opening ? type - kOpeningBalanceTypes : type;
        // A number outside the invoice kinds is left out of the text, because it must not be cast
        // and handed to rulesOf.
        if (kind < int(InvoiceKind::Purchase) || kind > int(InvoiceKind::SaleReturn))
            continue;
        named << QStringLiteral("%1 %2")
                     .arg(opening ? SettlementTexts::OpeningBalance : rulesOf(InvoiceKind(kind)).name)
                     .arg(code);
    }
    return SettlementTexts::ComesFrom + named.join(QStringLiteral("، "));
}

namespace {

// As the cheque that settles it names it.
QString chequeNameOf(const SettledInvoice &invoice)
{
    // Taking a cheque in and releasing it both pass this name with the code, so the two must go on
    // getting the same text.
    return invoice.opening ? SettlementTexts::OpeningBalance : rulesOf(invoice.kind).name;
}

} // namespace

Outcome<SettledInvoice> Settlements::openingBalance(InvoiceKind kind, qint64 code) const
{
    return invoice(SettledInvoice{kind, code, true});
}

Outcome<SettledInvoice> Settlements::settled(int storedType, qint64 code) const
{
    // Subtracting the offset gives the kind of the balance's side, the reverse of storedTypeOf().
    if (isOpeningBalanceType(storedType))
        return openingBalance(InvoiceKind(storedType - kOpeningBalanceTypes), code);
    // Checked before the cast: a stored type is a plain number and may name no kind at all.
    if (storedType < int(InvoiceKind::Purchase) || storedType > int(InvoiceKind::SaleReturn))
        return Outcome<SettledInvoice>::failure(MessageTexts::OperationFailed, Problem::Failed);
    return invoice(InvoiceKind(storedType), code);
}

Outcome<SettledInvoice> Settlements::invoice(InvoiceKind kind, qint64 code) const
{
    return invoice(SettledInvoice{kind, code, false});
}

Outcome<SettledInvoice> Settlements::invoice(const SettledInvoice &named) const
{
    const InvoiceKind kind = named.kind;
    const qint64 code = named.code;
    const std::optional<SettledInvoiceRow> row = m_invoices.find(storedTypeOf(named), code);
    if (!row)
        return Outcome<SettledInvoice>::failure(MessageTexts::OperationFailed, Problem::Failed);
    // Kind, code and the opening flag stay as asked for; the rest comes from the row found.
    SettledInvoice invoice = named;
    invoice.date = row->date;
    invoice.paid = row->paid;
    invoice.total = row->total;
    // Trimmed so that a party with only one of the two names gets no stray space.
    invoice.party = (row->name + QLatin1Char(' ') + row->family).trimmed();
    invoice.partyCode = row->party;
    return Outcome<SettledInvoice>::success(invoice);
}

QSqlQuery Settlements::payments(const SettledInvoice &invoice) const
{
    // The date decides from which year rows are listed, so the invoice has to come filled from one
    // of the look-ups.
    return m_payments.listed(storedTypeOf(invoice), invoice.code, invoice.date);
}

Outcome<SettlementFigures> Settlements::figures(const SettledInvoice &invoice) const
{
    const std::optional<PaymentSum> counted = m_payments.counted(storedTypeOf(invoice), invoice.code, invoice.date);
    if (!counted)
        return Outcome<SettlementFigures>::failure(MessageTexts::OperationFailed, Problem::Failed);
    SettlementFigures figures;
    figures.rows = counted->rows;
    // Added up in the wide type, so that the sum reaches the limit check before it could overflow
    // 64 bits.
    const WideInt payments = counted->sum;
    const Outcome<qint64> sum = checkedAmount(payments);
    const Outcome<qint64> received = checkedAmount(payments + invoice.paid);
    // The payments' own error goes first; otherwise it is the prepayment that took the sum past
    // the limit.
    if (!sum || !received)
        return Outcome<SettlementFigures>::failure(sum ? received.error() : sum.error(), Problem::BeyondLimit);
    // With a total of 1000000, a prepayment of 200000 and payments of 300000, received is 500000
    // and the remainder 500000.
    const Outcome<qint64> remainder = checkedAmount(WideInt(invoice.total) - received.value());
    if (!remainder)
        return Outcome<SettlementFigures>::failure(remainder);
    figures.payments = sum.value();
    figures.received = received.value();
    figures.remainder = remainder.value();
    return Outcome<SettlementFigures>::success(figures);
}

Status Settlements::checkPayment(const SettledInvoice &invoice, const QString &date, qint64 amount,
                                 const QString &beforeYear) const
{
    // Amounts start at 1, which also means that an invoice with nothing left, or overpaid, refuses
    // every payment below.
    if (amount < 1)
        return failed(SettlementTexts::NotValid);
    if (const Outcome<qint64> within = checkedAmount(amount); !within)
        return failed(within.error(), within.problem());
    const QString yearStart = PaymentRows::countedFrom(invoice.date);
    // The first day of the year itself is accepted. The caller's text names the date as cash or as
    // a cheque's.
    if (!isValidDate(date) || DateKey(date) < DateKey(yearStart))
        return failed(beforeYear.arg(date, yearStart));
    const Outcome<SettlementFigures> now = figures(invoice);
    if (!now)
        return failed(now.error(), now.problem());
    // Paying exactly the remainder is allowed: of 500000 left, 500000 passes and 500001 is
    // refused.
    if (amount > now.value().remainder)
        return failed(SettlementTexts::NotValid);
    return succeeded();
}

bool Settlements::insertPayment(Operation &operation, const SettledInvoice &invoice, const QString &type,
                                const Cheque &details)
{
    // Numbered over every row of the invoice's kind and code, so that no two rows share a number.
    const qint64 key = m_payments.nextKey(storedTypeOf(invoice), invoice.code);
    // The steps stop at the first failure, and a key below 1 counts as one. The journal's earlier
    // state is empty because the row is new.
    return key > 0 && m_payments.insert(operation, storedTypeOf(invoice), invoice.code, key, type, details)
           && operation.record(Change::PaymentAdded,
                               journalText({chequeNameOf(invoice), QString::number(invoice.code)}), {},
                               journalText({type, details.number, details.owner, details.date,
                                            QString::number(details.amount), details.description}));
}

bool Settlements::storeRemainder(Operation &operation, const SettledInvoice &invoice)
{
    // Read again from the rows, so this has to follow the insert or the removal within the same
    // operation; called earlier it would store the old remainder.
    const Outcome<SettlementFigures> now = figures(invoice);
    return now && m_invoices.writeRemainder(operation, storedTypeOf(invoice), invoice.code, now.value().remainder);
}

Status Settlements::payCash(const SettledInvoice &invoice, const QString &date, qint64 amount,
                            const QString &description)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    // Begun before the check, so that the remainder checked and the row written belong to one
    // transaction.
    if (!operation.begin())
        return operation.failure();
    if (Status allowed = checkPayment(invoice, date, amount, SettlementTexts::CashBeforeYear); !allowed)
        return allowed;
    // A cash row is inserted through the same structure as a cheque's; its number and owner stay
    // unset.
    Cheque cash;
    cash.date = date;
    cash.amount = amount;
    cash.description = description;
    if (!insertPayment(operation, invoice, SettlementTexts::Cash, cash) || !storeRemainder(operation, invoice))
        return operation.failure();
    // The opening flag is not looked at, so cash on an opening balance of these two kinds enters
    // the shift too, under its own stored type.
    const bool sale = invoice.kind == InvoiceKind::Sale, saleReturn = invoice.kind == InvoiceKind::SaleReturn;
    if (!m_till.isEmpty() && (sale || saleReturn)) {
        Shifts shifts(m_db);
        // Written into this payment's operation: if the shift refuses, because none is open or the
        // drawer holds less than the refund, the payment is not committed either.
        if (Status kept = shifts.record(operation, m_till, sale ? ShiftEntryRole::Received : ShiftEntryRole::Refunded,
                                        PaymentKind::Cash, amount, storedTypeOf(invoice), invoice.code,
                                        QDateTime::currentDateTime().toString(Qt::ISODate));
            !kept)
            return kept;
    }
    return operation.commit();
}

Status Settlements::payWithCheque(const SettledInvoice &invoice, qint64 chequeKey,
                                  const std::function<Outcome<Cheque>(const Cheque &)> &paid)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    const std::optional<Cheque> cheque = m_cheques.find(chequeKey);
    if (!cheque)
        return operation.failure();
    // The callback runs inside the operation, so its checks and any write to the cheque go with
    // the payment row.
    const Outcome<Cheque> payment = paid(*cheque);
    if (!payment)
        return failed(payment.error(), payment.problem());
    // The row is made from what the callback returned, not from the cheque as first read.
    if (!insertPayment(operation, invoice, SettlementTexts::ByCheque, payment.value())
        || !storeRemainder(operation, invoice))
        return operation.failure();
    return operation.commit();
}

Status Settlements::payByCheque(const SettledInvoice &invoice, qint64 chequeKey)
{
    return payWithCheque(invoice, chequeKey, [&](const Cheque &cheque) {
        // One cheque settles one thing: a cheque already tied to an invoice, or already a carried
        // payment, is refused.
        if (cheque.settles || m_cheques.isCarriedPayment(chequeKey))
            return Outcome<Cheque>::failure(ChequeTexts::AlreadySettles, Problem::InUse);
        if (cheque.state == ChequeState::Bounced || cheque.state == ChequeState::PassedOn)
            return Outcome<Cheque>::failure(ChequeStateTexts::NotAllowed);
        if (Status allowed =
                checkPayment(invoice, cheque.date.trimmed(), cheque.amount, SettlementTexts::ChequeBeforeYear);
            !allowed)
            return Outcome<Cheque>::failure(allowed);
        // Last, because it changes the cheque; all the refusals come before it.
        return m_cheques.takeInto(chequeKey, chequeNameOf(invoice), invoice.code);
    });
}

Status Settlements::payWithChequeInHand(const SettledInvoice &invoice, qint64 chequeKey)
{
    return payWithCheque(invoice, chequeKey, [&](const Cheque &cheque) {
        // The trimmed copy is both what is checked and what the payment row stores. Unlike
        // payByCheque(), nothing here asks whether the cheque already settles something, since it
        // keeps that tie.
        const Cheque paid = withTextsTrimmed(cheque);
        if (Status allowed = checkPayment(invoice, paid.date, paid.amount, SettlementTexts::ChequeBeforeYear); !allowed)
            return Outcome<Cheque>::failure(allowed);
        return Outcome<Cheque>::success(paid);
    });
}

Status Settlements::deletePayment(const SettledInvoice &invoice, qint64 key)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    // The row is read before anything is removed, because it alone tells which cheque to give
    // back.
    const std::optional<PaymentRow> payment = m_payments.find(storedTypeOf(invoice), invoice.code, invoice.date, key);
    if (!payment)
        return operation.failure();
    if (payment->cheque && !m_cheques.release(*payment->cheque, chequeNameOf(invoice), invoice.code))
        return operation.failure();
    // A cheque passed on to this purchase comes back into the shop's hands.
    if (payment->cheque && invoice.kind == InvoiceKind::Purchase && !invoice.opening
        && !m_cheques.backFromPurchase(invoice.code, key))
        return operation.failure();
    // Exactly this one row: an older file with two rows of one number keeps both.
    if (!m_payments.remove(operation, storedTypeOf(invoice), invoice.code, key, invoice.date)
        || !storeRemainder(operation, invoice)
        || !operation.record(
            Change::PaymentDeleted, journalText({chequeNameOf(invoice), QString::number(invoice.code)}),
            journalText({QString::number(key), payment->cheque ? QString::number(*payment->cheque) : QString()}), {}))
        return operation.failure();
    return operation.commit();
}

Status Settlements::writeRemainder(const SettledInvoice &invoice)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    // storeRemainder() answers only yes or no, so the figures are tried here first to pass on
    // their own message, such as the amount limit.
    if (const Outcome<SettlementFigures> now = figures(invoice); !now)
        return failed(now.error(), now.problem());
    if (!storeRemainder(operation, invoice))
        return operation.failure();
    return operation.commit();
}

} // namespace bazarnova
