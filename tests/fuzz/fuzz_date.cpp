// Dates: a text that parses is a real Solar Hijri day and prints back the same; every
// real day prints, parses back and keys as yyyymmdd.
#include "FuzzCheck.h"

#include "values/Dates.h"

using namespace bazarnova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    if (const std::optional<QDate> parsed = parseDate(text)) {
        FUZZ_CHECK(parsed->isValid());
        const QString shown = formatDate(*parsed);
        FUZZ_CHECK(shown.size() == 10);
        FUZZ_CHECK(parseDate(shown) == parsed);
        FUZZ_CHECK(isValidDate(text));
    }
    DateKey(text); // any text: no crash
    DateMonth(text);
    DateDay(text);

    fuzz::Bytes bytes(data, size);
    const int year = 1 + bytes.take<uint16_t>() % 3000;
    const int month = bytes.take<uint8_t>() % 15;
    const int day = bytes.take<uint8_t>() % 34;
    const std::optional<QDate> made = solarHijriDate(year, month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31 || (month > 6 && day > 30))
        FUZZ_CHECK(!made);
    if (made) {
        const QString shown = formatDate(*made);
        FUZZ_CHECK(parseDate(shown) == made);
        if (year >= 1000) {
            FUZZ_CHECK(DateKey(shown) == year * 10000 + month * 100 + day);
            FUZZ_CHECK(DateMonth(shown) == month && DateDay(shown) == day && DateYear(shown) == year);
        }
        // The next day is a real day too, and Esfand 30 exists only where the calendar has it.
        FUZZ_CHECK(parseDate(formatDate(made->addDays(1))).has_value());
    }
    return 0;
}
