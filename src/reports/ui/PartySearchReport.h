#pragma once

#include "kernel/AppContext.h"
#include "printing/ReportLayout.h"
#include "widgets/ListGrid.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace bazarnova {

class NumericEdit;
class SearchableList;

// What a report list shows and prints: every row, or the rows found by a code prefix,
// by a name prefix, or by name and family prefixes; and its printed pages.
struct PartySearchSource {
    std::function<QSqlQuery()> all;
    std::function<QSqlQuery(const QString &code)> byCode;
    std::function<QSqlQuery(const QString &name)> byName;
    std::function<QSqlQuery(const QString &name, const QString &family)> byNameAndFamily;
    std::function<ReportPages(QSqlQuery &&listed)> pages;
    // When set, "تسويه حساب" (F5) settles what the current row's party owes or is owed,
    // and the list is read again after it.
    std::function<void(const QSqlRecord &current, QWidget *over)> settle = {};
    // When set, "پرداخت ها" (F6) shows the payments of the current row's party.
    std::function<void(const QSqlRecord &current, QWidget *over)> payments = {};
};

// The result list of a report (the invoice list, an account statement): found by code
// ("كد:") or by the party's name and family ("نام:", "فاميلي:") while the user types,
// and printed as it is listed. F1 and F2 empty the boxes and go to the code or the name
// box, F9 prints, Esc closes; Enter goes from the code or the family box to the list and
// from the name box to the family box, the Ctrl key from the family box back to the name.
class PartySearchReport : public QDialog {
    Q_OBJECT
public:
    PartySearchReport(AppContext &context, const QString &objectName, const QString &caption,
                      const QList<ListColumn> &columns, PartySearchSource source, QWidget *parent = nullptr);

    // Lists every row, the search boxes empty; false when there is none.
    bool load();
    // The rows listed, to the preview at 125 %; nothing when the list is empty.
    void print();
    // The settlement of the current row's party (when the source has one), the list read again after it.
    void settle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Which search the list answers.
    enum class Listed { All, Code, Name, NameAndFamily };
    QSqlQuery rows(Listed listed) const;

    AppContext &m_context;
    PartySearchSource m_source;
    Listed m_listed = Listed::All;
    SearchableList *m_list;
    ListGrid *m_grid;
    NumericEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_family;
};

} // namespace bazarnova
