// The profit charts' sums of the invoice headers and the expenses, and their bars in Nemodar.
#include "books/ChartRows.h"

#include "data/BoundStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace bazarnova {

ChartRows::ChartRows(QSqlDatabase db, int sale, int saleReturn)
    : m_db(db)
    , m_sale(sale)
    , m_saleReturn(saleReturn)
    // The sales without their VAT, which is the state's and no profit of the shop.
    , m_invoices(
          db, QStringLiteral("SELECT COALESCE(SUM(CASE WHEN h.Type = ? THEN h.SumP - COALESCE(v.VatSum, 0) END), 0), "
                             "COALESCE(SUM(CASE WHEN h.Type = ? THEN h.MainSum END), 0), "
                             "COALESCE(SUM(CASE WHEN h.Type = ? THEN h.SumP - COALESCE(v.VatSum, 0) END), 0), "
                             "COALESCE(SUM(CASE WHEN h.Type = ? THEN h.MainSum END), 0) "
                             "FROM Data_FactKh1 h LEFT JOIN Vat_Invoices v ON v.Type = h.Type AND v.Code = h.Code "
                             "WHERE h.Type IN (?, ?) AND h.DS >= ? AND h.DS <= ?"))
    , m_expenses(db, QStringLiteral("SELECT COALESCE(SUM(Price), 0) FROM Hazeneh WHERE DD >= ? AND DD <= ?"))
    , m_clear(db, QStringLiteral("DELETE FROM Nemodar"))
    , m_insert(db, QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) VALUES (?, ?, ?)"),
               QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) SELECT * FROM unnest(CAST(? AS BIGINT[]), "
                              "CAST(? AS TEXT[]), CAST(? AS BIGINT[]))"))
{
}

std::optional<PeriodSums> ChartRows::sums(int fromKey, int toKey)
{
    if (!m_invoices.run({m_sale, m_sale, m_saleReturn, m_saleReturn, m_sale, m_saleReturn, fromKey, toKey})
        || !m_invoices.query().next() || !m_expenses.run({fromKey, toKey}) || !m_expenses.query().next())
        return std::nullopt;
    const QSqlQuery &invoices = m_invoices.query();
    PeriodSums sums{invoices.value(0).toLongLong(), invoices.value(1).toLongLong(), invoices.value(2).toLongLong(),
                    invoices.value(3).toLongLong(), m_expenses.query().value(0).toLongLong()};
    m_invoices.query().finish();
    m_expenses.query().finish();
    return sums;
}

bool ChartRows::replaceBars(Operation &operation, const QList<ChartPoint> &bars)
{
    QList<QVariantList> rows;
    rows.reserve(bars.size());
    for (const ChartPoint &bar : bars)
        rows.append({bar.key, bar.label, bar.profit});
    return operation.write(m_clear, {}) && operation.writeRows(m_insert, rows);
}

std::optional<QList<ChartPoint>> ChartRows::bars() const
{
    QSqlQuery stored = BoundStatement(QStringLiteral("SELECT R, Mah, Sod FROM Nemodar ORDER BY R")).run(m_db);
    if (stored.lastError().isValid())
        return std::nullopt;
    QList<ChartPoint> bars;
    while (stored.next())
        bars.append({stored.value(0).toInt(), stored.value(1).toString(), stored.value(2).toLongLong()});
    return bars;
}

} // namespace bazarnova
