/*
 * Asks for a new password twice and hands it back only when both entries agree. The button and
 * Enter in the last box both lead to confirm(), which either accepts the dialog or reports the
 * mismatch and keeps it open. Callers normally use ask(), which runs the dialog and turns its
 * outcome into an optional.
 */
#include "shell/ui/InitialPasswordDialog.h"

#include "shell/DatabaseStartup.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {
const QString kTitle = QStringLiteral("نصب برنامه");
// %1 takes the name of the default account.
const QString kExplanation = QStringLiteral("براي حساب کاربري «%1» کلمه عبور تعيين کنيد.");
const QString kMismatch = QStringLiteral("کلمه عبور و تکرار آن يکسان نيست");
} // namespace

InitialPasswordDialog::InitialPasswordDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kExplanation.arg(StartupTexts::DefaultAccount), this));

    auto *form = new QFormLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_repeat = new QLineEdit(this);
    m_repeat->setObjectName(QStringLiteral("repeat"));
    // Both boxes hide what is typed, so the switch to the English keyboard on entry matters: a
    // wrong layout would not be visible.
    for (QLineEdit *edit : {m_password, m_repeat}) {
        edit->setEchoMode(QLineEdit::Password);
        KeyboardLayout::switchOnEntry(edit, InputLanguage::English);
    }
    form->addRow(QStringLiteral("کلمه عبور:"), m_password);
    form->addRow(QStringLiteral("تکرار کلمه عبور:"), m_repeat);
    layout->addLayout(form);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_problem);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("تاييد"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole);
    // Connected to confirm() and not to accept(), so the entries are compared before the dialog
    // can close.
    connect(ok, &QPushButton::clicked, this, &InitialPasswordDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_chain = new FocusChain(this);
    m_chain->setOrder({m_password, m_repeat});
    m_chain->setOnLastEnter([this] { confirm(); });
    m_password->setFocus();
}

QString InitialPasswordDialog::password() const
{
    return m_password->text();
}

// On a mismatch only the repeat is cleared and gets the focus; the first entry stays, so a slip
// there has to be corrected by going back to it.
void InitialPasswordDialog::confirm()
{
    if (m_password->text() != m_repeat->text()) {
        m_problem->setText(kMismatch);
        m_repeat->clear();
        m_repeat->setFocus();
        return;
    }
    accept();
}

// Blocks until the dialog is closed. Cancelling, or closing it in another way that does not
// accept, gives nullopt. The text is read while the dialog still exists, as it lives on this
// stack.
std::optional<QString> InitialPasswordDialog::ask(QWidget *parent)
{
    InitialPasswordDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

} // namespace bazarnova
