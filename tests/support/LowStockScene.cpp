/*
 * Adds two purchases, a fourth goods and three minimum stocks to the purchase shop, so that a
 * low-stock test meets each side of the limit.
 */
#include "support/LowStockScene.h"

#include <stdexcept>

namespace bazarnova::test {

LowStockScene::LowStockScene(Backend backend, QDate today) : PurchaseScene(backend, today)
{
    storePurchase("1405/09/01", 1, {{"دفتر", "2", "14,000", "20,000"}});
    storePurchase("1405/09/10", 2, {{"دفتر", "3", "15,000", "20,000"}, {"قلم", "1", "7,500", "10,000"}});
    if (!goods.add(QStringLiteral("4"), QStringLiteral("پاک کن"), QStringLiteral("5,000"),
                   QStringLiteral("نوشت افزار")))
        throw std::runtime_error("scene goods not added");
    // Name and price are handed back as they stand, so that only the minimum is new. Goods 4 is
    // left out and keeps none.
    for (const auto &[code, minimum] : QList<std::pair<int, const char *>>{{1, "15"}, {2, "2"}, {3, "3.5"}})
        if (!goods.change(code, goods.byCode(code)->name, goods.byCode(code)->priceView, std::nullopt,
                          QString::fromLatin1(minimum)))
            throw std::runtime_error("scene minimum not set");
}

} // namespace bazarnova::test
