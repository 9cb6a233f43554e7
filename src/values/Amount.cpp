// Whole-rial amounts: parsing, grouping and the checked range of the stored books.
#include "values/Amount.h"

#include "values/NumericInput.h"

namespace bazarnova {

QString StripThousands(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(','));
    return s;
}

QString InsertThousands(const QString &text)
{
    // Old separators go first (a text this function made never holds more of them
    // than a third of its length), then the integer part is regrouped from the right.
    QString s = text;
    // The bound is fixed before anything is removed: "1,234,567" has nine characters, so three
    // passes run; two remove a comma and the third finds none.
    for (qsizetype i = 0, n = s.size() / 3; i < n; ++i) {
        const qsizetype comma = s.indexOf(QLatin1Char(','));
        if (comma >= 0)
            s.remove(comma, 1);
    }
    const qsizetype n = s.size();
    const bool isSigned = n >= 1 && (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-'));
    const qsizetype first = isSigned ? 1 : 0;
    // The integer part ends at the first point or exponent letter, whichever comes earlier, or at
    // the end of the text.
    qsizetype end = n;
    if (const qsizetype dot = s.indexOf(QLatin1Char('.')); dot >= 0)
        end = dot;
    if (const qsizetype exp = s.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive); exp >= 0)
        end = std::min(end, exp);

    // Builds backwards from the untouched tail. For "-1234567.5" it starts with ".5", takes 567, a
    // comma, 234, a comma and 1, then the sign, giving "-1,234,567.5".
    QString result = s.mid(end);
    int inGroup = 0;
    for (qsizetype i = end - 1; i >= first; --i) {
        result.prepend(s[i]);
        // The test against first stops a comma before the leading digit: "-123456" becomes
        // "-123,456", not "-,123,456".
        if (++inGroup == 3 && i > first) {
            result.prepend(QLatin1Char(','));
            inGroup = 0;
        }
    }
    if (isSigned)
        result.prepend(s[0]);
    return result;
}

QString amountText(qint64 amount)
{
    return InsertThousands(QString::number(amount));
}

Outcome<qint64> parseAmount(const QString &text)
{
    const QString plain = latinDigits(StripThousands(text).trimmed());
    if (plain.isEmpty())
        return Outcome<qint64>::success(0);
    qsizetype i = 0;
    bool negative = false;
    if (plain[0] == QLatin1Char('-') || plain[0] == QLatin1Char('+')) {
        negative = plain[0] == QLatin1Char('-');
        i = 1;
    }
    // A sign alone is refused, unlike an empty text, which is 0.
    if (i == plain.size())
        return Outcome<qint64>::failure(AmountTexts::NotANumber, Problem::Unreadable);
    WideInt value = 0;
    for (; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Outcome<qint64>::failure(AmountTexts::NotANumber, Problem::Unreadable);
        value = value * 10 + (c.unicode() - u'0');
        // The one extra lets -2147483648 through, since the sign is applied later; a positive
        // 2147483648 is then refused by checkedAmount(). Testing after each digit also keeps a
        // very long number from overflowing the 128 bits.
        if (value > static_cast<WideInt>(kAmountLimit) + 1)
            return Outcome<qint64>::failure(AmountTexts::BeyondLimit, Problem::BeyondLimit);
    }
    return checkedAmount(negative ? -value : value);
}

Outcome<qint64> checkedAmount(WideInt value)
{
    // The range is tested before the narrowing cast, which could otherwise change the value.
    if (value > kAmountLimit || value < kAmountFloor)
        return Outcome<qint64>::failure(AmountTexts::BeyondLimit, Problem::BeyondLimit);
    return Outcome<qint64>::success(static_cast<qint64>(value));
}

Outcome<qint64> addAmounts(qint64 a, qint64 b)
{
    // Widening one operand first makes the addition itself 128 bits wide, so it cannot overflow
    // before the check.
    return checkedAmount(static_cast<WideInt>(a) + b);
}

Outcome<qint64> subtractAmounts(qint64 a, qint64 b)
{
    return checkedAmount(static_cast<WideInt>(a) - b);
}

WideInt divideRoundHalfEven(WideInt numerator, WideInt denominator)
{
    Q_ASSERT(denominator > 0);
    WideInt quotient = numerator / denominator;
    WideInt remainder = numerator % denominator;
    // C++ division truncates toward zero: -7 / 2 gives -3 remainder -1, which becomes -4 remainder
    // 1.
    if (remainder < 0) { // floor division, so the remainder is never negative
        remainder += denominator;
        quotient -= 1;
    }
    const WideInt twice = remainder * 2;
    // On an exact half an odd quotient moves up to the even one: 5 / 2 stays 2, 7 / 2 goes from 3
    // to 4, and -5 / 2 goes from -3 to -2.
    if (twice > denominator || (twice == denominator && (quotient % 2 != 0)))
        quotient += 1;
    return quotient;
}

Outcome<qint64> netAfterPercent(qint64 total, qint64 percent)
{
    // total - percent*total/100 == (100*total - percent*total) / 100, exactly; only the
    // result has to fit the stored range (10 % off 2,000,000,000 is 1,800,000,000).
    const WideInt product = static_cast<WideInt>(percent) * total;
    // For 10 % off 1,005 this divides 100,500 - 10,050 = 90,450 by 100: 904 remainder 50, a tie,
    // and 904 is even, so it stays.
    return checkedAmount(divideRoundHalfEven(static_cast<WideInt>(total) * 100 - product, 100));
}

} // namespace bazarnova
