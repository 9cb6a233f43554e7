// The rows of the tills' shifts: each shift with its float, what belongs to it, and the numbered Z closes.
#pragma once

#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// A shift of a till: opened by a cashier with a float on a day; closed once, by its Z.
struct ShiftRow {
    qint64 key = 0;
    QString till;
    QString cashier;
    QString day;    // the day it was opened: the shift belongs to it, whenever it closes
    QString opened; // its time stamp
    qint64 openingFloat = 0;
    bool closed = false;
};

// One amount of a shift: a payment received or refunded, an expense paid from the till, or
// cash put in or taken out. role and kind are the rules' own numbers (ShiftEntryRole, PaymentKind).
struct ShiftEntryRow {
    qint64 key = 0;
    qint64 shift = 0;
    int role = 0;
    int kind = 0;
    qint64 amount = 0;
    QString reason;
    std::optional<int> type; // the invoice it came from
    std::optional<qint64> code;
    QString stamp;
};

// A Z close, numbered in the order they were made; once written it is never changed.
struct ZCloseRow {
    qint64 number = 0;
    qint64 shift = 0;
    QString till;
    QString cashier;
    QString day;
    QString closed;
    qint64 openingFloat = 0;
    qint64 expected = 0;
    qint64 counted = 0;
    qint64 cardTotal = 0;
    qint64 cardBatch = 0;
    qint64 difference = 0;
    QString reason;
    QString counts; // the notes counted, "note×count" separated by spaces; empty when the total was typed
};

// Which closes the register lists: empty fields do not narrow it.
struct ZCloseFilter {
    QString fromDay;
    QString toDay;
    QString till;
    QString cashier;
};

class ShiftRows {
public:
    explicit ShiftRows(const QSqlDatabase &db);

    std::optional<ShiftRow> openShift(const QString &till) const;
    std::optional<ShiftRow> shift(qint64 key) const;
    qint64 nextShiftKey() const;
    bool insertShift(Operation &operation, const ShiftRow &row);
    bool markClosed(Operation &operation, qint64 key);

    QList<ShiftEntryRow> entries(qint64 shift) const;
    qint64 nextEntryKey() const;
    bool insertEntry(Operation &operation, const ShiftEntryRow &row);

    qint64 nextZNumber() const;
    bool insertZ(Operation &operation, const ZCloseRow &row);
    std::optional<ZCloseRow> z(qint64 number) const;
    // In number order.
    QList<ZCloseRow> closes(const ZCloseFilter &filter) const;

private:
    QSqlDatabase m_db;
};

} // namespace bazarnova
