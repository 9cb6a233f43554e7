#pragma once

#include "values/Amount.h"

#include <QString>

// The goods of the tills benchmark, made by bench_tills and sold by each till
// (bazarnova_bench_till): every sale holds goods 1 to 98, one line each.
namespace bazarnova::bench {

inline constexpr int kTillSaleLines = 98;

inline QString tillGoodsName(int goods)
{
    return QStringLiteral("كالاي %1").arg(goods, 3, 10, QLatin1Char('0'));
}

inline qint64 tillGoodsPrice(int goods)
{
    return 10'000 + 250 * goods;
}

} // namespace bazarnova::bench
