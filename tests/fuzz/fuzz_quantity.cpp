// Quantities: what parses prints back in its shortest form and reads back the same;
// line totals are the exact count × price rounded half to even, or refused beyond the range.
#include "FuzzCheck.h"

#include "values/Amount.h"
#include "values/Quantity.h"

#include <QRegularExpression>

using namespace bazarnova;

namespace {

// The exact product of a decimal count text and a price, rounded half to even, worked
// on the digits: the reference the line totals are held to.
WideInt referenceLineTotal(const QString &countText, qint64 price)
{
    const qsizetype point = countText.indexOf(QLatin1Char('.'));
    QString digits = countText;
    int decimals = 0;
    if (point >= 0) {
        digits.remove(point, 1);
        decimals = int(countText.size() - point - 1);
    }
    WideInt product = 0;
    for (const QChar digit : digits)
        product = product * 10 + digit.digitValue();
    product *= price;
    WideInt scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = product < 0;
    const WideInt magnitude = negative ? -product : product;
    WideInt whole = magnitude / scale;
    const WideInt rest = magnitude % scale;
    if (rest * 2 > scale || (rest * 2 == scale && whole % 2 == 1))
        ++whole;
    return negative ? -whole : whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QRegularExpression shortest(QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]{0,2}[1-9])?$"));
    const QString text = fuzz::textOf(data, size);
    if (const std::optional<Quantity> parsed = Quantity::parse(text)) {
        FUZZ_CHECK(!parsed->isNegative());
        const QString shown = parsed->toText();
        FUZZ_CHECK(shortest.match(shown).hasMatch());
        FUZZ_CHECK(Quantity::parse(shown) == parsed);
        FUZZ_CHECK(Quantity::fromStored(parsed->toStored()) == *parsed);
    }

    fuzz::Bytes bytes(data, size);
    // Counts up to a billion thousandths, prices over the whole stored range and past it.
    const Quantity count = Quantity::fromThousandths(qint64(bytes.take<uint32_t>() % 1000000000u));
    const qint64 price = qint64(bytes.take<int64_t>() % (qint64(kAmountLimit) * 4));
    const QString countText = count.toText();
    FUZZ_CHECK(Quantity::parse(countText) == count);
    const WideInt reference = referenceLineTotal(countText, price);
    const Outcome<qint64> total = lineTotal(count, price);
    FUZZ_CHECK(total.ok() == (reference >= kAmountFloor && reference <= kAmountLimit));
    FUZZ_CHECK(!total || total.value() == reference);
    return 0;
}
