// The statement of open balances: its grouped query, the work table's rebuild and its searches.
#include "books/StatementRows.h"

#include "books/OpeningBalanceRows.h"
#include "data/BoundStatement.h"
#include "data/SqlDialect.h"

#include <functional>

namespace bazarnova {

namespace {

// The balances by one pass over the invoice headers grouped by party (64-bit sums).
// "+Type" keeps the kind out of the index choice, so that the pass runs over the
// party-ordered balance index alone rather than over the kinds' ranges with a sort
// after them.
// The parties' opening balances carried from last year count as their sides' invoices
// (their Type is 10 + that kind); they are few, one or two a party, and summed apart.
QString groupedBalances(bool customers, const QString &owed, const QString &base, const QString &returns)
{
    return QStringLiteral("SELECT p.Code AS Code, p.Name AS Name, p.Family AS Family, b.Owed AS Owed FROM "
                          "(SELECT CodeF, SUM(Owed) AS Owed FROM "
                          "(SELECT CodeF, SUM(CASE WHEN Type = %1 THEN Rem ELSE -Rem END) AS Owed "
                          "FROM Data_FactKh1 WHERE +Type IN (%2, %3) AND CodeF IS NOT NULL GROUP BY CodeF "
                          "UNION ALL SELECT CodeF, SUM(CASE WHEN Type - %5 = %1 THEN Rem ELSE -Rem END) "
                          "FROM OpeningBalances WHERE Type - %5 IN (%2, %3) AND CodeF IS NOT NULL GROUP BY CodeF) "
                          "AS parts GROUP BY CodeF) b "
                          "JOIN %4 p ON p.Code = b.CodeF")
        .arg(owed, base, returns, customers ? QStringLiteral("Data_cust") : QStringLiteral("Data_Person"),
             QString::number(kOpeningBalanceTypes));
}

QSqlQuery statementRows(const QSqlDatabase &db, const std::function<void(BoundStatement &)> &condition)
{
    BoundStatement statement(QStringLiteral("SELECT Code, Name, Family, RemView, Rem FROM Sorathesab"));
    if (condition)
        condition(statement);
    statement.append(QStringLiteral("ORDER BY Code"));
    return statement.run(db);
}

} // namespace

StatementRows::StatementRows(QSqlDatabase db)
    : m_db(db), m_clear(std::move(db), QStringLiteral("DELETE FROM Sorathesab"))
{
}

QString StatementRows::balancesSql(const StatementInvoices &invoices)
{
    return groupedBalances(invoices.customers, QString::number(invoices.owedToShop), QString::number(invoices.base),
                           QString::number(invoices.returns));
}

std::optional<int> StatementRows::rebuild(Operation &operation, const StatementInvoices &invoices, int sign)
{
    // The balance is written as a positive amount on its side.
    PreparedStatement fill(m_db, QStringLiteral("INSERT INTO Sorathesab (Code, Name, Family, Rem, RemView) "
                                                "SELECT Code, Name, Family, Balance, %2 FROM "
                                                "(SELECT Code, Name, Family, ? * Owed AS Balance FROM (%1) AS owed) "
                                                "AS balances WHERE Balance > 0 ORDER BY Code")
                                     .arg(groupedBalances(invoices.customers, QStringLiteral("?"), QStringLiteral("?"),
                                                          QStringLiteral("?")),
                                          SqlDialect::of(m_db).groupedThousands(QStringLiteral("Balance"))));
    // A sum beyond 64 bits stops the statement here, as does a file that cannot be written.
    if (!operation.write(m_clear, {})
        || !operation.write(fill, {sign, invoices.owedToShop, invoices.base, invoices.returns, invoices.owedToShop,
                                   invoices.base, invoices.returns}))
        return std::nullopt;
    return fill.query().numRowsAffected();
}

QList<PartyPaymentRow> StatementRows::partyPayments(const StatementInvoices &invoices, qint64 party) const
{
    BoundStatement statement{QString()};
    const int opening = kOpeningBalanceTypes;
    statement.append(
        QStringLiteral(
            "SELECT t.DateChD, t.Type, t.Code, t.TypeDP, t.NumCh, t.\"Desc\", t.Priced, t.R FROM Tasvehesab t "
            "WHERE EXISTS (SELECT 1 FROM Data_FactKh1 h WHERE h.Type = t.Type AND h.Code = t.Code "
            "AND h.CodeF = %1 AND h.Type IN (%2, %3)) "
            "OR EXISTS (SELECT 1 FROM OpeningBalances o WHERE o.Type = t.Type AND o.Code = t.Code "
            "AND o.CodeF = %4 AND o.Type IN (%5, %6)) ORDER BY t.DateChD, t.Type, t.Code, t.R")
            .arg(statement.bind(party), statement.bind(invoices.base), statement.bind(invoices.returns),
                 statement.bind(party), statement.bind(invoices.base + opening),
                 statement.bind(invoices.returns + opening)));
    QSqlQuery query = statement.run(m_db);
    QList<PartyPaymentRow> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toLongLong(),
                     query.value(3).toString().trimmed(), query.value(4).toString().trimmed(),
                     query.value(5).toString().trimmed(), query.value(6).toLongLong()});
    return rows;
}

QSqlQuery StatementRows::all() const
{
    return statementRows(m_db, {});
}

QSqlQuery StatementRows::byCode(const QString &typed) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::codeCondition(statement, StatementColumns::Code, typed));
    });
}

QSqlQuery StatementRows::byName(const QString &name) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, StatementColumns::Name, name));
    });
}

QSqlQuery StatementRows::byNameAndFamily(const QString &name, const QString &family) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, StatementColumns::Name, name));
        statement.where(PrefixSearch::nameCondition(statement, StatementColumns::Family, family));
    });
}

} // namespace bazarnova
