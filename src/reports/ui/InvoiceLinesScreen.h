#pragma once

#include "books/InvoiceKind.h"
#include "kernel/AppContext.h"
#include "reports/InvoiceReports.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace bazarnova {

class ListGrid;
class NumericEdit;
class SearchableList;

// The goods lines of one kind ("فاكتور فروش" and its siblings): every line at first,
// then one party's, picked from the customers or the sellers, of one month or one day;
// printed for the party chosen, with the counts and line totals summed.
class InvoiceLinesScreen : public QDialog {
    Q_OBJECT
public:
    InvoiceLinesScreen(AppContext &context, InvoiceKind kind, QWidget *parent = nullptr);

    // Every line of the kind; false when there is none.
    bool loadEveryLine();
    // Opens the customers or sellers to pick the party whose lines are listed.
    void pickParty();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The lines of the party in the code box, of the month and day in their boxes.
    void loadPartyLines();
    void show(const LineFilter &filter);
    void forgetParty();
    bool partyChosen() const;

    AppContext &m_context;
    InvoiceKind m_kind;
    InvoiceLines m_lines;
    LineFilter m_shown;
    SearchableList *m_list;
    ListGrid *m_grid;
    QLineEdit *m_code;
    QLabel *m_party;
    NumericEdit *m_month;
    NumericEdit *m_day;
};

} // namespace bazarnova
