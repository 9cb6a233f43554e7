#pragma once

#include "kernel/AppContext.h"
#include "reports/StockReport.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace bazarnova {

class ListGrid;
class NumericEdit;
class SearchableList;

// "موجودي انبار": the stock of every goods, or only of those at or below their minimum
// (F4), found by code, name or group while the user types (each box alone), and printed
// with the stock's page totals. The same screen is the purchase list ("ليست خريد"): the
// goods at or below their minimum with their last purchase price and seller, printed
// as the list to buy by. A user without the right to see costs sees neither the purchase
// prices nor the stock's value, on the screen or on the page.
class StockScreen : public QDialog {
    Q_OBJECT
public:
    explicit StockScreen(AppContext &context, StockListing listing = StockListing::Stock, QWidget *parent = nullptr);
    StockScreen(AppContext &context, QWidget *parent) : StockScreen(context, StockListing::Stock, parent) {}

    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Which box the list answers.
    enum class Listed { All, Code, Name, Group };
    // On opening and after the preview: the code and name boxes empty, the group box as
    // it was and the list as it asks.
    void becomeActive();
    QSqlQuery rows(Listed listed) const;
    QSqlQuery listedRows() const { return rows(m_listed); }
    void searchBy(QLineEdit *box);
    void setOnlyLow(bool onlyLow);

    AppContext &m_context;
    StockListing m_listing;
    Costs m_costs;
    StockList m_stock;
    Listed m_listed = Listed::All;
    SearchableList *m_list;
    ListGrid *m_grid;
    NumericEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_group;
    QCheckBox *m_onlyLow = nullptr; // the stock list's choice
};

} // namespace bazarnova
