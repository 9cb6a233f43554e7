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
    bool waitsForFlush = false; // the books' lock was taken: its commit does not wait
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
    const Held ending = held;
    held = Held{};
    if (!ending.doomed && m_db.commit()) {
        // Stored only once it is on the disk; failing that, the change is not known to
        // stay, as when the commit's own answer is lost.
        if (!ending.waitsForFlush || SqlDialect::of(m_db).waitForFlush(m_db))
            return true;
        noteFailure();
        return false;
    }
    if (!ending.doomed)
        noteFailure();
    m_db.rollback();
    return false;
}

bool lockBookWrites(const QSqlDatabase &db)
{
    if (!SqlDialect::of(db).lockUntilCommit(db, kBookWritesLock))
        return false;
    if (Held &held = heldTransactions()[db.connectionName()]; held.depth > 0)
        held.waitsForFlush = SqlDialect::of(db).isPostgreSQL();
    return true;
}

bool tryLockBookWrites(const QSqlDatabase &db, int waitMs, bool &busy)
{
    const std::optional<bool> taken = SqlDialect::of(db).lockUntilCommitWithin(db, kBookWritesLock, waitMs);
    busy = taken == false;
    return taken.value_or(false);
}

} // namespace bazarnova
