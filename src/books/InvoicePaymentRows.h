// The payment and cheque rows an invoice's store reads and drops: its settlements (Tasvehesab) and their cheques.
#pragma once

#include "data/Operation.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace bazarnova {

// The settlement payments recorded on an invoice since it was entered.
struct InvoicePaymentsRow {
    int payments = 0;
    qint64 settled = 0;
};

class InvoicePaymentRows {
public:
    explicit InvoicePaymentRows(QSqlDatabase db);
    ~InvoicePaymentRows();
    InvoicePaymentRows(const InvoicePaymentRows &) = delete;
    InvoicePaymentRows &operator=(const InvoicePaymentRows &) = delete;

    // The payments of the invoice of this date as PaymentRows counts them: from the first day
    // of its year on, whatever their dates (year files made before settlement rows started
    // empty each year may still hold last year's rows of the same codes).
    InvoicePaymentsRow payments(int type, qint64 code, const QString &date);
    // The invoice's payments dropped, the cheques tied to it by the book back to the book as
    // cheques tied to no invoice (invoiceName: as a cheque names the invoice it settles);
    // with passedOnBack, first the cheques passed on to it back in the shop's hands.
    bool dropPayments(Operation &operation, int type, qint64 code, const QString &invoiceName, bool passedOnBack);

private:
    struct Statements;
    std::unique_ptr<Statements> m_statements;
};

} // namespace bazarnova
