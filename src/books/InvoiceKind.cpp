/*
 * Holds the fixed rules that differ between the four kinds of invoice and hands out the entry for
 * a given kind. The first call of rulesOf builds all four entries as function statics, and byKind
 * then returns a reference to one of them, so a caller may keep that reference without copying the
 * entry. An empty message or an absent returnOf marks a rule that the kind does not have.
 */
#include "books/InvoiceKind.h"

#include "books/BooksCheck.h"


namespace bazarnova {

namespace {

// Money is paid out on a purchase and on a sale return, and received on the other two kinds, so
// each text serves two entries. rulesOf copies them on its first call; a call from another file's
// static initialiser could copy them while they are still empty.
const QString PaidTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول پرداخت نماييد");
const QString ReceivedTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول دريافت نماييد");

} // namespace

const InvoiceKindRules &rulesOf(InvoiceKind kind)
{
    static const InvoiceKindRules purchase{.kind = InvoiceKind::Purchase,
                                           .outgoing = false,
                                           .party = PartyKind::Seller,
                                           .unitPrice = PriceField::Purchase,
                                           .keepsPurchasePrice = true,
                                           .keepsSalePrice = true,
                                           .costsGoods = false,
                                           .setsGoodsPrices = true,
                                           .lineRemovalDropsPayments = true,
                                           .overStock = QString(),
                                           .overPayment = PaidTooMuch,
                                           .name = storedKindName(1)};
    // Goods go out again, so the stock on hand limits a count and overStock has a text. This is
    // the one kind that keeps its payments when a line is removed.
    static const InvoiceKindRules purchaseReturn{.kind = InvoiceKind::PurchaseReturn,
                                                 .outgoing = true,
                                                 .party = PartyKind::Seller,
                                                 .unitPrice = PriceField::Purchase,
                                                 .keepsPurchasePrice = true,
                                                 .keepsSalePrice = false,
                                                 .costsGoods = false,
                                                 .setsGoodsPrices = false,
                                                 .lineRemovalDropsPayments = false,
                                                 .overStock = QStringLiteral("بيش ازحد قابل برگشت نميباشد"),
                                                 .overPayment = ReceivedTooMuch,
                                                 .name = storedKindName(2),
                                                 .returnOf = InvoiceKind::Purchase};
    static const InvoiceKindRules sale{.kind = InvoiceKind::Sale,
                                       .outgoing = true,
                                       .party = PartyKind::Customer,
                                       .unitPrice = PriceField::Sale,
                                       .keepsPurchasePrice = false,
                                       .keepsSalePrice = true,
                                       .costsGoods = true,
                                       .setsGoodsPrices = false,
                                       .lineRemovalDropsPayments = true,
                                       .overStock = QStringLiteral("شما نميتوانيد بيش ازموجودي انباركالا بفروشيد"),
                                       .overPayment = ReceivedTooMuch,
                                       .name = storedKindName(3)};
    // Goods come in, so no stock limit applies and overStock stays empty; the limit is the sale
    // being returned, with beyondOriginal as its message.
    static const InvoiceKindRules saleReturn{.kind = InvoiceKind::SaleReturn,
                                             .outgoing = false,
                                             .party = PartyKind::Customer,
                                             .unitPrice = PriceField::Sale,
                                             .keepsPurchasePrice = false,
                                             .keepsSalePrice = true,
                                             .costsGoods = true,
                                             .setsGoodsPrices = false,
                                             .lineRemovalDropsPayments = true,
                                             .overStock = QString(),
                                             .overPayment = PaidTooMuch,
                                             .name = storedKindName(4),
                                             .returnOf = InvoiceKind::Sale,
                                             .beyondOriginal =
                                                 QStringLiteral("بيش از مقدار فاكتور فروش قابل برگشت نميباشد")};
    // The four arguments share one type, so a swapped pair would still compile and give one kind
    // the rules of another: keep them in the order of byKind's parameters.
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

} // namespace bazarnova
