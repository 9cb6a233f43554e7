#include "invoices/InvoiceKind.h"

namespace bazarnova {

namespace {

const QString PaidTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول پرداخت نماييد");
const QString ReceivedTooMuch = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول دريافت نماييد");

} // namespace

const InvoiceKindRules &rulesOf(InvoiceKind kind)
{
    static const InvoiceKindRules purchase{
        InvoiceKind::Purchase, false, PartyKind::Seller, PriceField::Purchase, true, true, false, true, true,
        QString(), PaidTooMuch, QStringLiteral("خريد")};
    static const InvoiceKindRules purchaseReturn{
        InvoiceKind::PurchaseReturn, true, PartyKind::Seller, PriceField::Purchase, true, false, false, false, false,
        QStringLiteral("بيش ازحد قابل برگشت نميباشد"), ReceivedTooMuch, QStringLiteral("برگشت از خريد")};
    static const InvoiceKindRules sale{
        InvoiceKind::Sale, true, PartyKind::Customer, PriceField::Sale, false, true, true, false, true,
        QStringLiteral("شما نميتوانيد بيش ازموجودي انباركالا بفروشيد"), ReceivedTooMuch, QStringLiteral("فروش")};
    static const InvoiceKindRules saleReturn{
        InvoiceKind::SaleReturn, false, PartyKind::Customer, PriceField::Sale, false, true, true, false, true,
        QString(), PaidTooMuch, QStringLiteral("برگشت از فروش")};
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

} // namespace bazarnova
