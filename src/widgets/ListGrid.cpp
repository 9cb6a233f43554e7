#include "widgets/ListGrid.h"

#include "values/Amount.h"
#include "widgets/ListExport.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

namespace bazarnova {

namespace {

// Rows read at a time while the list scrolls: a screenful and more.
constexpr int kBatch = 256;

} // namespace

// The rows of the list over the query that found them: the query keeps the rows read so
// far, and the columns pick their fields from them by name.
class ListGrid::Rows : public QAbstractTableModel {
public:
    Rows(const QList<ListColumn> &columns, QObject *parent)
        : QAbstractTableModel(parent), m_columns(columns), m_fieldOf(columns.size(), -1)
    {
    }

    // Replaces the rows: the first batch of them, or all of them.
    void fill(QSqlQuery &&rows, bool all)
    {
        beginResetModel();
        m_texts.clear();
        m_query = std::move(rows);
        const QSqlRecord fields = m_query.record();
        for (qsizetype column = 0; column < m_columns.size(); ++column)
            m_fieldOf[column] = fields.indexOf(m_columns[column].field);
        m_count = 0;
        m_atEnd = !m_query.isActive() || !m_query.isSelect();
        m_count = available(all ? -1 : kBatch);
        endResetModel();
    }

    void fillTexts(const QStringList &texts)
    {
        beginResetModel();
        m_query = QSqlQuery();
        m_atEnd = true;
        m_texts = texts;
        m_count = int(texts.size());
        endResetModel();
    }

    // Reads rows until there are `wanted` of them (all of them for -1), and adds them
    // to the list in one insertion.
    void readUpTo(int wanted)
    {
        const int now = available(wanted);
        if (now <= m_count)
            return;
        beginInsertRows({}, m_count, now - 1);
        m_count = now;
        endInsertRows();
    }

    QSqlRecord record(int row) const
    {
        if (row < 0 || row >= m_count || !m_query.seek(row))
            return {};
        return m_query.record();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const ListColumn &column = m_columns[index.column()];
        if (role == Qt::TextAlignmentRole && column.alignment) {
            const Qt::Alignment vertical =
                column.alignment & Qt::AlignVertical_Mask ? Qt::Alignment() : Qt::AlignVCenter;
            return int(column.alignment | vertical);
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (!m_query.isActive())
            return index.column() == 0 ? QVariant(m_texts.value(index.row())) : QVariant();
        const int field = m_fieldOf[index.column()];
        if (field < 0 || !m_query.seek(index.row()))
            return {};
        const QVariant value = m_query.value(field);
        if (column.isAmount && !value.isNull())
            return amountText(value.toLongLong());
        return value;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns[section].caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    bool summed(int column) const { return column >= 0 && column < m_columns.size() && m_columns[column].summed; }

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && !m_atEnd; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid())
            readUpTo(m_count + kBatch);
    }

private:
    // How many rows there are up to `wanted` (all for -1), reading those not read yet.
    int available(int wanted)
    {
        if (m_atEnd)
            return m_count;
        if (wanted > 0 && m_query.seek(wanted - 1))
            return wanted;
        m_atEnd = true;
        return m_query.last() ? m_query.at() + 1 : 0;
    }

    QList<ListColumn> m_columns;
    QList<int> m_fieldOf;      // for each column, its field in the rows (-1: not there)
    mutable QSqlQuery m_query; // moved along the rows it holds while they are read
    QStringList m_texts;
    int m_count = 0;
    bool m_atEnd = true;
};

ListGrid::ListGrid(const QList<ListColumn> &columns, QWidget *parent)
    : QTableView(parent), m_rows(new Rows(columns, this)), m_export(new QAction(ListExportTexts::Command, this))
{
    // Not among the list's actions (those are the screen's commands): its entry is added to
    // the menu as it opens, and its key is a shortcut of its own.
    m_export->setShortcut(exportKey());
    connect(m_export, &QAction::triggered, this, &ListGrid::exportRows);
    m_exportShortcut = new QShortcut(exportKey(), this, this, &ListGrid::exportRows, Qt::WidgetWithChildrenShortcut);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setLocale(QLocale::c()); // numbers in Latin digits, as the entry boxes write them
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // By default no column may be narrower than the font's widest glyph, which in the
    // Persian font is wider than a code needs.
    horizontalHeader()->setMinimumSectionSize(4 * fontMetrics().averageCharWidth());
    setModel(m_rows);
    for (qsizetype column = 0; column < columns.size(); ++column) {
        if (columns[column].width > 0)
            horizontalHeader()->resizeSection(int(column), columns[column].width);
        setColumnHidden(int(column), columns[column].sheetOnly);
    }
    const bool spareWidthGiven =
        std::any_of(columns.cbegin(), columns.cend(), [](const ListColumn &c) { return c.takesSpareWidth; });
    if (spareWidthGiven) {
        horizontalHeader()->setStretchLastSection(false);
        // The columns fit the rows in sight: by default the header measures a thousand rows
        // (laying out each cell's text) at every search, many times the search itself.
        horizontalHeader()->setResizeContentsPrecision(0);
        for (qsizetype column = 0; column < columns.size(); ++column)
            horizontalHeader()->setSectionResizeMode(int(column), columns[column].takesSpareWidth
                                                                      ? QHeaderView::Stretch
                                                                      : QHeaderView::ResizeToContents);
    }
    connect(this, &QTableView::doubleClicked, this, &ListGrid::chosen);
}

void ListGrid::show(QSqlQuery &&rows, Fetch fetch)
{
    const QList<int> widths = columnWidths();
    m_rows->fill(std::move(rows), fetch == Fetch::All);
    afterFill(widths);
}

void ListGrid::showTexts(const QStringList &texts)
{
    const QList<int> widths = columnWidths();
    m_rows->fillTexts(texts);
    afterFill(widths);
}

QList<int> ListGrid::columnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < m_rows->columnCount(); ++column)
        widths << horizontalHeader()->sectionSize(column);
    return widths;
}

void ListGrid::afterFill(const QList<int> &widths)
{
    // The header lays its sections out anew with the rows; the columns keep their widths
    // (the last one stretches to the edge).
    for (int column = 0; column + 1 < widths.size(); ++column)
        if (horizontalHeader()->sectionResizeMode(column) == QHeaderView::Interactive)
            horizontalHeader()->resizeSection(column, widths[column]);
    if (m_rows->rowCount() > 0)
        setCurrentIndex(m_rows->index(0, 0));
}

bool ListGrid::selectRow(int row)
{
    if (row >= m_rows->rowCount())
        m_rows->readUpTo(row + 1);
    if (row < 0 || row >= m_rows->rowCount())
        return false;
    setCurrentIndex(m_rows->index(row, 0));
    scrollTo(currentIndex());
    return true;
}

bool ListGrid::selectLastRow()
{
    m_rows->readUpTo(-1);
    return selectRow(m_rows->rowCount() - 1);
}

int ListGrid::rowCountShown() const
{
    return m_rows->rowCount();
}

QSqlRecord ListGrid::currentRecord() const
{
    if (!currentIndex().isValid())
        return {};
    return m_rows->record(currentIndex().row());
}

QString ListGrid::currentText(int column) const
{
    if (!currentIndex().isValid())
        return {};
    return m_rows->index(currentIndex().row(), column).data().toString();
}

QKeySequence ListGrid::exportKey()
{
    return QKeySequence(Qt::Key_F12);
}

void ListGrid::exportKeyWorksIn(QWidget *area)
{
    delete m_exportShortcut;
    m_exportShortcut = new QShortcut(exportKey(), area, this, &ListGrid::exportRows, Qt::WidgetWithChildrenShortcut);
}

bool ListGrid::showMenu(QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || contextMenuPolicy() == Qt::PreventContextMenu
        || contextMenuPolicy() == Qt::NoContextMenu || contextMenuPolicy() == Qt::CustomContextMenu)
        return false;
    QMenu menu(this);
    menu.addActions(actions());
    if (!actions().isEmpty())
        menu.addSeparator();
    menu.addAction(m_export);
    menu.exec(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

bool ListGrid::event(QEvent *event)
{
    return showMenu(event) || QTableView::event(event);
}

bool ListGrid::viewportEvent(QEvent *event)
{
    return showMenu(event) || QTableView::viewportEvent(event);
}

void ListGrid::exportRows()
{
    m_rows->readUpTo(-1);
    exportListRows(*m_rows, window()->windowTitle(), m_period ? m_period() : QString(),
                   [this](int column) { return m_rows->summed(column); });
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool character = !event->text().isEmpty() && event->text()[0].isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (enter || character) {
        emit typed();
        if (enter)
            emit chosen();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace bazarnova
