// Rights checked by the screens, and the supervisor's override.
#include "access/ui/RightGuard.h"

#include "audit/AuditTrail.h"
#include "books/Books.h"
#include "kernel/Accounts.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

// An empty supervisor name means the user acts on a right of their own: no session is kept, and
// neither constructor nor destructor touches the session's supervisor.
Allowance::Allowance(Session &session, bool allowed, const QString &supervisor)
    : m_session(supervisor.isEmpty() ? nullptr : &session), m_allowed(allowed)
{
    if (m_session)
        m_session->setSupervisor(supervisor);
}

// The duty to clear the supervisor moves along. The source forgets the session, or its destructor
// would end the override while the new object still needs it.
Allowance::Allowance(Allowance &&other) noexcept : m_session(other.m_session), m_allowed(other.m_allowed)
{
    other.m_session = nullptr;
}

Allowance::~Allowance()
{
    if (m_session)
        m_session->setSupervisor({});
}

bool hasRight(const AppContext &context, Right right)
{
    return context.session.rights().has(right);
}

Allowance allow(AppContext &context, Right right, QWidget *parent)
{
    return allowAll(context, {right}, parent);
}

// Where no right is needed the list is empty, so allowAll finds nothing missing and allows at
// once, without a question.
Allowance allowPricesOf(AppContext &context, InvoiceKind kind, QWidget *parent)
{
    const bool pricedAtCost = rulesOf(kind).unitPrice == PriceField::Purchase;
    return allowAll(context, pricedAtCost ? QList<Right>{Right::SeeCosts} : QList<Right>{}, parent);
}

// Collects the rights the user lacks, then needs three things in turn: a yes to the question, an
// accepted dialog, and an account holding everything missing. Leaving at one of them gives a
// default Allowance, which is false and sets no supervisor.
Allowance allowAll(AppContext &context, const QList<Right> &rights, QWidget *parent)
{
    Session &session = context.session;
    QList<Right> missing;
    for (Right right : rights)
        if (!hasRight(context, right))
            missing << right;
    if (missing.isEmpty())
        return Allowance(session, true, {});
    if (!context.messages.askYesNo(RightTexts::askOverride(missing)))
        return {};
    SupervisorDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const Accounts accounts = context.books.make<Accounts>(context.legacyPasswordShift);
    const std::optional<RightSet> held = accounts.rightsOf(dialog.userName(), dialog.password());
    QStringList names;
    for (Right right : missing)
        names << RightTexts::nameOf(right);
    // An empty held gave no rights at all; it is tested first because the lambda reads through it.
    // Both cases get one message, so the user isn't told which it was.
    if (!held || !std::all_of(missing.cbegin(), missing.cend(), [&](Right right) { return held->has(right); })) {
        context.messages.showInfo(RightTexts::SupervisorWrong);
        // A failed attempt is recorded under the name as typed, with the missing rights one to a
        // line; this call has set no supervisor yet.
        context.books.read(recordEvent, JournalNote{Change::LoginFailed, dialog.userName(), {}, names.join('\n')});
        return {};
    }
    // The action that follows is the supervisor's in the trail; this entry says whose it was.
    Allowance allowed(session, true, dialog.userName());
    // Written while allowed already lives, so the session has the supervisor's name when the entry
    // is made; currentUser() keeps the name of the one who asked.
    context.books.read(recordEvent, JournalNote{Change::Overridden, names.join('\n'), {}, session.currentUser()});
    return allowed;
}

SupervisorDialog::SupervisorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("supervisorDialog"));
    setWindowTitle(RightTexts::SupervisorTitle);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("supervisorName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("supervisorPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(RightTexts::SupervisorName, m_userName);
    form->addRow(RightTexts::SupervisorPassword, m_password);
    layout->addLayout(form);
    QPushButton *confirm = screenButton(QStringLiteral("تاييد"), QStringLiteral("confirm"), this);
    QPushButton *cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({confirm, cancel}));
    setMinimumWidth(360);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyboardLayout::switchOnEntry(m_userName, InputLanguage::Farsi);
    KeyboardLayout::switchOnEntry(m_password, InputLanguage::English);
    auto *chain = new FocusChain(this);
    chain->setOrder({m_userName, m_password});
    chain->setOnLastEnter([this] { accept(); });
    m_userName->setFocus();
}

QString SupervisorDialog::userName() const
{
    return m_userName->text().trimmed();
}

// Unlike the name, the password is not trimmed: spaces at its ends count as typed.
QString SupervisorDialog::password() const
{
    return m_password->text();
}

} // namespace bazarnova
