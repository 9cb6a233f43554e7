// Typed digits in any of the three scripts read as Latin digits.
#include "values/NumericInput.h"

#include <algorithm>

namespace bazarnova {

// Typed digits are reduced to Latin ones by subtracting the start of their Unicode block. The
// whole-text conversion and the key filter both go through this one mapping, while onlyLatinDigits
// converts nothing and so expects text that has already been through it.
QChar latinDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

QString latinDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = latinDigit(c);
    return result;
}

std::optional<QChar> NumericKeyFilter(QChar c)
{
    const QChar latin = latinDigit(c);
    if ((latin >= QLatin1Char('0') && latin <= QLatin1Char('9')) || latin == QLatin1Char('.') || latin == QChar(u'\b')
        || latin == QChar(u'\r'))
        return latin;
    return std::nullopt;
}

bool onlyLatinDigits(const QString &text)
{
    // all_of is true for an empty range, so a caller that needs at least one digit checks the
    // length itself.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace bazarnova
