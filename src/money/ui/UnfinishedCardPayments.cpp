// The unfinished card payments' screen.
#include "money/ui/UnfinishedCardPayments.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "widgets/FocusChain.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace bazarnova {

// Lets the cashier settle the card payments the journal still holds open, one row at a time. A key
// or button acts on the current row, records the outcome through m_cards, and reload then reads
// the rows afresh. List items and m_rows keep one order, so the list's position picks the payment.
// A payment in the Approved state takes only givenBack; one in another state takes only
// slipApproved or slipDeclined.
UnfinishedCardPaymentsScreen::UnfinishedCardPaymentsScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_cards(context.books.make<CardPayments>())
{
    setUpScreen(this, QStringLiteral("unfinishedCardPayments"), UnfinishedTexts::Caption);
    setPlacement(this, Placement::Centred);
    auto *explain = new QLabel(UnfinishedTexts::Explain, this);
    explain->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("unfinished"));
    m_slip = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_slip->setObjectName(QStringLiteral("slip"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("شماره پيگيري رسيد:"), m_slip);
    const QList<ScreenCommand> commands{
        {QStringLiteral("پرداخت انجام شده"), {}, [this] { slipApproved(); }, QStringLiteral("approved")},
        {QStringLiteral("پرداخت انجام نشد"),
         {QKeySequence(Qt::Key_F8)},
         [this] { slipDeclined(); },
         QStringLiteral("declined")},
        {QStringLiteral("برگشت داده شد"),
         {QKeySequence(Qt::Key_F9)},
         [this] { givenBack(); },
         QStringLiteral("givenBack")},
        {QStringLiteral("بستن"), {QKeySequence(Qt::Key_Escape)}, [this] { reject(); }, QStringLiteral("close")},
    };
    addScreenCommands(this, {m_list, m_slip}, commands);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(m_list);
    layout->addLayout(form);
    layout->addLayout(commandButtons(this, commands));
    auto *chain = new FocusChain(this);
    chain->setOrder({m_slip});
    chain->setEnterHandler(m_slip, [this] {
        slipApproved();
        return true;
    });
    setMinimumWidth(520);
    reload();
    m_slip->setFocus();
}

void UnfinishedCardPaymentsScreen::reload()
{
    // Read before clear() loses the position; on the first load currentRow is -1, which becomes 0.
    const int at = qMax(0, m_list->currentRow());
    m_rows = m_cards.unfinished();
    m_list->clear();
    for (const TerminalPaymentRow &row : m_rows)
        m_list->addItem(CardPayments::describe(row));
    // When the last of three rows (2) is settled and two are left, the selection moves to qMin(2,
    // 1) = 1.
    if (!m_rows.isEmpty())
        m_list->setCurrentRow(qMin(at, int(m_rows.size()) - 1));
    // A number typed for one payment must not stay in the box for the next.
    m_slip->clear();
    if (m_rows.isEmpty())
        accept();
}

// Null when no row is current. The pointer leads into m_rows, so it holds only until reload
// replaces them; callers use row->key before that.
const TerminalPaymentRow *UnfinishedCardPaymentsScreen::current() const
{
    const int at = m_list->currentRow();
    return at >= 0 && at < m_rows.size() ? &m_rows[at] : nullptr;
}

void UnfinishedCardPaymentsScreen::slipApproved()
{
    const TerminalPaymentRow *row = current();
    if (!row)
        return;
    if (row->state == int(JournalState::Approved)) {
        m_context.messages.showInfo(UnfinishedTexts::NotAnswered);
        return;
    }
    // A refused number leaves the list alone and the text selected, to be typed over; only a
    // recorded one goes on to reload.
    if (Status approved = m_cards.approvedBySlip(row->key, m_slip->text()); !approved) {
        m_context.messages.showInfo(approved.error());
        m_slip->selectAll();
        return;
    }
    m_context.messages.showInfo(UnfinishedTexts::ApprovedNoInvoice);
    reload();
}

void UnfinishedCardPaymentsScreen::slipDeclined()
{
    const TerminalPaymentRow *row = current();
    if (!row)
        return;
    if (row->state == int(JournalState::Approved)) {
        m_context.messages.showInfo(UnfinishedTexts::NotAnswered);
        return;
    }
    // Reloads after a failure too, since there is no typed number to keep for another try.
    if (Status declined = m_cards.declinedBySlip(row->key); !declined)
        m_context.messages.showInfo(declined.error());
    reload();
}

// Only records that the money went back; nothing here sends a refund to the terminal.
void UnfinishedCardPaymentsScreen::givenBack()
{
    const TerminalPaymentRow *row = current();
    if (!row)
        return;
    if (row->state != int(JournalState::Approved)) {
        m_context.messages.showInfo(UnfinishedTexts::NotApproved);
        return;
    }
    if (Status voided = m_cards.voided(row->key); !voided)
        m_context.messages.showInfo(voided.error());
    reload();
}

void showUnfinishedCardPayments(AppContext &context, QWidget *parent)
{
    // Checked before the screen is built: for an empty list reload calls accept() in the
    // constructor, too early to keep exec() from showing the dialog.
    if (context.books.make<CardPayments>().unfinished().isEmpty())
        return;
    UnfinishedCardPaymentsScreen screen(context, parent);
    screen.exec();
}

} // namespace bazarnova
