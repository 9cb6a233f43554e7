/*
 * Checks how Solar Hijri date texts of the form 1390/05/12 turn into integer keys, months, days
 * and year starts, and how they match Gregorian days. The _data functions supply rows to the tests
 * of the same name. Today's date is read from a clock fixed at a known day, so the results do not
 * depend on when the tests run. The tests share no state and can run in any order.
 */
#include "values/Dates.h"

#include <QTest>

using namespace bazarnova;

class DatesTest : public QObject {
    Q_OBJECT
private slots:
    void dateKeyMonthDay_data();
    void dateKeyMonthDay();
    void keysOrderLikeDates();
    void todayIsSolarHijri_data();
    void todayIsSolarHijri();
    void validity_data();
    void validity();
};

// A key is year × 10000 + month × 100 + day: 1390/05/12 gives 13900000 + 500 + 12 = 13900512.
void DatesTest::dateKeyMonthDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("yearStart");
    QTest::newRow("mid year") << "1390/05/12" << 13900512 << 5 << 12 << "1390/01/01";
    QTest::newRow("first of year") << "1390/01/05" << 13900105 << 1 << 5 << "1390/01/01";
    QTest::newRow("last of year") << "1390/12/29" << 13901229 << 12 << 29 << "1390/01/01";
    QTest::newRow("next year") << "1391/01/01" << 13910101 << 1 << 1 << "1391/01/01";
    // A half-filled text gives zeros and an empty year start instead of an error. QCOMPARE treats
    // a null QString and an empty one as equal.
    QTest::newRow("not a date") << "14__/0_/__" << 0 << 0 << 0 << QString();
}

void DatesTest::dateKeyMonthDay()
{
    QFETCH(QString, date);
    QFETCH(int, key);
    QFETCH(int, month);
    QFETCH(int, day);
    QCOMPARE(DateKey(date), key);
    QCOMPARE(DateMonth(date), month);
    QCOMPARE(DateDay(date), day);
    QFETCH(QString, yearStart);
    QCOMPARE(firstDayOfYear(date), yearStart);
}

void DatesTest::keysOrderLikeDates()
{
    // The year weighs most: 13900105 is above 13891230 although its month and day are smaller.
    QVERIFY(DateKey("1390/01/05") > DateKey("1389/12/30"));
    QVERIFY(DateKey("1390/01/05") > 13891230);
    // Walking day by day through two years, each key is larger than the last.
    QDate day = *parseDate("1402/01/01");
    // Zero is also the key of a text that is no date, so a failed conversion on the first day
    // would be caught too.
    int previous = 0;
    // 1402 has 365 days and 1403, a leap year, 366, together 731. The last pass is therefore
    // 1403/12/30, and the walk crosses a year's end and reaches a leap day.
    for (int i = 0; i < 731; ++i, day = day.addDays(1)) {
        const int key = DateKey(formatDate(day));
        QVERIFY2(key > previous, qPrintable(formatDate(day)));
        previous = key;
    }
}

void DatesTest::todayIsSolarHijri_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<QString>("today");
    QTest::newRow("Nowruz 1390") << QDate(2011, 3, 21) << "1390/01/01";
    QTest::newRow("last day of 1389") << QDate(2011, 3, 20) << "1389/12/29";
    QTest::newRow("Azar 1405") << QDate(2026, 12, 15) << "1405/09/24";
    // 20 March is the 30th of Esfand here but the 29th in the 1389 row, so the month's length has
    // to come from the year.
    QTest::newRow("leap day of 1403") << QDate(2025, 3, 20) << "1403/12/30";
}

void DatesTest::todayIsSolarHijri()
{
    QFETCH(QDate, gregorian);
    QFETCH(QString, today);
    const FixedClock clock(gregorian);
    QCOMPARE(TodayDate(clock), today);
    // The way back: the text must lead to the same Gregorian day that the clock was given.
    QCOMPARE(parseDate(today), std::optional<QDate>(gregorian));
    QCOMPARE(DateYear(TodayDate(clock)), today.left(4).toInt());
}

void DatesTest::validity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "1405/09/24" << true;
    // The first six months have 31 days; Mehr, the seventh, has 30, which the next row relies on.
    QTest::newRow("31st of a first-half month") << "1405/06/31" << true;
    QTest::newRow("31st of Mehr") << "1405/07/31" << false;
    QTest::newRow("month 13") << "1405/13/40" << false;
    QTest::newRow("Esfand 30 of a leap year") << "1403/12/30" << true;
    QTest::newRow("Esfand 30 of a common year") << "1404/12/30" << false;
    QTest::newRow("day 0") << "1405/01/00" << false;
    // As long as a full date, but with blanks in place of two digits, so a check of the length
    // alone would let it pass.
    QTest::newRow("incomplete") << "1405/0 /1 " << false;
    QTest::newRow("no padding") << "1405/1/1" << false;
    // Persian digits are refused here, so a typed date needs Latin digits before it is checked.
    QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵/۰۹/۲۴") << false;
    QTest::newRow("other separator") << "1405-09-24" << false;
}

void DatesTest::validity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidDate(text), valid);
}

QTEST_GUILESS_MAIN(DatesTest)
#include "tst_dates.moc"
