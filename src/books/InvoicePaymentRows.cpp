// The statements over an invoice's settlement rows and the cheques that paid it.
#include "books/InvoicePaymentRows.h"

#include "books/ChequeRows.h"
#include "books/PaymentRows.h"

#include "data/PreparedStatement.h"

#include <QVariant>

namespace bazarnova {

struct InvoicePaymentRows::Statements {
    // The placeholders of releaseCheques take the invoice's name and code, then its type and code.
    // A cheque must match on its own row and also be held by a settlement row.
    explicit Statements(const QSqlDatabase &db)
        : payments(db)
        // Only cheques that the book itself ties to this invoice go back to it.
        , releaseCheques(db, QStringLiteral("UPDATE CheckBank SET AD = 2, Type_Fact = '', Code_Fact = NULL "
                                            "WHERE AD = 1 AND Type_Fact = ? AND Code_Fact = ? AND R IN "
                                            "(SELECT R_ChB FROM Tasvehesab WHERE Type = ? AND Code = ? "
                                            "AND R_ChB IS NOT NULL)"))
        , deletePayments(db, QStringLiteral("DELETE FROM Tasvehesab WHERE Type = ? AND Code = ?"))
        , forgetPassingOn(db, ChequeStateSql::forgetPassingOn(false))
        , backInHand(db, ChequeStateSql::backInHand(false))
    {
    }
    PaymentRows payments;
    PreparedStatement releaseCheques;
    PreparedStatement deletePayments;
    PreparedStatement forgetPassingOn;
    PreparedStatement backInHand;
};

InvoicePaymentRows::InvoicePaymentRows(QSqlDatabase db) : m_statements(std::make_unique<Statements>(db)) {}

// Defined here because unique_ptr needs the complete Statements to delete it, and the header only
// declares that type.
InvoicePaymentRows::~InvoicePaymentRows() = default;

// A count that yields no value comes back as a default PaymentSum, so the caller gets a row in
// either case.
InvoicePaymentsRow InvoicePaymentRows::payments(int type, qint64 code, const QString &date)
{
    // Counted as the settlement counts them.
    const PaymentSum counted = m_statements->payments.counted(type, code, date).value_or(PaymentSum{});
    return InvoicePaymentsRow{counted.rows, counted.sum};
}

bool InvoicePaymentRows::dropPayments(Operation &operation, int type, qint64 code, const QString &invoiceName,
                                      bool passedOnBack)
{
    Statements &statements = *m_statements;
    // The deletion must come last: releaseCheques finds its cheques through the Tasvehesab rows,
    // and with those gone its subquery would be empty and the cheques would stay tied to the
    // invoice. The first failed write ends the chain with false.
    return (!passedOnBack
            || (operation.write(statements.forgetPassingOn, {type, code})
                && operation.write(statements.backInHand, {type, code})))
           && operation.write(statements.releaseCheques, {invoiceName, code, type, code})
           && operation.write(statements.deletePayments, {type, code});
}

} // namespace bazarnova
