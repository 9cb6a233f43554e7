#pragma once

#include "values/Outcome.h"

#include <QString>
#include <QtGlobal>

namespace bazarnova {

// Products and sums are formed in 128 bits, then checked against the stored range.
__extension__ typedef __int128 WideInt;

// Amounts are whole rials. The stored columns hold signed 32-bit values, so every
// entry, sum, product and result is checked against this bound, never wrapped.
inline constexpr qint64 kAmountLimit = 2147483647;
inline constexpr qint64 kAmountFloor = -kAmountLimit - 1;

namespace AmountTexts {
inline const QString NotANumber = QStringLiteral("مبلغ واردشده عدد صحيح نيست");
inline const QString BeyondLimit = QStringLiteral("مبلغ از حد مجاز (2,147,483,647 ريال) بيشتر است");
} // namespace AmountTexts

// The text with every "," removed; no trimming, no other check.
QString StripThousands(const QString &text);

// The display form: digits of the integer part grouped by three with ",";
// a sign stays in front, a fraction or exponent stays as it is after the digits.
QString InsertThousands(const QString &text);

// The display form of a stored amount.
QString amountText(qint64 amount);

// Reads an amount typed with or without separators (Persian digits too). An empty
// text is 0. Anything that is not a whole number, or lies beyond the limit, is refused.
Outcome<qint64> parseAmount(const QString &text);

// The value itself when it fits the stored range, else the limit message.
Outcome<qint64> checkedAmount(WideInt value);
Outcome<qint64> addAmounts(qint64 a, qint64 b);
Outcome<qint64> subtractAmounts(qint64 a, qint64 b);

// numerator / denominator rounded half to even, exactly (denominator > 0).
WideInt divideRoundHalfEven(WideInt numerator, WideInt denominator);

// A whole percentage taken off a total: round-half-to-even(total - percent * total / 100),
// with the division exact. 10 % off 1,005 leaves 904.
Outcome<qint64> netAfterPercent(qint64 total, qint64 percent);

} // namespace bazarnova
