// The unit prices a return brings in by default: what the invoice it returns charged for its goods.
#pragma once

#include "books/InvoiceKind.h"
#include "books/InvoiceRows.h"
#include "catalogue/Goods.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// For a return of returnKind, from the lines of the invoice it returns: each goods with the
// unit price (the return's price column: a sale's N3, a purchase's N2) of its last line that
// holds one, as a sale holding the goods on several lines charged last.
QHash<QString, qint64> chargedPrices(InvoiceKind returnKind, const QList<InvoiceLineRow> &originalLines);

// Goods as a return brings them into a row: priced as the invoice it returns charged them,
// or at the catalogue's price when that invoice does not hold them.
GoodsItem pricedAsCharged(GoodsItem goods, InvoiceKind returnKind, const QHash<QString, qint64> &charged);

// The prices charged by the invoices that returns of one kind are made against.
class ReturnPrices {
public:
    ReturnPrices(QSqlDatabase db, InvoiceKind returnKind);
    // The prices charged by the invoice with this code (none when it holds no goods).
    QHash<QString, qint64> of(qint64 originalCode) const;

private:
    QSqlDatabase m_db;
    InvoiceKind m_kind;
};

} // namespace bazarnova
