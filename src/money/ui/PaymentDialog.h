#pragma once

#include "kernel/AppContext.h"
#include "money/Cheques.h"
#include "values/Outcome.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace bazarnova {

class AmountEdit;
class FocusChain;
class JalaliDateEdit;
class NumericEdit;
class SelectOnlyComboBox;

namespace PaymentTexts {
inline const QString Caption = QStringLiteral("افزودن");
inline const QString ChooseFromList = QStringLiteral("لطفا از داخل ليست انتخاب نماييد");
inline const QString SayadGroup = QStringLiteral("چك صيادي");
} // namespace PaymentTexts

namespace PaymentKeys {
inline constexpr Qt::Key ToSayad = Qt::Key_F5; // the cheque form's Sayad details
} // namespace PaymentKeys

// The payment dialog ("افزودن") in one of its two forms, chosen by whoever opens it: a
// cash payment of a settlement, or a cheque for the cheque register. Enter moves on and
// saves from the description, the Ctrl key moves back, Esc closes without saving. What
// saving does is the opener's: a refusal is shown and the dialog stays for a correction.
class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    using SaveCash = std::function<Status(const QString &date, qint64 amount, const QString &description)>;
    using SaveCheque = std::function<Status(const ChequeEntry &cheque)>;

    PaymentDialog(AppContext &context, SaveCash save, QWidget *parent = nullptr);
    PaymentDialog(AppContext &context, SaveCheque save, QWidget *parent = nullptr);

    // The cheque type and date a new cheque starts with: those of the one entered before
    // from the same visit of the register.
    void startChequeWith(const QString &direction, const QString &date);
    QString chequeDirection() const;
    QString chequeDate() const;

    void save();

private:
    PaymentDialog(AppContext &context, bool cheque, QWidget *parent);
    void saveCash();
    void saveCheque();
    // A refusal: its message, then the box to correct, its text selected.
    void refused(const Status &status, QLineEdit *correct);
    bool enterInType();
    QGroupBox *buildSayadGroup();

    AppContext &m_context;
    SaveCash m_saveCash;
    SaveCheque m_saveCheque;
    SelectOnlyComboBox *m_direction = nullptr;
    QLineEdit *m_owner = nullptr;
    JalaliDateEdit *m_date;
    NumericEdit *m_number = nullptr;
    AmountEdit *m_amount;
    QLineEdit *m_description;
    FocusChain *m_chain;
    // The cheque form's Sayad details.
    NumericEdit *m_sayad = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_payee = nullptr;
    NumericEdit *m_payeeCode = nullptr;
    QCheckBox *m_registered = nullptr;
    QCheckBox *m_confirmed = nullptr;
};

} // namespace bazarnova
