#include "widgets/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace bazarnova {

ListGrid::ListGrid(const QStringList &headings, QWidget *parent)
    : QTableView(parent), m_headings(headings), m_model(new QSqlQueryModel(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setLocale(QLocale::c()); // numbers in Latin digits, as the entry boxes write them
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setModel(m_model);
    connect(this, &QTableView::doubleClicked, this, &ListGrid::chosen);
}

void ListGrid::show(QSqlQuery &&rows)
{
    if (model() != m_model)
        setModel(m_model);
    m_model->setQuery(std::move(rows));
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (column < m_headings.size())
            m_model->setHeaderData(column, Qt::Horizontal, m_headings[column]);
        setColumnHidden(column, column >= m_headings.size());
    }
    afterFill();
}

void ListGrid::showTexts(const QStringList &texts)
{
    auto *plain = qobject_cast<QStandardItemModel *>(model());
    if (!plain) {
        plain = new QStandardItemModel(this);
        setModel(plain);
    }
    plain->clear();
    plain->setHorizontalHeaderLabels(m_headings.mid(0, 1));
    for (const QString &text : texts)
        plain->appendRow(new QStandardItem(text));
    afterFill();
}

void ListGrid::afterFill()
{
    if (model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
}

bool ListGrid::selectRow(int row)
{
    while (row >= model()->rowCount() && model()->canFetchMore({}))
        model()->fetchMore({});
    if (row < 0 || row >= model()->rowCount())
        return false;
    setCurrentIndex(model()->index(row, 0));
    scrollTo(currentIndex());
    return true;
}

bool ListGrid::selectLastRow()
{
    while (model()->canFetchMore({}))
        model()->fetchMore({});
    return selectRow(model()->rowCount() - 1);
}

int ListGrid::rowCountShown() const
{
    return model()->rowCount();
}

QSqlRecord ListGrid::currentRecord() const
{
    if (model() != m_model || !currentIndex().isValid())
        return {};
    return m_model->record(currentIndex().row());
}

QString ListGrid::currentText(int column) const
{
    if (!currentIndex().isValid())
        return {};
    return model()->index(currentIndex().row(), column).data().toString();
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
