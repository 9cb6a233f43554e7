#pragma once

#include "kernel/AppContext.h"
#include "money/Cheques.h"
#include "money/ui/ChequeStepDialog.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace bazarnova {

class JalaliDateEdit;
class ListGrid;
class NumericEdit;
class SearchableList;
class SelectOnlyComboBox;

namespace ChequeRegisterTexts {
inline const QString OfDay = QStringLiteral("چك هاي روز");
inline const QString Past = QStringLiteral("چك هاي گذشته");
inline const QString Future = QStringLiteral("چك هاي آينده");
inline const QString All = QStringLiteral("كل چك ها");
inline const QString Deposit = QStringLiteral("واگذاري به بانك");
inline const QString Clear = QStringLiteral("وصول / پاس شد");
inline const QString Bounce = QStringLiteral("برگشت خورد");
inline const QString PassOn = QStringLiteral("خرج براي خريد");
inline const QString NotRegistered =
    QStringLiteral("چك صيادي %1 در سامانه صياد ثبت شده علامت نخورده است؛ انتقال آن بدون ثبت ممكن نيست. ادامه ميدهيد؟");
inline const QString Details = QStringLiteral("جزئيات چك");
inline const QString BySayad = QStringLiteral("جستجو براساس شناسه صيادي");
// The cheque's details (F10): its Sayad registration and, passed on, its registered transfer.
inline const QString DetailsOf = QStringLiteral("چك %1، %2 ريال، سررسيد %3، %4");
inline const QString SayadOf = QStringLiteral("شناسه صيادي: %1");
inline const QString BankOf = QStringLiteral("بانك: %1، شعبه: %2");
inline const QString PayeeOf = QStringLiteral("در وجه: %1، كد ملي: %2");
inline const QString RegisteredOn = QStringLiteral("ثبت در سامانه صياد توسط صادركننده: %1");
inline const QString ConfirmedOn = QStringLiteral("تاييد دريافت: %1");
inline const QString NotYet = QStringLiteral("انجام نشده");
inline const QString TransferOf = QStringLiteral("انتقال در سامانه صياد به: %1، كد ملي: %2، تاريخ: %3");
// The caption of each view, as the filter screen lists them.
QString captionOf(ChequeView view);
// The lines the details show of a cheque.
QString detailsOf(const Cheque &cheque);
} // namespace ChequeRegisterTexts

// The cheque register: the cheques of one view (due on the day of its date box, already
// due, to come, or all), found by number or owner within that view while the user
// types (or by its Sayad identity, typed or scanned, in the row below); standalone cheques
// added and deleted; a cheque's details shown (F10); the list printed. Opened by a settlement
// it is also a picker: Enter or a double-click offers the current cheque to the
// settlement, and the register closes once the settlement took it.
//
// Each cheque shows where it stands; a state filter narrows any view, and the commands
// deposit (F5), clear or pay (F6), bounce (F7) and pass a received cheque on to a
// purchase (F8) change it, each asking for the day and a note.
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
    void deposit();
    void markCleared();
    void markBounced();
    void passOn();
    void showDetails();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int dayKey() const;
    int todayKey() const;
    // Shows what a search or the view finds, and keeps how to find it again for printing.
    QSqlQuery list(std::function<QSqlQuery(bool byState)> rows);
    void pick();
    const ChequeStateFilter &stateFilter() const;
    // The current cheque's change of state, through the step dialog.
    void changeState(const QString &caption, ChequeState to,
                     const std::function<Status(qint64 key, const ChequeStepDialog::Step &)> &change,
                     bool asksTransfer = false);

    AppContext &m_context;
    ChequeView m_view;
    QString m_caption;
    ChequeBook m_book;
    ChequeStates m_states;
    std::function<QSqlQuery(bool byState)> m_listing;
    std::function<bool(qint64)> m_take;
    // A second cheque of one visit starts with the type and date of the one before.
    QString m_lastDirection;
    QString m_lastDate;
    SearchableList *m_list;
    NumericEdit *m_numberSearch;
    NumericEdit *m_sayadSearch;
    QLineEdit *m_ownerSearch;
    JalaliDateEdit *m_day;
    SelectOnlyComboBox *m_stateFilter;
    ListGrid *m_grid;
};

} // namespace bazarnova
