/*
 * Runs the register's invoice queries for one kind, settlement and VAT choice. The public searches
 * differ just in the conditions they add; they all go through run, which passes the object's
 * settings and the date range to InvoiceListRows.
 */
#include "invoices/InvoiceList.h"

#include "data/BoundStatement.h"

namespace bazarnova {

// The condition callback receives the statement so that it can add its own where clauses and bind
// their values there.
QSqlQuery InvoiceList::run(int fromKey, int toKey, const std::function<void(BoundStatement &)> &condition) const
{
    return InvoiceListRows(m_db).list(int(m_kind), fromKey, toKey, m_settlement, condition, m_withVat);
}

QSqlQuery InvoiceList::inRange(int fromKey, int toKey) const
{
    // An empty function means that the range is narrowed by nothing more.
    return run(fromKey, toKey, {});
}

QSqlQuery InvoiceList::byCode(int fromKey, int toKey, const QString &typedCode) const
{
    // Capturing by reference is enough here, as the callback is handed down a call that ends
    // before typedCode goes out of scope.
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::codeCondition(statement, InvoiceListColumns::Code, typedCode));
    });
}

QSqlQuery InvoiceList::byName(int fromKey, int toKey, const QString &name) const
{
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, InvoiceListColumns::Name, name));
    });
}

QSqlQuery InvoiceList::byNameAndFamily(int fromKey, int toKey, const QString &name, const QString &family) const
{
    return run(fromKey, toKey, [&](BoundStatement &statement) {
        // Both prefixes are added to the same statement, name before family.
        statement.where(PrefixSearch::nameCondition(statement, InvoiceListColumns::Name, name));
        statement.where(PrefixSearch::nameCondition(statement, InvoiceListColumns::Family, family));
    });
}

} // namespace bazarnova
