// The rows of the audit trail (AuditEntries) and the chain's points kept in the settings row.
#pragma once

#include "data/Operation.h"
#include "data/PreparedStatement.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace bazarnova {

// One entry: who did what when, with the rows concerned before and after, and its hash
// over all that and the previous entry's hash.
struct AuditEntry {
    qint64 number = 0; // 1, 2, 3 … in the order written
    QString at;        // yyyy/mm/dd hh:mm:ss, Solar Hijri
    QString till;
    QString user;
    int change = 0; // a Change
    QString subject;
    QString before;
    QString after;
    QString hash; // hex
};

// An entry as its check reads it: the stored texts' UTF-8 bytes, which the hash is over.
struct AuditEntryBytes {
    qint64 number = 0;
    QByteArray at;
    QByteArray till;
    QByteArray user;
    int change = 0;
    QByteArray subject;
    QByteArray before;
    QByteArray after;
    QByteArray hash;
};

// An entry of the chain named by its number and hash (number 0: before the first).
struct ChainPoint {
    qint64 number = 0;
    QString hash;
};

// Where the chain stands, as the settings row keeps it: its last entry written, the last
// one verified, and the last hash of the year it was carried from.
struct ChainState {
    ChainPoint head;
    ChainPoint verified;
    QString origin;
};

// Which entries the report lists: each empty field lets every entry through.
struct AuditFilter {
    QString from; // yyyy/mm/dd, inclusive
    QString to;
    QString user;
    int change = 0;
    QString subject; // a part of it
};

class AuditRows {
public:
    explicit AuditRows(QSqlDatabase db);

    ChainState state() const;
    // The entry written last (number 0 when there is none).
    ChainPoint lastStored() const;
    // Each entry after that number, in order, until read returns false; false when the
    // read failed. A year file is read through SQLite's own interface: a year's million
    // entries are read in well under a second.
    bool forEachAfter(qint64 number, const std::function<bool(AuditEntryBytes &&)> &read) const;
    QList<AuditEntry> find(const AuditFilter &filter) const;

    // The entry, and the chain's head moved to it.
    bool append(Operation &operation, const AuditEntry &entry);
    bool markVerified(Operation &operation, const ChainPoint &verified);

private:
    QSqlDatabase m_db;
    mutable PreparedStatement m_state;
    mutable PreparedStatement m_last;
    mutable PreparedStatement m_after;
    PreparedStatement m_insert;
    PreparedStatement m_head;
};

} // namespace bazarnova
