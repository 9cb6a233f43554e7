#pragma once

#include "kernel/AppContext.h"
#include "money/Cheques.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace bazarnova {

class JalaliDateEdit;
class ListGrid;
class NumericEdit;
class SearchableList;

namespace ChequeRegisterTexts {
inline const QString OfDay = QStringLiteral("چك هاي روز");
inline const QString Past = QStringLiteral("چك هاي گذشته");
inline const QString Future = QStringLiteral("چك هاي آينده");
inline const QString All = QStringLiteral("كل چك ها");
// The caption of each view, as the filter screen lists them.
QString captionOf(ChequeView view);
} // namespace ChequeRegisterTexts

// The cheque register: the cheques of one view (due on the day of its date box, already
// due, to come, or all), found by number or owner within that view while the user
// types; standalone cheques added and deleted; the list printed. Opened by a settlement
// it is also a picker: Enter or a double-click offers the current cheque to the
// settlement, and the register closes once the settlement took it.
class ChequeRegister : public QDialog {
    Q_OBJECT
public:
    ChequeRegister(AppContext &context, ChequeView view, const QString &caption, QWidget *parent = nullptr);

    // Picking for a settlement: take returns true when the cheque was taken.
    void pickWith(std::function<bool(qint64 key)> take);

    void load();
    void addCheque();
    void deleteCheque();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int dayKey() const;
    int todayKey() const;
    // Shows what a search or the view finds, and keeps how to find it again for printing.
    QSqlQuery list(std::function<QSqlQuery()> rows);
    void pick();

    AppContext &m_context;
    ChequeView m_view;
    QString m_caption;
    ChequeBook m_book;
    std::function<QSqlQuery()> m_listing;
    std::function<bool(qint64)> m_take;
    // A second cheque of one visit starts with the type and date of the one before.
    QString m_lastDirection;
    QString m_lastDate;
    SearchableList *m_list;
    NumericEdit *m_numberSearch;
    QLineEdit *m_ownerSearch;
    JalaliDateEdit *m_day;
    ListGrid *m_grid;
};

} // namespace bazarnova
