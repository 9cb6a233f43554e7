// Value added tax: rates by date, each line's tax, and the totals with and without it.
#include "tax/Vat.h"

#include "values/Dates.h"

#include <algorithm>
#include <numeric>

namespace bazarnova {

namespace {

// a × b / c rounded half to even (a, b, c ≥ 0, c > 0).
qint64 mulDivHalfEven(qint64 a, qint64 b, qint64 c)
{
    // Two 64-bit amounts can multiply past 64 bits, so the product and its remainder stay in 128
    // bits until the division is done.
    const __int128 product = __int128(a) * b;
    const qint64 quotient = qint64(product / c);
    const __int128 rest = product % c;
    // Twice the remainder is compared with the divisor, so no fraction is needed. On an exact half
    // only an odd quotient goes up: 15 at 10 % is 1.5 and gives 2, while 25 at 10 % is 2.5 and
    // also gives 2.
    if (rest * 2 > c || (rest * 2 == c && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

constexpr qint64 kHundredPercent = 100 * Quantity::kScale;

} // namespace

QList<VatRate> defaultVatRates()
{
    return {{QStringLiteral("1387/01/01"), QStringLiteral("1402/12/29"), Quantity::fromWhole(9)},
            {QStringLiteral("1403/01/01"), QString(), Quantity::fromWhole(10)}};
}

Outcome<QList<VatRate>> checkedVatRates(QList<VatRate> rates)
{
    // Each row is checked alone first, because the sort and the overlap test below compare its
    // dates and need them to be real days.
    for (int i = 0; i < rates.size(); ++i) {
        const VatRate &rate = rates.at(i);
        const QString row = QString::number(i + 1);
        if (!isValidDate(rate.from))
            return Outcome<QList<VatRate>>::failure(VatTexts::BadFrom.arg(row));
        if (!rate.to.isEmpty() && (!isValidDate(rate.to) || DateKey(rate.to) < DateKey(rate.from)))
            return Outcome<QList<VatRate>>::failure(VatTexts::BadTo.arg(row));
        if (rate.percent.isNegative() || rate.percent.thousandths() > kHundredPercent)
            return Outcome<QList<VatRate>>::failure(VatTexts::BadRate.arg(row));
    }
    // Positions are sorted instead of the rows, so that a refusal can still name a row by its
    // place in the table as it was passed in.
    QList<int> order(rates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return DateKey(rates.at(a).from) < DateKey(rates.at(b).from); });
    // Neighbours are enough to compare: once every row ends before the next one starts, no two
    // rows further apart can meet.
    for (int i = 1; i < order.size(); ++i) {
        const VatRate &earlier = rates.at(order.at(i - 1));
        const VatRate &later = rates.at(order.at(i));
        // An open row that starts on the same day as the next one is not refused here; it falls
        // through to the overlap message below.
        if (earlier.to.isEmpty() && DateKey(earlier.from) != DateKey(later.from))
            return Outcome<QList<VatRate>>::failure(VatTexts::OpenNotLast.arg(order.at(i - 1) + 1));
        // Both ends count as covered, so a row ending on the very day the next one starts is
        // already an overlap.
        if (earlier.to.isEmpty() || DateKey(earlier.to) >= DateKey(later.from)) {
            const int a = std::min(order.at(i - 1), order.at(i)) + 1;
            const int b = std::max(order.at(i - 1), order.at(i)) + 1;
            return Outcome<QList<VatRate>>::failure(VatTexts::Overlap.arg(a).arg(b));
        }
    }
    QList<VatRate> sorted;
    for (const int i : order)
        sorted.append(rates.at(i));
    return Outcome<QList<VatRate>>::success(sorted);
}

// Relies on the rows not overlapping, since the first match is returned. Gaps between rows are
// allowed, and a day in a gap has no rate.
std::optional<Quantity> vatRateOn(const QList<VatRate> &rates, const QString &date)
{
    const int key = DateKey(date);
    for (const VatRate &rate : rates)
        if (DateKey(rate.from) <= key && (rate.to.isEmpty() || key <= DateKey(rate.to)))
            return rate.percent;
    return std::nullopt;
}

Quantity lineRate(const GoodsVat &goods, Quantity dateRate)
{
    // Exemption goes before a rate of its own, so a goods that has both is taxed at 0.
    if (goods.exempt)
        return Quantity();
    return goods.ownPercent.value_or(dateRate);
}

qint64 vatOf(qint64 amount, Quantity percent, bool pricesIncludeVat)
{
    if (amount <= 0 || percent.thousandths() <= 0)
        return 0;
    if (!pricesIncludeVat)
        return mulDivHalfEven(amount, percent.thousandths(), kHundredPercent);
    // The amount without tax is what gets rounded, and the tax is the rest, so the two always add
    // up to the amount: 1100 at 10 % gives 1000 and 100.
    return amount - mulDivHalfEven(amount, kHundredPercent, kHundredPercent + percent.thousandths());
}

QList<qint64> spreadDiscount(const QList<qint64> &lineTotals, qint64 discount)
{
    QList<qint64> shares(lineTotals.size(), 0);
    const qint64 sum = std::accumulate(lineTotals.begin(), lineTotals.end(), qint64(0));
    if (sum <= 0 || discount == 0)
        return shares;
    QList<qint64> rests(lineTotals.size(), 0);
    qint64 given = 0;
    for (int i = 0; i < lineTotals.size(); ++i) {
        // A line below zero is weighed as 0 and takes no share.
        const __int128 product = __int128(discount) * std::max<qint64>(lineTotals.at(i), 0);
        shares[i] = qint64(product / sum);
        rests[i] = qint64(product % sum);
        given += shares.at(i);
    }
    // Rounding down leaves a few rials over; they go one each to the largest remainders. Totals
    // 50, 30, 20 with a discount of 7 give 3, 2, 1 with remainders 50, 10, 40, so the first line
    // gets the last rial: 4, 2, 1.
    QList<int> order(lineTotals.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rests.at(a) > rests.at(b); });
    for (int i = 0; given < discount && i < order.size(); ++i, ++given)
        ++shares[order.at(i)];
    return shares;
}

VatTotals invoiceVat(const QList<VatLineInput> &lines, qint64 net, bool pricesIncludeVat)
{
    QList<qint64> totals;
    for (const VatLineInput &line : lines)
        totals.append(line.total);
    const qint64 sum = std::accumulate(totals.begin(), totals.end(), qint64(0));
    const QList<qint64> discounts = spreadDiscount(totals, sum - net);
    VatTotals result;
    for (int i = 0; i < lines.size(); ++i) {
        VatLine line;
        line.percent = lines.at(i).percent;
        // The line's total after its share of the discount, still holding the tax when prices
        // include it.
        const qint64 shown = lines.at(i).total - discounts.at(i);
        line.vat = vatOf(shown, line.percent, pricesIncludeVat);
        if (pricesIncludeVat) {
            line.afterDiscount = shown - line.vat;
            line.beforeDiscount = lines.at(i).total - vatOf(lines.at(i).total, line.percent, true);
            // Taken as a difference, so that before − discount = after holds despite rounding. A
            // total of 1100 at 10 % with a share of 110 shows 990: tax 90, after 900, before 1000,
            // discount 100.
            line.discount = line.beforeDiscount - line.afterDiscount;
        } else {
            line.beforeDiscount = lines.at(i).total;
            line.discount = discounts.at(i);
            line.afterDiscount = shown;
        }
        line.withVat = line.afterDiscount + line.vat;
        // The totals add up the rounded lines; working the tax out again from the sums could
        // differ from the printed lines by some rials.
        result.beforeDiscount += line.beforeDiscount;
        result.discount += line.discount;
        result.afterDiscount += line.afterDiscount;
        result.vat += line.vat;
        result.withVat += line.withVat;
        result.lines.append(line);
    }
    return result;
}

} // namespace bazarnova
