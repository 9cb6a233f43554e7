// Exact decimal quantities: parsing, arithmetic and their stored form.
#include "values/Quantity.h"

#include "values/Amount.h"
#include "values/NumericInput.h"

#include <cmath>

namespace bazarnova {

// Converts typed texts, printed texts and stored REALs to whole thousandths and back, so that sums
// and comparisons work on integers. Both parsers turn the digits into Latin ones and share a
// single reader, differing just in the rules they hand it. A REAL is rounded to the nearest
// thousandth here with no range test; withinLimit is the separate test for that. Line totals
// multiply the thousandths first and round once at the end.
Quantity Quantity::fromStored(double value)
{
    return Quantity(std::llround(value * kScale));
}

namespace {

// The one reader of decimal texts: digits with at most one point, after a sign where
// one is allowed; decimals beyond the third refused, or rounding the third.
struct DecimalRules {
    bool signAllowed;
    bool extraDecimalsRound;
    qint64 wholeLimit;
};

std::optional<qint64> readThousandths(const QString &s, const DecimalRules &rules)
{
    if (s.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negative = rules.signAllowed && s[0] == QLatin1Char('-');
    // Only steps over the sign; a text that is nothing but a sign is refused later for having no
    // digit.
    if (rules.signAllowed && (negative || s[0] == QLatin1Char('+')))
        ++i;
    qint64 whole = 0;
    qint64 fraction = 0;
    int decimals = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    bool roundUp = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('.')) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        seenDigit = true;
        const int digit = c.unicode() - u'0';
        if (!seenPoint) {
            whole = whole * 10 + digit;
            // Tested after each digit, so whole never grows far past the limit and the next
            // multiplication by ten cannot overflow, however long the text is.
            if (whole > rules.wholeLimit)
                return std::nullopt;
        } else if (decimals < Quantity::kDecimals) {
            fraction = fraction * 10 + digit;
            ++decimals;
        } else if (!rules.extraDecimalsRound) {
            // Refuses even a zero in the fourth place: under these rules 1.250 is read and 1.2500
            // is not.
            return std::nullopt;
        } else if (decimals++ == Quantity::kDecimals) {
            roundUp = digit >= 5;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Fills the fraction up to thousandths: 2.5 has read 5 with one decimal and becomes 500. The
    // min is needed because decimals also counts a fourth digit when rounding.
    for (int d = std::min(decimals, Quantity::kDecimals); d < Quantity::kDecimals; ++d)
        fraction *= 10;
    // Adding the rounding to the total lets it carry into the whole part: 2.9996 is 2000 + 999 + 1
    // = 3000. The sign comes afterwards, so halves round away from zero on both sides.
    const qint64 thousandths = whole * Quantity::kScale + fraction + (roundUp ? 1 : 0);
    return negative ? -thousandths : thousandths;
}

} // namespace

bool Quantity::withinLimit(double stored)
{
    // Comparing below the next whole number leaves room for decimals on the largest whole part.
    return std::fabs(stored) < double(kLargestWhole + 1); // false for NaN too
}

std::optional<Quantity> Quantity::parse(const QString &text)
{
    const std::optional<qint64> read = readThousandths(latinDigits(text.trimmed()), {false, false, kLargestWhole});
    return read ? std::optional<Quantity>(Quantity(*read)) : std::nullopt;
}

std::optional<Quantity> Quantity::parseWritten(const QString &text)
{
    constexpr qint64 kWholeLimit = 9'000'000'000'000; // thousandths stay inside 64 bits
    const std::optional<qint64> read =
        readThousandths(latinDigits(StripThousands(text).trimmed()), {true, true, kWholeLimit});
    return read ? std::optional<Quantity>(Quantity(*read)) : std::nullopt;
}

QString Quantity::toText() const
{
    const qint64 magnitude = m_thousandths < 0 ? -m_thousandths : m_thousandths;
    QString text = QString::number(magnitude / kScale);
    if (const qint64 fraction = magnitude % kScale; fraction != 0) {
        // Padded to three places before the zeros at the end are cut: a fraction of 5 thousandths
        // is 005 and stays .005, while 500 becomes .5.
        QString digits = QStringLiteral("%1").arg(fraction, kDecimals, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return m_thousandths < 0 ? QLatin1Char('-') + text : text;
}

Outcome<qint64> lineTotal(Quantity count, qint64 unitPrice)
{
    // Widened before multiplying, so the product is exact. 0.5 × 3 is 1500 thousandths, or 1.5,
    // and rounds to 2; 0.5 × 5 is 2.5 and also rounds to 2.
    const WideInt exact = static_cast<WideInt>(count.thousandths()) * unitPrice;
    return checkedAmount(divideRoundHalfEven(exact, Quantity::kScale));
}

} // namespace bazarnova
