// An invoice stored with its tender (new, or changed): the invoice, its card and transfer payments, and its
// remainder, in one transaction.
#pragma once

#include "books/PaymentRows.h"
#include "books/SettledInvoiceRows.h"
#include "data/Operation.h"
#include "invoices/InvoiceStore.h"
#include "money/CardPayments.h"
#include "money/Shifts.h"
#include "money/Tender.h"

#include <QSqlDatabase>

namespace bazarnova {

// The cash kept is the invoice's own paid amount (PP); each card or transfer payment
// is a settlement row of its kind with its details, dated the invoice's day, and an
// approved card payment is tied to its row in the terminal's journal in the same
// transaction: an invoice is stored with all its payments or not at all, and a card
// payment is recorded once.
class TenderStore {
public:
    explicit TenderStore(QSqlDatabase db);

    Status storeNew(const InvoiceHeader &header, const LineGrid &grid, qint64 cashKept,
                    const QList<TenderPayment> &payments);
    // A stored invoice changed, its tender splitting what the payments recorded since it was
    // entered leave of its new total (the whole total when the change drops them): the
    // cash kept is its paid amount, the card and transfer payments rows dated paidOn.
    Status storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded, qint64 cashKept,
                       const QList<TenderPayment> &payments, const QString &paidOn);
    // What a changed invoice's tender splits: its total less the payments it keeps.
    static qint64 changeTenderTotal(qint64 total, const LoadedInvoice &loaded);
    qint64 storedCode() const { return m_invoices.storedCode(); }
    double storedNumber() const { return m_invoices.storedNumber(); }
    // A new sale or sale return (or the settlement of one) then needs the till's open shift, and its cash and payments
    // belong to it (stored in the same transaction). Without a till, shifts are not kept.
    void keepShiftsOf(const QString &till) { m_till = till; }

    // For tests: the write (from 0) of the tender's own writes at which the store fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    // Within the store's operation: the card and transfer rows of the invoice (a card's
    // approval tied to its row), and each amount in the shift when one is kept.
    Status storePayments(Operation &operation, int type, qint64 code, const QString &date,
                         const QList<TenderPayment> &payments, bool inShift, ShiftEntryRole role, const QString &stamp);
    bool inShiftFor(InvoiceKind kind) const;

    QSqlDatabase m_db;
    WriteCounter m_writes;
    InvoiceStore m_invoices;
    PaymentRows m_payments;
    SettledInvoiceRows m_settled;
    CardPayments m_cards;
    Shifts m_shifts;
    QString m_till;
};

} // namespace bazarnova
