#pragma once

#include "invoices/LineGrid.h"
#include "invoices/ScanInput.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

class QLineEdit;
#include <optional>

namespace bazarnova {

class Messages;

// The columns an invoice grid can show: the row number, the goods name and the line's number cells.
enum class GridField { Row, Name, Count, PurchasePrice, SalePrice, Total };

struct GridColumn {
    GridField field;
    QString heading;
    int width = 0; // 0: takes the width left over
};

// What differs between the four entry screens' grids: their columns (the last price
// column is where a line is completed), whether goods names are typed, and where Enter
// and Ctrl take the cursor. The kind's rules say whether a count is checked against the
// stock, and with which message.
struct LineGridPolicy {
    QList<GridColumn> columns;
    bool namesTyped = false;
    // Enter passes over these columns when they are already filled, so that the cursor
    // lands where the line still needs typing.
    QList<GridField> passedWhenFilled;
    // A price of 0 in this column, passed over, passes over the filled prices after it
    // too: the line is completed at once.
    std::optional<GridField> zeroPassesOn;
    // A line completed on the last row leaves the cursor on that row's goods name; the
    // discount is reached by its command (or Enter on the line total). Otherwise the
    // focus goes on to the discount.
    bool staysOnLastRow = false;
    // Ctrl moves back one column as far as this one; from there to this column of the
    // row above, and from row 1 out of the grid.
    GridField firstColumnBack = GridField::Name;
    GridField backIntoRowAbove = GridField::Total;
    // An outgoing kind's count is checked against the stock on hand on leaving the count
    // and again when the line is completed; or only when it is completed, finished lines
    // too. A count set back to the stock leaves the cursor in this column.
    bool stockCheckedOnCount = true;
    GridField afterStockRefusal = GridField::Count;
};

// The rows of an open invoice as a table; the row number and cells come from the LineGrid,
// which stays the one place the lines live: its numbers are shown here as text, and text
// typed into a number cell is read into the line once, when the edit is committed.
class LineGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LineGridModel(LineGrid &grid, QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    GridField field(int column) const { return m_columns[column].field; }
    int columnOf(GridField field) const;
    QString text(int row, GridField field) const;
    // What the next key typed into the cell goes on from: the text being typed there, or the
    // one last typed there while the cell still shows what it became (a commit that left the
    // cursor where it was: a question asked, the focus away and back), else what it shows.
    QString typedText(int row, GridField field) const;
    // A goods name, typed or looked up.
    void setName(int row, const QString &name);
    // Text being typed into a row's number cell: shown there until commitEdit reads it into the line.
    void setEditText(int row, GridField field, const QString &text);
    // The typed text read into its line (its number, empty, or a text that does not read as one).
    void commitEdit();
    void clear(int row, GridField field);
    // Everything may have changed (a line removed, goods picked).
    void refresh();
    // One empty row more at the end of the grid; false when it has as many as it may.
    bool addRow();
    // Digits being scanned into a row's goods name: shown there (over a name it has), never
    // a goods name of the line until they are looked up. An empty text shows nothing.
    void setScanText(int row, const QString &digits);

private:
    void changed(int row, GridField field);

    LineGrid &m_grid;
    QList<GridColumn> m_columns;
    int m_editRow = -1;
    GridField m_editField = GridField::Row;
    QString m_editText;
    // The cell's last typed text once committed, and what the cell showed then.
    int m_typedRow = -1;
    GridField m_typedField = GridField::Row;
    QString m_typedText;
    QString m_typedShown;
    int m_scanRow = -1;
    QString m_scanText;
};

// What the screen made of digits scanned (or a code typed) into an empty goods name.
enum class ScanOutcome {
    Refused,         // no such goods, or none in stock: the message was shown
    Placed,          // the row took the goods with its count
    PlacedOverStock, // the row took them with the count cut to the stock (message shown)
    AddedToRow,      // another row of the same goods counted them
    TypedName,       // not a scan: a goods name of digits, typed by hand
};

// The line grid of an entry screen. It moves only by Enter (forward, with the checks of
// each column) and by the Ctrl key alone (back); arrows and Insert do nothing. Number
// columns take digits (written Latin), "." and Backspace; the goods name takes any text
// when names are typed. Keys type in the program's keyboard layout, and pasting types
// the clipboard's first line into the current cell.
class LineGridView : public QTableView {
    Q_OBJECT
public:
    LineGridView(LineGrid &grid, LineGridPolicy policy, Messages &messages, QWidget *parent = nullptr);

    LineGridModel *lineModel() const { return m_model; }
    void setEditable(bool editable);
    int currentLine() const;
    // Reads what was typed into the current cell into its line: the screen calls it before it
    // reads the grid from a command, with the cursor still in the grid.
    void commitEdit() { m_model->commitEdit(); }
    // Puts the cursor on a row's cell and the focus in the grid.
    void moveTo(int row, GridField field);
    // The cursor on a line's number cell, the focus in the grid: where a refused line is put right.
    void showCell(int row, LineCell cell);
    // Called when Enter leaves a typed goods name: true when the row may go on to the count
    // (the handler filled its price and stock), false to stay.
    void setTypedNameHandler(std::function<bool(int row)> handler) { m_typedName = std::move(handler); }
    // Called when Enter ends digits typed into an empty goods name (a scanner types a
    // barcode and Enter): the screen looks them up and fills the row, or says why not.
    void setScanHandler(std::function<ScanOutcome(int row, const QString &digits)> handler)
    {
        m_scanned = std::move(handler);
    }

signals:
    // Enter on an empty goods name: the screen opens the goods picker for this row.
    void goodsWanted(int row);
    // A line total was computed: the screen recomputes its totals.
    void lineCompleted(int row);
    // Enter after the last row, and Ctrl before the first column of row 1.
    void leftForward();
    void leftBackward();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // burst: the keys before this Enter came as a scanner types them.
    void enter(bool burst = false);
    // Enter leaves a column of the row: on to the next column that needs typing, or the
    // line is completed.
    void advance(int row, GridField from);
    void completeLine(int row);
    // The first of the count and price columns before this one that is still empty.
    std::optional<GridField> firstEmptyBefore(int row, GridField field) const;
    void back();
    void type(const QString &text);
    void paste();
    void editCell(const std::function<QString(const QString &)> &change);
    void backspace();
    bool isEditableField(GridField field) const;
    bool isFilled(int row, GridField field) const;
    void afterLastColumn(int row);
    // Enter after a scan: true when it was dealt with, false to go on as with a typed name.
    // burst: the digits came as a scanner types them.
    bool lookUpScan(int row, bool burst);
    // Where a scan over a filled goods name goes: the first row after it with no goods, a
    // row more, or (no row more allowed) an empty row above; -1: none.
    int rowForScan(int row);
    void setScan(const QString &digits);
    // The text being scanned, taken out of the cell.
    QString takeScan();
    // The stock check of the outgoing kinds; shows the kind's message when it set the count back.
    bool countWithinStock(int row, bool finishedToo = false);

    LineGrid &m_grid;
    LineGridPolicy m_policy;
    Messages &m_messages;
    LineGridModel *m_model;
    std::function<bool(int)> m_typedName;
    std::function<ScanOutcome(int, const QString &)> m_scanned;
    QString m_scan; // digits typed into the current row's goods name, to be looked up
    KeyBurst m_burst;
    bool m_editable = true;
    bool m_typing = false;    // the current cell has been typed into since the cursor came
    bool m_nameTyped = false; // the goods name of the current row was typed, not picked
    bool m_ctrlAlone = false; // Ctrl is down and no other key came: its release moves back
};

// Keeps a scanner's burst (KeyBurst) out of a box that takes digits but is no goods name, the
// discount: its digits are taken back, its Enter goes nowhere, and refused says so. Made after
// the box's other key handlers (a FocusChain), so that it sees the keys first.
class ScanRefusal : public QObject {
public:
    ScanRefusal(QLineEdit *box, std::function<void()> refused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    std::function<void()> m_refused;
    KeyBurst m_burst;
    QString m_before;
};

} // namespace bazarnova
