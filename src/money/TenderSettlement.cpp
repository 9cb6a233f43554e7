/*
 * Settles an invoice inside one operation: the payments are gathered and checked as rows first,
 * then payInKinds() gets them with a step that ties card approvals and enters the amounts in the
 * till's shift.
 */
#include "money/TenderSettlement.h"

#include "kernel/Messages.h"

#include <QHash>

namespace bazarnova {

Status TenderSettlement::store(const SettledInvoice &invoice, qint64 cashKept, const QList<TenderPayment> &payments,
                               const QString &paidOn)
{
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    const bool inShift = !m_till.isEmpty() && overTheCounter(invoice.kind);
    if (inShift && !m_shifts.openShift(m_till))
        return failed(ShiftTexts::NoOpenShift.arg(m_till));
    QList<KindPayment> rows;
    QHash<int, std::optional<qint64>> journals; // by the row's place: the card's approval
    if (cashKept > 0)
        rows << KindPayment{PaymentKind::Cash, cashKept, {}, {}};
    for (const TenderPayment &payment : payments) {
        if (payment.kind == PaymentKind::Card && !payment.journal)
            return failed(MessageTexts::OperationFailed);
        // Cash has no entry here: with cash and one card, the card's row is at place 1, and place
        // 0 finds no journal below.
        journals.insert(int(rows.size()), payment.journal);
        rows << KindPayment{payment.kind, payment.amount, payment.reference, tenderDetails(payment)};
    }
    const int type = storedTypeOf(invoice);
    // Taken once, so that one tender's shift entries carry the same moment.
    const QString stamp = tenderStamp();
    int place = 0;
    const Status paid =
        m_settlements.payInKinds(invoice, paidOn, rows, [&](Operation &joined, const KindPayment &payment, qint64 key) {
            // The place counts the calls, so the step has to run once for each row, in the rows'
            // order.
            const std::optional<qint64> journal = journals.value(place++);
            // A tie that fails ends the step before the shift's entry; a payment without a journal
            // goes straight to the shift.
            return (!journal || m_cards.tie(joined, *journal, type, invoice.code, key))
                   && (!inShift
                       || m_shifts.record(joined, m_till, tenderShiftRole(invoice.kind), payment.kind, payment.amount,
                                          type, invoice.code, stamp));
        });
    if (!paid)
        return paid;
    return operation.commit();
}

} // namespace bazarnova
