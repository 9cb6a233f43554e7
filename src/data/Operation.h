#pragma once

#include "data/BoundStatement.h"
#include "data/Journal.h"
#include "data/PreparedStatement.h"
#include "data/RowStatement.h"
#include "data/Transaction.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace bazarnova {

// The writes of the operations of one or more stores, counted from the start of each
// operation, so that a test can make one of them fail as a full disk would and see the
// whole operation roll back. Stores that take part in one operation share one counter.
class WriteCounter {
public:
    // The write (from 0) at which the next operation fails.
    void failAt(int write) { m_failAt = write; }

private:
    friend class Operation;
    int m_failAt = -1;
    int m_written = 0;
    int m_depth = 0;
};

// One write of the books, whole or not at all: the transaction (joining the one a caller
// holds), the books' write lock where several tills share them, every write counted for
// the tests' failures, the commit, and the failed-write report that names a full or
// damaged disk. An operation left without commit() rolls back (or dooms the caller's).
// Where the books are on a server, a line that broke since the last step is opened again
// first; one that stays down fails the operation with a message naming the server, and
// nothing of it is written, so that the same step can be made again once it is back.
//
//     Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
//     if (!operation.begin())
//         return operation.failure();
//     if (!operation.write(statement, {…}))
//         return operation.failure();
//     return operation.commit();
class Operation {
public:
    Operation(const QSqlDatabase &db, WriteCounter &counter, QString failureMessage);
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    // Opens the transaction and takes the lock; false when either failed.
    [[nodiscard]] bool begin();
    // As begin(), waiting for the lock at most waitMs; busy tells that another write held it.
    [[nodiscard]] bool beginWithin(int waitMs, bool &busy);
    // A write of the operation (counted; the asked-for failure fails it); false when it failed.
    [[nodiscard]] bool write(PreparedStatement &statement, std::initializer_list<QVariant> values);
    [[nodiscard]] bool write(PreparedStatement &statement, const QVariantList &values);
    [[nodiscard]] bool write(const BoundStatement &statement);
    // A write over rows: one counted write per statement that runs.
    [[nodiscard]] bool writeRows(RowStatement &statement, const QList<QVariantList> &rows);
    // The audit trail's entry for what the operation changed, written in its transaction
    // by the connection's journal (nothing without one); false when it failed.
    [[nodiscard]] bool record(const JournalNote &note);
    [[nodiscard]] bool record(Change change, const QString &subject, const QString &before, const QString &after)
    {
        return record(JournalNote{change, subject, before, after});
    }
    QSqlDatabase connection() const { return m_db; }
    // The operation's failure, naming the cause of the last failed statement.
    Status failure() const;
    template <typename T>
    Outcome<T> failureOf() const
    {
        return Outcome<T>::failure(failure());
    }
    // Commits (a joined operation leaves it to the caller's); the failure when it could not.
    Status commit();

private:
    bool counted();

    QSqlDatabase m_db;
    WriteCounter &m_counter;
    QString m_failureMessage;
    std::optional<Transaction> m_transaction;
};

// An operation of the writes that write runs in it: begun, run and committed, or its failure.
Status writeWhole(const QSqlDatabase &db, WriteCounter &counter, const QString &failureMessage,
                  const std::function<bool(Operation &)> &write);

} // namespace bazarnova
