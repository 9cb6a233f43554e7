// The rows of the cheque book (CheckBank) and of the changes of the cheques' states (ChequeSteps).
#pragma once

#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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
    PassedOn = 4, // received and given to a seller as payment of a purchase
};

// The two directions of a cheque, as TypeCh stores them.
namespace ChequeDirection {
inline const QString Issued = QStringLiteral("صادره");
inline const QString Received = QStringLiteral("وارده");
} // namespace ChequeDirection

// The names of the states, which the listings give with each cheque.
namespace ChequeStateTexts {
inline const QString InHand = QStringLiteral("نزد صندوق");
inline const QString Deposited = QStringLiteral("در جريان وصول");
inline const QString Cleared = QStringLiteral("وصول شده");
inline const QString Bounced = QStringLiteral("برگشتي");
inline const QString PassedOn = QStringLiteral("خرج شده");
inline const QString Issued = QStringLiteral("صادر شده");
inline const QString Paid = QStringLiteral("پاس شده");
} // namespace ChequeStateTexts

// The name of a state for a cheque of this direction ("صادره" or "وارده").
QString chequeStateName(const QString &direction, ChequeState state);

// What the register's state filter offers: a state, for one direction or both.
struct ChequeStateFilter {
    QString caption;
    std::optional<ChequeState> state; // none: every state
    QString direction;                // empty: both directions
};

// Which cheques the register lists, as the cheque menu's filter chooses them.
enum class ChequeView {
    OfDay = 1,  // due on the day of the register's date box
    Past = 2,   // due before today
    Future = 3, // due after today
    All = 4,
};

// Whether a cheque settles an invoice or stands on its own, as AD stores it.
inline constexpr int kChequeOfSettlement = 1;
inline constexpr int kChequeOnItsOwn = 2;

// A cheque of the book (a CheckBank row).
// A cheque's registration in the Sayad system (cheques since 1400): its 16-digit identity,
// bank and branch, the payee named on it with the payee's national code, and the days the
// issuer registered it and its receipt was confirmed (empty: not yet). Empty on older cheques.
struct SayadDetails {
    QString identity;
    QString bank;
    QString branch;
    QString payee;
    QString payeeCode;
    QString registeredOn;
    QString confirmedOn;
};

// A cheque passed on in the Sayad system: the one it was transferred to, with that one's
// national code, and the day the transfer was registered. Stored with the passing on's step.
struct SayadTransfer {
    QString to;
    QString code;
    QString on;
    bool isEmpty() const { return to.isEmpty() && code.isEmpty() && on.isEmpty(); }
};

struct Cheque {
    qint64 key = 0;                        // R
    bool settles = false;                  // AD 1: taken into the settlement of an invoice; AD 2: on its own
    QString direction;                     // TypeCh: issued or received
    QString owner;                         // NF_Ch
    QString number;                        // NumCh
    QString date;                          // DateChD, the day it falls due
    qint64 amount = 0;                     // Priced
    QString description;                   // Desc
    QString invoiceKind;                   // Type_Fact: the name of the settled invoice's kind
    std::optional<qint64> invoiceCode;     // Code_Fact
    ChequeState state = ChequeState::Open; // State
    QString stateDate;                     // StateDate: the day of the last change
    SayadDetails sayad;
    SayadTransfer transfer; // of the step that passed it on, while it stands passed on
};

// The columns of the cheque listings, as the register and the printed list name them.
namespace ChequeListColumns {
inline const QString Key = QStringLiteral("R");
inline const QString Settles = QStringLiteral("AD");
inline const QString Date = QStringLiteral("DateChD");
inline const QString Direction = QStringLiteral("TypeCh");
inline const QString Number = QStringLiteral("NumCh");
inline const QString Owner = QStringLiteral("NF_Ch");
inline const QString Sayad = QStringLiteral("Sayad");
inline const QString AmountText = QStringLiteral("PricedView");
inline const QString InvoiceCode = QStringLiteral("Code_Fact");
inline const QString InvoiceKindName = QStringLiteral("Type_Fact");
inline const QString Description = QStringLiteral("Desc");
inline const QString Amount = QStringLiteral("Priced");
inline const QString StateName = QStringLiteral("StateName");
inline const QString StateDate = QStringLiteral("StateDate");
inline const QString State = QStringLiteral("State");
inline const QString TransferTo = QStringLiteral("TransferTo");
inline const QString TransferCode = QStringLiteral("TransferCode");
} // namespace ChequeListColumns

// SQL pieces over CheckBank columns, shared by the cheque, payment and invoice rows.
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

// The cheque book's rows: the listings, a cheque read, and its writes with its steps.
class ChequeRows {
public:
    explicit ChequeRows(const QSqlDatabase &db);

    // The cheques of a view in date order (or by state first), those whose searched column
    // (one of ChequeListColumns, or none) begins with the typed text, and the filter lets
    // through. Columns: R, AD, DateChD, TypeCh, NumCh, NF_Ch, PricedView, Code_Fact,
    // Type_Fact, Desc, Priced, Dc, StateName, StateDate, State, the Sayad columns, and the
    // registered transfer of its passing on: TransferTo, TransferCode, TransferOn.
    QSqlQuery listed(ChequeView view, int dayKey, int todayKey, const QString &searched, const QString &typed,
                     const ChequeStateFilter &filter, bool byState) const;
    std::optional<Cheque> find(qint64 key) const;
    // One more than the largest key in the book.
    qint64 nextKey() const;
    // The cheques still open of a direction due from one date key to another, by date.
    QList<Cheque> openDue(bool issued, int fromKey, int toKey) const;
    // How many cheques fall due on the day of the date key.
    int dueOn(int dateKey) const;

    bool insert(Operation &operation, const Cheque &cheque);
    // The row alone (its steps are moved or removed on their own).
    bool remove(Operation &operation, qint64 key);
    bool removeSteps(Operation &operation, qint64 key);
    bool moveSteps(Operation &operation, qint64 from, qint64 to);
    // The cheque of this settlement back on its own; a cheque the book does not tie to it is left alone.
    bool release(Operation &operation, qint64 key, const QString &invoiceKind, qint64 code);
    // The state and its day (false unless the cheque is there), and the step with its note.
    bool setState(Operation &operation, qint64 key, ChequeState state, const QString &date);
    bool addStep(Operation &operation, qint64 key, ChequeState state, const QString &date, const QString &note,
                 const SayadTransfer &transfer = {});
    // A cheque passed on to a purchase back in hand when the payment row key of the purchase
    // (its Type and Code) goes, its passing on forgotten.
    bool backFromPurchase(Operation &operation, int type, qint64 code, qint64 key);

private:
    QSqlDatabase m_db;
    PreparedStatement m_insert;
    PreparedStatement m_remove;
    PreparedStatement m_removeSteps;
    PreparedStatement m_moveSteps;
    PreparedStatement m_release;
    PreparedStatement m_setState;
    PreparedStatement m_addStep;
    PreparedStatement m_forgetPassingOn;
    PreparedStatement m_backInHand;
};

} // namespace bazarnova
