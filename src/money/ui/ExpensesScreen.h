#pragma once

#include "kernel/AppContext.h"
#include "money/Expenses.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace bazarnova {

class AmountEdit;
class JalaliDateEdit;
class ListGrid;
class SearchableList;

// The small dialog of one expense: its date, amount and description, added or changed.
// Made once with its screen: the date box keeps the last date it showed.
class ExpenseDialog : public QDialog {
    Q_OBJECT
public:
    ExpenseDialog(AppContext &context, ExpenseStore &store, QWidget *parent = nullptr);

    // Opens it empty for a new expense (the date as it was last), or filled with a
    // stored one; true when an expense was saved.
    bool addExpense();
    bool changeExpense(const Expense &expense);
    // The R of the expense saved last.
    qint64 savedKey() const { return m_savedKey; }

    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
    ExpenseStore &m_store;
    std::optional<qint64> m_changing; // the R of the expense being changed
    qint64 m_savedKey = 0;
    JalaliDateEdit *m_date;
    AmountEdit *m_amount;
    QLineEdit *m_description;
    QCheckBox *m_fromTill = nullptr; // where the till keeps shifts: the cash comes out of its drawer
};

// "هزينه ها": the expenses of a date range, found by description while the user types;
// added, changed and deleted through the dialog, and printed with page totals. Made
// once for the program's run: the to-date keeps its value between visits.
class ExpensesScreen : public QDialog {
    Q_OBJECT
public:
    explicit ExpensesScreen(AppContext &context, QWidget *parent = nullptr);

    void addExpense();
    void changeExpense();
    void deleteExpense();
    void print();
    // The list as the boxes ask for it; load() gives the grid the focus afterwards.
    void reload();
    void load();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Each time the screen becomes active: on showing, after the dialog and the preview.
    void becomeActive();
    QSqlQuery listedRows() const;
    std::optional<qint64> currentKey() const;
    // Makes the expense with this R current when it is listed.
    void selectExpense(qint64 key);

    AppContext &m_context;
    ExpenseStore m_store;
    ExpenseDialog *m_dialog;
    SearchableList *m_list;
    ListGrid *m_grid;
    JalaliDateEdit *m_from;
    JalaliDateEdit *m_to;
    QLineEdit *m_search;
};

} // namespace bazarnova
