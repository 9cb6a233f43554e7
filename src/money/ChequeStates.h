#pragma once

#include "books/ChequeRows.h"
#include "books/InvoiceKind.h"
#include "data/Operation.h"
#include "values/Outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace bazarnova {

namespace ChequeStateTexts {
inline const QString AnyState = QStringLiteral("همه");
// A change the cheque's state does not allow (a cleared cheque deposited, an issued one passed on).
inline const QString NotAllowed = QStringLiteral("وضعيت اين چك اجازه اين كار را نميدهد");
inline const QString NotAPurchase = QStringLiteral("فاكتور خريدي با اين كد وجود ندارد");
// What the step records when the purchase a cheque was passed on to gives it back.
inline const QString BackFromPurchase = QStringLiteral("برگشت از تسويه خريد");
} // namespace ChequeStateTexts

// What the register's state filter offers, the states' names its captions.
const QList<ChequeStateFilter> &chequeStateFilters();

// The changes of a cheque's state, each one transaction: the state and its day on the
// cheque, a step with its note, and what the change does to the invoices it paid.
//
// Received cheques: in hand → deposited → cleared or bounced; in hand → passed on to a
// seller (the cheque becomes a payment of the purchase); a cheque in hand, deposited or
// passed on may clear or bounce. Issued cheques: issued → paid or bounced. A bounced
// cheque stops counting as a payment of every invoice it settled, so their remainders
// rise again by its amount; its settlement rows stay, marked by the cheque's state. A
// cheque carried from last year raises so the opening balance it was carried with.
class ChequeStates {
public:
    explicit ChequeStates(QSqlDatabase db);
    ~ChequeStates();

    Status deposit(qint64 key, const QString &date, const QString &note);
    // Cleared for a received cheque, paid for an issued one.
    Status clear(qint64 key, const QString &date, const QString &note);
    Status bounce(qint64 key, const QString &date, const QString &note);
    // A received cheque in hand paid to the seller of a purchase: a cheque payment of the
    // purchase (at most its remainder, due on or after its day), the cheque passed on, its
    // registered transfer (see checkedTransfer) stored with the step.
    Status passOn(qint64 key, qint64 purchaseCode, const QString &date, const QString &note,
                  const SayadTransfer &transfer = {});

    // Whether the cheque's state allows the change (asked before the day and note are).
    Status canChange(qint64 key, ChequeState to) const;
    // The state a cheque stands in, or none when there is no such cheque.
    std::optional<ChequeState> stateOf(qint64 key) const;

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    struct Statements;
    Status change(qint64 key, ChequeState to, const QString &date, const QString &note,
                  const std::function<Status()> &alsoDo = {}, const SayadTransfer &transfer = {});
    bool refreshRemainders(qint64 key);

    QSqlDatabase m_db;
    WriteCounter m_writes;
    std::unique_ptr<Statements> m_statements;
};

} // namespace bazarnova
