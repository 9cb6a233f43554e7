#pragma once

#include <QSqlDatabase>

namespace bazarnova {

// Runs a multi-row write whole or not at all: commit() makes it stick, and leaving
// the scope without commit() (an early return, a failed statement) rolls it back.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace bazarnova
