/*
 * Lists the cheques of one view in a grid and runs the commands on the selected one. Listings and
 * searches pass through list(), which keeps the query's maker so that print() can run the same
 * selection again in another order. load() drops the searches and lists anew when the screen is
 * shown, when the day or the state filter changes, and after the book is changed. The state
 * commands share changeState(), which asks m_states for leave before its dialog opens. When
 * pickWith() has set a taker, choosing a row offers it the cheque's key.
 */
#include "money/ui/ChequeRegister.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/MoneyPrints.h"
#include "money/ui/PaymentDialog.h"
#include "printing/ReportOutput.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace bazarnova {

// All leaves the switch for the last return, so a value outside the enum is captioned as All too.
QString ChequeRegisterTexts::captionOf(ChequeView view)
{
    switch (view) {
    case ChequeView::OfDay:
        return OfDay;
    case ChequeView::Past:
        return Past;
    case ChequeView::Future:
        return Future;
    case ChequeView::All:
        break;
    }
    return All;
}

// The first line is there for any cheque; the Sayad lines need an identity, and the bank and payee
// lines appear when either of their two parts is filled. The transfer is told apart from these, so
// it shows without an identity as well.
QString ChequeRegisterTexts::detailsOf(const Cheque &cheque)
{
    QStringList lines{DetailsOf.arg(cheque.number, amountText(cheque.amount), cheque.date,
                                    chequeStateName(cheque.direction.trimmed(), cheque.state))};
    const SayadDetails &sayad = cheque.sayad;
    if (!sayad.identity.isEmpty()) {
        lines << SayadOf.arg(sayad.identity);
        if (!sayad.bank.isEmpty() || !sayad.branch.isEmpty())
            lines << BankOf.arg(sayad.bank, sayad.branch);
        if (!sayad.payee.isEmpty() || !sayad.payeeCode.isEmpty())
            lines << PayeeOf.arg(sayad.payee, sayad.payeeCode);
        lines << RegisteredOn.arg(sayad.registeredOn.isEmpty() ? NotYet : sayad.registeredOn)
              << ConfirmedOn.arg(sayad.confirmedOn.isEmpty() ? NotYet : sayad.confirmedOn);
    }
    if (!cheque.transfer.isEmpty())
        lines << TransferOf.arg(cheque.transfer.to, cheque.transfer.code, cheque.transfer.on);
    return lines.join(QLatin1Char('\n'));
}

ChequeRegister::ChequeRegister(AppContext &context, ChequeView view, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_view(view)
    , m_caption(caption)
    , m_book(context.books.make<ChequeBook>())
    , m_states(context.books.make<ChequeStates>())
{
    setUpScreen(this, QStringLiteral("chequeRegister"), caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // What the first new cheque starts with; addCheque() then replaces both with what its dialog
    // was left on.
    m_lastDirection = ChequeTexts::Issued;
    m_lastDate = context.session.today();

    m_list = new SearchableList({{QStringLiteral("تاريخ چك"), ChequeListColumns::Date},
                                 {QStringLiteral("نوع چك"), ChequeListColumns::Direction},
                                 {QStringLiteral("شماره چك"), ChequeListColumns::Number},
                                 {QStringLiteral("نام و فاميلي صاحب چك"), ChequeListColumns::Owner, 0, {}, true},
                                 {QStringLiteral("مبلغ چك(ريال)"), ChequeListColumns::AmountText},
                                 {QStringLiteral("وضعيت"), ChequeListColumns::StateName},
                                 {QStringLiteral("تاريخ وضعيت"), ChequeListColumns::StateDate},
                                 {QStringLiteral("كد فاكتور"), ChequeListColumns::InvoiceCode},
                                 {QStringLiteral("نوع فاكتور"), ChequeListColumns::InvoiceKindName},
                                 {QStringLiteral("شرح"), ChequeListColumns::Description},
                                 {QStringLiteral("شناسه صيادي"), ChequeListColumns::Sayad},
                                 {QStringLiteral("انتقال صياد به"), ChequeListColumns::TransferTo},
                                 {QStringLiteral("كد ملي گيرنده انتقال"), ChequeListColumns::TransferCode}},
                                this);
    m_grid = m_list->grid();
    QGroupBox *byNumber = m_list->addGroup(QStringLiteral("جستجو سريع براساس"));
    m_numberSearch = m_list->addCodeBox(byNumber, QStringLiteral("شماره چك:"), QStringLiteral("numberSearch"));
    m_ownerSearch = m_list->addNameBox(m_list->addGroup(QStringLiteral("جستجوي سريع براساس")),
                                       QStringLiteral("نام و فاميلي:"), QStringLiteral("ownerSearch"));
    m_day = m_list->addDateBox(m_list->addGroup(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ")),
                               QStringLiteral("تاريخ صدور:"), QStringLiteral("day"));
    // Set before dateChanged is connected below, so this does not list anything yet; the first
    // listing comes with showEvent().
    m_day->setDateText(context.session.today());
    tellRefusedDates({m_day}, context.messages);
    // The captions keep the order of chequeStateFilters(), because stateFilter() uses the box's
    // index as the place in that list.
    QStringList states;
    for (const ChequeStateFilter &filter : chequeStateFilters())
        states << filter.caption;
    m_stateFilter = SelectOnlyComboBox::withItems(QStringLiteral("stateFilter"), states, this);
    // The Sayad search and the state filter in a second row: one row of five groups is wider
    // than a small screen at a large scale.
    m_sayadSearch = m_list->addCodeBox(m_list->addGroupBelow(ChequeRegisterTexts::BySayad),
                                       QStringLiteral("شناسه صيادي:"), QStringLiteral("sayadSearch"));
    m_list->addField(m_list->addGroupBelow(QStringLiteral("وضعيت چك")), QStringLiteral("وضعيت:"), m_stateFilter);
    // A search looks within the cheques the view and the state filter list.
    m_list->searchOn(m_numberSearch, [this] {
        // The query is made from the boxes as they stand when it runs, both for the search itself
        // and when print() repeats it.
        return list([this](bool byState) {
            return m_book.byNumber(m_view, dayKey(), todayKey(), m_numberSearch->text(), stateFilter(), byState);
        });
    });
    m_list->searchOn(m_ownerSearch, [this] {
        return list([this](bool byState) {
            return m_book.byOwner(m_view, dayKey(), todayKey(), m_ownerSearch->text(), stateFilter(), byState);
        });
    });

    m_list->searchOn(m_sayadSearch, [this] {
        return list([this](bool byState) {
            return m_book.bySayad(m_view, dayKey(), todayKey(), m_sayadSearch->text(), stateFilter(), byState);
        });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // The book's commands and Cancel on the first row of buttons, the state changes on
    // the second; on the menu Cancel comes last.
    const QList<ScreenCommand> searches{
        {QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"), {Qt::Key_F1}, m_list->searchAnewIn(m_day)},
        {QStringLiteral("جستجو بر اساس شماره چك"), {Qt::Key_F2}, m_list->searchAnewIn(m_numberSearch)},
        {QStringLiteral("جستجو براساس نام وفاميلي صاحب چك"), {Qt::Key_F3}, m_list->searchAnewIn(m_ownerSearch)},
        {ChequeRegisterTexts::BySayad, {Qt::Key_F4}, m_list->searchAnewIn(m_sayadSearch)}};
    const QList<ScreenCommand> book{
        {CommandTexts::Add, {Qt::Key_Insert}, [this] { addCheque(); }, "add"},
        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deleteCheque(); }, "delete"},
        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
        {ChequeRegisterTexts::Details, {Qt::Key_F10}, [this] { showDetails(); }, "details"}};
    const QList<ScreenCommand> stateChanges{
        {ChequeRegisterTexts::Deposit, {Qt::Key_F5}, [this] { deposit(); }, "deposit"},
        {ChequeRegisterTexts::Clear, {Qt::Key_F6}, [this] { markCleared(); }, "clear"},
        {ChequeRegisterTexts::Bounce, {Qt::Key_F7}, [this] { markBounced(); }, "bounce"},
        {ChequeRegisterTexts::PassOn, {Qt::Key_F8}, [this] { passOn(); }, "passOn"}};
    const ScreenCommand cancel{CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"};
    layout->addLayout(commandButtons(this, book + QList{cancel}));
    layout->addLayout(commandButtons(this, stateChanges));
    // The searches join only here and get no buttons; the other commands were given theirs above.
    m_list->addCommands(this, searches + book + stateChanges + QList{cancel});

    auto *chain = new FocusChain(this);
    // The list is not in the chain: Enter there picks.
    chain->setOrder({m_numberSearch, m_ownerSearch, m_day, m_sayadSearch});
    // From a search box the way leads to the grid with the rows found, not to the next box of the
    // order.
    chain->setNext(m_numberSearch, m_grid);
    chain->setNext(m_ownerSearch, m_grid);
    chain->setNext(m_sayadSearch, m_grid);
    // dateChanged is silent when the day stays the same, so Enter loads by itself; this also
    // leaves a search and returns to the view's list.
    chain->setEnterHandler(m_day, [this] {
        load();
        return true;
    });
    connect(m_grid, &ListGrid::chosen, this, &ChequeRegister::pick);
    connect(m_day, &QDateEdit::dateChanged, this, &ChequeRegister::load);
    connect(m_stateFilter, &QComboBox::currentIndexChanged, this, &ChequeRegister::load);
    resize(1100, 600);
}

// The taker answers whether it accepts the cheque: true closes the register as accepted, false
// leaves it open for another choice. Without a taker, choosing a row does nothing.
void ChequeRegister::pickWith(std::function<bool(qint64 key)> take)
{
    m_take = std::move(take);
}

// Loading at each show, not in the constructor, gives a register shown again the book's present
// rows.
void ChequeRegister::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load();
}

int ChequeRegister::dayKey() const
{
    return DateKey(m_day->dateText());
}

int ChequeRegister::todayKey() const
{
    return DateKey(m_context.session.today());
}

// Keeps the maker of the rows, not the rows, since print() needs the same cheques in state order:
// false is the screen's order, true the printed one. The argument has been moved from by then, so
// the call has to go through m_listing.
QSqlQuery ChequeRegister::list(std::function<QSqlQuery(bool byState)> rows)
{
    m_listing = std::move(rows);
    return m_listing(false);
}

const ChequeStateFilter &ChequeRegister::stateFilter() const
{
    const QList<ChequeStateFilter> &filters = chequeStateFilters();
    // A box with nothing selected has index -1, which gives the first filter; with 4 filters an
    // index of 5 would give the last, at 3. The list must have at least one filter for the clamp
    // to hold, and must outlive the call, as a reference into it is returned.
    return filters.at(std::clamp(m_stateFilter->currentIndex(), 0, int(filters.size()) - 1));
}

// Replaces whatever a search had listed, for print() as well, because list() now keeps this maker.
// Callers that want another row than the first selected must select it after this.
void ChequeRegister::load()
{
    m_list->clearSearches();
    m_list->show(list([this](bool byState) {
        return m_book.listed(m_view, dayKey(), todayKey(), stateFilter(), byState);
    }));
    m_grid->selectRow(0);
    m_grid->setFocus();
}

void ChequeRegister::pick()
{
    const QSqlRecord record = m_grid->currentRecord();
    if (!m_take || record.isEmpty())
        return;
    if (m_take(record.value(ChequeListColumns::Key).toLongLong()))
        accept();
}

void ChequeRegister::addCheque()
{
    // The dialog saves through this step, so a refusal by the book goes back to it with its error
    // and problem. The new cheque's key is dropped, as the dialog is only told whether the saving
    // succeeded.
    PaymentDialog dialog(m_context, PaymentDialog::SaveCheque([this](const ChequeEntry &cheque) {
                             const Outcome<qint64> added = m_book.add(cheque);
                             return added ? succeeded() : failed(added.error(), added.problem());
                         }),
                         this);
    dialog.startChequeWith(m_lastDirection, m_lastDate);
    const bool saved = dialog.exec() == QDialog::Accepted;
    activateWindow();
    // Kept after a cancelled dialog too, so the next one starts with the direction and date last
    // entered; only a saved cheque needs the list loaded.
    m_lastDirection = dialog.chequeDirection();
    m_lastDate = dialog.chequeDate();
    if (saved)
        load();
}

void ChequeRegister::deleteCheque()
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return;
    // A cheque that settles something is not deleted from here, since its settlement would be left
    // without it; the user is sent to the settlement instead.
    if (record.value(ChequeListColumns::Settles).toInt() != kChequeOnItsOwn) {
        m_context.messages.showInfo(ChequeTexts::DeleteThroughSettlement);
        return;
    }
    if (!m_context.messages.askYesNo(MessageTexts::AskDelete, Messages::Variant::Deletion))
        return;
    // Read before load(), which moves the selection to the first row.
    const int position = m_grid->currentIndex().row();
    if (const Status removed = m_book.remove(record.value(ChequeListColumns::Key).toLongLong()); !removed)
        m_context.messages.showInfo(removed.error());
    // Loaded after a refusal as well, so the grid shows what the book holds now.
    load();
    // The row above the deleted one: from row 4 to row 3, while row 0 stays at 0.
    m_grid->selectRow(std::max(0, position - 1));
}

void ChequeRegister::print()
{
    // Nothing is previewed for an empty grid, nor before a first listing has set the maker.
    if (m_grid->rowCountShown() == 0 || !m_listing)
        return;
    // Printed by state, then by due date.
    QSqlQuery rows = m_listing(true);
    m_context.reports.preview(chequeListPages(rows, m_context.session.settings().shopName, m_caption,
                                              m_context.session.today()),
                              1.25);
}

// The common path of the state commands: check the selected cheque, ask for the step's
// particulars, write through change, then list anew. The state in to serves the check and the
// dialog, while change does the writing, so a caller must pass two that agree.
void ChequeRegister::changeState(const QString &caption, ChequeState to,
                                 const std::function<Status(qint64 key, const ChequeStepDialog::Step &)> &change,
                                 bool asksTransfer)
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return;
    const qint64 key = record.value(ChequeListColumns::Key).toLongLong();
    // Asked before the dialog, so that a change that is not allowed is refused before the user
    // fills anything in.
    if (const Status allowed = m_states.canChange(key, to); !allowed) {
        m_context.messages.showInfo(allowed.error());
        return;
    }
    const int position = m_grid->currentIndex().row();
    // The step captures key and change by reference, which holds because the dialog runs and ends
    // within this method.
    ChequeStepDialog dialog(
        m_context, caption, to == ChequeState::PassedOn,
        [&](const ChequeStepDialog::Step &step) { return change(key, step); }, this, asksTransfer);
    const bool changed = dialog.exec() == QDialog::Accepted;
    activateWindow();
    if (!changed)
        return;
    load();
    // The cheque may have left the list, as when the state filter no longer matches it: from row 4
    // of 5, with 4 rows left, the selection goes to row 3.
    m_grid->selectRow(std::min(position, m_grid->rowCountShown() - 1));
}

void ChequeRegister::deposit()
{
    // Only the date and the note of the step are used here, as for clearing and bouncing; passing
    // on also needs a purchase and a transfer.
    changeState(ChequeRegisterTexts::Deposit, ChequeState::Deposited,
                [this](qint64 key, const ChequeStepDialog::Step &step) {
                    return m_states.deposit(key, step.date, step.note);
                });
}

void ChequeRegister::markCleared()
{
    changeState(ChequeRegisterTexts::Clear, ChequeState::Cleared,
                [this](qint64 key, const ChequeStepDialog::Step &step) {
                    return m_states.clear(key, step.date, step.note);
                });
}

void ChequeRegister::markBounced()
{
    changeState(ChequeRegisterTexts::Bounce, ChequeState::Bounced,
                [this](qint64 key, const ChequeStepDialog::Step &step) {
                    return m_states.bounce(key, step.date, step.note);
                });
}

void ChequeRegister::passOn()
{
    // Passing a Sayad cheque on is a transfer in the Sayad system, which needs it registered first.
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return;
    // The whole cheque is read for its Sayad details. If it is not found, it counts as one without
    // an identity, and the check in changeState() decides what follows.
    const std::optional<Cheque> cheque = m_book.find(record.value(ChequeListColumns::Key).toLongLong());
    const bool sayad = cheque && !cheque->sayad.identity.isEmpty();
    // A question, not a refusal: on yes the change goes on though no registration date is stored.
    // A cheque without an identity is never asked about.
    if (sayad && cheque->sayad.registeredOn.isEmpty()
        && !m_context.messages.askYesNo(ChequeRegisterTexts::NotRegistered.arg(cheque->sayad.identity)))
        return;
    // changeState() reads the selected row again for its key, so the selection must not move
    // between the question above and this call.
    changeState(
        ChequeRegisterTexts::PassOn, ChequeState::PassedOn,
        [this](qint64 key, const ChequeStepDialog::Step &step) {
            return m_states.passOn(key, step.purchaseCode, step.date, step.note, step.transfer);
        },
        sayad);
}

void ChequeRegister::showDetails()
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return;
    // Read from the book by key, as the details hold more than the grid's columns; a cheque no
    // longer found shows nothing.
    if (const std::optional<Cheque> cheque = m_book.find(record.value(ChequeListColumns::Key).toLongLong()))
        m_context.messages.showInfo(ChequeRegisterTexts::detailsOf(*cheque));
}

} // namespace bazarnova
