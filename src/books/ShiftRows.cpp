// The statements over the shifts, their entries and the Z closes.
#include "books/ShiftRows.h"

#include "data/BoundStatement.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

namespace {

// Keeps the tills' shifts, the amounts entered in them and the numbered Z closes in three tables.
// The column lists here are shared by reading and writing: rows are read by position and inserts
// give their values by position, so a change to a list must be made in its reader and its insert
// too. Reads go straight to the database, while writes go through the caller's Operation. Keys are
// not made by the inserts: the caller asks for the next one, puts it in the row and then inserts
// it. Writing a Z and marking its shift closed are separate calls.
const QString ShiftColumns = QStringLiteral("R, ShTill, ShCashier, ShDay, ShOpened, ShFloat, ShClosed");
// entries reads these by number and insertEntry writes them in this order. Type and Code are NULL
// for an entry that came from no invoice.
const QString EntryColumns = QStringLiteral("R, SeShift, SeRole, SeKind, SeAmount, SeReason, Type, Code, SeStamp");
const QString ZColumns = QStringLiteral("R, ZShift, ZTill, ZCashier, ZDay, ZClosed, ZFloat, ZExpected, ZCounted, "
                                        "ZCard, ZBatch, ZDifference, ZReason, ZCounts");

// Qt stores a null QString as SQL NULL, so a null text is replaced by an empty one that is not
// null, and a text never set is stored like an empty one.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// The query must already stand on a row, and its columns must be ShiftColumns in their order.
ShiftRow shiftOf(const QSqlQuery &query)
{
    ShiftRow row;
    row.key = query.value(0).toLongLong();
    row.till = query.value(1).toString();
    row.cashier = query.value(2).toString();
    row.day = query.value(3).toString();
    row.opened = query.value(4).toString();
    row.openingFloat = query.value(5).toLongLong();
    row.closed = query.value(6).toInt() != 0;
    return row;
}

// Reads by position in ZColumns; like shiftOf, it needs a query that already stands on a row.
ZCloseRow zOf(const QSqlQuery &query)
{
    ZCloseRow row;
    row.number = query.value(0).toLongLong();
    row.shift = query.value(1).toLongLong();
    row.till = query.value(2).toString();
    row.cashier = query.value(3).toString();
    row.day = query.value(4).toString();
    row.closed = query.value(5).toString();
    row.openingFloat = query.value(6).toLongLong();
    row.expected = query.value(7).toLongLong();
    row.counted = query.value(8).toLongLong();
    row.cardTotal = query.value(9).toLongLong();
    row.cardBatch = query.value(10).toLongLong();
    row.difference = query.value(11).toLongLong();
    row.reason = query.value(12).toString();
    row.counts = query.value(13).toString();
    return row;
}

// One above the highest R: keys 1, 2 and 5 give 6, so gaps are not filled, and an empty table
// gives 1 through COALESCE. A result of 0 means the table could not be read. Nothing is reserved,
// so a second call before the insert returns the same number.
qint64 next(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM %1").arg(table)).run(db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The values must be as many as the columns and in the same order, since nothing here matches them
// by name. Values are bound, but the table and column names go into the text as given.
bool insert(Operation &operation, const QString &table, const QString &columns, const QVariantList &values)
{
    BoundStatement statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(table, columns));
    QStringList bound;
    for (const QVariant &value : values)
        bound << statement.bind(value);
    statement.append(bound.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return operation.write(statement);
}

} // namespace

ShiftRows::ShiftRows(const QSqlDatabase &db) : m_db(db) {}

// Should a till have more than one open shift, the one with the lowest key is returned.
std::optional<ShiftRow> ShiftRows::openShift(const QString &till) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM TillShifts").arg(ShiftColumns));
    statement.where(QStringLiteral("ShTill = %1 AND ShClosed = 0").arg(statement.bind(till)));
    statement.append(QStringLiteral("ORDER BY R"));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return shiftOf(query);
}

std::optional<ShiftRow> ShiftRows::shift(qint64 key) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM TillShifts").arg(ShiftColumns));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return shiftOf(query);
}

qint64 ShiftRows::nextShiftKey() const
{
    return next(m_db, QStringLiteral("TillShifts"));
}

// The flag is written as 1 or 0 because openShift looks for ShClosed = 0.
bool ShiftRows::insertShift(Operation &operation, const ShiftRow &row)
{
    return insert(operation, QStringLiteral("TillShifts"), ShiftColumns,
                  {row.key, text(row.till), text(row.cashier), text(row.day), text(row.opened), row.openingFloat,
                   row.closed ? 1 : 0});
}

// The condition on ShClosed lets a shift go from open to closed only; for one already closed no
// row matches and nothing changes.
bool ShiftRows::markClosed(Operation &operation, qint64 key)
{
    BoundStatement statement(QStringLiteral("UPDATE TillShifts SET ShClosed = 1"));
    statement.where(QStringLiteral("R = %1 AND ShClosed = 0").arg(statement.bind(key)));
    return operation.write(statement);
}

QList<ShiftEntryRow> ShiftRows::entries(qint64 shift) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM ShiftEntries").arg(EntryColumns));
    statement.where(QStringLiteral("SeShift = %1").arg(statement.bind(shift)));
    statement.append(QStringLiteral("ORDER BY R"));
    QSqlQuery query = statement.run(m_db);
    QList<ShiftEntryRow> rows;
    while (query.next()) {
        ShiftEntryRow row;
        row.key = query.value(0).toLongLong();
        row.shift = query.value(1).toLongLong();
        row.role = query.value(2).toInt();
        row.kind = query.value(3).toInt();
        row.amount = query.value(4).toLongLong();
        row.reason = query.value(5).toString();
        // toInt and toLongLong would read NULL as 0, so both fields are filled only when a value
        // is stored, and an entry without an invoice stays apart from one of Type 0.
        if (!query.value(6).isNull())
            row.type = query.value(6).toInt();
        if (!query.value(7).isNull())
            row.code = query.value(7).toLongLong();
        row.stamp = query.value(8).toString();
        rows.append(row);
    }
    return rows;
}

qint64 ShiftRows::nextEntryKey() const
{
    return next(m_db, QStringLiteral("ShiftEntries"));
}

bool ShiftRows::insertEntry(Operation &operation, const ShiftEntryRow &row)
{
    // An unset type or code is bound as a typed null, which entries reads back as unset.
    return insert(operation, QStringLiteral("ShiftEntries"), EntryColumns,
                  {row.key, row.shift, row.role, row.kind, row.amount, text(row.reason),
                   row.type ? QVariant(*row.type) : QVariant(QMetaType(QMetaType::Int)),
                   row.code ? QVariant(*row.code) : QVariant(QMetaType(QMetaType::LongLong)), text(row.stamp)});
}

// The numbers run in one series over all tills, not one for each till.
qint64 ShiftRows::nextZNumber() const
{
    return next(m_db, QStringLiteral("ZCloses"));
}

bool ShiftRows::insertZ(Operation &operation, const ZCloseRow &row)
{
    return insert(operation, QStringLiteral("ZCloses"), ZColumns,
                  {row.number, row.shift, text(row.till), text(row.cashier), text(row.day), text(row.closed),
                   row.openingFloat, row.expected, row.counted, row.cardTotal, row.cardBatch, row.difference,
                   text(row.reason), text(row.counts)});
}

std::optional<ZCloseRow> ShiftRows::z(qint64 number) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM ZCloses").arg(ZColumns));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(number)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return zOf(query);
}

// Both days are included, so the same day in fromDay and toDay lists that day alone. Days are
// compared as text, which follows the calendar only while they are stored year first and
// zero-padded. Till and cashier must match exactly.
QList<ZCloseRow> ShiftRows::closes(const ZCloseFilter &filter) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM ZCloses").arg(ZColumns));
    if (!filter.fromDay.isEmpty())
        statement.where(QStringLiteral("ZDay >= %1").arg(statement.bind(filter.fromDay)));
    if (!filter.toDay.isEmpty())
        statement.where(QStringLiteral("ZDay <= %1").arg(statement.bind(filter.toDay)));
    if (!filter.till.isEmpty())
        statement.where(QStringLiteral("ZTill = %1").arg(statement.bind(filter.till)));
    if (!filter.cashier.isEmpty())
        statement.where(QStringLiteral("ZCashier = %1").arg(statement.bind(filter.cashier)));
    statement.append(QStringLiteral("ORDER BY R"));
    QSqlQuery query = statement.run(m_db);
    QList<ZCloseRow> rows;
    while (query.next())
        rows.append(zOf(query));
    return rows;
}

} // namespace bazarnova
