// Storing a new invoice with its tender.
#include "invoices/TenderStore.h"

#include "kernel/Messages.h"
#include "values/Amount.h"

#include <QDateTime>

namespace bazarnova {

// Stores a new or changed invoice with its card and transfer payments and its remainder in one
// transaction. Both ways split the total with tenderFigures() and refuse a tender that leaves
// change before the operation begins. Then m_invoices stores the invoice with the cash as its paid
// amount, storePayments() adds the other payments, and the remainder is written last, before
// commit(). Every earlier return leaves without commit(). Only a new invoice is recorded in the
// till's shift.
TenderStore::TenderStore(QSqlDatabase db)
    : m_db(std::move(db)), m_invoices(m_db), m_payments(m_db), m_settled(m_db), m_cards(m_db), m_shifts(m_db)
{
}

namespace {

} // namespace

bool TenderStore::inShiftFor(InvoiceKind kind) const
{
    return !m_till.isEmpty() && overTheCounter(kind);
}

// Stops at the first payment that fails; the caller must then return without commit(), as rows of
// earlier payments are already written.
Status TenderStore::storePayments(Operation &operation, int type, qint64 code, const QString &date,
                                  const QList<TenderPayment> &payments, bool inShift, ShiftEntryRole role,
                                  const QString &stamp)
{
    for (const TenderPayment &payment : payments) {
        // A card payment without its journal row has no approval to be tied to, so the whole store
        // is refused.
        if (payment.kind == PaymentKind::Card && !payment.journal)
            return failed(MessageTexts::OperationFailed);
        Cheque details;
        details.date = date;
        details.amount = payment.amount;
        details.number = payment.reference;
        details.description = tenderDetails(payment);
        // Asked anew for each payment, since the row inserted before has used its key; a key below
        // 1 counts as a failure.
        const qint64 key = m_payments.nextKey(type, code);
        if (key < 1 || !m_payments.insert(operation, type, code, key, paymentKindName(payment.kind), details)
            || (payment.journal && !m_cards.tie(operation, *payment.journal, type, code, key)))
            return operation.failure();
        if (Status kept =
                inShift ? m_shifts.record(operation, m_till, role, payment.kind, payment.amount, type, code, stamp)
                        : succeeded();
            !kept)
            return kept;
    }
    return succeeded();
}

// A total of 1,000,000 with 300,000 settled leaves 700,000 to split, or 1,000,000 if the change
// drops the payments. A new total of 200,000 gives 0, not -100,000.
qint64 TenderStore::changeTenderTotal(qint64 total, const LoadedInvoice &loaded)
{
    return qMax<qint64>(0, total - (loaded.dropPayments ? 0 : loaded.settled));
}

Status TenderStore::storeNew(const InvoiceHeader &prepared, const LineGrid &grid, qint64 cashKept,
                             const QList<TenderPayment> &payments)
{
    const TenderFigures figures = tenderFigures(prepared.total, cashKept, payments);
    // cashKept must be what stays in the till, with any change already given back.
    if (figures.change > 0)
        return failed(MessageTexts::OperationFailed);
    Operation operation(m_db, m_writes, InvoiceTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    // Under the lock the operation took: a close of this till waits, or has closed the shift.
    const bool inShift = inShiftFor(prepared.kind);
    if (inShift && !m_shifts.openShift(m_till))
        return failed(ShiftTexts::NoOpenShift.arg(m_till));
    const ShiftEntryRole role = tenderShiftRole(prepared.kind);
    const QString stamp = tenderStamp();
    InvoiceHeader header = prepared;
    header.paid = figures.cash;
    // Counts the cash alone: of 1,000,000 with 400,000 in cash, 600,000 stands here even if a card
    // paid part of it. writeRemainder() below puts in what is left after all payments.
    header.remainder = prepared.total - figures.cash;
    // Joins this transaction: the invoice and its payments commit together.
    if (Status stored = m_invoices.storeNew(header, grid); !stored)
        return stored;
    const int type = int(header.kind);
    // Known only now: storeNew() has just given the invoice its code, and the payment, shift and
    // remainder rows need it.
    const qint64 code = m_invoices.storedCode();
    if (Status kept = storePayments(operation, type, code, header.date, payments, inShift, role, stamp); !kept)
        return kept;
    // Cash has no settlement row, so storePayments() does not see it and it enters the shift here.
    if (Status kept = inShift
                          ? m_shifts.record(operation, m_till, role, PaymentKind::Cash, figures.cash, type, code, stamp)
                          : succeeded();
        !kept)
        return kept;
    if (!m_settled.writeRemainder(operation, type, code, figures.rest))
        return operation.failure();
    return operation.commit();
}

Status TenderStore::storeChange(const InvoiceHeader &prepared, const LineGrid &grid, const LoadedInvoice &loaded,
                                qint64 cashKept, const QList<TenderPayment> &payments, const QString &paidOn)
{
    const TenderFigures figures = tenderFigures(changeTenderTotal(prepared.total, loaded), cashKept, payments);
    if (figures.change > 0)
        return failed(MessageTexts::OperationFailed);
    Operation operation(m_db, m_writes, InvoiceTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    InvoiceHeader header = prepared;
    header.paid = figures.cash;
    if (Status stored = m_invoices.storeChange(header, grid, loaded); !stored)
        return stored;
    const int type = int(header.kind);
    // No shift and an empty stamp: a change records nothing in the till's shift, and its payments
    // carry paidOn instead of the invoice's date.
    if (Status kept =
            storePayments(operation, type, header.code, paidOn, payments, false, tenderShiftRole(header.kind), {});
        !kept)
        return kept;
    // Comes after storeChange(), so that the remainder after this tender is the one that stays.
    if (!m_settled.writeRemainder(operation, type, header.code, figures.rest))
        return operation.failure();
    return operation.commit();
}


} // namespace bazarnova
