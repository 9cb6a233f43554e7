#include "invoices/ui/LineGridView.h"

#include "invoices/InvoiceEntry.h"
#include "invoices/ScanInput.h"
#include "kernel/Messages.h"
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/ScreenColours.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace bazarnova {

LineGridModel::LineGridModel(LineGrid &grid, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_columns(std::move(columns))
{
}

// A table has no child rows, so Qt expects 0 for any valid parent.
int LineGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int LineGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Gives -1 for a field that the policy's columns leave out; index() makes an invalid cell of that.
int LineGridModel::columnOf(GridField field) const
{
    for (int column = 0; column < m_columns.size(); ++column)
        if (m_columns[column].field == field)
            return column;
    return -1;
}

namespace {

std::optional<LineCell> cellOf(GridField field)
{
    switch (field) {
    case GridField::Count:
        return LineCell::Count;
    case GridField::PurchasePrice:
        return LineCell::PurchasePrice;
    case GridField::SalePrice:
        return LineCell::SalePrice;
    case GridField::Total:
        return LineCell::Total;
    case GridField::Row:
    case GridField::Name:
        break;
    }
    return std::nullopt;
}

GridField fieldOf(LineCell cell)
{
    switch (cell) {
    case LineCell::PurchasePrice:
        return GridField::PurchasePrice;
    case LineCell::SalePrice:
        return GridField::SalePrice;
    case LineCell::Count:
        return GridField::Count;
    case LineCell::Total:
        break;
    }
    return GridField::Total;
}

PriceField priceFieldOf(GridField field)
{
    return field == GridField::SalePrice ? PriceField::Sale : PriceField::Purchase;
}

} // namespace

QString LineGridModel::text(int row, GridField field) const
{
    if (field == GridField::Row)
        return QString::number(row + 1);
    if (field == GridField::Name)
        return m_grid.row(row).goods;
    if (row == m_editRow && field == m_editField)
        return m_editText;
    return m_grid.row(row).text(*cellOf(field));
}

QString LineGridModel::typedText(int row, GridField field) const
{
    if (field != GridField::Name && row == m_typedRow && field == m_typedField && text(row, field) == m_typedShown)
        return m_typedText;
    return text(row, field);
}

void LineGridModel::changed(int row, GridField field)
{
    const QModelIndex cell = index(row, columnOf(field));
    emit dataChanged(cell, cell);
}

void LineGridModel::setName(int row, const QString &name)
{
    m_grid.row(row).goods = name;
    changed(row, GridField::Name);
}

void LineGridModel::setEditText(int row, GridField field, const QString &text)
{
    if (!cellOf(field))
        return;
    if (row != m_editRow || field != m_editField)
        commitEdit();
    m_editRow = row;
    m_editField = field;
    m_editText = text;
    changed(row, field);
}

void LineGridModel::commitEdit()
{
    const int row = std::exchange(m_editRow, -1);
    if (row < 0 || row >= rowCount())
        return;
    m_grid.row(row).setText(*cellOf(m_editField), m_editText);
    m_typedRow = row;
    m_typedField = m_editField;
    m_typedText = m_editText;
    m_typedShown = text(row, m_editField);
    changed(row, m_editField);
}

void LineGridModel::clear(int row, GridField field)
{
    if (row == m_editRow && field == m_editField)
        m_editRow = -1;
    if (const std::optional<LineCell> cell = cellOf(field)) {
        m_grid.row(row).clear(*cell);
        changed(row, field);
    }
}

void LineGridModel::refresh()
{
    m_typedRow = -1; // the rows may be other lines now
    if (rowCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool LineGridModel::addRow()
{
    const int row = rowCount();
    if (row >= LineGrid::kMaxRows)
        return false;
    beginInsertRows({}, row, row);
    m_grid.addRow();
    endInsertRows();
    return true;
}

void LineGridModel::setScanText(int row, const QString &digits)
{
    const int before = m_scanRow;
    m_scanRow = digits.isEmpty() ? -1 : row;
    m_scanText = digits;
    // Both the row that showed digits and the one that shows them now are redrawn. When a scan on
    // row 2 is cleared, the pair is 2 and -1, and only row 2 is announced.
    for (const int changed : {before, m_scanRow})
        if (changed >= 0 && changed < rowCount()) {
            const QModelIndex cell = index(changed, columnOf(GridField::Name));
            emit dataChanged(cell, cell);
        }
}

QVariant LineGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridField field = m_columns[index.column()].field;
    if (role == Qt::DisplayRole && field == GridField::Name && index.row() == m_scanRow)
        return m_scanText;
    if (role == Qt::DisplayRole)
        return text(index.row(), field);
    if (role == Qt::TextAlignmentRole)
        return int(field == GridField::Name ? Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns[section].heading;
    return QAbstractTableModel::headerData(section, orientation, role);
}

LineGridView::LineGridView(LineGrid &grid, LineGridPolicy policy, Messages &messages, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_policy(std::move(policy)), m_messages(messages)
{
    // The policy parameter has been moved from by now, so the columns must come from m_policy.
    m_model = new LineGridModel(grid, m_policy.columns, this);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setLocale(QLocale::c());
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(26);
    for (int column = 0; column < m_policy.columns.size(); ++column) {
        const int width = m_policy.columns[column].width;
        // A width of 0 or less marks a column that shares the space left over by the fixed ones.
        if (width > 0)
            setColumnWidth(column, width);
        else
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    // The cell under the cursor in the focus colour, as every entry box is.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, kFocusColour);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);
    setEditable(true);
    // Pasting types into the cell under the cursor, by the keys and on the context menu
    // as in every text box (the caption is Qt's own, as the text boxes' menus show it).
    auto *paste = new QAction(QCoreApplication::translate("QLineEdit", "&Paste"), this);
    paste->setObjectName(QStringLiteral("paste"));
    paste->setShortcuts(QKeySequence::Paste);
    // The shortcut works only while the grid itself has the focus, so the screen's text boxes keep
    // their own paste.
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(paste, &QAction::triggered, this, &LineGridView::paste);
    addAction(paste);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    moveTo(0, GridField::Name);
}

// When not editable, editCell and enter turn back at once, while Ctrl still steps backward through
// the cells.
void LineGridView::setEditable(bool editable)
{
    m_editable = editable;
    // Typed into cell by cell: the program's keyboard layout maps its keys as a text box's.
    KeyboardLayout::setTakesText(this, editable);
}

int LineGridView::currentLine() const
{
    return currentIndex().isValid() ? currentIndex().row() : 0;
}

void LineGridView::moveTo(int row, GridField field)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex cell = m_model->index(row, m_model->columnOf(field));
    takeScan();
    m_model->commitEdit();
    setCurrentIndex(cell);
    scrollTo(cell);
    m_typing = false;
}

void LineGridView::showCell(int row, LineCell cell)
{
    moveTo(row, fieldOf(cell));
    setFocus();
}

// The digits are kept beside the line, not in it, and the model is told which row shows them. An
// empty string ends the scan.
void LineGridView::setScan(const QString &digits)
{
    m_scan = digits;
    m_model->setScanText(currentLine(), digits);
}

QString LineGridView::takeScan()
{
    const QString scanned = m_scan;
    if (!scanned.isEmpty())
        setScan(QString());
    return scanned;
}

void LineGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_model->commitEdit(); // what was typed into the cell left stays in its line
    takeScan();
    m_typing = false;
    if (current.row() != previous.row())
        m_nameTyped = false;
}

void LineGridView::focusOutEvent(QFocusEvent *event)
{
    m_model->commitEdit();
    QTableView::focusOutEvent(event);
}

bool LineGridView::isEditableField(GridField field) const
{
    switch (field) {
    case GridField::Row:
    case GridField::Total:
        return false;
    case GridField::Name:
        return m_policy.namesTyped;
    default:
        return true;
    }
}

// Blanks alone count as empty, but a 0 is a value.
bool LineGridView::isFilled(int row, GridField field) const
{
    return !m_model->text(row, field).trimmed().isEmpty();
}

void LineGridView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool burst = m_burst.enter(event->timestamp());
        if (!(event->modifiers() & ~Qt::KeypadModifier)) {
            enter(burst);
            return;
        }
        event->ignore(); // Ctrl+Enter and the like are the screen's
        return;
    }
    m_burst.typed(event->text(), event->timestamp());
    if (key == Qt::Key_Control) {
        m_ctrlAlone = true;
        return;
    }
    m_ctrlAlone = false;
    if (key == Qt::Key_Backspace) {
        backspace();
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && KeyboardLayout::isTypedCharacter(text[0])) {
        type(text);
        return;
    }
    // Arrows, Insert, Page keys, Home and End do not move the cursor; function keys and
    // Esc belong to the screen.
    event->ignore();
}

bool LineGridView::event(QEvent *event)
{
    // Ctrl+Insert and the like reach the screen as shortcuts, never as key presses here.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control)
        m_ctrlAlone = false;
    return QTableView::event(event);
}

void LineGridView::keyReleaseEvent(QKeyEvent *event)
{
    // The exchange clears the mark while reading it, so one press gives one step back.
    if (event->key() == Qt::Key_Control && std::exchange(m_ctrlAlone, false)) {
        back();
        return;
    }
    QTableView::keyReleaseEvent(event);
}

void LineGridView::editCell(const std::function<QString(const QString &)> &change)
{
    const int row = currentLine();
    const GridField field = m_model->field(currentIndex().column());
    if (!m_editable || !isEditableField(field))
        return;
    // The first key in a cell replaces what it held; the next ones change what was typed.
    const QString typed = change(m_typing ? m_model->typedText(row, field) : QString());
    m_typing = true;
    if (field != GridField::Name) {
        m_model->setEditText(row, field, typed);
        return;
    }
    m_model->setName(row, typed);
    m_nameTyped = true;
}

void LineGridView::type(const QString &text)
{
    const GridField field = m_model->field(currentIndex().column());
    if (field == GridField::Name && m_editable && m_scanned) {
        // Digits into a goods name are a scan (or a code), whether names are typed or not: over
        // a filled name Enter tells a scanner from a name of digits typed over it. A scanner on
        // the Persian layout types Persian digits.
        const std::optional<QString> digits = scannedDigits(text);
        if (digits && (!m_scan.isEmpty() || !m_typing || !isFilled(currentLine(), GridField::Name))) {
            setScan(m_scan + *digits);
            return;
        }
        // Letters after digits make a typed name of them all, where names are typed.
        if (!m_scan.isEmpty()) {
            if (!m_policy.namesTyped)
                return;
            const QString typed = takeScan();
            editCell([&](const QString &) { return typed; });
        }
    }
    QString accepted;
    if (field == GridField::Name) {
        accepted = text;
    } else {
        for (const QChar c : text)
            if (const std::optional<QChar> kept = NumericKeyFilter(c); kept && (kept->isDigit() || *kept == '.'))
                accepted += *kept;
    }
    if (!accepted.isEmpty())
        editCell([&](const QString &before) { return before + accepted; });
}

void LineGridView::paste()
{
    // A cell holds one line: the clipboard's first, without tabs or other control characters.
    QString text = QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0);
    text.removeIf([](QChar c) { return !KeyboardLayout::isTypedCharacter(c); });
    if (!text.isEmpty())
        type(text);
}

void LineGridView::backspace()
{
    if (!m_scan.isEmpty()) {
        setScan(m_scan.chopped(1));
        return;
    }
    // As the first key in a cell it clears the whole value, because editCell then passes an empty
    // string. The test for empty is needed since chopped must not be asked for more characters
    // than there are.
    editCell([](const QString &before) { return before.chopped(before.isEmpty() ? 0 : 1); });
}

// False means the count was over the stock and the user has been told, so the caller only has to
// place the cursor. The redraw is needed because the grid may have changed the count itself.
bool LineGridView::countWithinStock(int row, bool finishedToo)
{
    if (!m_grid.limitCountToStock(row, finishedToo))
        return true;
    m_messages.showInfo(rulesOf(m_grid.kind()).overStock);
    m_model->refresh();
    return false;
}

void LineGridView::enter(bool burst)
{
    if (!m_editable)
        return;
    m_model->commitEdit();
    const int row = currentLine();
    const GridField field = m_model->field(currentIndex().column());
    switch (field) {
    case GridField::Row:
        moveTo(row, GridField::Name);
        return;
    case GridField::Name:
        if (!m_scan.isEmpty() && lookUpScan(row, burst))
            return;
        if (!isFilled(row, GridField::Name)) {
            m_model->setName(row, QString());
            emit goodsWanted(row);
            return;
        }
        if (m_nameTyped && m_typedName && !m_typedName(row)) {
            m_typing = false; // the next key replaces the refused name
            return;
        }
        m_nameTyped = false;
        advance(row, GridField::Name);
        return;
    case GridField::Count:
        if (!isFilled(row, GridField::Count))
            return;
        if (m_policy.stockCheckedOnCount && !countWithinStock(row)) {
            moveTo(row, GridField::Count);
            return;
        }
        advance(row, GridField::Count);
        return;
    case GridField::PurchasePrice:
    case GridField::SalePrice:
        // A price shows its separators; one that does not read gets them too, as typed, until refused.
        if (GridLine &line = m_grid.row(row); !line.unreadableText(*cellOf(field)).isEmpty()) {
            QString &kept = line.unreadable[int(*cellOf(field))];
            kept = InsertThousands(StripThousands(kept.trimmed()));
            m_model->refresh();
        }
        advance(row, field);
        return;
    case GridField::Total:
        if (isFilled(row, GridField::Total))
            afterLastColumn(row);
        return;
    }
}

// Looks from the count up to, but not including, the given field. The goods name is not part of
// the check.
std::optional<GridField> LineGridView::firstEmptyBefore(int row, GridField field) const
{
    for (int column = m_model->columnOf(GridField::Count); column < m_model->columnOf(field); ++column)
        if (!isFilled(row, m_model->field(column)))
            return m_model->field(column);
    return std::nullopt;
}

void LineGridView::advance(int row, GridField from)
{
    bool passingOn = false; // a price of 0 was passed: the filled prices after it are too
    int column = m_model->columnOf(from) + 1;
    for (; m_model->field(column) != GridField::Total; ++column) {
        const GridField field = m_model->field(column);
        if (const std::optional<GridField> empty = firstEmptyBefore(row, field)) {
            moveTo(row, *empty);
            return;
        }
        const bool passed = passingOn || m_policy.passedWhenFilled.contains(field);
        if (!passed || !isFilled(row, field))
            break;
        if (field == m_policy.zeroPassesOn && m_grid.row(row).price(priceFieldOf(field)) == 0)
            passingOn = true;
    }
    if (m_model->field(column) == GridField::Total)
        completeLine(row);
    else
        moveTo(row, m_model->field(column));
}

void LineGridView::completeLine(int row)
{
    if (const std::optional<GridField> empty = firstEmptyBefore(row, GridField::Total)) {
        moveTo(row, *empty);
        return;
    }
    if (!countWithinStock(row, !m_policy.stockCheckedOnCount)) {
        moveTo(row, m_policy.afterStockRefusal);
        return;
    }
    std::optional<PriceField> refused;
    if (const Status computed = m_grid.computeLineTotal(row, &refused); !computed) {
        // The refused count or price is cleared and selected, so the next keys replace it,
        // and the line keeps no total that the sums would leave out.
        m_messages.showInfo(computed.error());
        const GridField field = !refused                       ? GridField::Count
                                : *refused == PriceField::Sale ? GridField::SalePrice
                                                               : GridField::PurchasePrice;
        m_model->clear(row, field);
        m_model->clear(row, GridField::Total);
        moveTo(row, field);
        emit lineCompleted(row);
        return;
    }
    m_model->refresh();
    emit lineCompleted(row);
    if (row + 1 == m_model->rowCount() && m_policy.staysOnLastRow)
        moveTo(row, GridField::Name);
    else
        afterLastColumn(row);
}

void LineGridView::afterLastColumn(int row)
{
    if (row + 1 < m_model->rowCount())
        moveTo(row + 1, GridField::Name);
    else
        emit leftForward();
}

int LineGridView::rowForScan(int row)
{
    for (int other = row + 1; other < m_model->rowCount(); ++other)
        if (!isFilled(other, GridField::Name))
            return other;
    if (m_model->addRow())
        return m_model->rowCount() - 1;
    for (int other = 0; other < row; ++other)
        if (!isFilled(other, GridField::Name))
            return other;
    return -1;
}

bool LineGridView::lookUpScan(int row, bool burst)
{
    const QString digits = takeScan();
    int target = row;
    if (isFilled(row, GridField::Name)) {
        // Digits a person typed over a name, where names are typed, are the new name; a
        // scan keeps the row's goods and goes on a row of its own.
        if (m_policy.namesTyped && !burst) {
            m_model->setName(row, digits);
            m_nameTyped = true;
            return false;
        }
        target = rowForScan(row);
    }
    const ScanOutcome outcome = m_scanned(target, digits);
    switch (outcome) {
    case ScanOutcome::TypedName:
        if (target == row) {
            m_model->setName(row, digits);
            m_nameTyped = true;
            return false;
        }
        if (target < 0) {
            m_messages.showInfo(EntryTexts::NoRowForScan.arg(m_model->rowCount()).arg(digits));
            break;
        }
        // Goods named by these digits, scanned over other goods: named on a row of their
        // own, where the next Enter looks them up.
        moveTo(target, GridField::Name);
        m_model->setName(target, digits);
        m_nameTyped = true;
        return true;
    case ScanOutcome::Refused:
        break;
    case ScanOutcome::AddedToRow:
        m_model->refresh();
        emit lineCompleted(row); // the totals follow the counted row
        break;
    case ScanOutcome::PlacedOverStock:
    case ScanOutcome::Placed:
        // Scans go on past the last row: a row more for the next one, not the discount box.
        if (target + 1 == m_model->rowCount())
            m_model->addRow();
        m_model->refresh();
        if (outcome == ScanOutcome::PlacedOverStock)
            moveTo(target, GridField::Count);
        else
            completeLine(target); // on to the first price still to type, or the next row
        return true;
    }
    // The cell is ready for the next scan.
    moveTo(row, GridField::Name);
    return true;
}

// Filled or not, the cell to the left is taken until the policy's first column is reached. From
// there row 2 leads to row 1, in the column the policy names for it, and row 0 leaves the grid.
void LineGridView::back()
{
    const int row = currentLine();
    const int column = currentIndex().column();
    if (column > m_model->columnOf(m_policy.firstColumnBack)) {
        setCurrentIndex(m_model->index(row, column - 1));
        return;
    }
    if (row > 0)
        setCurrentIndex(m_model->index(row - 1, m_model->columnOf(m_policy.backIntoRowAbove)));
    else
        emit leftBackward();
}

ScanRefusal::ScanRefusal(QLineEdit *box, std::function<void()> refused)
    : QObject(box), m_box(box), m_refused(std::move(refused))
{
    box->installEventFilter(this);
}

bool ScanRefusal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_burst.reset();
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        if (m_burst.typed(key->text(), key->timestamp()))
            m_before = m_box->text(); // what the box held before the burst, to give back
        return QObject::eventFilter(watched, event);
    }
    if (!m_burst.enter(key->timestamp()))
        return QObject::eventFilter(watched, event);
    m_box->setText(m_before);
    m_box->selectAll();
    m_refused();
    return true; // its Enter goes nowhere
}

} // namespace bazarnova
