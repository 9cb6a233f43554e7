#pragma once

#include "books/InvoiceKind.h"
#include "support/SaleScene.h"

namespace bazarnova::test {

// A shop with invoices to settle and cheques in the book, for the money tests. Today is
// the screen tests' day, 1405/09/24.
struct MoneyScene : SaleScene {
    explicit MoneyScene(QDate today = testToday()) : SaleScene(today) {}
    explicit MoneyScene(Backend backend, QDate today = testToday()) : SaleScene(backend, today) {}

    // An invoice header as the entry screen leaves it (remainder = total − paid).
    void addInvoice(InvoiceKind kind, qint64 code, const QString &date, qint64 total, qint64 paid,
                    const QString &name = QStringLiteral("علي"), const QString &family = QStringLiteral("رضايي"));
    // A cheque of the book: on its own (AD 2) unless it names an invoice.
    void addCheque(qint64 key, const QString &date, qint64 amount, const QString &number,
                   const QString &owner = QStringLiteral("حسن كريمي"), int ad = 2);

    // Every row of the tables a settlement touches, to compare before and after.
    QString moneyTables() const;
    QVariant rem(InvoiceKind kind, qint64 code) const;
    QVariant remView(InvoiceKind kind, qint64 code) const;
    // The customers' debtors statement: "code:balance" of each customer listed.
    QStringList customerDebtors() const;
};

} // namespace bazarnova::test
