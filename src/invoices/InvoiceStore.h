#pragma once

#include "invoices/LineGrid.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace bazarnova {

// The header fields of an invoice as the entry screen holds them.
struct InvoiceHeader {
    InvoiceKind kind = InvoiceKind::Sale;
    qint64 code = 0;
    double number = 0;           // Sh_F, the invoice number
    QString date;                // yyyy/mm/dd
    QString name;                // NameF
    QString family;              // FamilyF
    std::optional<qint64> party; // CodeF: empty when the name was typed by hand
    QString discount;            // DT, as typed
    QString description;         // ShF
    QString total;               // SumP, with separators
    QString paid;                // PP
    QString remainder;           // Rem
    QString count;               // SumT
};

// An invoice loaded from the file for viewing or changing.
struct LoadedInvoice {
    InvoiceHeader header;
    LineGrid grid{InvoiceKind::Sale, 0};
    int storedMonth = 0;
    int storedDay = 0;
    QStringList stockGoods; // goods named on the loaded stock rows
};

// Numbering, loading, storing, changing and deleting invoices with their stock moves.
// Every store, change and deletion runs in one transaction: it happens whole or not at all.
class InvoiceStore {
public:
    explicit InvoiceStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // One more than the last code of the kind (1 for none), and the invoice number proposed with it.
    qint64 nextCode(InvoiceKind kind) const;
    double nextNumber(InvoiceKind kind) const;

    // A new invoice: the next code, the proposed number, today's date, rowCount empty rows
    // (a row count of 0, as an unset setting reads, is 15).
    LoadedInvoice prepareNew(InvoiceKind kind, int rowCount, const QString &today) const;

    // The invoice's header and lines; the grid has at least rowCount rows. For a change
    // the goods' working stock (BNumberK) is prepared: their stock without this invoice.
    Outcome<LoadedInvoice> load(InvoiceKind kind, qint64 code, int rowCount, bool forChange);

    // A new invoice: every grid row as a line (empty rows too), the stock moves, the header.
    Status storeNew(const InvoiceHeader &header, const LineGrid &grid);
    // A changed invoice: lines rewritten, stock from the working stock, header rewritten.
    Status storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded);
    // The changed invoice emptied and deleted: its goods get back their stock without it.
    Status deleteLoaded(const LoadedInvoice &loaded);
    Status deleteInvoice(InvoiceKind kind, qint64 code, int month, int day);
    // Drops the payments recorded on an invoice (its cheques stay in the cheque book):
    // a sale whose lines change no longer matches what was settled.
    Status deleteSettlements(InvoiceKind kind, qint64 code);

    // The purchase cost of a count of goods: PKH × count, rounded half to even; 0 for
    // goods not in the catalogue or an empty count.
    qint64 costOfGoods(const QString &goods, const QString &count) const;

    // For tests: a statement number at which the next store fails, as a disk would.
    void failAtStatement(int statement) { m_failAt = statement; }

private:
    class Writer;
    // A new invoice (changing empty) or a change of the loaded one, in one transaction.
    Status write(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice *changing);
    enum class StockBase { OnHand, WithoutInvoice };
    bool moveStock(Writer &writer, const QString &goods, StockBase base, InvoiceKind kind, Quantity count,
                   const GridLine *pricesFrom);
    Status writeLines(Writer &writer, const InvoiceHeader &header, const LineGrid &grid, bool change,
                      const LoadedInvoice *loaded, qint64 &cost);
    Status writeHeader(Writer &writer, const InvoiceHeader &header, qint64 cost, bool change);

    QSqlDatabase m_db;
    int m_failAt = -1;
};

} // namespace bazarnova
