// The rows of invoices: headers (Data_FactKh1), lines (Data_FactKh2) and the stock and prices of their goods.
#pragma once

#include "data/BoundStatement.h"
#include "data/Operation.h"
#include "values/Quantity.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace bazarnova {

// The columns of an invoice list (InvoiceListRows), as a register shows and reads them.
namespace InvoiceListColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Date = QStringLiteral("DateS");
inline const QString Name = QStringLiteral("NameF");
inline const QString Family = QStringLiteral("FamilyF");
inline const QString Paid = QStringLiteral("PP");
inline const QString PaidView = QStringLiteral("PPView");
inline const QString Remainder = QStringLiteral("Rem");
inline const QString RemainderView = QStringLiteral("RemView");
inline const QString Count = QStringLiteral("SumT");
inline const QString Total = QStringLiteral("SumP");
inline const QString TotalView = QStringLiteral("SumPView");
// The invoice's VAT, on lists that ask for it (null on an invoice without).
inline const QString Vat = QStringLiteral("VatSum");
// Empty on a row that is no invoice (a register's blank row).
inline const QString Row = QStringLiteral("R");
} // namespace InvoiceListColumns

// The fields of a line as a printed invoice names them.
namespace InvoiceLineFields {
inline const QString Goods = QStringLiteral("N1");
inline const QString PurchasePrice = QStringLiteral("N2");
inline const QString SalePrice = QStringLiteral("N3");
inline const QString Count = QStringLiteral("N4");
inline const QString Total = QStringLiteral("N5");
} // namespace InvoiceLineFields

// A header as it is stored; type is the invoice kind's stored number.
struct InvoiceHeaderRow {
    int type = 0;
    qint64 code = 0;
    double number = 0;
    QString date; // yyyy/mm/dd
    QString name;
    QString family;
    std::optional<qint64> party;
    QString discount;
    QString description;
    qint64 paid = 0;
    qint64 remainder = 0;
    qint64 total = 0;
    Quantity count;
    std::optional<qint64> cost; // the purchase cost of the goods sold or returned (written only)
    int month = 0;              // the month and day it is stored with, its lines' key
    int day = 0;
};

// The number cells of a line.
enum class LineCell { PurchasePrice, SalePrice, Count, Total };

// A line as it is stored: its numbers, each as the text the grid shows (N2–N5: amounts with
// separators, the count in its shortest text), the total as a number too (N6). Empty is no
// number. A text that does not read as its number (an older year file's, or typed so) is kept
// in unreadable while its number is empty, so that it is shown and written back as it was and
// the rules can refuse it; a number given to the cell replaces it.
struct InvoiceLineRow {
    QString goods;
    std::optional<qint64> purchasePrice;
    std::optional<qint64> salePrice;
    std::optional<Quantity> count;
    std::optional<qint64> total;
    std::array<QString, 4> unreadable; // by LineCell
};

bool hasNumber(const InvoiceLineRow &line, LineCell cell);
// No goods and no cell filled: a row of the grid that is not stored.
bool isBlank(const InvoiceLineRow &line);
// The text the cell holds instead of a number; empty when it holds a number or nothing.
QString unreadableText(const InvoiceLineRow &line, LineCell cell);
// The cell's text as shown and stored: its number's text, its unreadable text, or empty.
QString lineText(const InvoiceLineRow &line, LineCell cell);
// The cell read from a text, once: empty (blank text), its number, or an unreadable text.
void readLineText(InvoiceLineRow &line, LineCell cell, const QString &text);
// A line read from its stored (or shown) texts.
InvoiceLineRow lineFromTexts(const QString &goods, const QString &purchasePrice, const QString &salePrice,
                             const QString &count, const QString &total);

// A goods as a store reads it: its stock on hand and its purchase price.
struct GoodsStockRow {
    Quantity stock;
    qint64 purchasePrice = 0;
};

// The new stock of a goods, and with a purchase the prices it sets.
struct GoodsStockWrite {
    QString goods;
    Quantity stock;
};
struct GoodsStockAndPricesWrite {
    QString goods;
    Quantity stock;
    qint64 salePrice = 0;
    QString salePriceView;
    qint64 purchasePrice = 0;
};

// A line of an invoice or of one of its returns, for what is left to return.
struct ReturnableLineRow {
    QString goods;
    Quantity count; // 0 for a count that is not a quantity
    int type = 0;
};

// The last invoice of a type, and whether the type holds the asked-for code already.
struct LastInvoiceRow {
    qint64 code = 0;
    double number = 0;
    bool codeTaken = false;
};

// Invoices and their goods' stock: one object per store, its statements prepared once.
class InvoiceRows {
public:
    explicit InvoiceRows(QSqlDatabase db);
    ~InvoiceRows();
    InvoiceRows(const InvoiceRows &) = delete;
    InvoiceRows &operator=(const InvoiceRows &) = delete;

    // Other tills may write the books meanwhile (a server's year); a year file is this program's alone.
    bool sharedWithTills() const;

    std::optional<LastInvoiceRow> lastOfType(int type, qint64 code = 0) const;
    // The numbers, not their display copies: files from older installations lack those.
    std::optional<InvoiceHeaderRow> header(int type, qint64 code) const;
    // The invoice's stored rows in grid order.
    QList<InvoiceLineRow> lines(int type, qint64 code) const;
    // The lines of the invoice of originalType and originalCode, and those of the returns of
    // returnType against it (their number is its code) but the return returnCode.
    QList<ReturnableLineRow> returnableLines(int originalType, qint64 originalCode, int returnType,
                                             qint64 returnCode) const;

    // One goods (none when it is not in the catalogue or the read failed).
    std::optional<GoodsStockRow> goods(const QString &name);
    // Several goods at once, by name; none when the read failed. Names not found are left out.
    std::optional<QHash<QString, GoodsStockRow>> goods(const QStringList &names);
    // The stocks on hand of the goods, in one read.
    QHash<QString, Quantity> stocks(const QStringList &names) const;

    // Prepares ahead what a store runs: on a server each is a round trip that would keep the
    // other tills waiting if made under the lock. One that fails here fails where it runs.
    // `returns`: the store reads what the returned invoice holds (returnableLines).
    void prepareStore(bool change, bool setsPrices, bool returns);

    bool insertHeader(Operation &operation, const InvoiceHeaderRow &header);
    bool updateHeader(Operation &operation, const InvoiceHeaderRow &header);
    // The filled lines under the header's key, numbered from 1 in order; empty rows are not stored.
    bool insertLines(Operation &operation, const InvoiceHeaderRow &header, const QList<InvoiceLineRow> &lines);
    bool deleteLines(Operation &operation, int type, qint64 code);
    // The header and its lines, by the key they are stored with.
    bool deleteInvoice(Operation &operation, int type, qint64 code, int month, int day);
    bool setStocks(Operation &operation, const QList<GoodsStockWrite> &stocks);
    bool setStocksAndPrices(Operation &operation, const QList<GoodsStockAndPricesWrite> &stocks);

private:
    struct Statements;
    QSqlDatabase m_db;
    std::unique_ptr<Statements> m_statements;
};

// What an invoice list holds by what is left to pay (Rem).
enum class InvoiceListSettlement { Settled, Unsettled, Any };

// The invoices of one type in a date range, ordered by date and code (the InvoiceListColumns,
// then PP, SumP, Rem); condition adds the search's own conditions on those columns.
class InvoiceListRows {
public:
    explicit InvoiceListRows(QSqlDatabase db) : m_db(std::move(db)) {}
    // withVat: with each invoice's VAT (InvoiceListColumns::Vat).
    QSqlQuery list(int type, int fromKey, int toKey, InvoiceListSettlement settlement,
                   const std::function<void(BoundStatement &)> &condition, bool withVat = false) const;

private:
    QSqlDatabase m_db;
};

} // namespace bazarnova
