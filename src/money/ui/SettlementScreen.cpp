/*
 * Shows the payments of one invoice or carried opening balance and lets them be added, deleted and
 * printed. The invoice is read once in the constructor and kept in m_invoice, while recompute()
 * reads the payments and figures again on showing and after each change. m_figures is empty
 * whenever the figures could not be read, and adding and printing stop then. Each way of paying
 * opens its own dialog above the chooser and stores through the books. Leaving goes through
 * reject(), which writes the remainder first.
 */
#include "money/ui/SettlementScreen.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/MoneyPrints.h"
#include "money/Shifts.h"
#include "money/TenderSettlement.h"
#include "money/ui/ChequeRegister.h"
#include "money/ui/PaymentDialog.h"
#include "money/ui/TenderDialog.h"
#include "printing/ReportOutput.h"
#include "terminal/PaymentTerminal.h"
#include "values/Amount.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The chooser of a payment's form ("دريافت براي تسويه حساب"): it stays behind the
// payment dialog, the cheque register or the tender it opens, and closes with it.
class PaymentChooser : public QDialog {
public:
    // One button of the chooser: its caption, its object name, and what it opens. The callback
    // receives the chooser, to be used as the parent of the new dialog.
    struct Way {
        QString caption;
        QString name;
        std::function<void(QWidget *)> open;
    };
    // The list must hold at least one way, because the first button is given the focus at the end.
    PaymentChooser(const QList<Way> &ways, QWidget *parent) : QDialog(parent)
    {
        setUpScreen(this, QStringLiteral("paymentChooser"), SettlementScreenTexts::ChooserCaption);
        setPlacement(this, Placement::Centred);
        auto *row = new QHBoxLayout;
        row->addStretch();
        QList<QWidget *> buttons;
        for (const Way &way : ways) {
            auto *button = new QPushButton(way.caption, this);
            button->setObjectName(way.name);
            button->setMinimumSize(120, 48);
            // The callback is copied into the lambda, since the list passed in need not outlive
            // the constructor. It runs its dialog to the end before accept() closes the chooser,
            // whether or not a payment was made.
            connect(button, &QPushButton::clicked, this, [this, open = way.open] {
                open(this);
                accept();
            });
            buttons << button;
            row->addWidget(button);
        }
        row->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(row);
        setMinimumWidth(340); // room for the caption in the title bar
        buttons.first()->setFocus();
    }
};

// A box that only displays: it can't be edited, and NoFocus keeps it out of the keyboard's and the
// mouse's way.
NumericEdit *amountBox(const QString &name, QWidget *parent)
{
    auto *box = new NumericEdit(NumericEdit::Kind::WholeNumber, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// The lambda is not run here but in the body of the private constructor, once m_settlements
// exists.
SettlementScreen::SettlementScreen(AppContext &context, InvoiceKind kind, qint64 code, QWidget *parent)
    : SettlementScreen(
        context, kind, [kind, code](Settlements &settlements) { return settlements.invoice(kind, code); }, parent)
{
}

// An opening balance's type is the invoice kind shifted by kOpeningBalanceTypes, so subtracting it
// gives the kind that chooses the captions. A type that is no opening balance yields a failure
// without any read, which leaves isReady() false.
SettlementScreen::SettlementScreen(AppContext &context, int openingBalanceType, qint64 code, QWidget *parent)
    : SettlementScreen(
        context, InvoiceKind(openingBalanceType - kOpeningBalanceTypes),
        [openingBalanceType, code](Settlements &settlements) {
            return isOpeningBalanceType(openingBalanceType)
                       ? settlements.settled(openingBalanceType, code)
                       : Outcome<SettledInvoice>::failure(MessageTexts::OperationFailed, Problem::Failed);
        },
        parent)
{
}

SettlementScreen::SettlementScreen(AppContext &context, InvoiceKind kind,
                                   const std::function<Outcome<SettledInvoice>(Settlements &)> &read, QWidget *parent)
    : QDialog(parent), m_context(context), m_settlements(context.books.make<Settlements>())
{
    // Done before the invoice is read and before any payment can be stored through m_settlements.
    if (const std::optional<QString> till = ShiftSettings::keptTill(context.settings))
        m_settlements.keepShiftsOf(*till);
    setUpScreen(this, QStringLiteral("settlementScreen"), SettlementScreenTexts::Caption);
    // CustomizeWindowHint turns off the default title bar buttons, so only the caption is left.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Read before the widgets are made, because the labels below depend on the invoice. If it
    // fails, the screen is still built around an empty m_invoice, and m_ready keeps recompute()
    // from filling it and reject() from writing to it.
    const Outcome<SettledInvoice> invoice = read(m_settlements);
    m_ready = invoice.ok();
    if (m_ready)
        m_invoice = invoice.value();

    m_grid = new ListGrid({{QStringLiteral("رديف"), PaymentListColumns::Row},
                           {QStringLiteral("نوع"), PaymentListColumns::Form},
                           {QStringLiteral("تاريخ"), PaymentListColumns::Date},
                           {QStringLiteral("مبلغ"), PaymentListColumns::AmountText},
                           {QStringLiteral("نوع چك"), PaymentListColumns::Direction},
                           {QStringLiteral("نام و فاميلي صاحب چك"), PaymentListColumns::Owner, 0, {}, true},
                           {QStringLiteral("شرح"), PaymentListColumns::Description},
                           {QStringLiteral("وضعيت چك"), PaymentListColumns::StateName}},
                          this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_paid = amountBox(QStringLiteral("paid"), this);
    m_total = amountBox(QStringLiteral("total"), this);
    m_received = amountBox(QStringLiteral("received"), this);
    m_remainder = amountBox(QStringLiteral("remainder"), this);
    auto *amounts = new QHBoxLayout;
    for (auto [label, box] :
         {std::pair{QStringLiteral("پيش پرداخت:"), m_paid}, std::pair{QStringLiteral("مبلغ كل:"), m_total},
          std::pair{receivedCaption(kind), m_received}, std::pair{remainderCaption(kind), m_remainder}}) {
        auto *form = new QFormLayout;
        form->addRow(label, box);
        amounts->addLayout(form);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    // Shown only beside an ordinary invoice that has a party; an opening balance would otherwise
    // be announced beside itself.
    if (m_ready && !m_invoice.opening && m_invoice.partyCode) {
        const bool customers = m_invoice.kind == InvoiceKind::Sale || m_invoice.kind == InvoiceKind::SaleReturn;
        if (const qint64 owed = context.books.make<OpeningBalanceRows>().owedToShop(customers, *m_invoice.partyCode);
            owed != 0) {
            // The amount is shown without its sign, and the word after it tells the side: 50000
            // owed reads 50000 with "بدهكار", and -50000 reads 50000 with "بستانكار".
            auto *opening = new QLabel(SettlementScreenTexts::PartyOpening.arg(amountText(std::abs(owed)),
                                                                               owed > 0 ? QStringLiteral("بدهكار")
                                                                                        : QStringLiteral("بستانكار")),
                                       this);
            opening->setObjectName(QStringLiteral("partyOpening"));
            layout->addWidget(opening);
        }
    }
    if (m_invoice.opening) {
        // A balance that isn't found gives an empty list of invoices, so the label is still made.
        const std::optional<OpeningBalanceRow> balance =
            context.books.make<OpeningBalanceRows>().find(storedTypeOf(m_invoice), m_invoice.code);
        auto *from = new QLabel(carriedFromText(balance ? balance->invoices : QList<std::pair<int, qint64>>{}), this);
        from->setObjectName(QStringLiteral("carriedFrom"));
        from->setWordWrap(true);
        layout->addWidget(from);
    }
    layout->addLayout(amounts);
    // One list feeds both the buttons and the keys, so a command added here gets both at once.
    const QList<ScreenCommand> commands{{CommandTexts::Add, {Qt::Key_Insert}, [this] { addPayment(); }, "add"},
                                        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deletePayment(); }, "delete"},
                                        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
                                        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    addScreenCommands(this, {m_grid}, commands);
    resize(860, 480);
}

// The first filling waits until the screen is shown, so a message about unreadable figures does
// not come up during construction.
void SettlementScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    recompute();
}

// Brings the grid and the figures up to date and puts the selection back on the first row. The
// prepayment and the total come from m_invoice, which is not read again here.
void SettlementScreen::recompute()
{
    if (!m_ready)
        return;
    m_grid->show(m_settlements.payments(m_invoice));
    m_grid->selectRow(0);
    const Outcome<SettlementFigures> figures = m_settlements.figures(m_invoice);
    // Figures that fail are dropped and not left at their old values. The received and remainder
    // boxes are then blank, and addPayment() and print() do nothing.
    m_figures = figures ? std::optional(figures.value()) : std::nullopt;
    m_paid->setText(amountText(m_invoice.paid));
    m_total->setText(amountText(m_invoice.total));
    m_received->setText(m_figures ? amountText(m_figures->received) : QString());
    m_remainder->setText(m_figures ? amountText(m_figures->remainder) : QString());
    m_grid->setFocus();
    if (!figures)
        m_context.messages.showInfo(figures.error());
}

void SettlementScreen::addPayment()
{
    if (!m_figures)
        return;
    // Only an exact zero counts as settled here. A negative remainder still opens the chooser,
    // though payByTender() returns at once for it.
    if (m_figures->remainder == 0) {
        m_context.messages.showInfo(SettlementTexts::AlreadySettled);
        return;
    }
    PaymentChooser chooser(
        {{QStringLiteral("نقدي"), QStringLiteral("cash"), [this](QWidget *over) { payInCash(over); }},
         {QStringLiteral("چک"), QStringLiteral("cheque"), [this](QWidget *over) { payByCheque(over); }},
         {SettlementScreenTexts::ByTender, QStringLiteral("tender"), [this](QWidget *over) { payByTender(over); }}},
        this);
    chooser.exec();
    activateWindow(); // active again when what the chooser opened has closed
    // Runs however the chooser was left, since the dialogs store their payments themselves and
    // report nothing back.
    recompute();
}

// The status goes back to the dialog, which shows a refusal itself and stays open for a
// correction; no message is needed here.
void SettlementScreen::payInCash(QWidget *over)
{
    PaymentDialog dialog(m_context,
                         PaymentDialog::SaveCash([this](const QString &date, qint64 amount,
                                                        const QString &description) {
                             return m_settlements.payCash(m_invoice, date, amount, description);
                         }),
                         over);
    dialog.exec();
}

// The register is given a callback for the picked cheque's key. A refusal is shown here, and the
// returned flag tells the register whether the settlement took the cheque.
void SettlementScreen::payByCheque(QWidget *over)
{
    ChequeRegister cheques(m_context, ChequeView::All, ChequeRegisterTexts::captionOf(ChequeView::All), over);
    cheques.pickWith([this](qint64 key) {
        const Status taken = m_settlements.payByCheque(m_invoice, key);
        if (!taken)
            m_context.messages.showInfo(taken.error());
        return taken.ok();
    });
    cheques.exec();
}

void SettlementScreen::payByTender(QWidget *over)
{
    const qint64 rest = m_figures ? m_figures->remainder : 0;
    if (rest < 1)
        return;
    // The shift is asked for before any money is taken.
    const std::optional<QString> till = ShiftSettings::keptTill(m_context.settings);
    // A shift matters only when the settings keep a till and this kind of invoice is handled over
    // the counter; otherwise the tender goes on without one.
    const bool shifts = till && overTheCounter(m_invoice.kind);
    if (shifts && !m_context.books.make<Shifts>().openShift(*till)) {
        m_context.messages.showInfo(ShiftTexts::NoOpenShift.arg(*till));
        return;
    }
    // Declared before the dialog so that it outlives it, because the dialog is handed the terminal
    // by reference.
    const std::unique_ptr<PaymentTerminal> terminal = TerminalSettings::make(m_context.settings);
    // The reference joins the stored type and the code, so type 2 with code 15 gives "2-15". The
    // type is needed because the code alone doesn't say which kind it belongs to.
    TenderDialog dialog(m_context, m_invoice.kind, rest, m_invoice.partyCode,
                        QStringLiteral("%1-%2").arg(storedTypeOf(m_invoice)).arg(m_invoice.code), *terminal, over);
    dialog.letRestStayOwing();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after an accepted tender. This store is a separate object from m_settlements,
    // so it has to be told of the till's shifts itself.
    TenderSettlement store = m_context.books.make<TenderSettlement>();
    if (shifts)
        store.keepShiftsOf(*till);
    if (const Status stored = store.store(m_invoice, dialog.cashKept(), dialog.payments(), m_context.session.today());
        !stored)
        m_context.messages.showInfo(stored.error());
}

void SettlementScreen::deletePayment()
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return;
    if (!m_context.messages.askYesNo(MessageTexts::AskDelete, Messages::Variant::Deletion))
        return;
    // The payment is named by its row number within this invoice, taken from the grid's record.
    // The list is read again afterwards, even after a refusal, so that the rows match what is
    // stored.
    if (const Status deleted =
            m_settlements.deletePayment(m_invoice, record.value(PaymentListColumns::Row).toLongLong());
        !deleted)
        m_context.messages.showInfo(deleted.error());
    recompute();
}

void SettlementScreen::print()
{
    // recompute() selects the first row, so an empty current record normally means there are no
    // payments to print. The test of m_figures also guards its use below.
    if (m_grid->currentRecord().isEmpty() || !m_figures)
        return;
    Messages &messages = m_context.messages;
    if (!messages.askYesNo(SettlementScreenTexts::AskPrint))
        return;
    // Answering no here prints straight away; only a no to the first question gives up.
    const bool preview = messages.askYesNo(SettlementScreenTexts::AskPreview);
    // The statement runs its own query and doesn't share the one given to the grid.
    QSqlQuery payments = m_settlements.payments(m_invoice);
    const QList<ReportPage> pages =
        settlementStatementPages(payments, m_invoice, *m_figures, m_context.session.today());
    if (preview)
        m_context.reports.preview(pages, 1.25);
    else
        m_context.reports.print(pages);
}

// The remainder is written on each way out that ends here, Esc and the cancel command among them.
// A failed write is shown but doesn't keep the screen open.
void SettlementScreen::reject()
{
    if (m_ready) {
        if (const Status written = m_settlements.writeRemainder(m_invoice); !written)
            m_context.messages.showInfo(written.error());
    }
    QDialog::reject();
}

} // namespace bazarnova
