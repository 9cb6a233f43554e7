#pragma once

#include "support/PurchaseScene.h"

namespace bazarnova::test {

// The shop of PurchaseScene with minimum stocks, after two purchases:
//   1405/09/01 from seller 1 "حسين كاظمي": 2 "دفتر" at 14,000;
//   1405/09/10 from seller 2 "رضا مرادي": 3 "دفتر" at 15,000 and 1 "قلم" at 7,500.
// Stock and minimum: 1 "دفتر" 15 and 15 (at it), 2 "قلم" 6 and 2 (above it), 3 "مداد" 3
// and 3.5 (below it), 4 "پاک کن" 0 and none. Two goods are low: دفتر and مداد.
struct LowStockScene : PurchaseScene {
    explicit LowStockScene(QDate today = testToday()) : LowStockScene(Backend::YearFile, today) {}
    explicit LowStockScene(Backend backend, QDate today = testToday());
};

} // namespace bazarnova::test
