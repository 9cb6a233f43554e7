// Card payments through the till's terminal: the journal written before the amount goes out, and what came of it.
#pragma once

#include "books/TerminalPaymentRows.h"
#include "data/Operation.h"
#include "terminal/PaymentTerminal.h"
#include "values/Outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

namespace CardPaymentTexts {
inline const QString NotDigits = QStringLiteral("شماره پيگيري (%1) بايد فقط رقم باشد");
inline const QString AlreadyAnswered = QStringLiteral("وضعيت اين پرداخت كارتي قبلا ثبت شده است");
inline const QString Unfinished = QStringLiteral("پرداخت كارتي نيمه تمام: %1 ريال، %2، %3");
inline const QString WaitingState = QStringLiteral("بي پاسخ");
inline const QString ApprovedUnstored = QStringLiteral("تاييد شده، فاكتور ثبت نشده");
inline const QString SlipRead = QStringLiteral("از روي رسيد");
inline const QString Voided = QStringLiteral("در كارتخوان برگشت داده شد");
} // namespace CardPaymentTexts

// Every amount sent to a terminal is first written to the journal and committed, so that
// a till killed while it waits still knows at its next start that money may have been
// taken; an answer is recorded once; an approval is kept until the settlement row that
// records it is stored (tie), in the same transaction as its invoice. Nothing here sends
// an amount again: an unknown outcome waits for the cashier, who reads the terminal's slip.
class CardPayments {
public:
    explicit CardPayments(QSqlDatabase db);

    // The journal row of a new request (state Sent), committed before the request goes out.
    Outcome<TerminalRequest> open(TerminalRequest::Purpose purpose, qint64 amount, const QString &terminal,
                                  const QString &invoice);
    // What the terminal said: its state and data, stored once (a later answer is refused).
    Status record(qint64 key, const TerminalOutcome &outcome);
    // The cashier read the slip of a payment with no known answer: approved with its
    // tracking number (digits), or not paid.
    Status approvedBySlip(qint64 key, const QString &rrn);
    Status declinedBySlip(qint64 key);
    // An approved payment that no invoice will record, given back at the terminal.
    Status voided(qint64 key);

    std::optional<TerminalPaymentRow> find(qint64 key) const { return m_rows.find(key); }
    // What the cashier has still to settle, oldest first, each as a line of text too.
    QList<TerminalPaymentRow> unfinished() const { return m_rows.unfinished(); }
    static QString describe(const TerminalPaymentRow &row);

    // Inside the operation that stores the invoice: the approved payment tied to its row.
    bool tie(Operation &operation, qint64 key, int type, qint64 code, qint64 payment)
    {
        return m_rows.tie(operation, key, type, code, payment);
    }

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    Status answer(const TerminalPaymentRow &row);

    QSqlDatabase m_db;
    WriteCounter m_writes;
    TerminalPaymentRows m_rows;
};

// Whether a tracking number as typed is one: digits only, not empty.
bool isTrackingNumber(const QString &typed);

} // namespace bazarnova
