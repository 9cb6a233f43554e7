#pragma once

#include "books/PartyRows.h"

#include <QString>

#include <optional>

namespace bazarnova {

// The four kinds of invoice, as the Type column stores them.
enum class InvoiceKind { Purchase = 1, PurchaseReturn = 2, Sale = 3, SaleReturn = 4 };
inline constexpr InvoiceKind kAllInvoiceKinds[] = {InvoiceKind::Purchase, InvoiceKind::PurchaseReturn,
                                                   InvoiceKind::Sale, InvoiceKind::SaleReturn};

// One of four things, picked by kind.
template <typename T>
const T &byKind(InvoiceKind kind, const T &purchase, const T &purchaseReturn, const T &sale, const T &saleReturn)
{
    switch (kind) {
    case InvoiceKind::Purchase:
        return purchase;
    case InvoiceKind::PurchaseReturn:
        return purchaseReturn;
    case InvoiceKind::SaleReturn:
        return saleReturn;
    case InvoiceKind::Sale:
        break;
    }
    return sale;
}

// The two price columns of a line: N2 (purchase price) and N3 (sale price).
enum class PriceField { Purchase, Sale };

// What one kind of invoice does; every rule that differs between the kinds is read here.
struct InvoiceKindRules {
    InvoiceKind kind;
    // Goods leave stock (purchase returns, sales) and a count is checked against the stock
    // on hand; otherwise they come in (purchases, sale returns).
    bool outgoing;
    PartyKind party;
    // The price a line total comes from, and the one a picked goods brings into the row.
    PriceField unitPrice;
    bool keepsPurchasePrice; // N2 is stored
    bool keepsSalePrice;     // N3 is stored
    // Sales and sale returns keep the purchase cost of their goods (MainSum).
    bool costsGoods;
    // A purchase sets its goods' prices, writes its header before its lines, and moves
    // stock only on lines that carry a sale price.
    bool setsGoodsPrices;
    // A line removed from a stored invoice drops the payments recorded on it (when the
    // change is stored); a purchase return keeps them.
    bool lineRemovalDropsPayments;
    QString overStock;   // a count above the stock on hand
    QString overPayment; // a paid amount above the total
    QString name;        // as a cheque names the invoice it settles
    // A return is made against a stored invoice of this kind, looked up by its code (kept
    // as the return's invoice number), and takes over that invoice's header.
    std::optional<InvoiceKind> returnOf = std::nullopt;
    // What may be returned, over all the returns against an invoice, is what it holds:
    // more would bring goods into stock from nothing. The message when a return asks more.
    QString beyondOriginal = QString();
};

const InvoiceKindRules &rulesOf(InvoiceKind kind);
inline bool isOutgoing(InvoiceKind kind)
{
    return rulesOf(kind).outgoing;
}

} // namespace bazarnova
