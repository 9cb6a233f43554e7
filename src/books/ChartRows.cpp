// The profit charts' sums of the invoice headers and the expenses, and their bars in Nemodar.
#include "books/ChartRows.h"

#include "data/BoundStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace bazarnova {

// Adds up the sales, sale returns, costs and expenses between two date keys, and keeps a chart's
// finished bars in Nemodar. The two invoice kinds are fixed here and bound anew on each call of
// sums, which runs its three prepared reads one after another. The profit itself is not worked out
// here: replaceBars stores what it is given and bars reads it back. The row insert has a second
// text for PostgreSQL, which takes each column as an array.
ChartRows::ChartRows(QSqlDatabase db, int sale, int saleReturn)
    : m_db(db)
    , m_sale(sale)
    , m_saleReturn(saleReturn)
    // One sum per kind straight from the sums index (Data_FactKh1_Sums), in its order.
    , m_invoices(db, QStringLiteral("SELECT Type, COALESCE(SUM(SumP), 0), COALESCE(SUM(MainSum), 0) "
                                    "FROM Data_FactKh1 WHERE Type IN (?, ?) AND DS >= ? AND DS <= ? GROUP BY Type"))
    // Their VAT, which is the state's and no profit of the shop, from its own index alike.
    , m_vat(db, QStringLiteral("SELECT Type, COALESCE(SUM(VatSum), 0) FROM Vat_Invoices WHERE Type IN (?, ?) AND "
                               "DS >= ? AND DS <= ? GROUP BY Type"))
    , m_expenses(db, QStringLiteral("SELECT COALESCE(SUM(Price), 0) FROM Hazeneh WHERE DD >= ? AND DD <= ?"))
    , m_clear(db, QStringLiteral("DELETE FROM Nemodar"))
    , m_insert(db, QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) VALUES (?, ?, ?)"),
               QStringLiteral("INSERT INTO Nemodar (R, Mah, Sod) SELECT * FROM unnest(CAST(? AS BIGINT[]), "
                              "CAST(? AS TEXT[]), CAST(? AS BIGINT[]))"))
{
}

std::optional<PeriodSums> ChartRows::sums(int fromKey, int toKey)
{
    if (!m_invoices.run({m_sale, m_saleReturn, fromKey, toKey}))
        return std::nullopt;
    // Zeroed because GROUP BY gives no row for a kind without invoices, whose sums must then be 0.
    PeriodSums sums{};
    QSqlQuery &invoices = m_invoices.query();
    while (invoices.next()) {
        const bool sale = invoices.value(0).toInt() == m_sale;
        (sale ? sums.sales : sums.returns) = invoices.value(1).toLongLong();
        (sale ? sums.salesCost : sums.returnsCost) = invoices.value(2).toLongLong();
    }
    if (invoices.lastError().isValid() || !m_vat.run({m_sale, m_saleReturn, fromKey, toKey}))
        return std::nullopt;
    QSqlQuery &vat = m_vat.query();
    // Must follow the loop above, which assigns the sums and would overwrite this. Sales of
    // 1090000 with 90000 VAT become 1000000.
    while (vat.next())
        (vat.value(0).toInt() == m_sale ? sums.sales : sums.returns) -= vat.value(1).toLongLong();
    // A SUM without GROUP BY gives one row even for an empty period, so having none counts as a
    // failed read.
    if (vat.lastError().isValid() || !m_expenses.run({fromKey, toKey}) || !m_expenses.query().next())
        return std::nullopt;
    m_vat.query().finish();
    sums.expenses = m_expenses.query().value(0).toLongLong();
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
    // Cleared first, or the new bars would go too; a failed clear stops the insert.
    return operation.write(m_clear, {}) && operation.writeRows(m_insert, rows);
}

std::optional<QList<ChartPoint>> ChartRows::bars() const
{
    QSqlQuery stored = BoundStatement(QStringLiteral("SELECT R, Mah, Sod FROM Nemodar ORDER BY R")).run(m_db);
    // Keeps a failed read apart from a chart without bars, which gives an empty list.
    if (stored.lastError().isValid())
        return std::nullopt;
    QList<ChartPoint> bars;
    while (stored.next())
        bars.append({stored.value(0).toInt(), stored.value(1).toString(), stored.value(2).toLongLong()});
    return bars;
}

} // namespace bazarnova
