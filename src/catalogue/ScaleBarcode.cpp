/*
 * Turns the 13 digits of a scale's label into goods and a count. Patterns come from the settings'
 * text; readScaleLabel takes the first one that fits and cuts out the goods code and the value;
 * weighedGoods looks the code up and lets scaleLabelCount make a quantity of the weight or price.
 * Refusals come back as messages for the user.
 */
#include "catalogue/ScaleBarcode.h"

#include "catalogue/Goods.h"
#include "values/NumericInput.h"

#include <QStringList>

namespace bazarnova {

namespace {

// An exponent of 0 or less gives 1. The limits parse() sets on decimals keep the results small
// enough for qint64.
qint64 power10(int exponent)
{
    qint64 value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

} // namespace

// The first three parts are required, the last two optional. "20,5,weight" gives a value length of
// 12 - 2 - 5 = 5, three decimals and a checked 13th digit.
Outcome<ScalePattern> ScalePattern::parse(const QString &text)
{
    const auto bad = [&] { return Outcome<ScalePattern>::failure(ScaleTexts::BadPattern.arg(text.trimmed())); };
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 3 || parts.size() > 5)
        return bad();
    ScalePattern pattern;
    pattern.prefix = parts[0].trimmed();
    bool number = false;
    pattern.codeLength = parts[1].trimmed().toInt(&number);
    if (!number || pattern.prefix.isEmpty() || !onlyLatinDigits(pattern.prefix))
        return bad();
    const QString field = parts[2].trimmed().toLower();
    if (field == QLatin1String("weight"))
        pattern.field = Field::Weight;
    else if (field == QLatin1String("price"))
        pattern.field = Field::Price;
    else
        return bad();
    if (parts.size() > 3) {
        pattern.decimals = parts[3].trimmed().toInt(&number);
        if (!number || pattern.decimals < 0)
            return bad();
    } else {
        pattern.decimals = pattern.field == Field::Weight ? 3 : 0;
    }
    if (parts.size() > 4) {
        const QString check = parts[4].trimmed().toLower();
        if (check != QLatin1String("check") && check != QLatin1String("nocheck"))
            return bad();
        pattern.checkDigit = check == QLatin1String("check");
    }
    // A weight finer than the thousandth is more than a quantity holds.
    if (pattern.codeLength < 1 || pattern.valueLength() < 1
        || (pattern.field == Field::Weight && pattern.decimals > Quantity::kDecimals)
        || (pattern.field == Field::Price && pattern.decimals + pattern.valueLength() > 15))
        return bad();
    return Outcome<ScalePattern>::success(pattern);
}

QString ScalePattern::written() const
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(prefix)
        .arg(codeLength)
        .arg(field == Field::Weight ? QStringLiteral("weight") : QStringLiteral("price"))
        .arg(decimals)
        .arg(checkDigit ? QStringLiteral("check") : QStringLiteral("nocheck"));
}

// Digits at even indexes count once, those at odd indexes three times. For 200012301250 the sum is
// 24, so the check digit is 10 - 4 = 6. The outer % 10 turns 10 into 0 when the sum ends in 0.
int ean13CheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits[i].unicode() - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

std::optional<Outcome<ScaleLabel>> readScaleLabel(const QString &digits, const QList<ScalePattern> &patterns)
{
    if (digits.size() != 13 || !onlyLatinDigits(digits))
        return std::nullopt;
    for (const ScalePattern &pattern : patterns) {
        // The length test covers patterns that were filled in by hand and did not pass through
        // parse().
        if (!digits.startsWith(pattern.prefix) || pattern.valueLength() < 1)
            continue;
        // A wrong check digit ends the search here; later patterns are not tried, so the order of
        // the patterns matters.
        if (pattern.checkDigit && ean13CheckDigit(digits) != digits[12].unicode() - '0')
            return Outcome<ScaleLabel>::failure(ScaleTexts::WrongCheckDigit.arg(digits));
        ScaleLabel label;
        label.field = pattern.field;
        const qsizetype codeAt = pattern.prefix.size();
        label.goodsCode = digits.mid(codeAt, pattern.codeLength).toLongLong();
        const qint64 value = digits.mid(codeAt + pattern.codeLength, pattern.valueLength()).toLongLong();
        // With "20,5,weight", 2000123012506 gives code 123 and value 1250, which is 1.250. With
        // two decimals the value would be multiplied by 10 to reach thousandths. A price value of
        // 1250 with one decimal becomes 12500 rials.
        if (pattern.field == ScalePattern::Field::Weight)
            label.weight = Quantity::fromThousandths(value * power10(Quantity::kDecimals - pattern.decimals));
        else
            label.price = value * power10(pattern.decimals);
        return Outcome<ScaleLabel>::success(label);
    }
    return std::nullopt;
}

Outcome<Quantity> scaleLabelCount(const ScaleLabel &label, qint64 unitPrice, const QString &goods)
{
    if (label.field == ScalePattern::Field::Weight)
        return Outcome<Quantity>::success(label.weight);
    if (unitPrice <= 0)
        return Outcome<Quantity>::failure(ScaleTexts::NoPrice.arg(goods));
    // Rounded half up to the thousandth: the scale itself rounded the price it printed.
    const qint64 scaled = label.price * Quantity::kScale;
    // Adding half the divisor rounds the integer division: a price of 200000 at 30000 a unit gives
    // 200015000 / 30000 = 6667 thousandths, or 6.667.
    return Outcome<Quantity>::success(Quantity::fromThousandths((scaled + unitPrice / 2) / unitPrice));
}

Outcome<WeighedGoods> weighedGoods(const GoodsCatalogue &catalogue, const ScaleLabel &label, const QString &digits)
{
    const std::optional<GoodsItem> goods = catalogue.byCode(label.goodsCode);
    // Goods stored with a blank name count as unknown, just like a code that is not there.
    if (!goods || goods->name.trimmed().isEmpty())
        return Outcome<WeighedGoods>::failure(ScaleTexts::UnknownGoods.arg(digits).arg(label.goodsCode));
    const Outcome<Quantity> count = scaleLabelCount(label, goods->price, goods->name.trimmed());
    if (!count)
        return Outcome<WeighedGoods>::failure(count);
    return Outcome<WeighedGoods>::success({*goods, count.value()});
}

} // namespace bazarnova
