// How an invoice posts to stock and cost: the rules of a store, change or deletion, over plain values.
#pragma once

#include "books/InvoiceRows.h"
#include "invoices/LineGrid.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace bazarnova {

namespace InvoiceTexts {
// A changed or deleted purchase (or sale return) would take back goods sold since.
inline const QString StockBelowZero = QStringLiteral("با اين تغيير موجودي انبار كالا كمتر از صفر ميشود");
// A line with goods that lacks a number it needs, or holds one below 0; %1 is the row as the
// grid numbers it, %2 the price's column.
inline const QString NoCount = QStringLiteral("در رديف %1 تعداد/کيلو وارد نشده است");
inline const QString NoPrice = QStringLiteral("در رديف %1 %2 وارد نشده است");
inline const QString NoTotal = QStringLiteral("در رديف %1 قيمت كل محاسبه نشده است");
inline const QString Negative = QStringLiteral("در رديف %1 عدد منفي پذيرفته نميشود");
inline const QString PurchasePriceName = QStringLiteral("قيمت خريد");
inline const QString SalePriceName = QStringLiteral("قيمت فروش");
} // namespace InvoiceTexts

// The counts of each goods on a grid's stock rows, its several rows of a goods added up; a
// count that is not a quantity counts 0.
QHash<QString, Quantity> stockCounts(const LineGrid &grid);

// A goods' stock as it would be without the invoice that holds stored of it (it may read
// below 0 for the incoming kinds): the stock on hand with the stored count taken back.
Quantity stockWithout(InvoiceKind kind, Quantity onHand, Quantity stored);

// The new stock of a goods after a store, change or deletion.
struct StockMove {
    QString goods;
    Quantity stock;
};

// Every goods on the stored (before) or the new (after) stock rows that is in the catalogue
// (onHand: each one's stock on hand), in name order, with its stock without the invoice moved
// by its new count (0 for goods that left the invoice). Refused when a stock would fall below
// 0, naming the first such goods: an outgoing invoice taking more than there is without it
// (the kind's over-stock message, with that stock), or an incoming one taking back goods sold
// since (with the stock on hand). A stock is never clamped.
Outcome<QList<StockMove>> movedStocks(InvoiceKind kind, const QHash<QString, Quantity> &onHand,
                                      const QHash<QString, Quantity> &before, const QHash<QString, Quantity> &after);

// For a return against an invoice of kind original: each goods on its lines, with the count
// the other returns (the lines not of original) have not taken back.
QHash<QString, Quantity> returnableCounts(InvoiceKind original, const QList<ReturnableLineRow> &lines);
// Refused when a return of the kind takes back more of a goods than is left to return
// (its kind's message, naming the first such goods and what is left); goods the invoice does
// not hold have nothing to return. Kinds that are no returns are never refused.
Status checkReturned(InvoiceKind kind, const QHash<QString, Quantity> &returnable,
                     const QHash<QString, Quantity> &returned);

// The one place an empty price is decided: a purchase's empty sale price sets nothing (its line
// moves no stock); every other price a line needs is refused empty (checkLines).
inline qint64 priceOfLine(std::optional<qint64> price)
{
    return price.value_or(0);
}

// The first thing wrong with the numbers of a line, in row order: a line with goods without
// its count or the price its total comes from, or without a total while both read (a typed 0
// is a value; a text that does not read is left to the other checks), or any line holding a count, a kept price or a
// total below 0. The cell to correct, and the message naming the row as the grid numbers it.
struct LineFault {
    int row = 0;
    LineCell cell = LineCell::Count;
    QString message;
    Problem problem = Problem::Refused;
};
std::optional<LineFault> firstLineFault(const LineGrid &grid);
// Refused with the first line fault: nothing of such an invoice is stored.
Status checkLines(const LineGrid &grid);

// Refused when a line of an invoice that sets its goods' prices holds a price that is not a
// whole-rial amount, or no purchase price, naming the goods and the price: the catalogue would
// take it as 0.
Status checkPrices(const LineGrid &grid);

// The purchase cost of a count of goods at its purchase price (none: not in the catalogue),
// rounded half to even; 0 for no count (an unreadable one too) or a cost beyond the stored range.
qint64 costOfGoods(std::optional<Quantity> count, std::optional<qint64> purchasePrice);
// The cost of an invoice's lines; refused beyond the stored range.
Outcome<qint64> invoiceCost(const QList<qint64> &lineCosts);

} // namespace bazarnova
