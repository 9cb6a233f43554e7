// The audit trail: entries written as the books change, chained by BLAKE2b hashes, and their check.
#pragma once

#include "books/AuditRows.h"
#include "data/Journal.h"
#include "values/Outcome.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace bazarnova {

class Session;

namespace AuditTexts {
QString nameOf(Change change);
inline const QString Title = QStringLiteral("تغييرات و حذف‌ها");
inline const QString Intact = QStringLiteral("دفتر تغييرات سالم است: %1 رديف بررسي شد");
inline const QString Altered = QStringLiteral("رديف %1 دفتر تغييرات (%2) دستکاري شده است");
inline const QString Missing = QStringLiteral("رديف %1 دفتر تغييرات، پيش از رديف %2 (%3)، حذف شده است");
inline const QString Truncated = QStringLiteral("رديفهاي پس از رديف %1 دفتر تغييرات (%2) تا رديف %3 حذف شده است");
inline const QString Unreadable = QStringLiteral("دفتر تغييرات خوانده نشد");
inline const QString BeforeLogin = QStringLiteral("در شروع برنامه، پيش از ورود کاربر");
inline const QString BrokenAtStart = QStringLiteral("دفتر تغييرات سالم نيست:\n%1");
} // namespace AuditTexts

// The chain's hash of an entry: BLAKE2b (32 bytes, in hex) over the previous entry's hash
// and every field of this one, each with its length, so no two entries hash alike.
QString chainHash(const QString &previousHash, const AuditEntry &entry);
QByteArray chainHash(const QByteArray &previousHash, const AuditEntryBytes &entry);

// The journal of the program's year: each entry names the session's acting user and its
// till, at the time now() gives, and goes after the chain's head in the same transaction.
class AuditJournal : public Journal {
public:
    explicit AuditJournal(const Session &session, std::function<QDateTime()> now = &QDateTime::currentDateTime);
    bool append(Operation &operation, const JournalNote &note) override;

private:
    // The trail's statements, prepared once for the connection's present line to its books.
    AuditRows &rowsFor(const QSqlDatabase &db);

    const Session &m_session;
    std::function<QDateTime()> m_now;
    std::unique_ptr<AuditRows> m_rows;
    QString m_rowsConnection;
    const void *m_rowsHandle = nullptr;
};

// Attaches a journal to a connection for the life of this object.
class AttachedJournal {
public:
    AttachedJournal(const QString &connectionName, Journal &journal);
    ~AttachedJournal();
    AttachedJournal(const AttachedJournal &) = delete;
    AttachedJournal &operator=(const AttachedJournal &) = delete;

private:
    QString m_connectionName;
};

// Attaches the journal to that connection until the result goes.
std::unique_ptr<AttachedJournal> attachTo(const QSqlDatabase &db, Journal *journal);

// An entry of its own, for what changes nothing else (a login, a failed one, a logout).
Status recordEvent(const QSqlDatabase &db, const JournalNote &note);

// The restore's entry, once the restored books are open; by a journal of its own when the
// program's is not attached yet (the start's restore, before anyone has logged in).
Status recordRestore(const QSqlDatabase &db, const Session &session);

// What a check of the chain found: the first break, named by its entry and time.
struct ChainCheck {
    bool readable = true;
    std::optional<qint64> brokenAt; // the first entry that is missing or altered
    QString message;                // the break (or the intact chain) in words
    qint64 checked = 0;             // entries checked
    bool intact() const { return readable && !brokenAt; }
};

// Checks the chain from its first entry (whole) or from the last one verified (at start-up),
// and the chain's last entry against the head the settings row keeps, so a cut tail shows.
// A chain found whole is marked verified up to its last entry; a break is never repaired.
enum class ChainScope { Whole, SinceVerified };
ChainCheck verifyChain(const QSqlDatabase &db, ChainScope scope);

} // namespace bazarnova
