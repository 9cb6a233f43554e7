// Value added tax: the dated rate table, each line's tax at its rate, and an invoice's totals with and without it.
#pragma once

#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QList>
#include <QString>

#include <optional>

namespace bazarnova {

namespace VatTexts {
// %1 the row as the table numbers it.
inline const QString BadFrom = QStringLiteral("در رديف %1 تاريخ شروع نرخ درست نيست");
inline const QString BadTo = QStringLiteral("در رديف %1 تاريخ پايان نرخ درست نيست يا پيش از شروع آن است");
inline const QString BadRate = QStringLiteral("در رديف %1 نرخ ماليات بر ارزش افزوده بايد بين ۰ تا ۱۰۰ درصد باشد");
// %1 and %2 the rows that cover a day both.
inline const QString Overlap = QStringLiteral("نرخهاي رديف %1 و رديف %2 در يك روز با هم همپوشاني دارند");
inline const QString OpenNotLast = QStringLiteral("در رديف %1 تاريخ پايان خالي است اما نرخ ديگري پس از آن شروع ميشود");
} // namespace VatTexts

// One row of the rate table: a rate in percent from a day to a day (both yyyy/mm/dd and
// counted in; no end: until a later row's start, or for good).
struct VatRate {
    QString from;
    QString to;
    Quantity percent;
    bool operator==(const VatRate &) const = default;
};

// The rates of the law: 9 % until the end of 1402, 10 % since 1403/01/01.
QList<VatRate> defaultVatRates();

// Refused (nothing stored) when a row's dates are not real days, its end comes before its
// start, its rate is outside 0–100 %, two rows cover one day, or an open row is not the last;
// the rows in the order of their start otherwise.
Outcome<QList<VatRate>> checkedVatRates(QList<VatRate> rates);

// The rate of a day (yyyy/mm/dd) in a checked table; none outside every row.
std::optional<Quantity> vatRateOn(const QList<VatRate> &rates, const QString &date);

// How a goods is taxed: at the invoice date's rate, at a rate of its own, or not at all.
struct GoodsVat {
    bool exempt = false;
    std::optional<Quantity> ownPercent;
};
Quantity lineRate(const GoodsVat &goods, Quantity dateRate);

// The tax of an amount at a rate, rounded to whole rials half to even; with prices that
// include it, the part of the amount that is tax (amount − amount × 100 / (100 + rate)).
qint64 vatOf(qint64 amount, Quantity percent, bool pricesIncludeVat);

// The invoice's discount spread over its lines in proportion to their totals, whole rials
// that add up to it (the largest remainders take the rials left, the first row on a tie).
QList<qint64> spreadDiscount(const QList<qint64> &lineTotals, qint64 discount);

// One line as the tax sees it.
struct VatLineInput {
    qint64 total = 0; // count × price as the grid shows it
    Quantity percent; // the line's rate
};
struct VatLine {
    qint64 beforeDiscount = 0; // without tax when prices include it
    qint64 discount = 0;
    qint64 afterDiscount = 0;
    Quantity percent;
    qint64 vat = 0;
    qint64 withVat = 0;
};
struct VatTotals {
    QList<VatLine> lines;
    qint64 beforeDiscount = 0;
    qint64 discount = 0;
    qint64 afterDiscount = 0; // the invoice's total without tax
    qint64 vat = 0;
    qint64 withVat = 0; // what the party pays
};
// The lines and totals of an invoice whose line totals add up to lineSum before its
// discount and to net after it (both as the grid shows them: with tax when prices include it).
VatTotals invoiceVat(const QList<VatLineInput> &lines, qint64 net, bool pricesIncludeVat);

} // namespace bazarnova
