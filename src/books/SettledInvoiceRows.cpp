// The invoice header's figures and remainder as settlements read and write them.
#include "books/SettledInvoiceRows.h"

#include "data/BoundStatement.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

SettledInvoiceRows::SettledInvoiceRows(const QSqlDatabase &db)
    : m_db(db)
    , m_remainder(db, QStringLiteral("UPDATE Data_FactKh1 SET Rem = ?, RemView = ? WHERE Type = ? AND Code = ?"))
{
}

std::optional<SettledInvoiceRow> SettledInvoiceRows::find(int type, qint64 code) const
{
    BoundStatement statement(QStringLiteral("SELECT DateS, PP, SumP, NameF, FamilyF FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(type)));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return SettledInvoiceRow{query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                             query.value(3).toString(), query.value(4).toString()};
}

bool SettledInvoiceRows::writeRemainder(Operation &operation, int type, qint64 code, qint64 remainder)
{
    return operation.write(m_remainder, {remainder, amountText(remainder), type, code})
           && m_remainder.query().numRowsAffected() == 1;
}

} // namespace bazarnova
