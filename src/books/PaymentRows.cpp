// The settlement payments' rows: the statements over Tasvehesab.
#include "books/PaymentRows.h"

#include "data/BoundStatement.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QVariant>

namespace bazarnova {

namespace {

// Qt binds a null QString as SQL NULL, so a text left unset is swapped for a string that is not
// null before it is stored.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// Kept apart from paymentsOf because nextKey needs the rows of the type and code without the limit
// on their date.
void ofInvoice(BoundStatement &statement, int type, qint64 code)
{
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(type)));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
}

// The rows of one invoice that count as its payments.
void paymentsOf(BoundStatement &statement, int type, qint64 code, const QString &invoiceDate)
{
    ofInvoice(statement, type, code);
    statement.where(QStringLiteral("DateChD >= %1").arg(statement.bind(PaymentRows::countedFrom(invoiceDate))));
}

} // namespace

// m_insert takes the key, then the code, then the type, while the other two take the type before
// the code; the lists passed to them have to follow suit. The cheque condition is joined on after
// the last AND, so it must be a whole condition.
PaymentRows::PaymentRows(const QSqlDatabase &db)
    : m_db(db)
    // Run for every invoice loaded and every payment made, so kept prepared.
    , m_counted(db, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Priced), 0) FROM Tasvehesab "
                                   "WHERE Type = ? AND Code = ? AND DateChD >= ? AND ")
                        + ChequeStateSql::paymentCounts())
    , m_insert(db, QStringLiteral("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, R_ChB, TypeCh, NF_Ch, NumCh, "
                                  "DateChD, Priced, PricedView, \"Desc\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
    , m_remove(db, QStringLiteral("DELETE FROM Tasvehesab WHERE Type = ? AND Code = ? AND R = ? AND DateChD >= ?"))
{
}

// listed, counted, find and remove all take their first day from here, so a payment that is listed
// is also one that can be found and removed.
QString PaymentRows::countedFrom(const QString &invoiceDate)
{
    // An invoice whose date has no year (an older file) counts every dated row of its code.
    return firstDayOfYear(invoiceDate);
}

QSqlQuery PaymentRows::listed(int type, qint64 code, const QString &invoiceDate) const
{
    // A cheque payment shows where its cheque stands: a bounced one no longer pays.
    BoundStatement statement(QString{});
    // The statement starts empty because naming the cheque's state binds values of its own, and
    // these stand in the text before those of the WHERE. A payment without a cheque has no match
    // in CheckBank and gets a NULL state.
    statement.append(QStringLiteral("SELECT R, TypeDP, DateChD, PricedView, TypeCh, NF_Ch, \"Desc\", Priced, R_ChB, "
                                    "NumCh, (SELECT %1 FROM CheckBank c WHERE c.R = Tasvehesab.R_ChB) AS ChequeState "
                                    "FROM Tasvehesab")
                         .arg(ChequeStateSql::name(statement, QStringLiteral("c"))));
    paymentsOf(statement, type, code, invoiceDate);
    statement.append(QStringLiteral("ORDER BY R"));
    return statement.run(m_db);
}

std::optional<PaymentSum> PaymentRows::counted(int type, qint64 code, const QString &invoiceDate) const
{
    // COUNT gives a row even when nothing matches, so an invoice without payments yields 0 rows
    // and a sum of 0; nullopt means that the query failed.
    if (!m_counted.run({type, code, countedFrom(invoiceDate)}) || !m_counted.query().next())
        return std::nullopt;
    const PaymentSum sum{m_counted.query().value(0).toInt(), m_counted.query().value(1).toLongLong()};
    // The values are copied out first, then the result is released, so that the prepared statement
    // does not stay open between runs.
    m_counted.query().finish();
    return sum;
}

std::optional<PaymentRow> PaymentRows::find(int type, qint64 code, const QString &invoiceDate, qint64 key) const
{
    BoundStatement statement(QStringLiteral("SELECT R, R_ChB FROM Tasvehesab"));
    paymentsOf(statement, type, code, invoiceDate);
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    PaymentRow found;
    found.key = query.value(0).toLongLong();
    // A NULL would read as cheque 0, so the field is left unset for a payment made without one.
    if (!query.value(1).isNull())
        found.cheque = query.value(1).toLongLong();
    return found;
}

// Leaving out the date matters here: with old rows 1 to 3 and this year's row 4, the next key is
// 5. The first payment gets 1, so 0 can only mean that the query failed. Removing the highest row
// frees its number for the next payment.
qint64 PaymentRows::nextKey(int type, qint64 code) const
{
    BoundStatement statement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM Tasvehesab"));
    ofInvoice(statement, type, code);
    QSqlQuery query = statement.run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

bool PaymentRows::anyWithCheque(qint64 chequeKey) const
{
    BoundStatement statement(QStringLiteral("SELECT 1 FROM Tasvehesab"));
    statement.where(QStringLiteral("R_ChB = %1").arg(statement.bind(chequeKey)));
    QSqlQuery query = statement.run(m_db);
    return query.next();
}

// DISTINCT names an invoice once even when the cheque paid it in several rows. Types above 10 are
// opening balances, which share this table.
QList<std::pair<int, qint64>> PaymentRows::invoicesPaidWith(qint64 chequeKey) const
{
    BoundStatement statement(QStringLiteral("SELECT DISTINCT Type, Code FROM Tasvehesab"));
    statement.where(QStringLiteral("R_ChB = %1").arg(statement.bind(chequeKey)));
    QSqlQuery query = statement.run(m_db);
    QList<std::pair<int, qint64>> invoices;
    while (query.next())
        invoices.append({query.value(0).toInt(), query.value(1).toLongLong()});
    return invoices;
}

bool PaymentRows::insert(Operation &operation, int type, qint64 code, qint64 key, const QString &form,
                         const Cheque &details)
{
    const bool cheque = details.key > 0;
    // The nulls carry a type, so the driver knows which kind of column it is binding. Only the
    // cheque's key and its owner become NULL for a cash payment; the other details are stored as
    // given.
    const QVariant none{QMetaType(QMetaType::LongLong)};
    return operation.write(m_insert,
                           {key, code, type, form, cheque ? QVariant(details.key) : none, text(details.direction),
                            cheque ? text(details.owner) : QVariant(QMetaType(QMetaType::QString)),
                            text(details.number), details.date, details.amount, amountText(details.amount),
                            text(details.description)});
}

bool PaymentRows::remove(Operation &operation, int type, qint64 code, qint64 key, const QString &invoiceDate)
{
    // The count is read only after the DELETE has succeeded. By then the rows are gone, so when
    // two shared the number and the result is false, it takes the caller's undoing of the
    // operation to keep them.
    return operation.write(m_remove, {type, code, key, countedFrom(invoiceDate)})
           && m_remove.query().numRowsAffected() == 1;
}

} // namespace bazarnova
