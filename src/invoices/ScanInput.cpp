// How a till tells a barcode scanner from a person at the keyboard.
#include "invoices/ScanInput.h"

#include "values/NumericInput.h"

#include <algorithm>

namespace bazarnova {

std::optional<QString> scannedDigits(const QString &text)
{
    const QString digits = latinDigits(text);
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    return allDigits ? std::optional(digits) : std::nullopt;
}

bool KeyBurst::typed(const QString &text, quint64 at)
{
    if (at == 0 || !scannedDigits(text)) {
        reset(); // a person's key, or one whose time nobody knows
        return false;
    }
    const bool begins = m_digits == 0 || at - m_last >= kPersonGap;
    m_digits = begins ? 1 : m_digits + 1;
    m_last = at;
    return begins;
}

bool KeyBurst::enter(quint64 at)
{
    const bool burst = at != 0 && m_digits > 0 && at >= m_last && at - m_last < kPersonGap;
    reset();
    return burst;
}

void KeyBurst::reset()
{
    m_digits = 0;
    m_last = 0;
}

} // namespace bazarnova
