// The 22-character tax number of a tax invoice: memory identity, day, serial and a Verhoeff check digit.
#pragma once

#include <QDate>
#include <QString>

namespace bazarnova {

// Days from 1970-01-01 (the taxpayers' system counts the issue day so).
qint64 daysSinceEpoch(QDate day);

// The memory identity (6 characters), the issue day as 5 hexadecimal digits and the serial
// as 10, then the Verhoeff digit of the same in decimals (each letter of the identity as
// its character code, the day in 6 digits, the serial in 12); upper case.
QString taxNumber(const QString &memoryId, QDate issued, qint64 serial);

// The serial as the packet's internal number: 10 hexadecimal digits, upper case.
QString serialText(qint64 serial);

// Whether a text is a tax number whose check digit is right.
bool isTaxNumber(const QString &text);

} // namespace bazarnova
