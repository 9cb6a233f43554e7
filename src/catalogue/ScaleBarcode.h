// Labels a shop's scale prints: an EAN-13 whose digits carry a goods code and the weight or the price.
#pragma once

#include "books/GoodsRows.h"
#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QList>
#include <QString>

#include <optional>

namespace bazarnova {

namespace ScaleTexts {
inline const QString WrongCheckDigit =
    QStringLiteral("رقم کنترل برچسب ترازو %1 درست نيست؛ برچسب را دوباره بخوانيد يا مقدار را دستي وارد کنيد");
inline const QString UnknownGoods = QStringLiteral("برچسب ترازو %1 کد کالاي %2 را دارد که در انبار ثبت نشده است");
inline const QString NoPrice = QStringLiteral("کالاي %1 قيمت فروش ندارد و وزن برچسب ترازو از مبلغ آن بدست نمي آيد");
inline const QString BadPattern = QStringLiteral("الگوي برچسب ترازو «%1» درست نيست");
} // namespace ScaleTexts

// One kind of scale label. Its 13 digits: the prefix, the goods code, the value, the check digit.
struct ScalePattern {
    enum class Field { Weight, Price };
    QString prefix;     // "20" to "29" on most scales
    int codeLength = 5; // digits of the goods' code
    Field field = Field::Weight;
    // Weight: the value's decimals (3: grams of a kilogram). Price: the zeros the label
    // leaves off the rials (1: the label carries tomans).
    int decimals = 3;
    bool checkDigit = true; // the 13th digit is checked

    // As the settings write it: "prefix,code length,weight|price,decimals,check|nocheck".
    static Outcome<ScalePattern> parse(const QString &text);
    QString written() const;
    int valueLength() const { return 12 - int(prefix.size()) - codeLength; }
};

struct ScaleLabel {
    qint64 goodsCode = 0;
    ScalePattern::Field field = ScalePattern::Field::Weight;
    Quantity weight;  // Weight labels
    qint64 price = 0; // Price labels, in rials
};

// The EAN-13 check digit of the first twelve digits.
int ean13CheckDigit(const QString &twelveDigits);

// The first pattern the digits fit: none when no pattern does (then they are a plain
// barcode), refused when the check digit is wrong.
std::optional<Outcome<ScaleLabel>> readScaleLabel(const QString &digits, const QList<ScalePattern> &patterns);

// The count of goods a label names: its weight, or its price over the unit price, to the
// thousandth. Refused for a price label of goods without a price.
Outcome<Quantity> scaleLabelCount(const ScaleLabel &label, qint64 unitPrice, const QString &goods);

class GoodsCatalogue;

// The goods a label names, by their code, and the count it brings into the line.
struct WeighedGoods {
    GoodsItem goods;
    Quantity count;
};
Outcome<WeighedGoods> weighedGoods(const GoodsCatalogue &catalogue, const ScaleLabel &label, const QString &digits);

} // namespace bazarnova
