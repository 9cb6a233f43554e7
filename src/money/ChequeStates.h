#pragma once

#include "data/CountedWrites.h"
#include "values/Outcome.h"
#include "invoices/InvoiceKind.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace bazarnova {

class BoundStatement;

// Where a cheque stands, as CheckBank.State stores it. A cheque of an older file has
// no state stored and stands where every cheque starts: in hand, or issued.
enum class ChequeState {
    Open = 0,      // received: in the shop's hands; issued: given out, not yet paid
    Deposited = 1, // received and handed to the bank, waiting to clear
    Cleared = 2,   // received: the money came in; issued: the bank paid it
    Bounced = 3,
    PassedOn = 4,  // received and given to a seller as payment of a purchase
};

namespace ChequeStateTexts {
inline const QString InHand = QStringLiteral("نزد صندوق");
inline const QString Deposited = QStringLiteral("در جريان وصول");
inline const QString Cleared = QStringLiteral("وصول شده");
inline const QString Bounced = QStringLiteral("برگشتي");
inline const QString PassedOn = QStringLiteral("خرج شده");
inline const QString Issued = QStringLiteral("صادر شده");
inline const QString Paid = QStringLiteral("پاس شده");
inline const QString AnyState = QStringLiteral("همه");
// A change the cheque's state does not allow (a cleared cheque deposited, an issued one passed on).
inline const QString NotAllowed = QStringLiteral("وضعيت اين چك اجازه اين كار را نميدهد");
inline const QString NotAPurchase = QStringLiteral("فاكتور خريدي با اين كد وجود ندارد");
// What the step records when the purchase a cheque was passed on to gives it back.
inline const QString BackFromPurchase = QStringLiteral("برگشت از تسويه خريد");
} // namespace ChequeStateTexts

// The name of a state for a cheque of this direction ("صادره" or "وارده").
QString chequeStateName(const QString &direction, ChequeState state);

// What the register's state filter offers: a state, for one direction or both.
struct ChequeStateFilter {
    QString caption;
    std::optional<ChequeState> state; // none: every state
    QString direction;                // empty: both directions
};
const QList<ChequeStateFilter> &chequeStateFilters();

// SQL pieces over CheckBank columns, shared by the book, the settlements and the stores.
namespace ChequeStateSql {
// The stored state, an empty one read as Open.
QString state(const QString &table = QStringLiteral("CheckBank"));
// The state's name for the cheque's direction, its texts bound to the statement.
QString name(BoundStatement &statement, const QString &table = QStringLiteral("CheckBank"));
// A condition on CheckBank rows for the filter (empty for "every state").
QString filterCondition(BoundStatement &statement, const ChequeStateFilter &filter);
// A settlement row (Tasvehesab) counts as paid unless it is a cheque that bounced.
QString paymentCounts();
// Cheques passed on to a purchase whose payment rows are about to go, back in hand, and
// their passing on forgotten: run forgetPassingOn, then backInHand, binding the
// purchase's Type and Code (and the payment's R when oneRow).
QString forgetPassingOn(bool oneRow);
QString backInHand(bool oneRow);
} // namespace ChequeStateSql

// The changes of a cheque's state, each one transaction: the state and its day on the
// cheque, a step with its note, and what the change does to the invoices it paid.
//
// Received cheques: in hand → deposited → cleared or bounced; in hand → passed on to a
// seller (the cheque becomes a payment of the purchase); a cheque in hand, deposited or
// passed on may clear or bounce. Issued cheques: issued → paid or bounced. A bounced
// cheque stops counting as a payment of every invoice it settled, so their remainders
// rise again by its amount; its settlement rows stay, marked by the cheque's state.
class ChequeStates {
public:
    explicit ChequeStates(QSqlDatabase db);
    ~ChequeStates();

    Status deposit(qint64 key, const QString &date, const QString &note);
    // Cleared for a received cheque, paid for an issued one.
    Status clear(qint64 key, const QString &date, const QString &note);
    Status bounce(qint64 key, const QString &date, const QString &note);
    // A received cheque in hand paid to the seller of a purchase: a cheque payment of the
    // purchase (at most its remainder, due on or after its day), the cheque passed on.
    Status passOn(qint64 key, qint64 purchaseCode, const QString &date, const QString &note);

    // Whether the cheque's state allows the change (asked before the day and note are).
    Status canChange(qint64 key, ChequeState to) const;
    // The state a cheque stands in, or none when there is no such cheque.
    std::optional<ChequeState> stateOf(qint64 key) const;

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    struct Statements;
    Status change(qint64 key, ChequeState to, const QString &date, const QString &note,
                  const std::function<Status()> &alsoDo = {});
    bool refreshRemainders(qint64 key);

    QSqlDatabase m_db;
    CountedWrites m_writes;
    std::unique_ptr<Statements> m_statements;
};

} // namespace bazarnova
