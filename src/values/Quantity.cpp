// Exact decimal quantities: parsing, arithmetic and their stored form.
#include "values/Quantity.h"

#include "values/Amount.h"
#include "values/NumericInput.h"

#include <cmath>

namespace bazarnova {

Quantity Quantity::fromStored(double value)
{
    return Quantity(std::llround(value * kScale));
}

std::optional<Quantity> Quantity::parse(const QString &text)
{
    const QString s = latinDigits(text.trimmed());
    if (s.isEmpty())
        return std::nullopt;
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (const QChar c : s) {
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
        if (seenPoint) {
            if (++fractionDigits > kDecimals)
                return std::nullopt;
            fraction = fraction * 10 + digit;
        } else {
            whole = whole * 10 + digit;
            if (whole > kAmountLimit) // far beyond any stock a shop keeps
                return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    for (int i = fractionDigits; i < kDecimals; ++i)
        fraction *= 10;
    return Quantity(whole * kScale + fraction);
}

QString Quantity::toText() const
{
    const qint64 magnitude = m_thousandths < 0 ? -m_thousandths : m_thousandths;
    QString text = QString::number(magnitude / kScale);
    if (const qint64 fraction = magnitude % kScale; fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, kDecimals, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return m_thousandths < 0 ? QLatin1Char('-') + text : text;
}

Outcome<qint64> lineTotal(Quantity count, qint64 unitPrice)
{
    const WideInt exact = static_cast<WideInt>(count.thousandths()) * unitPrice;
    return checkedAmount(divideRoundHalfEven(exact, Quantity::kScale));
}

} // namespace bazarnova
