// The audit trail's entries, their chain of hashes and its check.
#include "audit/AuditTrail.h"

#include "data/Operation.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "values/Dates.h"

#include <QtEndian>

#include <sodium.h>

namespace bazarnova {

namespace AuditTexts {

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
    }
    return QString::number(int(change));
}

} // namespace AuditTexts

namespace {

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

QString chainHash(const QString &previousHash, const AuditEntry &entry)
{
    static const bool ready = sodium_init() >= 0; // picks the fastest BLAKE2b this processor has
    Q_UNUSED(ready);
    crypto_generichash_state state;
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_init(&state, nullptr, 0, sizeof hash);
    feed(state, previousHash.toLatin1());
    feed(state, QByteArray::number(entry.number));
    feed(state, entry.at.toUtf8());
    feed(state, entry.till.toUtf8());
    feed(state, entry.user.toUtf8());
    feed(state, QByteArray::number(entry.change));
    feed(state, entry.subject.toUtf8());
    feed(state, entry.before.toUtf8());
    feed(state, entry.after.toUtf8());
    crypto_generichash_final(&state, hash, sizeof hash);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex());
}

AuditJournal::AuditJournal(const Session &session, std::function<QDateTime()> now)
    : m_session(session), m_now(std::move(now))
{
}

bool AuditJournal::append(Operation &operation, const JournalNote &note)
{
    // Under the books' write lock the operation holds: no other till moves the head meanwhile.
    AuditRows rows(operation.connection());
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

AttachedJournal::AttachedJournal(const QString &connectionName, Journal &journal) : m_connectionName(connectionName)
{
    attachJournal(connectionName, &journal);
}

AttachedJournal::~AttachedJournal()
{
    attachJournal(m_connectionName, nullptr);
}

std::unique_ptr<AttachedJournal> attachTo(const QSqlDatabase &db, Journal *journal)
{
    return std::make_unique<AttachedJournal>(db.connectionName(), *journal);
}

Status recordEvent(const QSqlDatabase &db, const JournalNote &note)
{
    WriteCounter writes;
    return writeWhole(db, writes, MessageTexts::OperationFailed,
                      [&](Operation &operation) { return operation.record(note); });
}

ChainCheck verifyChain(const QSqlDatabase &db, ChainScope scope)
{
    AuditRows rows(db);
    const ChainState state = rows.state();
    ChainCheck check;
    ChainPoint previous{0, state.origin};
    if (scope == ChainScope::SinceVerified && state.verified.number > 0)
        previous = state.verified;
    QString previousAt;
    const bool read = rows.forEachAfter(previous.number, [&](AuditEntry &&entry) {
        if (entry.number != previous.number + 1) {
            check.brokenAt = previous.number + 1;
            check.message = AuditTexts::Missing.arg(previous.number + 1).arg(entry.number).arg(entry.at);
            return false;
        }
        if (chainHash(previous.hash, entry) != entry.hash) {
            check.brokenAt = entry.number;
            check.message = AuditTexts::Altered.arg(entry.number).arg(entry.at);
            return false;
        }
        ++check.checked;
        previous = {entry.number, entry.hash};
        previousAt = entry.at;
        return true;
    });
    if (!read) {
        check.readable = false;
        check.message = AuditTexts::Unreadable;
        return check;
    }
    if (check.brokenAt)
        return check;
    // The settings row names the last entry written: a tail cut off, or a head that
    // another hash replaced, shows here.
    if (state.head.number != previous.number || state.head.hash != previous.hash) {
        check.brokenAt = previous.number + 1;
        check.message = AuditTexts::Truncated.arg(previous.number).arg(previousAt).arg(state.head.number);
        return check;
    }
    check.message = AuditTexts::Intact.arg(check.checked);
    if (previous.number != state.verified.number) {
        WriteCounter writes;
        writeWhole(db, writes, AuditTexts::Unreadable,
                   [&](Operation &operation) { return rows.markVerified(operation, previous); });
    }
    return check;
}

} // namespace bazarnova
