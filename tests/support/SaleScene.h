#pragma once

#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "invoices/InvoiceStore.h"
#include "support/AppFixture.h"

namespace bazarnova::test {

// A shop ready to sell: one group "نوشت افزار" with
//   1 "دفتر" 20,000 rials, stock 10;  2 "قلم" 10,000, stock 5;  3 "مداد" 30,000, stock 3;
// and customer 1 "علي رضايي" and customer 2 "مريم احمدي".
struct SaleScene : AppFixture {
    explicit SaleScene(QDate today = testToday()) : SaleScene(Backend::YearFile, today) {}
    explicit SaleScene(Backend backend, QDate today = testToday());

    // A sale stored as the entry screen stores it: lines of (goods, count, unit price).
    struct Line {
        QString goods;
        QString count;
        QString price;
    };
    qint64 storeSale(const QString &date, const QString &name, const QString &family, std::optional<qint64> party,
                     const QList<Line> &lines, const QString &paid = QStringLiteral("0"));
    // Any invoice whose grid is filled (line totals computed here), with its party and paid amount.
    qint64 storeInvoice(LoadedInvoice invoice, const QString &name, const QString &family, std::optional<qint64> party,
                        const QString &paid);

    QVariant value(const QString &sql) const { return scalar(db(), sql); }
    QString stockOf(const QString &goods) const;

    GoodsCatalogue goods;
    GoodsGroups groups;
    Parties customers;
    InvoiceStore store;
};

} // namespace bazarnova::test
