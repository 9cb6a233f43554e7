// Solar Hijri dates: checking, keys and conversions of the yyyy/mm/dd text.
#include "values/Dates.h"

#include <QCalendar>
#include <QRegularExpression>

namespace bazarnova {

namespace {

// Built on first use and shared by the conversions here.
const QCalendar &jalali()
{
    static const QCalendar calendar(QCalendar::System::Jalali);
    return calendar;
}

// The number in characters [from, from + length) when they are all Latin digits, else -1.
int digitsAt(const QString &text, int from, int length)
{
    // Guards the indexing below, so callers may pass a text that is too short and get -1.
    if (text.size() < from + length)
        return -1;
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

// The padding gives a real date the fixed places that parseDate() and digitsAt() count on: 20
// March 2024 becomes "1403/01/01".
QString formatDate(QDate date)
{
    const QCalendar::YearMonthDay parts = jalali().partsFromDate(date);
    return QStringLiteral("%1/%2/%3")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'));
}

// The calendar decides month lengths and leap years, so 1403/07/31 gives nothing, the seventh
// month having 30 days.
std::optional<QDate> solarHijriDate(int year, int month, int day)
{
    if (!jalali().isDateValid(year, month, day))
        return std::nullopt;
    return jalali().dateFromParts(year, month, day);
}

std::optional<QDate> parseDate(const QString &text)
{
    // Checks the length and both slashes first, because digitsAt() looks only at its own
    // characters.
    if (text.size() != 10 || text[4] != QLatin1Char('/') || text[7] != QLatin1Char('/'))
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // A month or day of 00 passes this test and is refused by the calendar in solarHijriDate().
    if (year < 1 || month < 0 || day < 0)
        return std::nullopt;
    return solarHijriDate(year, month, day);
}

bool isValidDate(const QString &text)
{
    return parseDate(text).has_value();
}

namespace {

// yyyy/mm/dd or yyyymmdd written yyyy/mm/dd, or nothing for a text of neither shape.
std::optional<QString> wholeDate(const QString &typed)
{
    static const QRegularExpression slashed(QStringLiteral("^([0-9]{4})/([0-9]{2})/([0-9]{2})$"));
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    // Only the shape is matched here; whether the day exists is left to parseDate().
    QRegularExpressionMatch parts = slashed.match(typed);
    if (!parts.hasMatch())
        parts = digits.match(typed);
    if (!parts.hasMatch())
        return std::nullopt;
    return QStringLiteral("%1/%2/%3").arg(parts.captured(1), parts.captured(2), parts.captured(3));
}

} // namespace

// "14030715" becomes "1403/07/15", and "14031340" becomes "1403/13/40", which parseDate() then
// refuses. A text of neither shape comes back unchanged.
QString spelledDate(const QString &typed)
{
    return wholeDate(typed).value_or(typed);
}

// Meant for a text already refused: it looks at the shape alone, so a whole date is reported as
// not existing without asking the calendar.
QString DateTexts::refusalOf(const QString &typed)
{
    const std::optional<QString> whole = wholeDate(typed);
    return whole ? doesNotExist(*whole) : notWhole(typed);
}

QString TodayDate(const Clock &clock)
{
    return formatDate(clock.today());
}

// "1403/07/15" gives 14030715, so keys compare in date order. A text whose digits do not read
// gives 0, below the key of any valid date. The calendar is not consulted.
int DateKey(const QString &date)
{
    const int year = digitsAt(date, 0, 4);
    const int month = digitsAt(date, 5, 2);
    const int day = digitsAt(date, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return 0;
    return year * 10000 + month * 100 + day;
}

// Needs only the characters up to the month, so "1403/07" gives 7; an unreadable month gives 0 in
// place of -1.
int DateMonth(const QString &date)
{
    return std::max(digitsAt(date, 5, 2), 0);
}

int DateDay(const QString &date)
{
    return std::max(digitsAt(date, 8, 2), 0);
}

int DateYear(const QString &date)
{
    return std::max(digitsAt(date, 0, 4), 0);
}

// Reads the year alone, so the rest of the text may be incomplete: "1403/07/15" and "1403" both
// give "1403/01/01". Without four leading digits the result is a null string.
QString firstDayOfYear(const QString &date)
{
    const int year = digitsAt(date, 0, 4);
    return year < 0 ? QString() : QStringLiteral("%1/01/01").arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace bazarnova
