#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bazarnova {

namespace LowStockTexts {
// Asked after login while goods are at or below their minimum: how many, and whether to
// see the purchase list.
QString askToShowList(int count);
// Heads the entry screen's status line after a store took goods to their minimum.
inline const QString Reached = QStringLiteral("به حداقل موجودي رسيد: ");
} // namespace LowStockTexts

// Goods whose stock is at or below the minimum set for them. Goods without a minimum
// never run low.
class LowStock {
public:
    explicit LowStock(QSqlDatabase db) : m_db(std::move(db)) {}

    // The condition on the goods' columns (it holds no values): GoodsRows::lowStockCondition().
    static QString condition();

    // How many goods are at or below their minimum.
    int count() const;
    // Their codes, in code order.
    QList<qint64> codes() const;

    // Goods across a store: taken before it, watch() keeps the goods of these names that
    // are above their minimum; reached() after it names those of them at or below it now.
    class Watch {
    public:
        QStringList reached() const;

    private:
        friend class LowStock;
        Watch(QSqlDatabase db, QStringList names) : m_db(std::move(db)), m_names(std::move(names)) {}
        QSqlDatabase m_db;
        QStringList m_names;
    };
    Watch watch(const QStringList &goodsNames) const;

private:
    // The goods of these names whose stock is (or is not) at or below their minimum, in code order.
    static QStringList namesOf(const QSqlDatabase &db, const QStringList &goodsNames, bool low);
    QSqlDatabase m_db;
};

} // namespace bazarnova
