// The statements over the terminal payments' journal.
#include "books/TerminalPaymentRows.h"

#include "data/BoundStatement.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

namespace {

// rowOf reads these columns by position, so the order here and the indexes there must change
// together.
const QString Columns = QStringLiteral("R, TpPurpose, TpAmount, TpState, TpDevice, TpInvoice, TpSent, TpRrn, TpStan, "
                                       "TpCard, TpStamp, TpNote, Type, Code, TpPay");

TerminalPaymentRow rowOf(const QSqlQuery &query)
{
    TerminalPaymentRow row;
    row.key = query.value(0).toLongLong();
    row.purpose = query.value(1).toInt();
    row.amount = query.value(2).toLongLong();
    row.state = query.value(3).toInt();
    row.terminal = query.value(4).toString();
    row.invoice = query.value(5).toString();
    row.started = query.value(6).toString();
    row.rrn = query.value(7).toString();
    row.stan = query.value(8).toString();
    row.card = query.value(9).toString();
    row.stamp = query.value(10).toString();
    row.note = query.value(11).toString();
    // Type, Code and TpPay can be NULL in a row tied to no settlement. The optionals then stay
    // empty, since a plain conversion would turn NULL into 0 and look like a real value.
    if (!query.value(12).isNull())
        row.type = query.value(12).toInt();
    if (!query.value(13).isNull())
        row.code = query.value(13).toLongLong();
    if (!query.value(14).isNull())
        row.payment = query.value(14).toLongLong();
    return row;
}

// Rows come in the order the statement gives them; no rows, or a query that yields none, is an
// empty list.
QList<TerminalPaymentRow> rowsOf(QSqlQuery query)
{
    QList<TerminalPaymentRow> rows;
    while (query.next())
        rows.append(rowOf(query));
    return rows;
}

// Qt binds a null QString as SQL NULL. Swapping it for a non-null string keeps NULL out of the
// text columns that insert and answer write.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// The enumerator's number is what the table holds, so renumbering JournalState would change the
// meaning of rows already stored.
int stored(JournalState state)
{
    return int(state);
}

} // namespace

// Both updates carry their state test in the WHERE clause, so test and write are one statement.
// With the numbers filled in, m_answer accepts a row in state 1, 4 or 6, or one in state 2 when
// the new state is 7 and TpPay is still NULL. The question marks are filled by position, in the
// order answer and tie list their values.
TerminalPaymentRows::TerminalPaymentRows(const QSqlDatabase &db)
    : m_db(db)
    , m_answer(db, QStringLiteral("UPDATE TerminalPayments SET TpState = ?, TpRrn = ?, TpStan = ?, TpCard = ?, "
                                  "TpStamp = ?, TpNote = ? WHERE R = ? AND (TpState IN (%1, %2, %3) OR (TpState = %4 "
                                  "AND ? = %5 AND TpPay IS NULL))")
                       .arg(stored(JournalState::Sent))
                       .arg(stored(JournalState::TimedOut))
                       .arg(stored(JournalState::Unknown))
                       .arg(stored(JournalState::Approved))
                       .arg(stored(JournalState::Voided)))
    , m_tie(db, QStringLiteral("UPDATE TerminalPayments SET Type = ?, Code = ?, TpPay = ? WHERE R = ? AND TpState = %1 "
                               "AND TpPay IS NULL")
                    .arg(stored(JournalState::Approved)))
{
}

// An empty table gives 1, and 0 means the query returned no row. The key is only computed, not
// reserved: until a row is inserted, a second call returns the same one.
qint64 TerminalPaymentRows::nextKey() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM TerminalPayments")).run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::optional<TerminalPaymentRow> TerminalPaymentRows::find(qint64 key) const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM TerminalPayments").arg(Columns));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return rowOf(query);
}

QList<TerminalPaymentRow> TerminalPaymentRows::unfinished() const
{
    BoundStatement statement(QStringLiteral("SELECT %1 FROM TerminalPayments").arg(Columns));
    // An approved row stays in the list until tie fills TpPay or answer moves it to Voided.
    // Declined and Cancelled rows never match.
    statement.where(QStringLiteral("(TpState IN (%1, %2, %3) OR (TpState = %4 AND TpPay IS NULL))")
                        .arg(statement.bind(stored(JournalState::Sent)), statement.bind(stored(JournalState::TimedOut)),
                             statement.bind(stored(JournalState::Unknown)),
                             statement.bind(stored(JournalState::Approved))));
    statement.append(QStringLiteral("ORDER BY R"));
    return rowsOf(statement.run(m_db));
}

QList<TerminalPaymentRow> TerminalPaymentRows::all() const
{
    return rowsOf(BoundStatement(QStringLiteral("SELECT %1 FROM TerminalPayments ORDER BY R").arg(Columns)).run(m_db));
}

// Type, Code and TpPay are not written even if the row carries them; only tie fills them. The
// values must follow the order of the column list.
bool TerminalPaymentRows::insert(Operation &operation, const TerminalPaymentRow &row)
{
    BoundStatement statement(
        QStringLiteral("INSERT INTO TerminalPayments (R, TpPurpose, TpAmount, TpState, "
                       "TpDevice, TpInvoice, TpSent, TpRrn, TpStan, TpCard, TpStamp, TpNote) VALUES ("));
    QStringList values;
    for (const QVariant &value : {QVariant(row.key), QVariant(row.purpose), QVariant(row.amount), QVariant(row.state),
                                  text(row.terminal), text(row.invoice), text(row.started), text(row.rrn),
                                  text(row.stan), text(row.card), text(row.stamp), text(row.note)})
        values << statement.bind(value);
    statement.append(values.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return operation.write(statement);
}

// The state is bound twice, first as the new value and last for the test against Voided. An update
// that matches no row is no SQL error, so the affected count decides: answering Declined to an
// Approved row changes 0 rows and returns false.
bool TerminalPaymentRows::answer(Operation &operation, const TerminalPaymentRow &row)
{
    return operation.write(m_answer, {row.state, text(row.rrn), text(row.stan), text(row.card), text(row.stamp),
                                      text(row.note), row.key, row.state})
           && m_answer.query().numRowsAffected() == 1;
}

// Once TpPay is set the statement no longer matches, so a second tie of the same key changes
// nothing and returns false.
bool TerminalPaymentRows::tie(Operation &operation, qint64 key, int type, qint64 code, qint64 payment)
{
    return operation.write(m_tie, {type, code, payment, key}) && m_tie.query().numRowsAffected() == 1;
}

} // namespace bazarnova
