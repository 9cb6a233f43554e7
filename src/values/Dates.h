#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace bazarnova {

// Where "today" comes from; the program passes the system clock, tests a fixed day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }
    void setToday(QDate day) { m_day = day; }

private:
    QDate m_day;
};

namespace DateTexts {
// A typed date that is not a real Solar Hijri date, named as the user wrote it.
inline QString doesNotExist(const QString &date)
{
    return QStringLiteral("تاريخ %1 وجود ندارد").arg(date);
}
// A typed text that is no whole date (yyyy/mm/dd or yyyymmdd).
inline QString notWhole(const QString &typed)
{
    return QStringLiteral("تاريخ %1 کامل نيست؛ آن را به صورت 1405/09/24 يا 14050924 وارد نماييد").arg(typed);
}
// The refusal of a typed date: one that does not exist, or a text that is no whole date.
QString refusalOf(const QString &typed);
} // namespace DateTexts

// Solar Hijri dates are texts yyyy/mm/dd with Latin digits, zero-padded.
QString formatDate(QDate date);
// The calendar day of a date text, or nothing when the text is not a real
// Solar Hijri date (1405/13/40, Esfand 30 of a common year, an incomplete text).
std::optional<QDate> parseDate(const QString &text);
bool isValidDate(const QString &text);
// A date as it is typed whole: yyyy/mm/dd or yyyymmdd. Gives it written yyyy/mm/dd,
// whether that date exists or not, or the text itself when it has neither shape.
QString spelledDate(const QString &typed);
// The Solar Hijri date for year, month, day, if it exists.
std::optional<QDate> solarHijriDate(int year, int month, int day);

QString TodayDate(const Clock &clock);
// Characters 1–4, 6–7 and 9–10 joined: 1390/05/12 gives 13900512 (0 for a text without those digits).
int DateKey(const QString &date);
int DateMonth(const QString &date);
int DateDay(const QString &date);
int DateYear(const QString &date);
// The first day of the date's year: 1405/09/24 gives 1405/01/01 (empty for a text without a year).
QString firstDayOfYear(const QString &date);

} // namespace bazarnova
