// The statements over the audit trail and the chain's points in the settings row.
#include "books/AuditRows.h"

#include "data/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <QVariant>
#include <sqlite3.h>

namespace bazarnova {

namespace {

// Reads and appends the audit trail's entries and keeps the chain's points in the settings row.
// Statements that do not vary are prepared in the constructor; the filtered search and the
// verified mark are built on each call. Writes go through the caller's Operation, while the reads
// use the connection directly. The settings row is the one with the lowest row id, and state,
// append and markVerified must all pick it in this same way, or the chain's points would be read
// from one row and written to another.
QString firstSettingsRow(const QSqlDatabase &db)
{
    return QStringLiteral("%1 = (SELECT MIN(%1) FROM Settings)").arg(SqlDialect::of(db).rowId());
}

// Null when there is no driver or its handle is of another type, which sends forEachAfter down its
// Qt path. The handle still belongs to the connection and must not be closed by the caller.
sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared first because constData() is untyped: another driver's handle cast
    // to sqlite3* would be a wild pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The order is a contract: append binds nine values in it, and entryFromRow and forEachAfter read
// columns 0 to 8 by position.
const QString kColumns = QStringLiteral("R, At, TillName, UserName, Kind, Subject, OldRows, NewRows, Hash");

AuditEntry entryFromRow(const QSqlQuery &row)
{
    return {row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
            row.value(3).toString(),   row.value(4).toInt(),    row.value(5).toString(),
            row.value(6).toString(),   row.value(7).toString(), row.value(8).toString()};
}

} // namespace

AuditRows::AuditRows(QSqlDatabase db)
    : m_db(db)
    , m_state(db, QStringLiteral("SELECT AuditHeadR, AuditHeadHash, AuditVerifiedR, AuditVerifiedHash, AuditOrigin "
                                 "FROM Settings WHERE ")
                      + firstSettingsRow(db))
    , m_insert(db, QStringLiteral("INSERT INTO AuditEntries (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColumns))
    , m_last(db, QStringLiteral("SELECT R, Hash FROM AuditEntries ORDER BY R DESC LIMIT 1"))
    , m_after(db, QStringLiteral("SELECT %1 FROM AuditEntries WHERE R > ? ORDER BY R").arg(kColumns))
    , m_head(db, QStringLiteral("UPDATE Settings SET AuditHeadR = ?, AuditHeadHash = ? WHERE ") + firstSettingsRow(db))
{
}

ChainState AuditRows::state() const
{
    ChainState state;
    if (m_state.run(QVariantList{}) && m_state.query().next()) {
        const QSqlQuery &row = m_state.query();
        state.head = {row.value(0).toLongLong(), row.value(1).toString()};
        state.verified = {row.value(2).toLongLong(), row.value(3).toString()};
        state.origin = row.value(4).toString();
    }
    // The values are copied by now; finishing ends the read, so that no open cursor holds SQLite's
    // read lock.
    m_state.query().finish();
    return state;
}

// Reads the entries themselves, not the head kept in Settings, so the two can be compared.
ChainPoint AuditRows::lastStored() const
{
    m_last.run(QVariantList{});
    ChainPoint last;
    if (m_last.query().next())
        last = {m_last.query().value(0).toLongLong(), m_last.query().value(1).toString()};
    m_last.query().finish();
    return last;
}

// The number is exclusive: after 5, the first entry read is 6. A stop asked for by the reader
// returns true, as reaching the end does.
bool AuditRows::forEachAfter(qint64 number, const std::function<bool(AuditEntryBytes &&)> &read) const
{
    if (sqlite3 *handle = sqliteHandleOf(m_db)) {
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM AuditEntries WHERE R > ? ORDER BY R").arg(kColumns).toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return false;
        }
        sqlite3_bind_int64(statement, 1, number);
        const auto text = [statement](int column) {
            // The text is fetched before its length, since fetching may convert it and the length
            // is then that of the UTF-8 form. The bytes are copied because SQLite's pointer does
            // not outlive the next step.
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            return QByteArray(bytes, sqlite3_column_bytes(statement, column));
        };
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
            if (!read({sqlite3_column_int64(statement, 0), text(1), text(2), text(3), sqlite3_column_int(statement, 4),
                       text(5), text(6), text(7), text(8)})) {
                // Marks a wanted stop as a finished read, so that the return below is false for a
                // failed step alone.
                stepped = SQLITE_DONE;
                break;
            }
        sqlite3_finalize(statement);
        return stepped == SQLITE_DONE;
    }
    if (!m_after.run({number}))
        return false;
    QSqlQuery &query = m_after.query();
    const auto text = [&query](int column) { return query.value(column).toString().toUtf8(); };
    while (query.next())
        if (!read({query.value(0).toLongLong(), text(1), text(2), text(3), query.value(4).toInt(), text(5), text(6),
                   text(7), text(8)}))
            break;
    query.finish();
    return true;
}

QList<AuditEntry> AuditRows::find(const AuditFilter &filter) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM AuditEntries").arg(kColumns));
    if (!filter.from.isEmpty())
        statement.where(QStringLiteral("At >= ") + statement.bind(filter.from));
    // With "1403/05/10" the bound is "1403/05/10 ~", and "1403/05/10 23:59:59" is still below it.
    if (!filter.to.isEmpty()) // the whole last day: its times sort before "~"
        statement.where(QStringLiteral("At < ") + statement.bind(QString(filter.to + QStringLiteral(" ~"))));
    if (!filter.user.isEmpty())
        statement.where(QStringLiteral("UserName = ") + statement.bind(filter.user));
    if (filter.change != 0)
        statement.where(QStringLiteral("Kind = ") + statement.bind(filter.change));
    if (!filter.subject.isEmpty())
        statement.where(QStringLiteral("Subject LIKE ")
                        + statement.bind(QString(QStringLiteral("%") + filter.subject + QStringLiteral("%"))));
    statement.append(QStringLiteral(" ORDER BY R"));
    QSqlQuery query = statement.run(m_db);
    QList<AuditEntry> entries;
    while (query.next())
        entries.append(entryFromRow(query));
    return entries;
}

// The head moves only once the entry is written; the other order could leave it naming an entry
// that is not there.
bool AuditRows::append(Operation &operation, const AuditEntry &entry)
{
    return operation.write(m_insert, {entry.number, entry.at, entry.till, entry.user, entry.change, entry.subject,
                                      entry.before, entry.after, entry.hash})
           && operation.write(m_head, {entry.number, entry.hash});
}

bool AuditRows::markVerified(Operation &operation, const ChainPoint &verified)
{
    BoundStatement statement(QStringLiteral("UPDATE Settings SET AuditVerifiedR = "));
    // Bound in two statements to fix their order: within one expression C++ leaves open which call
    // runs first.
    const QString number = statement.bind(verified.number);
    const QString hash = statement.bind(verified.hash);
    statement.append(number + QStringLiteral(", AuditVerifiedHash = ") + hash + QStringLiteral(" WHERE ")
                     + firstSettingsRow(m_db));
    return operation.write(statement);
}

} // namespace bazarnova
