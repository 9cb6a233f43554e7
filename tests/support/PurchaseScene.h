#pragma once

#include "support/SaleScene.h"

namespace bazarnova::test {

// The shop of SaleScene with two sellers to buy from: 1 "حسين كاظمي" and 2 "رضا مرادي".
struct PurchaseScene : SaleScene {
    explicit PurchaseScene(QDate today = testToday()) : PurchaseScene(Backend::YearFile, today) {}
    explicit PurchaseScene(Backend backend, QDate today = testToday());

    // A purchase stored as the entry screen stores it: lines of (goods, count, purchase
    // price, sale price).
    struct Line {
        QString goods;
        QString count;
        QString purchasePrice;
        QString salePrice;
    };
    qint64 storePurchase(const QString &date, std::optional<qint64> seller, const QList<Line> &lines,
                         const QString &paid = QStringLiteral("0"));
    // A return (of a sale or a purchase) against the invoice with this code, taking its
    // header as the entry screen does: lines of (goods, count, unit price).
    qint64 storeReturn(InvoiceKind kind, qint64 original, const QList<SaleScene::Line> &lines);
    // The goods' purchase price, sale price and sale price as shown: "PKH|Price|PriceView".
    QString pricesOf(const QString &goods) const;

    Parties sellers;
};

} // namespace bazarnova::test
