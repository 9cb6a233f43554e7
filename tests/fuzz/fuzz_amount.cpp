// Amounts: what parses prints back the same, the display form reads back, and sums and
// percentages stay within the stored range or are refused, exactly.
#include "FuzzCheck.h"

#include "values/Amount.h"

using namespace bazarnova;

namespace {

// A plain reference for half to even: truncate, then look at twice the remainder.
WideInt referenceHalfEven(WideInt numerator, WideInt denominator)
{
    // Division in C++ truncates toward zero, so the remainder carries the numerator's sign and is
    // made positive before doubling. The denominator must be above 0. For -350 / 100 the quotient
    // is -3 and twice the remainder is 100: a tie on an odd quotient, so it moves to -4, while
    // -250 / 100 stays at -2.
    WideInt quotient = numerator / denominator;
    const WideInt remainder = numerator % denominator;
    const WideInt twice = (remainder < 0 ? -remainder : remainder) * 2;
    // The sign comes from the numerator because the quotient may be 0: -60 / 100 truncates to 0
    // and still has to become -1.
    const int away = (numerator < 0) ? -1 : 1;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += away;
    return quotient;
}

bool inRange(WideInt value)
{
    return value >= kAmountFloor && value <= kAmountLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    if (const Outcome<qint64> parsed = parseAmount(text)) {
        FUZZ_CHECK(inRange(parsed.value()));
        const QString shown = amountText(parsed.value());
        FUZZ_CHECK(parseAmount(shown).ok() && parseAmount(shown).value() == parsed.value());
        FUZZ_CHECK(StripThousands(shown) == QString::number(parsed.value()));
        FUZZ_CHECK(InsertThousands(StripThousands(shown)) == shown);
    }
    InsertThousands(text); // any text, any length: no crash

    // The same input is read again from its start, now as two numbers; a short input leaves the
    // missing high bytes 0.
    fuzz::Bytes bytes(data, size);
    const qint64 a = bytes.take<qint64>();
    const qint64 b = bytes.take<qint64>();
    const Outcome<qint64> checked = checkedAmount(a);
    FUZZ_CHECK(checked.ok() == inRange(a));
    if (checked) {
        FUZZ_CHECK(parseAmount(amountText(a)).value() == a);
        if (inRange(b)) {
            // Widened before adding, so the reference sum cannot wrap in 64 bits.
            const WideInt sum = WideInt(a) + b;
            const Outcome<qint64> added = addAmounts(a, b);
            FUZZ_CHECK(added.ok() == inRange(sum) && (!added || added.value() == sum));
            const WideInt difference = WideInt(a) - b;
            const Outcome<qint64> subtracted = subtractAmounts(a, b);
            FUZZ_CHECK(subtracted.ok() == inRange(difference) && (!subtracted || subtracted.value() == difference));
        }
        // The cast to an unsigned byte keeps the percentage within 0 to 100 even when b is
        // negative.
        const qint64 percent = qint64(uint8_t(b)) % 101;
        const WideInt net = referenceHalfEven(WideInt(a) * 100 - WideInt(percent) * a, 100);
        const Outcome<qint64> after = netAfterPercent(a, percent);
        FUZZ_CHECK(after.ok() == inRange(net) && (!after || after.value() == net));
    }
    const WideInt numerator = WideInt(a) * (b | 1);
    // The upper half of b as an unsigned number plus 1, so the divisor runs from 1 to 2^32 and is
    // never 0 or negative.
    const WideInt denominator = WideInt(uint32_t(b >> 32)) + 1;
    FUZZ_CHECK(divideRoundHalfEven(numerator, denominator) == referenceHalfEven(numerator, denominator));
    return 0;
}
