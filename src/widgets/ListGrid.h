#pragma once

#include <QKeySequence>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <functional>

class QAbstractItemModel;
class QShortcut;

namespace bazarnova {

// One column of a list: its heading, the stored column it shows (a field of the rows
// the list is given, by name), and, where the list's defaults do not do, the width it
// starts with and how its cells are aligned. A list may give its spare width to the
// column the shop reads most (a name); its other columns then fit their contents. A
// column of whole rials without a display copy groups them by three as it shows them.
struct ListColumn {
    QString caption;
    QString field;
    int width = 0;
    Qt::Alignment alignment = {};
    bool takesSpareWidth = false;
    bool isAmount = false;
    bool summed = false;    // the list's sheet adds it up under the rows
    bool sheetOnly = false; // in the list's sheet, not on the screen (fields kept for another program)
};

// The read-only list of a screen: whole rows, one at a time, filled from a query. The
// columns are named; the other fields of the rows stay out of sight and are read
// through currentRecord(). Its export command (a key and a context-menu entry) saves the
// rows it shows as a sheet (widgets/ListExport.h).
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(const QList<ListColumn> &columns, QWidget *parent = nullptr);

    // How many of the rows are read when the list is filled: the first ones, with the
    // rest read as the list scrolls (a large result costs little), or all of them at
    // once (a list that is going to show its last row).
    enum class Fetch { AsShown, All };
    void show(QSqlQuery &&rows, Fetch fetch = Fetch::AsShown);
    // Plain texts in the first column.
    void showTexts(const QStringList &texts);
    int rowCountShown() const;
    // Makes a row current, reading rows up to it; false (nothing changed) past the end.
    bool selectRow(int row);
    // The last row current, every row read; false for an empty list.
    bool selectLastRow();
    // The current row's fields, the hidden ones included, or an empty record when the
    // list is empty.
    QSqlRecord currentRecord() const;
    QString currentText(int column = 0) const;

    // The export command, on the list's context menu after the screen's commands.
    QAction *exportAction() const { return m_export; }
    static QKeySequence exportKey();
    // The export key works anywhere in this widget (the list and the boxes around it),
    // rather than in the list alone.
    void exportKeyWorksIn(QWidget *area);
    // The period of the rows, for the sheet's title row ("از 1405/09/01 تا 1405/09/30").
    void setPeriod(std::function<QString()> period) { m_period = std::move(period); }
    // Every row read, then the sheet written (after the file is asked for).
    void exportRows();

signals:
    // Enter, or a double-click, on a row.
    void chosen();
    // A character typed in the list (Enter included), for lists that pick on any key.
    void typed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QList<int> columnWidths() const;
    // The context menu: the screen's commands, then the export (true when it was shown).
    bool showMenu(QEvent *event);
    void afterFill(const QList<int> &widths);

    class Rows;
    Rows *m_rows;
    QAction *m_export;
    QShortcut *m_exportShortcut;
    std::function<QString()> m_period;
};

} // namespace bazarnova
