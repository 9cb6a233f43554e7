#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

class QSqlQueryModel;

namespace bazarnova {

// The read-only list of a catalogue screen: whole rows, one at a time, filled from a
// query (rows are fetched as the list scrolls, so a large result costs little).
class ListGrid : public QTableView {
    Q_OBJECT
public:
    // One heading for each of the query's first columns; later columns stay hidden.
    explicit ListGrid(const QStringList &headings, QWidget *parent = nullptr);

    void show(QSqlQuery &&rows);
    void showTexts(const QStringList &texts); // a list of plain texts (one column)
    int rowCountShown() const;
    // Makes a row current, fetching rows up to it; false (nothing changed) past the end.
    bool selectRow(int row);
    // The last row current, every row fetched; false for an empty list.
    bool selectLastRow();
    // The current row's values, or an empty record when the list is empty.
    QSqlRecord currentRecord() const;
    QString currentText(int column = 0) const;

signals:
    // Enter, or a double-click, on a row.
    void chosen();
    // A character typed in the list (Enter included), for lists that pick on any key.
    void typed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void afterFill();

    QStringList m_headings;
    QSqlQueryModel *m_model;
};

} // namespace bazarnova
