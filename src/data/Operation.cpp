// One write of the books: transaction, lock, counted writes, commit and the failure report.
#include "data/Operation.h"

#include "data/ServerLine.h"
#include "data/WriteFailure.h"

#include <QSqlError>

namespace bazarnova {

Operation::Operation(const QSqlDatabase &db, WriteCounter &counter, QString failureMessage)
    : m_db(db), m_counter(counter), m_failureMessage(std::move(failureMessage))
{
    // The outermost operation counts from 0; one started inside it goes on counting.
    if (m_counter.m_depth++ == 0)
        m_counter.m_written = 0;
    ServerLine::restore(m_db);
    m_transaction.emplace(m_db);
}

Operation::~Operation()
{
    // The asked-for failure ends with the outermost operation, whether it came or not.
    if (--m_counter.m_depth == 0)
        m_counter.m_failAt = -1;
}

bool Operation::begin()
{
    // A line that broke since the last step shows itself at the transaction's first
    // statement; nothing is written yet, so the operation begins again on a new line.
    if (!m_transaction->isActive() && ServerLine::isDown(m_db) && ServerLine::restore(m_db)) {
        m_transaction.reset();
        m_transaction.emplace(m_db);
    }
    return m_transaction->isActive() && lockBookWrites(m_db);
}

bool Operation::beginWithin(int waitMs, bool &busy)
{
    busy = false;
    if (!m_transaction->isActive() && ServerLine::isDown(m_db) && ServerLine::restore(m_db)) {
        m_transaction.reset();
        m_transaction.emplace(m_db);
    }
    return m_transaction->isActive() && tryLockBookWrites(m_db, waitMs, busy);
}

bool Operation::counted()
{
    return m_counter.m_written++ != m_counter.m_failAt;
}

bool Operation::write(PreparedStatement &statement, std::initializer_list<QVariant> values)
{
    return counted() && statement.run(values);
}

bool Operation::write(PreparedStatement &statement, const QVariantList &values)
{
    return counted() && statement.run(values);
}

bool Operation::write(const BoundStatement &statement)
{
    if (!counted())
        return false;
    // A closed line gives a query that did not run and holds no error.
    const QSqlQuery ran = statement.run(m_db);
    return ran.isActive() && !ran.lastError().isValid();
}

bool Operation::writeRows(RowStatement &statement, const QList<QVariantList> &rows)
{
    return statement.run(rows, [this](PreparedStatement &prepared, const QVariantList &values) {
        return write(prepared, values);
    });
}

bool Operation::record(const JournalNote &note)
{
    Journal *journal = journalOf(m_db);
    return !journal || journal->append(*this, note);
}

Status Operation::failure() const
{
    return writeFailed(m_failureMessage, m_db);
}

Status Operation::commit()
{
    return m_transaction->commit() ? succeeded() : failure();
}

Status writeWhole(const QSqlDatabase &db, WriteCounter &counter, const QString &failureMessage,
                  const std::function<bool(Operation &)> &write)
{
    Operation operation(db, counter, failureMessage);
    if (!operation.begin() || !write(operation))
        return operation.failure();
    return operation.commit();
}

} // namespace bazarnova
