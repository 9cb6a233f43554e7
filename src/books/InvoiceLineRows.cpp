// The invoice-line report's query over Data_FactKh2: a kind's lines, whole or of one party and date.
#include "books/InvoiceLineRows.h"

#include "data/BoundStatement.h"

#include <functional>

namespace bazarnova {

namespace {

QSqlQuery lines(const QSqlDatabase &db, int type, const std::function<void(BoundStatement &)> &condition)
{
    BoundStatement statement(QStringLiteral("SELECT N1, Mah, Roz, N2, N3, N4, N5, N6 FROM Data_FactKh2"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(type)));
    // The empty rows of the grids are no goods lines.
    statement.where(QStringLiteral("N1 <> ''"));
    if (condition)
        condition(statement);
    statement.append(QStringLiteral("ORDER BY Code, R"));
    return statement.run(db);
}

} // namespace

QSqlQuery InvoiceLineRows::all() const
{
    return lines(m_db, m_type, {});
}

QSqlQuery InvoiceLineRows::ofParty(std::optional<qint64> party, int month, int day) const
{
    return lines(m_db, m_type, [&](BoundStatement &statement) {
        statement.where(party ? QStringLiteral("CodeF = %1").arg(statement.bind(*party)) : QStringLiteral("0"));
        if (month != 0) {
            statement.where(QStringLiteral("Mah = %1").arg(statement.bind(month)));
            if (day != 0)
                statement.where(QStringLiteral("Roz = %1").arg(statement.bind(day)));
        }
    });
}

} // namespace bazarnova
