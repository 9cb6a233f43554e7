#include "data/Transaction.h"

#include "data/ProgramLog.h"
#include "data/SqlDialect.h"
#include "data/WriteFailure.h"

#include <QSqlError>

#include <QHash>

namespace bazarnova {

namespace {

// The open transaction of each connection: how many guards hold it, and whether one of
// them was left without commit(). The program has one thread, as its connections do.
struct Held {
    int depth = 0;
    bool doomed = false;
};

QHash<QString, Held> &heldTransactions()
{
    static QHash<QString, Held> held;
    return held;
}

} // namespace

bool transactionHeld(const QSqlDatabase &db)
{
    return heldTransactions().value(db.connectionName()).depth > 0;
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    Held &held = heldTransactions()[m_db.connectionName()];
    if (held.depth > 0) {
        ++held.depth;
        m_active = m_joined = true;
        return;
    }
    clearSqlFailure(); // a new change: an older failure is not its cause
    m_active = m_db.isOpen() && m_db.transaction();
    if (!m_active)
        noteFailure();
    if (m_active)
        held = Held{1, false};
}

void Transaction::noteFailure() const
{
    const QSqlError error = m_db.lastError();
    noteSqlFailure(error);
    qCWarning(sqlLog).noquote() << "transaction failed:" << error.text();
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    Held &held = heldTransactions()[m_db.connectionName()];
    if (m_joined) {
        --held.depth;
        held.doomed = true;
        return;
    }
    held = Held{};
    m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    Held &held = heldTransactions()[m_db.connectionName()];
    if (m_joined) {
        --held.depth;
        return !held.doomed;
    }
    const bool doomed = held.doomed;
    held = Held{};
    if (!doomed && m_db.commit())
        return true;
    if (!doomed)
        noteFailure();
    m_db.rollback();
    return false;
}

bool lockBookWrites(const QSqlDatabase &db)
{
    return SqlDialect::of(db).lockUntilCommit(db, kBookWritesLock);
}

bool tryLockBookWrites(const QSqlDatabase &db, int waitMs, bool &busy)
{
    const std::optional<bool> taken = SqlDialect::of(db).lockUntilCommitWithin(db, kBookWritesLock, waitMs);
    busy = taken == false;
    return taken.value_or(false);
}

} // namespace bazarnova
