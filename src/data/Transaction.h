#pragma once

#include <QSqlDatabase>

namespace bazarnova {

// Runs a multi-row write whole or not at all: commit() makes it stick, and leaving
// the scope without commit() (an early return, a failed statement) rolls it back.
//
// A caller may hold a transaction and call stores that open their own: theirs join the
// caller's (one change, one commit). A joined transaction left without commit() dooms
// the whole change, so the outer commit() rolls everything back and reports failure.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // True when this one joined a transaction a caller holds.
    bool isJoined() const { return m_joined; }
    bool commit();

private:
    void noteFailure() const;

    QSqlDatabase m_db;
    bool m_active = false;
    bool m_joined = false;
};

// Whether a transaction guard holds this connection's transaction now.
bool transactionHeld(const QSqlDatabase &db);

// Inside a transaction: writes that read what they then change (codes and numbers, stock,
// remainders, cheque states) wait here for each other's commit where several tills share
// the books on a server. A year file has one writer, so there it is always granted.
constexpr qint64 kBookWritesLock = 0x42617a6e6f7661; // "Bazarnova"
bool lockBookWrites(const QSqlDatabase &db);
// The same lock, waited for at most waitMs; busy tells that another write held it all along.
bool tryLockBookWrites(const QSqlDatabase &db, int waitMs, bool &busy);

} // namespace bazarnova
