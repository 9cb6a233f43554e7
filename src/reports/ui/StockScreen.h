#pragma once

#include "kernel/AppContext.h"
#include "reports/StockReport.h"

#include <QDialog>

class QLineEdit;

namespace bazarnova {

class ListGrid;
class NumericEdit;
class SearchableList;

// "موجودي انبار": the stock of every goods, found by code, name or group while the user
// types (each box alone), and printed with the stock's page totals.
class StockScreen : public QDialog {
    Q_OBJECT
public:
    explicit StockScreen(AppContext &context, QWidget *parent = nullptr);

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

    AppContext &m_context;
    StockList m_stock;
    Listed m_listed = Listed::All;
    SearchableList *m_list;
    ListGrid *m_grid;
    NumericEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_group;
};

} // namespace bazarnova
