// The tax of each stored invoice: its VAT, and the tax invoice a store, change or deletion issues to the outbox.
#pragma once

#include "books/TaxRows.h"
#include "data/Operation.h"
#include "invoices/InvoiceStore.h"
#include "invoices/SaleInvoicePrint.h"
#include "tax/TaxIdentities.h"
#include "tax/TaxOutbox.h"
#include "tax/TaxPacket.h"
#include "tax/Vat.h"

#include <QSqlDatabase>

#include <optional>

namespace bazarnova {

// How the books keep VAT on the day of an invoice.
struct VatPolicy {
    bool on = false;
    bool pricesIncludeVat = false;
    Quantity dateRate; // the rate of the invoice's day (0 outside the table)
};

// The VAT of a grid's goods lines (empty rows and unreadable totals left out) whose totals come
// to net after the invoice's discount, each at its goods' rate; goods not named are taxed at
// the day's rate.
struct GridVat {
    QList<int> rows; // the grid rows of totals.lines
    VatTotals totals;
};
GridVat gridVat(const LineGrid &grid, qint64 net, const VatPolicy &policy, const QHash<QString, GoodsTaxRow> &goods);

// What a store, change or deletion makes of an invoice's tax invoices, from its last one.
enum class TaxAction { Store, Change, Delete };
struct TaxStep {
    bool issue = false;    // a new tax invoice goes to the outbox
    bool dropLast = false; // the last one, never sent, is taken out of it
    TaxSubject subject = TaxSubject::Main;
    QString refersTo;        // the tax number the new one corrects or cancels
    bool keepSerial = false; // the new one takes the dropped one's serial and number
};
// A new invoice is issued main (a sale return: return, referring to its sale's tax number);
// a change of one not yet sent (or rejected) replaces it under the same number, of one sent
// makes a corrective one; a deletion takes one not sent out of the outbox, and cancels one
// sent. returnOf: the tax number of the sale a return returns.
TaxStep taxStep(TaxAction action, const std::optional<TaxOutboxRow> &last, bool isReturn, const QString &returnOf);

namespace TaxTexts {
// The entry screen's note of an invoice's VAT; %1 the amount.
inline const QString VatOfInvoice = QStringLiteral("ماليات بر ارزش افزوده اين فاكتور: %1 ريال");
} // namespace TaxTexts

// The tax side of an invoice store: read before the store's lock, written inside its operation.
class TaxInvoices {
public:
    explicit TaxInvoices(QSqlDatabase db);

    // Reads the shop's tax settings, rates and the goods' taxes for a store; whether the
    // books keep anything of it (VAT, or tax invoices).
    bool prepare(const InvoiceHeader &header, const LineGrid &grid);
    // The header's total as the tax makes it: with the VAT added when prices exclude it.
    // Worked out again from the grid and the discount as typed, so that a total shown
    // with its VAT is never taxed twice. Only after prepare().
    qint64 totalWithVat(const InvoiceHeader &header, const LineGrid &grid);
    // The VAT in that total.
    qint64 vat() const { return m_vat.totals.vat; }
    // Inside the store's operation, after its header and lines.
    bool stored(Operation &operation, const InvoiceHeader &header, const LineGrid &grid, bool change);
    bool deleted(Operation &operation, const InvoiceHeader &header);

    // The policy of a day with the stored settings.
    VatPolicy policyOn(const QString &date) const;
    // What a stored sale prints of its tax: none when the shop keeps no VAT.
    std::optional<SaleTaxPrint> printOf(const InvoiceHeader &header, const LineGrid &grid);

private:
    bool issuesTaxInvoices(InvoiceKind kind) const;
    bool writeStep(Operation &operation, const InvoiceHeader &header, TaxAction action);

    QSqlDatabase m_db;
    TaxRows m_rows;
    ShopTaxRow m_shop;
    QList<VatRate> m_rates;
    QHash<QString, GoodsTaxRow> m_goods;
    bool m_discountIsAmount = false;
    bool m_hadVat = false;
    GridVat m_vat;
    std::optional<TaxPacketInput> m_packet;
};

} // namespace bazarnova
