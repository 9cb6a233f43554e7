// The invoice header's figures and remainder as settlements read and write them.
#include "books/SettledInvoiceRows.h"

#include "books/ChequeRows.h"
#include "books/OpeningBalanceRows.h"
#include "data/BoundStatement.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

// Gives settlements an invoice's header figures and writes back what is left to pay. Type chooses
// the table: where isOpeningBalanceType holds it is OpeningBalances, otherwise Data_FactKh1, and
// find and writeRemainder make the same test, so one Type and Code mean the same row in both. The
// two updates take their values in the same order, which lets writeRemainder bind one list to
// either.
SettledInvoiceRows::SettledInvoiceRows(const QSqlDatabase &db)
    : m_db(db)
    , m_remainder(db, QStringLiteral("UPDATE Data_FactKh1 SET Rem = ?, RemView = ? WHERE Type = ? AND Code = ?"))
    , m_openingRemainder(db,
                         QStringLiteral("UPDATE OpeningBalances SET Rem = ?, RemView = ? WHERE Type = ? AND Code = ?"))
{
}

// COALESCE matters when no carried cheque has bounced: the inner sum is then NULL and would turn
// the whole total NULL. With SumP 500 and one bounced cheque of 200 and Sign 1, the total read is
// 700.
std::optional<SettledInvoiceRow> SettledInvoiceRows::find(int type, qint64 code) const
{
    // An opening balance owes again what its carried cheques that bounced had paid.
    BoundStatement statement(
        isOpeningBalanceType(type)
            ? QStringLiteral("SELECT DateS, PP, SumP + COALESCE((SELECT SUM(k.Sign * c.Priced) FROM CarriedCheques k "
                             "JOIN CheckBank c ON c.R = k.Cheque WHERE k.Type = o.Type AND k.Code = o.Code "
                             "AND %1 = %2), 0), NameF, FamilyF, CodeF FROM OpeningBalances o")
                  .arg(ChequeStateSql::state(QStringLiteral("c")))
                  .arg(int(ChequeState::Bounced))
            : QStringLiteral("SELECT DateS, PP, SumP, NameF, FamilyF, CodeF FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(type)));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    // A NULL CodeF stays unset, so it can't be taken for a party coded 0.
    return SettledInvoiceRow{query.value(0).toString(),
                             query.value(1).toLongLong(),
                             query.value(2).toLongLong(),
                             query.value(3).toString(),
                             query.value(4).toString(),
                             query.value(5).isNull() ? std::nullopt : std::optional(query.value(5).toLongLong())};
}

bool SettledInvoiceRows::writeRemainder(Operation &operation, int type, qint64 code, qint64 remainder)
{
    PreparedStatement &write = isOpeningBalanceType(type) ? m_openingRemainder : m_remainder;
    // An update that matches no row still succeeds in SQL, so the row count is what tells a
    // missing invoice.
    return operation.write(write, {remainder, amountText(remainder), type, code})
           && write.query().numRowsAffected() == 1;
}

} // namespace bazarnova
