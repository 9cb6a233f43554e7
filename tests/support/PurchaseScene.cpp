/*
 * Adds two sellers to the sale shop and stores purchases and returns through the invoice store, so
 * their effects on stock and prices are the program's own. A return takes its date, discount and
 * party from the original invoice, which must therefore be stored first.
 */
#include "support/PurchaseScene.h"

#include <QList>

#include <stdexcept>

namespace bazarnova::test {

namespace {

// The order counts: storePurchase() takes seller 1 as the first entry and seller 2 as the second.
const QList<std::pair<QString, QString>> kSellers{{"حسين", "كاظمي"}, {"رضا", "مرادي"}};

} // namespace

PurchaseScene::PurchaseScene(Backend backend, QDate today) : SaleScene(backend, today), sellers(db(), PartyKind::Seller)
{
    for (const auto &[name, family] : kSellers) {
        Party party;
        party.name = name;
        party.family = family;
        if (!sellers.add(party))
            throw std::runtime_error("scene seller not added");
    }
}

qint64 PurchaseScene::storePurchase(const QString &date, std::optional<qint64> seller, const QList<Line> &lines,
                                    const QString &paid)
{
    LoadedInvoice purchase = store.prepareNew(InvoiceKind::Purchase, 15, date);
    for (int row = 0; row < lines.size(); ++row)
        purchase.grid.row(row) = GridLine(lineFromTexts(lines[row].goods, lines[row].purchasePrice,
                                                        lines[row].salePrice, lines[row].count, {}));
    // Seller 2 gives رضا مرادي. Without a seller the purchase goes under the name نقدي, with no
    // family name.
    const std::pair<QString, QString> party =
        seller ? kSellers.at(*seller - 1) : std::pair{QStringLiteral("نقدي"), QString()};
    return storeInvoice(purchase, party.first, party.second, seller, paid);
}

qint64 PurchaseScene::storeReturn(InvoiceKind kind, qint64 original, const QList<SaleScene::Line> &lines)
{
    // The kind must be one that returns another, since its returnOf is read without a check.
    const InvoiceHeader from = store.header(*rulesOf(kind).returnOf, original).value();
    LoadedInvoice back = store.prepareNew(kind, 15, from.date);
    back.header.number = double(original);
    back.header.date = from.date;
    back.header.discount = from.discount;
    for (int row = 0; row < lines.size(); ++row) {
        GridLine &line = back.grid.row(row);
        line.goods = lines[row].goods;
        line.setText(LineCell::Count, lines[row].count);
        // The rules name the price cell for this kind, so one loop serves returns of purchases and
        // of sales.
        line.setText(cellOf(rulesOf(kind).unitPrice), lines[row].price);
    }
    return storeInvoice(back, from.name, from.family, from.party, QStringLiteral("0"));
}

QString PurchaseScene::pricesOf(const QString &goods) const
{
    return value(QStringLiteral("SELECT PKH || '|' || Price || '|' || PriceView FROM Data_Anbar WHERE Name = '%1'")
                     .arg(goods))
        .toString();
}

} // namespace bazarnova::test
