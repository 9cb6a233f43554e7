#pragma once

#include "values/Outcome.h"

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace bazarnova {

// A count or weight held exactly in thousandths, so that 0.1 + 0.2 is 0.3 and a
// stock never reads 2.9999999. Stored as REAL; shown in its shortest text.
class Quantity {
public:
    static constexpr int kDecimals = 3;
    static constexpr qint64 kScale = 1000;
    // The largest whole part a quantity may have, either way: far beyond any stock a shop keeps.
    static constexpr qint64 kLargestWhole = 2147483647;

    constexpr Quantity() = default;
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    static constexpr Quantity fromWhole(qint64 units) { return Quantity(units * kScale); }
    // A stored REAL, rounded to the nearest thousandth.
    static Quantity fromStored(double value);
    // Text with "." as the decimal point (Persian digits allowed), at most three
    // decimals, no sign; anything else is not a quantity.
    static std::optional<Quantity> parse(const QString &text);
    // A number as printed or stored in a text: grouping commas, a sign, Persian digits and
    // any number of decimals (the fourth rounds the third: a REAL written out as
    // 2.9999999999999996 is 3); anything else is not a number.
    static std::optional<Quantity> parseWritten(const QString &text);
    // Whether a stored REAL is a quantity: a number (not NaN) within the limit.
    static bool withinLimit(double stored);

    constexpr qint64 thousandths() const { return m_thousandths; }
    double toStored() const { return static_cast<double>(m_thousandths) / kScale; }
    // Shortest text of the value: 2.5, 3, 0.125.
    QString toText() const;

    constexpr bool isZero() const { return m_thousandths == 0; }
    constexpr bool isNegative() const { return m_thousandths < 0; }
    constexpr Quantity operator+(Quantity other) const { return Quantity(m_thousandths + other.m_thousandths); }
    constexpr Quantity operator-(Quantity other) const { return Quantity(m_thousandths - other.m_thousandths); }
    constexpr Quantity &operator+=(Quantity other)
    {
        m_thousandths += other.m_thousandths;
        return *this;
    }
    constexpr Quantity &operator-=(Quantity other)
    {
        m_thousandths -= other.m_thousandths;
        return *this;
    }
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    constexpr explicit Quantity(qint64 thousandths) : m_thousandths(thousandths) {}
    qint64 m_thousandths = 0;
};

// count × unit price in whole rials, rounded half to even on the exact product;
// refused when it leaves the stored amount range (1.5 × 3333 = 5,000; 2.5 × 1001 = 2,502).
Outcome<qint64> lineTotal(Quantity count, qint64 unitPrice);

} // namespace bazarnova
