/*
 * Finds what a returned invoice charged for each goods and puts that price on goods entered in the
 * return. ReturnPrices::of reads the original's lines, chargedPrices reduces them to a map, and
 * pricedAsCharged looks a goods up in such a map. Both trim the goods' name, as it is the key.
 */
#include "invoices/ReturnPrices.h"

#include "values/Amount.h"

namespace bazarnova {

QHash<QString, qint64> chargedPrices(InvoiceKind returnKind, const QList<InvoiceLineRow> &originalLines)
{
    const PriceField field = rulesOf(returnKind).unitPrice;
    QHash<QString, qint64> prices;
    for (const InvoiceLineRow &line : originalLines) {
        const std::optional<qint64> &price = field == PriceField::Sale ? line.salePrice : line.purchasePrice;
        const QString goods = line.goods.trimmed();
        // A price of 0 counts; only a missing one is passed over.
        if (!goods.isEmpty() && price)
            prices.insert(goods, *price); // a later line of the goods charged last
    }
    return prices;
}

GoodsItem pricedAsCharged(GoodsItem goods, InvoiceKind returnKind, const QHash<QString, qint64> &charged)
{
    const auto price = charged.constFind(goods.name.trimmed());
    if (price == charged.constEnd())
        return goods;
    if (rulesOf(returnKind).unitPrice == PriceField::Sale) {
        goods.price = *price;
        goods.priceView = amountText(*price);
    } else {
        goods.purchasePrice = *price;
    }
    return goods;
}

ReturnPrices::ReturnPrices(QSqlDatabase db, InvoiceKind returnKind) : m_db(std::move(db)), m_kind(returnKind) {}

QHash<QString, qint64> ReturnPrices::of(qint64 originalCode) const
{
    const std::optional<InvoiceKind> original = rulesOf(m_kind).returnOf;
    // A kind that returns no other invoice gets an empty map, and no lines are read.
    if (!original)
        return {};
    return chargedPrices(m_kind, InvoiceRows(m_db).lines(int(*original), originalCode));
}

} // namespace bazarnova
