// The audit trail's hook into the writes: each operation that changes the books says what it changed.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <initializer_list>

namespace bazarnova {

class Operation;

// What was done; the values are stored in the trail: never renumber, only add.
enum class Change {
    InvoiceStored = 1,
    InvoiceChanged = 2,
    InvoiceDeleted = 3,
    PaymentAdded = 4,
    PaymentDeleted = 5,
    ChequeStep = 6,
    ChequeAdded = 7,
    ChequeDeleted = 8,
    ExpenseAdded = 9,
    ExpenseChanged = 10,
    ExpenseDeleted = 11,
    GoodsChanged = 12, // prices or stock changed outside an invoice
    SettingsChanged = 13,
    UserAdded = 14,
    UserChanged = 15,
    UserDeleted = 16,
    Restored = 17,
    YearMoved = 18,
    ShiftOpened = 19,
    ShiftClosed = 20,
    LoggedIn = 21,
    LoginFailed = 22,
    LoggedOut = 23,
    Overridden = 24, // a supervisor allowed one action on the spot
    GoodsAdded = 25,
    GroupAdded = 26,
    CustomerAdded = 27,
    SellerAdded = 28,
};

// One entry of the trail as a store tells it: the rows concerned in a compact text
// before and after (empty before for a new row, empty after for a deleted one).
struct JournalNote {
    Change change;
    QString subject; // what it was done to: an invoice's kind and code, a goods, a user
    QString before;
    QString after;
};

// The compact text of a row for an entry: its fields in order, the empty ones left out.
QString journalText(std::initializer_list<QString> fields);

// Writes the entries of the operations on a connection, in their transaction.
class Journal {
public:
    virtual ~Journal() = default;
    // False when the entry could not be written: the operation then fails whole.
    virtual bool append(Operation &operation, const JournalNote &note) = 0;
};

// The journal that hears the operations of the connection of that name (none: nullptr).
// The program attaches one for its year's connection; stores made elsewhere (tests that
// do not ask for it, the made-up demo year) write no trail.
void attachJournal(const QString &connectionName, Journal *journal);
Journal *journalOf(const QSqlDatabase &db);

} // namespace bazarnova
