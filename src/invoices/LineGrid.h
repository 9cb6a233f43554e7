#pragma once

#include "kernel/Messages.h"

#include "books/InvoiceKind.h"
#include "books/InvoiceRows.h"
#include "books/SettingsRows.h"
#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace bazarnova {

namespace InvoiceTexts {
inline const QString EmptyInvoice = QStringLiteral("در اين فاكتور هيچ كالايي درج نشده آيا ميخواهيد آن را حذف نماييد؟");
inline const QString Stored = QStringLiteral("اطلاعات به درستي ثبت شد");
inline const QString Changed = QStringLiteral("اطلاعات اين فاكتور به درستي اصلاح شد");
inline const QString Failed = MessageTexts::OperationFailed;
inline const QString Unreadable = QStringLiteral("اشتباه در محاسبه");
// A count or price below 0 given to a line (the grid's keys type none).
inline const QString NegativeNumber = QStringLiteral("عدد منفي پذيرفته نميشود");
} // namespace InvoiceTexts

// One row of an open invoice's grid: its goods and numbers (the line as stored), and the stock
// on hand of its goods when they were picked (for the count check of the outgoing kinds).
struct GridLine : InvoiceLineRow {
    Quantity stockOnHand;

    GridLine() = default;
    explicit GridLine(InvoiceLineRow line) : InvoiceLineRow(std::move(line)) {}

    bool isEmpty() const { return goods.isEmpty(); }
    std::optional<qint64> &price(PriceField field) { return field == PriceField::Sale ? salePrice : purchasePrice; }
    const std::optional<qint64> &price(PriceField field) const
    {
        return field == PriceField::Sale ? salePrice : purchasePrice;
    }
    // The cell holds its number or a text that does not read as one.
    bool isFilled(LineCell cell) const { return hasNumber(*this, cell) || !unreadable[int(cell)].isEmpty(); }
    QString unreadableText(LineCell cell) const { return bazarnova::unreadableText(*this, cell); }
    QString text(LineCell cell) const { return lineText(*this, cell); }
    void setText(LineCell cell, const QString &text) { readLineText(*this, cell, text); }
    void clear(LineCell cell) { readLineText(*this, cell, QString()); }
};

inline LineCell cellOf(PriceField field)
{
    return field == PriceField::Sale ? LineCell::SalePrice : LineCell::PurchasePrice;
}

// What a removed line leaves behind, so that a stored change can give its goods back.
struct DeletedLine {
    QString goods;
    Quantity count; // 0 for none
};

// The in-memory lines of the invoice open on an entry screen, in row order; the grid
// always keeps its row count, empty rows included.
class LineGrid {
public:
    static constexpr int kNameSlots = 97;
    // As many rows as the row-count setting allows.
    static constexpr int kMaxRows = SettingsLimits::MaxRows;

    LineGrid(InvoiceKind kind, int rowCount);

    InvoiceKind kind() const { return m_kind; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    GridLine &row(int index) { return m_rows[index]; }
    const GridLine &row(int index) const { return m_rows[index]; }
    void setRowCount(int rowCount);
    // One empty row more at the end; false when the grid has kMaxRows already.
    bool addRow();

    bool hasGoods() const;
    // A row that moves stock: goods name and count (and, on a purchase, the sale price) given.
    bool isStockRow(int index) const;
    // The line holds the price its total comes from (or a text in its place): the sale price
    // for sales and sale returns, the purchase price for purchases and purchase returns.
    bool hasUnitPrice(int index) const { return m_rows[index].isFilled(cellOf(rulesOf(m_kind).unitPrice)); }

    // For the outgoing kinds, on a line whose total is still empty (or on any line, when
    // finished lines are checked too): a count above the stock on hand when the goods were
    // picked becomes that stock; true when it did (the screen shows its kind's stock message).
    bool limitCountToStock(int index, bool finishedToo = false);

    // A price of the row that the kind keeps and that is not a whole-rial amount ("1.5"),
    // with the amount's own message; empty prices are left to the entry rules.
    struct PriceProblem {
        PriceField field;
        QString message;
    };
    std::optional<PriceProblem> priceProblem(int index) const;

    // count × unit price, rounded half to even, into the row.
    // Refused when the count or a kept price cannot be read or is below 0, or the total
    // passes the limit; *refused then says which price to correct (none: the count). A line
    // refused for a value that reads keeps no total, so that it and the sums agree.
    Status computeLineTotal(int index, std::optional<PriceField> *refused = nullptr);
    // Every line with goods, count and unit price computed again, so that a count or price
    // changed on a finished line without Enter through its price is not stored with the
    // old total; lines whose values cannot be read keep theirs (the totals report them), and
    // those refused otherwise (past the limit) have none.
    void recomputeLineTotals();

    struct Totals {
        Quantity count;        // sum of the counts
        qint64 price = 0;      // sum of the line totals
        QList<int> unreadable; // rows left out because a value is not a number
    };
    Outcome<Totals> totals() const;

    // The goods names by row, one slot a row for the first 97 rows.
    QStringList goodsNameSlots() const;

    // Removes a row: the rows below move up and an empty row is added at the end; the
    // goods and count go to the log (at most 97 entries are kept).
    void removeLine(int index, QList<DeletedLine> &log);

private:
    InvoiceKind m_kind;
    QList<GridLine> m_rows;
};

// The discount step: the total after a percentage (rounded half to even on the exact
// value) or an amount taken off the sum of the line totals.
Outcome<qint64> netTotal(qint64 lineTotalSum, const QString &discount, bool discountIsAmount);

} // namespace bazarnova
