// Storing a new invoice with its tender.
#include "invoices/TenderStore.h"

#include "kernel/Messages.h"
#include "values/Amount.h"

#include <QDateTime>

namespace bazarnova {

TenderStore::TenderStore(QSqlDatabase db)
    : m_db(std::move(db)), m_invoices(m_db), m_payments(m_db), m_settled(m_db), m_cards(m_db), m_shifts(m_db)
{
}

Status TenderStore::storeNew(const InvoiceHeader &prepared, const LineGrid &grid, qint64 cashKept,
                             const QList<TenderPayment> &payments)
{
    const TenderFigures figures = tenderFigures(prepared.total, cashKept, payments);
    if (figures.change > 0)
        return failed(MessageTexts::OperationFailed);
    Operation operation(m_db, m_writes, InvoiceTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    // Under the lock the operation took: a close of this till waits, or has closed the shift.
    const bool inShift =
        !m_till.isEmpty() && (prepared.kind == InvoiceKind::Sale || prepared.kind == InvoiceKind::SaleReturn);
    if (inShift && !m_shifts.openShift(m_till))
        return failed(ShiftTexts::NoOpenShift.arg(m_till));
    const ShiftEntryRole role =
        prepared.kind == InvoiceKind::SaleReturn ? ShiftEntryRole::Refunded : ShiftEntryRole::Received;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate);
    InvoiceHeader header = prepared;
    header.paid = figures.cash;
    header.remainder = prepared.total - figures.cash;
    // Joins this transaction: the invoice and its payments commit together.
    if (Status stored = m_invoices.storeNew(header, grid); !stored)
        return stored;
    const int type = int(header.kind);
    const qint64 code = m_invoices.storedCode();
    for (const TenderPayment &payment : payments) {
        if (payment.kind == PaymentKind::Card && !payment.journal)
            return failed(MessageTexts::OperationFailed);
        Cheque details;
        details.date = header.date;
        details.amount = payment.amount;
        details.number = payment.reference;
        details.description =
            payment.kind != PaymentKind::Card ? PaymentKindTexts::TransferDetails.arg(payment.reference)
            : payment.card.isEmpty()          ? PaymentKindTexts::SlipDetails.arg(payment.reference)
                                              : PaymentKindTexts::CardDetails.arg(payment.card, payment.reference);
        const qint64 key = m_payments.nextKey(type, code);
        if (key < 1 || !m_payments.insert(operation, type, code, key, paymentKindName(payment.kind), details))
            return operation.failure();
        if (payment.journal && !m_cards.tie(operation, *payment.journal, type, code, key))
            return operation.failure();
        if (Status kept =
                inShift ? m_shifts.record(operation, m_till, role, payment.kind, payment.amount, type, code, stamp)
                        : succeeded();
            !kept)
            return kept;
    }
    if (Status kept = inShift
                          ? m_shifts.record(operation, m_till, role, PaymentKind::Cash, figures.cash, type, code, stamp)
                          : succeeded();
        !kept)
        return kept;
    if (!m_settled.writeRemainder(operation, type, code, figures.rest))
        return operation.failure();
    return operation.commit();
}

} // namespace bazarnova
