// The audit trail's entries, their chain of hashes and its check.
#include "audit/AuditTrail.h"

#include "data/Operation.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "values/Dates.h"

#include <QSqlDriver>
#include <QtEndian>

#include <algorithm>
#include <thread>
#include <vector>

#include <sodium.h>

namespace bazarnova {

namespace AuditTexts {

// The switch has no default label, so a compiler with switch warnings on can point out a Change
// added without a text.
QString nameOf(Change change)
{
    switch (change) {
    case Change::InvoiceStored:
        return QStringLiteral("ثبت فاکتور");
    case Change::InvoiceChanged:
        return QStringLiteral("اصلاح فاکتور");
    case Change::InvoiceDeleted:
        return QStringLiteral("حذف فاکتور");
    case Change::PaymentAdded:
        return QStringLiteral("پرداخت تسويه");
    case Change::PaymentDeleted:
        return QStringLiteral("حذف پرداخت تسويه");
    case Change::ChequeStep:
        return QStringLiteral("تغيير وضعيت چک");
    case Change::ChequeAdded:
        return QStringLiteral("ثبت چک");
    case Change::ChequeDeleted:
        return QStringLiteral("حذف چک");
    case Change::ExpenseAdded:
        return QStringLiteral("ثبت هزينه");
    case Change::ExpenseChanged:
        return QStringLiteral("اصلاح هزينه");
    case Change::ExpenseDeleted:
        return QStringLiteral("حذف هزينه");
    case Change::GoodsChanged:
        return QStringLiteral("تغيير قيمت يا موجودي کالا");
    case Change::SettingsChanged:
        return QStringLiteral("تغيير تنظيمات");
    case Change::UserAdded:
        return QStringLiteral("ايجاد کاربر");
    case Change::UserChanged:
        return QStringLiteral("اصلاح کاربر");
    case Change::UserDeleted:
        return QStringLiteral("حذف کاربر");
    case Change::Restored:
        return QStringLiteral("بازيابي پشتيبان");
    case Change::YearMoved:
        return QStringLiteral("انتقال سال");
    case Change::ShiftOpened:
        return QStringLiteral("باز کردن شيفت");
    case Change::ShiftClosed:
        return QStringLiteral("بستن شيفت");
    case Change::LoggedIn:
        return QStringLiteral("ورود");
    case Change::LoginFailed:
        return QStringLiteral("ورود ناموفق");
    case Change::LoggedOut:
        return QStringLiteral("خروج");
    case Change::Overridden:
        return QStringLiteral("اجازه مدير");
    case Change::GoodsAdded:
        return QStringLiteral("تعريف کالا");
    case Change::GroupAdded:
        return QStringLiteral("تعريف گروه کالا");
    case Change::CustomerAdded:
        return QStringLiteral("تعريف خريدار");
    case Change::SellerAdded:
        return QStringLiteral("تعريف فروشنده");
    }
    // A number that matches no enumerator is shown as its digits rather than as an empty text.
    return QString::number(int(change));
}

} // namespace AuditTexts

namespace {

// Each field goes in behind its length, so that text can't slide from one field to the next: "ab"
// then "c" is hashed as 2, ab, 1, c, but "a" then "bc" as 1, a, 2, bc. The little-endian length
// gives the same hash on every processor.
void feed(crypto_generichash_state &state, const QByteArray &bytes)
{
    const quint32 length = qToLittleEndian(quint32(bytes.size()));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(&length), sizeof length);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
}

QString timeText(const QDateTime &at)
{
    return formatDate(at.date()) + QLatin1Char(' ') + at.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// The order of the fields, and the numbers written as decimal digits, are part of the stored
// chain: change either and entries already written no longer match. The entry's own hash is left
// out, being the result. The 32 bytes come back as 64 hex digits, the form in which hashes are
// compared and chained.
QByteArray chainHash(const QByteArray &previousHash, const AuditEntryBytes &entry)
{
    // A local static is initialised once even when several checking threads arrive here together.
    static const bool ready = sodium_init() >= 0; // picks the fastest BLAKE2b this processor has
    Q_UNUSED(ready);
    crypto_generichash_state state;
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_init(&state, nullptr, 0, sizeof hash);
    feed(state, previousHash);
    feed(state, QByteArray::number(entry.number));
    feed(state, entry.at);
    feed(state, entry.till);
    feed(state, entry.user);
    feed(state, QByteArray::number(entry.change));
    feed(state, entry.subject);
    feed(state, entry.before);
    feed(state, entry.after);
    crypto_generichash_final(&state, hash, sizeof hash);
    return QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex();
}

// Entries are written through this form and checked through the one on bytes, so the encodings
// here must give the bytes that are read back: UTF-8 for the texts, Latin-1 for the hex hashes.
QString chainHash(const QString &previousHash, const AuditEntry &entry)
{
    return QString::fromLatin1(chainHash(previousHash.toLatin1(),
                                         AuditEntryBytes{entry.number, entry.at.toUtf8(), entry.till.toUtf8(),
                                                         entry.user.toUtf8(), entry.change, entry.subject.toUtf8(),
                                                         entry.before.toUtf8(), entry.after.toUtf8(),
                                                         entry.hash.toLatin1()}));
}

AuditJournal::AuditJournal(const Session &session, std::function<QDateTime()> now)
    : m_session(session), m_now(std::move(now))
{
}

AuditRows &AuditJournal::rowsFor(const QSqlDatabase &db)
{
    // A connection opened again (a restore, a line to the server made anew) has a handle of
    // its own, on which the statements are prepared again.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle is a QVariant holding a pointer to the engine's connection. Its value is
    // read as a plain address, only to be compared and never followed.
    const void *engine = handle.isValid() ? *static_cast<void *const *>(handle.constData()) : nullptr;
    // The name alone is not enough, since a connection opened again can keep its name while the
    // engine behind it is a new one.
    if (!m_rows || m_rowsConnection != db.connectionName() || m_rowsHandle != engine) {
        m_rows = std::make_unique<AuditRows>(db);
        m_rowsConnection = db.connectionName();
        m_rowsHandle = engine;
    }
    return *m_rows;
}

// Numbers run on without a gap and each hash takes in the one before. With the head at 7 the new
// entry is 8, hashed over entry 7's hash; with the head at 0 it is entry 1, hashed over the
// origin.
bool AuditJournal::append(Operation &operation, const JournalNote &note)
{
    // Under the books' write lock the operation holds: no other till moves the head meanwhile.
    AuditRows &rows = rowsFor(operation.connection());
    const ChainState state = rows.state();
    AuditEntry entry{state.head.number + 1,
                     timeText(m_now()),
                     m_session.till(),
                     m_session.actingUser(),
                     int(note.change),
                     note.subject,
                     note.before,
                     note.after,
                     {}};
    entry.hash = chainHash(state.head.number == 0 ? state.origin : state.head.hash, entry);
    return rows.append(operation, entry);
}

// Only the journal's address is handed over, so the journal must outlive this object, whose
// destructor detaches it by the connection's name.
AttachedJournal::AttachedJournal(const QString &connectionName, Journal &journal) : m_connectionName(connectionName)
{
    attachJournal(connectionName, &journal);
}

AttachedJournal::~AttachedJournal()
{
    attachJournal(m_connectionName, nullptr);
}

// The journal must not be null: it is dereferenced here.
std::unique_ptr<AttachedJournal> attachTo(const QSqlDatabase &db, Journal *journal)
{
    return std::make_unique<AttachedJournal>(db.connectionName(), *journal);
}

// For an event with no write of its own to join: the entry gets an operation to itself, as
// append() needs one to write in.
Status recordEvent(const QSqlDatabase &db, const JournalNote &note)
{
    WriteCounter writes;
    return writeWhole(db, writes, MessageTexts::OperationFailed,
                      [&](Operation &operation) { return operation.record(note); });
}

// With nobody logged in the connection has no journal, so one is attached for this single entry
// and the entry says it came before login. The journal is declared before its attachment and so
// destroyed after it, which keeps the connection from pointing at a dead journal.
Status recordRestore(const QSqlDatabase &db, const Session &session)
{
    const bool loggedIn = journalOf(db) != nullptr;
    AuditJournal own(session);
    const std::unique_ptr<AttachedJournal> attached = loggedIn ? nullptr : attachTo(db, &own);
    return recordEvent(
        db, JournalNote{Change::Restored, session.yearFilePath(), {}, loggedIn ? QString() : AuditTexts::BeforeLogin});
}

namespace {

// Entries read in order, checked in batches: the numbers as they are read, the hashes by
// several threads at once while the next batch is read (each entry needs only its own
// fields and the previous one's stored hash). The first break in the chain's order is named.
class BatchCheck {
public:
    explicit BatchCheck(ChainCheck &check) : m_check(check) {}
    // The threads work on this object's members, and destroying a std::thread that was not joined
    // ends the program.
    ~BatchCheck() { join(); }
    BatchCheck(const BatchCheck &) = delete;
    BatchCheck &operator=(const BatchCheck &) = delete;

    // False once a break is found.
    bool add(AuditEntryBytes &&entry, const ChainPoint &previous, const QByteArray &previousHash)
    {
        // A gap is reported only after everything gathered so far is found whole, since an altered
        // entry before the gap is the earlier break. With 41 read last and 43 arriving, the chain
        // is broken at 42.
        if (entry.number != previous.number + 1) {
            if (!finish())
                return false;
            m_check.brokenAt = previous.number + 1;
            m_check.message =
                AuditTexts::Missing.arg(previous.number + 1).arg(entry.number).arg(QString::fromUtf8(entry.at));
            return false;
        }
        m_gathering.previous.push_back(previousHash);
        m_gathering.entries.push_back(std::move(entry));
        return m_gathering.entries.size() < kBatch || hand();
    }

    // Checks everything gathered; false on a break.
    bool finish() { return hand() && join(); }

private:
    // The two lists run in step: previous[i] is the stored hash of the entry before entries[i].
    struct Batch {
        std::vector<AuditEntryBytes> entries;
        std::vector<QByteArray> previous;
        std::vector<size_t> firstBad; // of each thread's slice; the batch's size when none
    };

    // The gathered batch goes to the threads once the one before it is found whole.
    bool hand()
    {
        // Joining first leaves m_checking empty and unused, so the swap can't pull a batch from
        // under running threads. From then until the next join the threads own m_checking, and the
        // reader touches only m_gathering.
        if (!join())
            return false;
        std::swap(m_checking, m_gathering);
        m_gathering = Batch{};
        const size_t size = m_checking.entries.size();
        if (size == 0)
            return true;
        // A start-up's few entries are not worth a thread.
        const unsigned threads = size < 256 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        // Filled before a thread starts, and each thread writes only its own element, so no lock
        // is needed. The clamp above also covers hardware_concurrency() returning 0 when it can't
        // tell.
        m_checking.firstBad.assign(threads, size);
        for (unsigned part = 0; part < threads; ++part)
            m_workers.emplace_back([this, part, threads, size] {
                Batch &batch = m_checking;
                // The slices meet without gap or overlap even when the size doesn't divide evenly:
                // 1000 entries over 3 threads give 0 to 332, 333 to 665 and 666 to 999.
                for (size_t index = size * part / threads; index < size * (part + 1) / threads; ++index)
                    if (chainHash(batch.previous[index], batch.entries[index]) != batch.entries[index].hash) {
                        batch.firstBad[part] = index;
                        return;
                    }
            });
        return true;
    }

    // Waits for the batch being checked; false when it holds a break.
    bool join()
    {
        for (std::thread &worker : m_workers)
            worker.join();
        m_workers.clear();
        const size_t size = m_checking.entries.size();
        if (size == 0)
            return true;
        // Each thread stops at its slice's first bad entry, so the smallest index is the batch's
        // first break. For 300 entries in two slices with a break at 200, firstBad is {300, 200}
        // and the result 200; {300, 300} means whole.
        const size_t bad = *std::min_element(m_checking.firstBad.begin(), m_checking.firstBad.end());
        if (bad < size) {
            m_check.brokenAt = m_checking.entries[bad].number;
            m_check.message = AuditTexts::Altered.arg(m_checking.entries[bad].number)
                                  .arg(QString::fromUtf8(m_checking.entries[bad].at));
        } else {
            m_check.checked += qint64(size);
        }
        // Emptied so that another join() finds nothing to do and doesn't count these entries
        // twice.
        m_checking = Batch{};
        return bad == size;
    }

    // At most two batches are held at once, one gathering and one being checked, however long the
    // trail is.
    static constexpr size_t kBatch = 16384;
    ChainCheck &m_check;
    Batch m_gathering;
    Batch m_checking;
    std::vector<std::thread> m_workers;
};

} // namespace

// Walks the entries from the starting point to the end, then compares where the walk ended with
// the head kept in the settings. Only a chain that passes both moves the verified mark.
ChainCheck verifyChain(const QSqlDatabase &db, ChainScope scope)
{
    AuditRows rows(db);
    const ChainState state = rows.state();
    ChainCheck check;
    ChainPoint previous{0, state.origin};
    // Entries up to the verified mark are not read again; its stored hash takes the origin's place
    // as the start. With nothing verified yet, both scopes begin at the origin.
    if (scope == ChainScope::SinceVerified && state.verified.number > 0)
        previous = state.verified;
    QByteArray previousHash = previous.hash.toLatin1();
    QByteArray previousAt;
    BatchCheck batches(check);
    const bool read = rows.forEachAfter(previous.number, [&](AuditEntryBytes &&entry) {
        const ChainPoint at{entry.number, {}};
        // Hash and time are copied out before the entry is moved into the batch; the next entry is
        // checked against this hash.
        QByteArray hash = entry.hash;
        QByteArray when = entry.at;
        if (!batches.add(std::move(entry), previous, previousHash))
            return false;
        previous = at;
        previousHash = std::move(hash);
        previousAt = std::move(when);
        return true;
    });
    // After a break finish() must not run: it would check entries gathered later and could put a
    // later break in place of the first.
    if (read && !check.brokenAt)
        batches.finish();
    previous.hash = QString::fromLatin1(previousHash);
    if (!read) {
        check.readable = false;
        check.message = AuditTexts::Unreadable;
        return check;
    }
    if (check.brokenAt)
        return check;
    // The settings row names the last entry written: a tail cut off, or a head that
    // another hash replaced, shows here.
    // A chain of no entries yet ends at the hash it starts from (last year's last one).
    const QString headHash = state.head.number == 0 ? state.origin : state.head.hash;
    // If the head says 120 but the last entry read is 118, the chain is reported broken at 119.
    if (state.head.number != previous.number || headHash != previous.hash) {
        check.brokenAt = previous.number + 1;
        check.message =
            AuditTexts::Truncated.arg(previous.number).arg(QString::fromUtf8(previousAt)).arg(state.head.number);
        return check;
    }
    check.message = AuditTexts::Intact.arg(check.checked);
    // When the walk ends where the last one did, nothing is written. The verdict doesn't depend on
    // storing the mark: without it the next check starts from the older one.
    if (previous.number != state.verified.number) {
        WriteCounter writes;
        writeWhole(db, writes, AuditTexts::Unreadable,
                   [&](Operation &operation) { return rows.markVerified(operation, previous); });
    }
    return check;
}

} // namespace bazarnova
