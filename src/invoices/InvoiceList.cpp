/*
 * Each search builds one SELECT on Data_FactKh1 and returns the executed query. All four public
 * methods go through run, which puts in the kind, the date range and the settlement filter, then
 * hands the statement to the caller's lambda for its own conditions before it is ordered and run.
 */
#include "invoices/InvoiceList.h"

#include "data/BoundStatement.h"

namespace bazarnova {

QSqlQuery InvoiceList::run(int fromKey, int toKey, const std::function<void(BoundStatement &)> &condition) const
{
    BoundStatement statement(QStringLiteral(
        "SELECT Code, DateS, NameF, FamilyF, PPView, RemView, SumT, SumPView, R, PP, SumP, Rem FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(m_kind))));
    const QString from = statement.bind(fromKey);
    const QString to = statement.bind(toKey);
    statement.where(QStringLiteral("DS >= %1 AND DS <= %2").arg(from, to));
    if (m_settlement != Settlement::Any)
        statement.where((m_settlement == Settlement::Settled ? QStringLiteral("Rem = %1") : QStringLiteral("Rem <> %1"))
                            .arg(statement.bind(0)));
    // The extra condition has to go in before ORDER BY, which SQL takes only after the whole WHERE
    // clause.
    if (condition)
        condition(statement);
    statement.append(QStringLiteral("ORDER BY DS, Code"));
    return statement.run(m_db);
}

QSqlQuery InvoiceList::inRange(int fromKey, int toKey) const
{
    // An empty std::function tests false in run, so only the shared conditions apply.
    return run(fromKey, toKey, {});
}

QSqlQuery InvoiceList::byCode(int fromKey, int toKey, const QString &typedCode) const
{
    // Capturing by reference works because run calls the lambda before it returns, while typedCode
    // still exists.
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typedCode));
    });
}

QSqlQuery InvoiceList::byName(int fromKey, int toKey, const QString &name) const
{
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("NameF"), name));
    });
}

QSqlQuery InvoiceList::byNameAndFamily(int fromKey, int toKey, const QString &name, const QString &family) const
{
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("NameF"), name));
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("FamilyF"), family));
    });
}

} // namespace bazarnova
