/*
 * Answers which goods have reached their minimum by passing each question to GoodsRows on the held
 * connection. A watch keeps names alone, so reached() asks the books afresh.
 */
#include "catalogue/LowStock.h"

#include "books/GoodsRows.h"

namespace bazarnova {

QString LowStockTexts::askToShowList(int count)
{
    return QStringLiteral("موجودي %1 کالا به حداقل رسيده است. آيا ميخواهيد ليست خريد را مشاهده نماييد؟").arg(count);
}

QString LowStock::condition()
{
    return GoodsRows::lowStockCondition();
}

int LowStock::count() const
{
    return GoodsRows(m_db).lowStockCount();
}

QList<qint64> LowStock::codes() const
{
    return GoodsRows(m_db).lowStockCodes();
}

QStringList LowStock::namesOf(const QSqlDatabase &db, const QStringList &goodsNames, bool low)
{
    return GoodsRows(db).namesAtMinimum(goodsNames, low);
}

LowStock::Watch LowStock::watch(const QStringList &goodsNames) const
{
    // False keeps the goods still above their minimum, so goods that were low before the store are
    // not announced by reached().
    return Watch(m_db, namesOf(m_db, goodsNames, false));
}

QStringList LowStock::Watch::reached() const
{
    return namesOf(m_db, m_names, true);
}

} // namespace bazarnova
