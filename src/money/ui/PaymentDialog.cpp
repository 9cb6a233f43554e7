/*
 * Takes one payment, in cash or by cheque, from the typed boxes and hands it to a callback given
 * by the opener. Both public constructors build the widgets through one private constructor and
 * then store their callback; which callback is set decides the way save() goes. A save reads the
 * boxes, checks what it can here, calls the callback and ends in accept(), reject() or refused().
 * The cheque-only widgets stay null in the cash form, so code that both forms reach has to test
 * them first.
 */
#include "money/ui/PaymentDialog.h"

#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// Enter in a number box moves on only when the box holds something.
std::function<bool()> onlyWhenFilled(QLineEdit *box)
{
    return [box] { return box->text().trimmed().isEmpty(); };
}

} // namespace

// Runs before either callback is stored, so nothing in this body may call save() directly; the
// button and the focus chains only keep it for later.
PaymentDialog::PaymentDialog(AppContext &context, bool cheque, QWidget *parent) : QDialog(parent), m_context(context)
{
    setUpScreen(this, cheque ? QStringLiteral("chequeDialog") : QStringLiteral("cashDialog"), PaymentTexts::Caption);
    setPlacement(this, Placement::Centred);
    // Closed only by its own buttons and keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *group = new QGroupBox(cheque ? QStringLiteral("چكي") : QStringLiteral("نقدي"), this);
    auto *form = new QFormLayout(group);
    if (cheque) {
        m_direction = new SelectOnlyComboBox(group);
        m_direction->setObjectName(QStringLiteral("direction"));
        m_direction->addItems({ChequeTexts::Issued, ChequeTexts::Received});
        m_owner = new QLineEdit(group);
        m_owner->setObjectName(QStringLiteral("owner"));
        KeyboardLayout::switchOnEntry(m_owner, InputLanguage::Farsi);
        form->addRow(QStringLiteral("نوع چك:"), m_direction);
        form->addRow(QStringLiteral("نام و فاميلي صاحب چك:"), m_owner);
    }
    m_date = new JalaliDateEdit(group);
    m_date->setObjectName(QStringLiteral("date"));
    // Today is only the starting value; startChequeWith() can replace it before the dialog is
    // shown.
    m_date->setDateText(context.session.today());
    tellRefusedDates({m_date}, context.messages);
    form->addRow(cheque ? QStringLiteral("تاريخ چك:") : QStringLiteral("تاريخ:"), m_date);
    if (cheque) {
        m_number = new NumericEdit(NumericEdit::Kind::WholeNumber, group);
        m_number->setObjectName(QStringLiteral("number"));
        m_number->setText(QStringLiteral("0"));
        form->addRow(QStringLiteral("شماره چك:"), m_number);
    }
    m_amount = new AmountEdit(group);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setText(QStringLiteral("0"));
    form->addRow(cheque ? QStringLiteral("مبلغ چك:") : QStringLiteral("مبلغ:"), m_amount);

    m_description = new QLineEdit(group);
    m_description->setObjectName(QStringLiteral("description"));
    KeyboardLayout::switchOnEntry(m_description, InputLanguage::Farsi);
    form->addRow(QStringLiteral("شرح:"), m_description);

    // Has to come before the Sayad focus chain below, which takes the seven widgets this call
    // creates.
    QGroupBox *sayadGroup = cheque ? buildSayadGroup() : nullptr;

    QPushButton *saveButton = screenButton(CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    connect(saveButton, &QPushButton::clicked, this, &PaymentDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    if (sayadGroup)
        layout->addWidget(sayadGroup);
    layout->addLayout(centredRow({saveButton, cancel}));
    setMinimumWidth(cheque ? 440 : 360);

    m_chain = new FocusChain(this);
    if (cheque) {
        m_chain->setOrder({m_direction, m_owner, m_date, m_number, m_amount, m_description});
        m_chain->setEnterHandler(m_direction, [this] { return enterInType(); });
        m_chain->setEnterHandler(m_number, onlyWhenFilled(m_number));
    } else {
        m_chain->setOrder({m_date, m_amount, m_description});
    }
    m_chain->setEnterHandler(m_amount, onlyWhenFilled(m_amount));
    m_chain->setOnLastEnter([this] { save(); });
    m_chain->setOnEscape([this] { reject(); });
    if (cheque) {
        // The Sayad details are reached with F5 from any box, and Enter in the last saves too.
        auto *sayadChain = new FocusChain(this);
        // A chain of its own keeps these boxes out of the ordinary walk, so Enter in the
        // description saves without passing through them.
        sayadChain->setOrder({m_sayad, m_bank, m_branch, m_payee, m_payeeCode, m_registered, m_confirmed});
        sayadChain->setOnLastEnter([this] { save(); });
        sayadChain->setOnEscape([this] { reject(); });
        auto *toSayad = new QAction(this);
        toSayad->setShortcut(QKeySequence(PaymentKeys::ToSayad));
        toSayad->setShortcutContext(Qt::WindowShortcut);
        // The old text is selected, so typing replaces it.
        connect(toSayad, &QAction::triggered, this, [this] {
            m_sayad->setFocus();
            m_sayad->selectAll();
        });
        // A QAction's shortcut works only once the action belongs to a widget; without this line
        // the key would do nothing.
        addAction(toSayad);
    }
    (cheque ? static_cast<QWidget *>(m_direction) : m_date)->setFocus();
}

PaymentDialog::PaymentDialog(AppContext &context, SaveCash save, QWidget *parent)
    : PaymentDialog(context, false, parent)
{
    m_saveCash = std::move(save);
}

PaymentDialog::PaymentDialog(AppContext &context, SaveCheque save, QWidget *parent)
    : PaymentDialog(context, true, parent)
{
    m_saveCheque = std::move(save);
}

QGroupBox *PaymentDialog::buildSayadGroup()
{
    auto *group = new QGroupBox(PaymentTexts::SayadGroup, this);
    auto *form = new QFormLayout(group);
    m_sayad = new NumericEdit(NumericEdit::Kind::WholeNumber, group);
    m_sayad->setObjectName(QStringLiteral("sayad"));
    // Caps only the upper length. A shorter identity can still be typed and reaches checkedSayad()
    // at saving.
    m_sayad->setMaxLength(16);
    m_bank = new QLineEdit(group);
    m_bank->setObjectName(QStringLiteral("bank"));
    m_branch = new QLineEdit(group);
    m_branch->setObjectName(QStringLiteral("branch"));
    m_payee = new QLineEdit(group);
    m_payee->setObjectName(QStringLiteral("payee"));
    m_payeeCode = new NumericEdit(NumericEdit::Kind::WholeNumber, group);
    m_payeeCode->setObjectName(QStringLiteral("payeeCode"));
    m_payeeCode->setMaxLength(11);
    m_registered = new QCheckBox(QStringLiteral("در سامانه صياد ثبت شده (صادركننده)"), group);
    m_registered->setObjectName(QStringLiteral("registered"));
    m_confirmed = new QCheckBox(QStringLiteral("دريافت تاييد شده (گيرنده)"), group);
    m_confirmed->setObjectName(QStringLiteral("confirmed"));
    for (QLineEdit *persian : {m_bank, m_branch, m_payee})
        KeyboardLayout::switchOnEntry(persian, InputLanguage::Farsi);
    form->addRow(QStringLiteral("شناسه صيادي:"), m_sayad);
    form->addRow(QStringLiteral("بانك:"), m_bank);
    form->addRow(QStringLiteral("شعبه:"), m_branch);
    form->addRow(QStringLiteral("نام گيرنده:"), m_payee);
    form->addRow(QStringLiteral("كد ملي گيرنده:"), m_payeeCode);
    form->addRow(m_registered);
    form->addRow(m_confirmed);
    return group;
}

// A direction that the list doesn't hold is ignored and the current choice stays, while the date
// is set in every case. In the cash form there is no direction box, so only the date changes.
void PaymentDialog::startChequeWith(const QString &direction, const QString &date)
{
    if (m_direction && m_direction->findText(direction) >= 0)
        m_direction->setCurrentText(direction);
    m_date->setDateText(date);
}

// Empty in the cash form, which has no direction box.
QString PaymentDialog::chequeDirection() const
{
    return m_direction ? m_direction->currentText() : QString();
}

QString PaymentDialog::chequeDate() const
{
    return m_date->dateText();
}

bool PaymentDialog::enterInType()
{
    if (m_direction->currentIndex() >= 0)
        return false;
    m_context.messages.showInfo(PaymentTexts::ChooseFromList);
    return true;
}

// Goes by the stored callback and not by a flag, so a cheque dialog needs a non-empty SaveCheque
// to take the cheque path.
void PaymentDialog::save()
{
    if (m_saveCheque)
        saveCheque();
    else
        saveCash();
}

// A status marked Problem::Failed closes the dialog as rejected once its message is shown, since
// there is nothing to correct. With any other problem the dialog stays open and the given box
// takes the focus, ready to be overtyped.
void PaymentDialog::refused(const Status &status, QLineEdit *correct)
{
    m_context.messages.showInfo(status.error());
    if (status.problem() == Problem::Failed) {
        reject();
        return;
    }
    correct->setFocus();
    correct->selectAll();
}

// The amount is parsed here and reaches the callback as a number, unlike the cheque's, which goes
// on as text.
void PaymentDialog::saveCash()
{
    const Outcome<qint64> amount = m_amount->amount();
    if (!amount) {
        // The problem is passed on with the message because refused() decides by it whether the
        // dialog closes.
        refused(failed(amount.error(), amount.problem()), m_amount);
        return;
    }
    // The box starts at "0", so saving it untouched closes the dialog as cancelled and the
    // callback is not called.
    if (amount.value() < 1) {
        reject(); // nothing to pay
        return;
    }
    const Status saved = m_saveCash(m_date->dateText(), amount.value(), m_description->text());
    if (!saved) {
        refused(saved, m_amount);
        return;
    }
    accept();
}

void PaymentDialog::saveCheque()
{
    // The values are matched by position and are all strings, so two of them swapped would still
    // compile. Keep the order in step with ChequeEntry.
    ChequeEntry entry{m_direction->currentText(), m_owner->text(),  m_date->dateText(),
                      m_number->text(),           m_amount->text(), m_description->text()};
    // A flag ticked now is dated today.
    const QString today = m_context.session.today();
    // An unticked box gives an empty date, so the date itself carries the flag. Both ticked boxes
    // get the same day, read once above.
    entry.sayad = {m_sayad->text(),
                   m_bank->text(),
                   m_branch->text(),
                   m_payee->text(),
                   m_payeeCode->text(),
                   m_registered->isChecked() ? today : QString(),
                   m_confirmed->isChecked() ? today : QString()};
    // The Sayad box at fault takes the focus (the book refuses the same).
    const Outcome<SayadDetails> sayad = checkedSayad(entry.sayad);
    // The box is found by rebuilding the message with the trimmed identity and comparing the
    // texts. The wording and the trimming must therefore match what checkedSayad() produces; if
    // they differ, the focus goes to the payee's code instead.
    if (!sayad) {
        refused(failed(sayad.error()), sayad.error() == ChequeTexts::SayadNotSixteen.arg(entry.sayad.identity.trimmed())
                                           ? static_cast<QLineEdit *>(m_sayad)
                                           : m_payeeCode);
        return;
    }
    // The callback gets the entry as typed; the value inside the checked outcome is not used.
    const Status saved = m_saveCheque(entry);
    if (!saved) {
        // A number made of zeros alone counts as missing. "0" or "000" leaves nothing once the
        // zeros are removed, so the number box takes the focus; "1020" leaves "12", so the amount
        // box does.
        const bool numberMissing = QString(m_number->text()).remove(QLatin1Char('0')).trimmed().isEmpty();
        QLineEdit *correct = numberMissing ? static_cast<QLineEdit *>(m_number) : m_amount;
        refused(saved, correct);
        return;
    }
    accept();
}

} // namespace bazarnova
