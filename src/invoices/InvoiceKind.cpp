/*
 * Holds the fixed rules by which purchases, purchase returns, sales and sale returns differ, so
 * that code handling an invoice can look a rule up instead of branching on the kind. The four
 * tables are function-local statics, built on the first call and kept until the program ends.
 * InvoiceStore reads them to decide which prices a line keeps, whether goods are costed, whether a
 * return is held to its original, and whether the header or the lines are written first.
 */
#include "invoices/InvoiceKind.h"

namespace bazarnova {

namespace {

// The refusal follows the direction of the money: a purchase and a sale return pay out and use the
// first text, a sale and a purchase return take money in and use the second.
const QString PaidTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول پرداخت نماييد");
const QString ReceivedTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول دريافت نماييد");

} // namespace

const InvoiceKindRules &rulesOf(InvoiceKind kind)
{
    // The one kind that sets the goods' own prices, so it keeps both prices on its lines. It does
    // not cost goods, so its header is stored without a cost.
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
                                           .name = QStringLiteral("خريد")};
    // Names the purchase as its original but leaves beyondOriginal empty, so
    // InvoiceStore::checkReturned passes it without comparing counts. Being outgoing, it carries
    // its own overStock text.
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
                                                 .name = QStringLiteral("برگشت از خريد"),
                                                 .returnOf = InvoiceKind::Purchase};
    // Lines are stored without their purchase price; what the goods cost is summed into the header
    // instead, because costsGoods is set.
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
                                       .name = QStringLiteral("فروش")};
    // The one kind with a beyondOriginal text. That text doubles as the switch that makes
    // InvoiceStore compare the returned counts with the original sale.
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
                                             .name = QStringLiteral("برگشت از فروش"),
                                             .returnOf = InvoiceKind::Sale,
                                             .beyondOriginal =
                                                 QStringLiteral("بيش از مقدار فاكتور فروش قابل برگشت نميباشد")};
    // The tables are passed by position, so their order here must stay the one byKind expects.
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

} // namespace bazarnova
