/*
 * Asks for debtors or creditors, builds that side of the account statement and opens it as a
 * searchable report over the filter. confirm() drives it all: it builds m_statement with the
 * progress bar running, then hands PartySearchReport a set of callbacks for the rows, the printed
 * pages, the settlement and the payments. The report runs modally inside confirm(), so the
 * callbacks that hold this object are used while it is alive. A settlement builds the statement
 * again for the same side, and closing the report leads back to the filter, ready for another
 * choice.
 */
#include "reports/ui/StatementFilterScreen.h"

#include "books/Books.h"
#include "books/OpeningBalanceRows.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/ui/SettlementScreen.h"
#include "printing/ReportOutput.h"
#include "reports/ui/PartySearchReport.h"
#include "widgets/ChoiceList.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bazarnova {

StatementFilterScreen::StatementFilterScreen(AppContext &context, StatementKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_statement(context.books.make<AccountStatement>())
{
    setUpScreen(this,
                kind == StatementKind::Customers ? QStringLiteral("customersStatementFilter")
                                                 : QStringLiteral("purchasesStatementFilter"),
                StatementTexts::filterCaption(kind));
    setPlacement(this, Placement::Centred);
    // With only the title asked for, the window has no close button of its own; the cancel button
    // or the list's cancelled signal closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The order is the one confirm() reads: row 0 is debtors, row 1 creditors.
    m_sides = new ChoiceList(QStringLiteral("sides"), {StatementTexts::Debtors, StatementTexts::Creditors}, this);
    connect(m_sides, &ChoiceList::chosen, this, &StatementFilterScreen::confirm);
    connect(m_sides, &ChoiceList::cancelled, this, &QDialog::reject);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setValue(0);

    QPushButton *confirmButton = screenButton(QStringLiteral("تاييد"), QStringLiteral("confirm"), this);
    QPushButton *close = screenButton(CommandTexts::Cancel, QStringLiteral("close"), this);
    // The buttons take no focus, so after a click on one the keyboard still works in the list.
    for (QPushButton *button : {confirmButton, close})
        button->setFocusPolicy(Qt::NoFocus);
    connect(confirmButton, &QPushButton::clicked, this, &StatementFilterScreen::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(StatementTexts::ListOf, this));
    layout->addWidget(m_sides);
    layout->addWidget(m_progress);
    layout->addLayout(centredRow({confirmButton, close}));
    setMinimumWidth(320);
}

void StatementFilterScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

void StatementFilterScreen::becomeActive()
{
    m_sides->setCurrentRow(0);
    m_sides->setFocus();
}

void StatementFilterScreen::confirm()
{
    const int row = m_sides->currentRow();
    // The row is -1 when nothing is current, and then the user is asked to choose before anything
    // is built.
    if (row < 0 || row > 1) {
        m_context.messages.showInfo(StatementTexts::ChooseFromList);
        return;
    }
    const BalanceSide side = row == 0 ? BalanceSide::Debtors : BalanceSide::Creditors;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The build reports how much is done out of how much, and each report moves the bar; the
    // maximum is set first so that the value falls within its range.
    const Outcome<int> built = m_statement.build(m_kind, side, [this](int done, int of) {
        m_progress->setMaximum(of);
        m_progress->setValue(done);
    });
    QApplication::restoreOverrideCursor();
    if (!built) {
        m_progress->setValue(0);
        m_context.messages.showInfo(built.error());
        return;
    }

    const QString caption = StatementTexts::statementCaption(m_kind, side);
    const QString shop = m_context.session.settings().shopName;
    const QString today = m_context.session.today();
    // Local copies for the callbacks below: [=] copies local variables, but a member named inside
    // it would be reached through this.
    const StatementKind kind = m_kind;
    const AccountStatement statement = m_statement;
    PartySearchReport screen(
        m_context, QStringLiteral("statementScreen"), caption,
        {{QStringLiteral("كد"), StatementColumns::Code},
         {QStringLiteral("نام"), StatementColumns::Name},
         {QStringLiteral("فاميلي"), StatementColumns::Family, 0, {}, true},
         {StatementTexts::balanceHeading(side), StatementColumns::BalanceView, 0, kNumberAlignment}},
        {[=] { return statement.all(); }, [=](const QString &code) { return statement.byCode(code); },
         [=](const QString &name) { return statement.byName(name); },
         [=](const QString &name, const QString &family) { return statement.byNameAndFamily(name, family); },
         [=](QSqlQuery &&listed) { return statementPages(std::move(listed), shop, kind, side, today); },
         [this, side](const QSqlRecord &current, QWidget *over) {
             settleOpeningBalance(current.value(StatementColumns::Code).toLongLong(), side, over);
         },
         [this](const QSqlRecord &current, QWidget *) { showPayments(current); }},
        this);
    // Loaded before it is shown: with no rows the user gets a message and stays at the filter, and
    // no empty report opens. The bar goes back to 0 either way.
    const bool any = screen.load();
    m_progress->setValue(0);
    if (!any) {
        m_context.messages.showInfo(StatementTexts::NothingFound);
        return;
    }
    screen.exec();
    activateWindow();
    // The filter was never closed, so no show event is certain to come; the first row and the
    // focus are set here by hand.
    becomeActive();
}

void StatementFilterScreen::showPayments(const QSqlRecord &party)
{
    const QList<StatementPayment> payments =
        m_statement.payments(m_kind, party.value(StatementColumns::Code).toLongLong());
    if (payments.isEmpty()) {
        m_context.messages.showInfo(StatementTexts::NoPayments);
        return;
    }
    // Each part is trimmed and then the whole, so a party without a family name leaves no blank at
    // the end, and one without a first name none at the start.
    const QString name = (party.value(StatementColumns::Name).toString().trimmed() + QLatin1Char(' ')
                          + party.value(StatementColumns::Family).toString().trimmed())
                             .trimmed();
    m_context.reports.preview(partyPaymentPages(payments, m_context.session.settings().shopName, name,
                                                m_context.session.today()),
                              1.25);
}

void StatementFilterScreen::settleOpeningBalance(qint64 party, BalanceSide side, QWidget *over)
{
    // The flag tells customers from sellers, the code alone being passed for either kind of party.
    const QList<OpeningBalanceRow> balances =
        m_context.books.make<OpeningBalanceRows>().ofParty(m_kind == StatementKind::Customers, party);
    if (balances.isEmpty()) {
        m_context.messages.showInfo(StatementTexts::NoOpeningBalance);
        return;
    }
    // A second one of a party holds only cheques of the other side: the one with something left first.
    const auto left = std::find_if(balances.cbegin(), balances.cend(),
                                   [](const OpeningBalanceRow &balance) { return balance.remainder != 0; });
    // With remainders 0 and 500 the second is taken; when all are 0 the first is opened, so a
    // settled balance can still be looked at. The list is not empty here, which first() needs.
    const OpeningBalanceRow &balance = left != balances.cend() ? *left : balances.first();
    SettlementScreen settlement(m_context, balance.type, balance.code, over);
    if (!settlement.isReady()) {
        m_context.messages.showInfo(MessageTexts::OperationFailed);
        return;
    }
    settlement.exec();
    // Built again however the settlement was closed, as its result is not looked at. No progress
    // is passed, and a failure is only reported.
    if (const Outcome<int> rebuilt = m_statement.build(m_kind, side); !rebuilt)
        m_context.messages.showInfo(rebuilt.error());
}

} // namespace bazarnova
