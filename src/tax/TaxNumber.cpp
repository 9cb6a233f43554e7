// The tax number of a tax invoice.
#include "tax/TaxNumber.h"

#include "values/TaxIdentity.h"

namespace bazarnova {

namespace {

QString decimalMemoryId(const QString &memoryId)
{
    QString digits;
    // Upper case comes first, so both spellings of a letter give the same digits. A1B2C3 becomes
    // 65 1 66 2 67 3, that is 651662673.
    for (const QChar c : memoryId.toUpper())
        digits += c.isDigit() ? QString(c) : QString::number(c.unicode());
    return digits;
}

QString checkDigitOf(const QString &memoryId, qint64 days, qint64 serial)
{
    // The padding here is decimal, unlike the hexadecimal text of the number: serial 255 counts as
    // 000000000255 here but is printed as 00000000FF.
    const QString decimal = decimalMemoryId(memoryId) + QStringLiteral("%1").arg(days, 6, 10, QLatin1Char('0'))
                            + QStringLiteral("%1").arg(serial, 12, 10, QLatin1Char('0'));
    return QString::number(verhoeffDigit(decimal).value_or(0));
}

} // namespace

qint64 daysSinceEpoch(QDate day)
{
    // Whole calendar days are subtracted, so no time zone can shift the result: 1970-01-02 gives
    // 1.
    return day.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
}

QString serialText(qint64 serial)
{
    return QStringLiteral("%1").arg(serial, 10, 16, QLatin1Char('0')).toUpper();
}

QString taxNumber(const QString &memoryId, QDate issued, qint64 serial)
{
    // The same day count feeds the printed part and the check digit. Day 20000 is printed as 04E20
    // and checked as 020000.
    const qint64 days = daysSinceEpoch(issued);
    return (memoryId + QStringLiteral("%1").arg(days, 5, 16, QLatin1Char('0')) + serialText(serial)
            + checkDigitOf(memoryId, days, serial))
        .toUpper();
}

bool isTaxNumber(const QString &text)
{
    // The length is tested first because the cuts below rely on fixed places: 6 + 5 + 10 + 1
    // characters.
    if (text.size() != 22 || !isMemoryId(text.left(6)))
        return false;
    bool dayRead = false;
    bool serialRead = false;
    const qint64 days = text.mid(6, 5).toLongLong(&dayRead, 16);
    const qint64 serial = text.mid(11, 10).toLongLong(&serialRead, 16);
    return dayRead && serialRead && text.right(1) == checkDigitOf(text.left(6), days, serial);
}

} // namespace bazarnova
