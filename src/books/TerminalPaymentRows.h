// The journal of card payments through the till's terminal (TerminalPayments): every amount sent, and what came of it.
#pragma once

#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// Where a journal row stands, as State stores it (the terminal's states, and Voided).
enum class JournalState {
    Sent = 1,      // the amount went out; no answer yet
    Approved = 2,  // money taken (by the terminal's answer, or by the slip the cashier read)
    Declined = 3,  // nothing taken
    TimedOut = 4,  // no answer in time: the slip says
    Cancelled = 5, // given up before the amount left the till
    Unknown = 6,   // the line dropped after the amount went out: the slip says
    Voided = 7,    // approved, then given back at the terminal (the sale was not stored)
};

// One amount sent to a terminal (or typed on it by hand).
struct TerminalPaymentRow {
    qint64 key = 0;
    int purpose = 0; // 1 sale, 2 refund
    qint64 amount = 0;
    int state = 0;
    QString terminal;
    QString invoice; // as the request named it: "3-17"
    QString started; // the till's date and time when it was sent
    QString rrn;
    QString stan;
    QString card;
    QString stamp;
    QString note;
    // The settlement row that records it, once the invoice it pays is stored.
    std::optional<int> type;
    std::optional<qint64> code;
    std::optional<qint64> payment;
};

class TerminalPaymentRows {
public:
    explicit TerminalPaymentRows(const QSqlDatabase &db);

    qint64 nextKey() const;
    std::optional<TerminalPaymentRow> find(qint64 key) const;
    // Those the cashier still has to settle: sent, timed out or unknown (no answer
    // known), or approved and in no stored payment.
    QList<TerminalPaymentRow> unfinished() const;
    QList<TerminalPaymentRow> all() const;

    bool insert(Operation &operation, const TerminalPaymentRow &row);
    // The answer (state and the terminal's data), only while no answer is known: Sent,
    // TimedOut, Unknown; an approved one only to Voided, and only while unstored. False
    // when the row was not in such a state, so an answer is taken once.
    bool answer(Operation &operation, const TerminalPaymentRow &row);
    // Tied to its settlement row, only when approved and tied to none (false otherwise).
    bool tie(Operation &operation, qint64 key, int type, qint64 code, qint64 payment);

private:
    QSqlDatabase m_db;
    PreparedStatement m_answer;
    PreparedStatement m_tie;
};

} // namespace bazarnova
