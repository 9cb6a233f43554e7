/*
 * Builds one small form for several kinds of cheque step: two flags decide which rows it has, and
 * the callback given to the constructor decides what saving means. Rows that are not asked for are
 * never created, and their null pointers are what the focus order and save() go by later. The save
 * button and Enter in the last box both end in save(), which packs the boxes into a Step and hands
 * it to the callback. The dialog closes as accepted only when the callback reports success.
 */
#include "money/ui/ChequeStepDialog.h"

#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

ChequeStepDialog::ChequeStepDialog(AppContext &context, const QString &caption, bool asksPurchase, Save onSave,
                                   QWidget *parent, bool asksTransfer)
    : QDialog(parent), m_context(context), m_save(std::move(onSave))
{
    setUpScreen(this, QStringLiteral("chequeStepDialog"), caption);
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *form = new QFormLayout;
    m_date = new JalaliDateEdit(this);
    m_date->setObjectName(QStringLiteral("date"));
    // Set before the optional rows are built, because the transfer's day below starts as a copy of
    // this box.
    m_date->setDateText(context.session.today());
    tellRefusedDates({m_date}, context.messages);
    form->addRow(QStringLiteral("تاريخ:"), m_date);
    if (asksPurchase) {
        m_purchase = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
        m_purchase->setObjectName(QStringLiteral("purchase"));
        form->addRow(QStringLiteral("كد فاكتور خريد:"), m_purchase);
    }
    if (asksTransfer) {
        m_transferTo = new QLineEdit(this);
        m_transferTo->setObjectName(QStringLiteral("transferTo"));
        KeyboardLayout::switchOnEntry(m_transferTo, InputLanguage::Farsi);
        form->addRow(QStringLiteral("انتقال در سامانه صياد به:"), m_transferTo);
        m_transferCode = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
        m_transferCode->setObjectName(QStringLiteral("transferCode"));
        form->addRow(QStringLiteral("كد ملي گيرنده:"), m_transferCode);
        m_transferOn = new JalaliDateEdit(this);
        m_transferOn->setObjectName(QStringLiteral("transferOn"));
        // Copied by hand once, since the connection below passes on only later changes of the
        // step's day.
        m_transferOn->setDateText(m_date->dateText());
        tellRefusedDates({m_transferOn}, context.messages);
        form->addRow(QStringLiteral("تاريخ ثبت انتقال:"), m_transferOn);
        // Registered the day it is passed on, unless the cashier says otherwise.
        connect(m_date, &QDateEdit::dateChanged, m_transferOn,
                [this] { m_transferOn->setDateText(m_date->dateText()); });
    }
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("note"));
    KeyboardLayout::switchOnEntry(m_note, InputLanguage::Farsi);
    form->addRow(QStringLiteral("شرح:"), m_note);

    QPushButton *saveButton = screenButton(CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    connect(saveButton, &QPushButton::clicked, this, &ChequeStepDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredRow({saveButton, cancel}));
    setMinimumWidth(380);

    auto *chain = new FocusChain(this);
    if (m_purchase && m_transferTo) {
        chain->setOrder({m_date, m_purchase, m_transferTo, m_transferCode, m_transferOn, m_note});
        // Returning true tells the chain that Enter has been dealt with, so an empty code keeps
        // the focus here. With "12" typed it returns false and Enter moves on to the transfer
        // boxes.
        chain->setEnterHandler(m_purchase, [this] { return m_purchase->text().trimmed().isEmpty(); });
    } else if (m_purchase) {
        chain->setOrder({m_date, m_purchase, m_note});
        // The purchase's code is needed before the note.
        chain->setEnterHandler(m_purchase, [this] { return m_purchase->text().trimmed().isEmpty(); });
    } else {
        chain->setOrder({m_date, m_note});
    }
    chain->setOnLastEnter([this] { save(); });
    chain->setOnEscape([this] { reject(); });
    m_date->setFocus();
}

void ChequeStepDialog::save()
{
    Step step;
    step.date = m_date->dateText();
    // Zero stands for no purchase: it results when the box was not made, and also when its text is
    // empty or not a number.
    step.purchaseCode = m_purchase ? m_purchase->text().trimmed().toLongLong() : 0;
    step.note = m_note->text();
    // The three transfer boxes are made together, so testing one covers all of them. Without them
    // the step carries a default SayadTransfer.
    if (m_transferTo)
        step.transfer = {m_transferTo->text(), m_transferCode->text(), m_transferOn->dateText()};
    // A refusal leaves every box as typed and puts the focus on the purchase code where there is
    // one, otherwise on the date, so that the user can correct and save again.
    if (const Status saved = m_save(step); !saved) {
        m_context.messages.showInfo(saved.error());
        (m_purchase ? static_cast<QWidget *>(m_purchase) : m_date)->setFocus();
        return;
    }
    accept();
}

} // namespace bazarnova
