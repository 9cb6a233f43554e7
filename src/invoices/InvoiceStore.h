#pragma once

#include "data/Operation.h"
#include "invoices/LineGrid.h"
#include "invoices/PostingRules.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace bazarnova {

class InvoicePaymentRows;
class TaxInvoices;

// The header of an invoice: what the entry screen holds, amounts as numbers.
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
    qint64 total = 0;            // SumP, after discount
    qint64 paid = 0;             // PP, paid or received when the invoice was entered
    qint64 remainder = 0;        // Rem
    Quantity count;              // SumT
};

// An invoice open on an entry screen: new, or loaded from the file for viewing or changing.
struct LoadedInvoice {
    InvoiceHeader header;
    LineGrid grid{InvoiceKind::Sale, 0};
    int storedMonth = 0;
    int storedDay = 0;
    // The counts of each goods on the stored stock rows: the stock without this invoice
    // is worked out from them when a change is stored (nothing is written on opening).
    QHash<QString, Quantity> storedCounts;
    // The settlement payments recorded on it since it was entered.
    int payments = 0;
    qint64 settled = 0;
    // A line was removed from an invoice with payments: storing the change drops them and
    // gives their cheques back to the cheque book as cheques not tied to an invoice.
    bool dropPayments = false;
    // Everything stored of it when it was loaded (header, lines, payments), to tell
    // whether another till changed it since.
    QString storedImage;
};

// Numbering, loading, storing, changing and deleting invoices with their stock moves.
// Every store, change and deletion runs in one transaction, or joins the one a caller
// holds: it happens whole or not at all.
class InvoiceStore {
public:
    explicit InvoiceStore(QSqlDatabase db);
    ~InvoiceStore();

    // One more than the last code of the kind (1 for none), and the invoice number proposed with it.
    qint64 nextCode(InvoiceKind kind) const;
    double nextNumber(InvoiceKind kind) const;

    // A new invoice: the next code, the proposed number, today's date, rowCount empty rows
    // (a row count of 0, as an unset setting reads, is 15).
    LoadedInvoice prepareNew(InvoiceKind kind, int rowCount, const QString &today) const;

    // The header of a stored invoice (a return looks up the invoice it returns by it).
    Outcome<InvoiceHeader> header(InvoiceKind kind, qint64 code) const;
    // The invoice's header and lines; the grid has at least rowCount rows.
    Outcome<LoadedInvoice> load(InvoiceKind kind, qint64 code, int rowCount);

    // The goods' stock as it would be without the open invoice (it may read below 0 for
    // the incoming kinds): the stock on hand with the stored counts taken back.
    Quantity stockWithout(const LoadedInvoice &invoice, const QString &goods);

    // Refused when storing the grid would take a goods' stock below 0, naming the goods
    // and its stock: an outgoing invoice taking more, over all its rows, than there is
    // without it (the kind's stock message), or a changed or deleted incoming invoice
    // taking back goods that have been sold since. A stock is never clamped.
    Status checkStock(const LoadedInvoice &invoice, const LineGrid &grid);
    // Refused when a return takes back more of a goods than the invoice it returns holds,
    // with what its other returns took counted (its kind's message, naming the goods and
    // what is left to return); goods the invoice does not hold have nothing to return.
    Status checkReturned(const InvoiceHeader &header, const LineGrid &grid) const;
    // For a return (its kind, code and the number of the invoice it returns): each goods of
    // that invoice, with the count its other returns have not taken back.
    QHash<QString, Quantity> returnableCounts(const InvoiceHeader &header) const;
    // Refused when a purchase line holds a price that is not a whole-rial amount: the
    // catalogue would take it as 0.
    Status checkPrices(const LineGrid &grid) const;

    // A new invoice: every grid row as a line (empty rows too), the stock moves, the header.
    // Where several tills share the books, another till may have stored an invoice of the
    // kind since this one was prepared: it then takes the next free code (and number),
    // which storedCode() and storedNumber() tell.
    Status storeNew(const InvoiceHeader &header, const LineGrid &grid);
    qint64 storedCode() const { return m_storedCode; }
    double storedNumber() const { return m_storedNumber; }
    // A changed invoice: lines written again, stock from the stock without it, header
    // rewritten; its remainder counts the payments recorded since (unless they are dropped).
    Status storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded);
    // The changed invoice emptied and deleted: its goods get back their stock without it,
    // its payments go and their cheques return to the cheque book.
    Status deleteLoaded(const LoadedInvoice &loaded);
    Status deleteInvoice(InvoiceKind kind, qint64 code, int month, int day);

    // The purchase cost of a count of goods: PKH × count, rounded half to even; 0 for
    // goods not in the catalogue or an empty count.
    qint64 costOfGoods(const QString &goods, std::optional<Quantity> count);

    // The invoice as the audit trail names it and shows it: its header, then each goods line.
    static QString subjectOf(const InvoiceHeader &header);
    static QString journalTextOf(const InvoiceHeader &header, const LineGrid &grid);
    // The stored invoice's text for the trail (empty when no trail hears this store).
    QString storedText(InvoiceKind kind, qint64 code);

    // For tests: a write number at which the next store fails, as a disk would.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    std::optional<GoodsStockRow> goodsRow(const QString &name);
    // Inside a store: the goods' rows read at once into the cache (false when the read failed).
    bool readGoods(const QStringList &names);
    // The stocks on hand of the goods in the catalogue, of those named.
    QHash<QString, Quantity> onHand(const QStringList &names);
    // The code and number after the kind's last invoice (1 and 1 for its first), and
    // whether the kind holds an invoice of the given code already.
    struct NextOfKind {
        qint64 code = 1;
        double number = 1;
        bool codeTaken = false;
    };
    NextOfKind nextOfKind(InvoiceKind kind, qint64 code = 0) const;
    // The header, and the month and day it is stored with (its lines' key) when asked.
    Outcome<InvoiceHeader> readHeader(InvoiceKind kind, qint64 code, LoadedInvoice *storedDay) const;
    // While one store or deletion runs, each goods is read once; the cache goes with it.
    class GoodsCache {
    public:
        explicit GoodsCache(InvoiceStore *store) : m_store(store) {}
        GoodsCache(const GoodsCache &) = delete;
        GoodsCache &operator=(const GoodsCache &) = delete;
        ~GoodsCache();

    private:
        InvoiceStore *m_store;
    };
    [[nodiscard]] GoodsCache cacheGoods();
    Status write(const InvoiceHeader &prepared, const LineGrid &grid, const LoadedInvoice *changing);
    // On the server, under the lock: the invoice is stored as it was loaded, so a change
    // worked out from it loses nothing another till wrote.
    bool storedAsLoaded(const LoadedInvoice &loaded);
    Status deleteWhole(const LoadedInvoice &loaded, bool wasLoaded);
    bool writeLines(Operation &operation, const InvoiceHeader &header, const LineGrid &grid, qint64 &cost);
    bool writeHeader(Operation &operation, const InvoiceHeader &header, qint64 cost, qint64 settled, bool change);
    // The goods on the stored or the new stock rows, each with its stock after the move
    // (movedStocks over the stocks on hand); refused when one falls below 0.
    Outcome<QList<StockMove>> stockMoves(InvoiceKind kind, const QHash<QString, Quantity> &before,
                                         const QHash<QString, Quantity> &after);
    bool moveStock(Operation &operation, InvoiceKind kind, const QHash<QString, Quantity> &before,
                   const QHash<QString, Quantity> &after, const LineGrid *pricesFrom);
    bool dropPayments(Operation &operation, InvoiceKind kind, qint64 code);

    QSqlDatabase m_db;
    std::unique_ptr<InvoiceRows> m_rows;
    std::unique_ptr<InvoicePaymentRows> m_payments;
    // The VAT of each invoice and its tax invoices, where the shop keeps them.
    std::unique_ptr<TaxInvoices> m_tax;
    WriteCounter m_writes;
    // Each goods read once (for the stock check, its cost and its stock move).
    QHash<QString, std::optional<GoodsStockRow>> m_goodsSeen;
    bool m_caching = false;
    qint64 m_storedCode = 0;
    double m_storedNumber = 0;
};

namespace InvoiceTexts {
// Another till changed or deleted the invoice after this one opened it.
inline const QString ChangedElsewhere =
    QStringLiteral("اين فاكتور در اين فاصله در رايانه ديگري تغيير كرده يا حذف شده است. آن را دوباره باز كنيد");
} // namespace InvoiceTexts

// Whether a stored invoice took cash over the counter, so the drawer opens: a sale or a
// sale's return with an amount received or paid back in cash (the tender's cash, when it
// went through the tender).
bool paidInCash(const InvoiceHeader &header, std::optional<qint64> tenderedCash = std::nullopt);

} // namespace bazarnova
