// The statements over the audit trail and the chain's points in the settings row.
#include "books/AuditRows.h"

#include "data/SqlDialect.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

QString firstSettingsRow(const QSqlDatabase &db)
{
    return QStringLiteral("%1 = (SELECT MIN(%1) FROM Settings)").arg(SqlDialect::of(db).rowId());
}

const QString kColumns = QStringLiteral("R, At, Till, UserName, Kind, Subject, OldRows, NewRows, Hash");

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
    m_state.query().finish();
    return state;
}

ChainPoint AuditRows::lastStored() const
{
    m_last.run(QVariantList{});
    ChainPoint last;
    if (m_last.query().next())
        last = {m_last.query().value(0).toLongLong(), m_last.query().value(1).toString()};
    m_last.query().finish();
    return last;
}

bool AuditRows::forEachAfter(qint64 number, const std::function<bool(AuditEntry &&)> &read) const
{
    if (!m_after.run({number}))
        return false;
    while (m_after.query().next())
        if (!read(entryFromRow(m_after.query())))
            break;
    m_after.query().finish();
    return true;
}

QList<AuditEntry> AuditRows::find(const AuditFilter &filter) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM AuditEntries").arg(kColumns));
    if (!filter.from.isEmpty())
        statement.where(QStringLiteral("At >= ") + statement.bind(filter.from));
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

bool AuditRows::append(Operation &operation, const AuditEntry &entry)
{
    return operation.write(m_insert, {entry.number, entry.at, entry.till, entry.user, entry.change, entry.subject,
                                      entry.before, entry.after, entry.hash})
           && operation.write(m_head, {entry.number, entry.hash});
}

bool AuditRows::markVerified(Operation &operation, const ChainPoint &verified)
{
    BoundStatement statement(QStringLiteral("UPDATE Settings SET AuditVerifiedR = "));
    const QString number = statement.bind(verified.number);
    const QString hash = statement.bind(verified.hash);
    statement.append(number + QStringLiteral(", AuditVerifiedHash = ") + hash + QStringLiteral(" WHERE ")
                     + firstSettingsRow(m_db));
    return operation.write(statement);
}

} // namespace bazarnova
