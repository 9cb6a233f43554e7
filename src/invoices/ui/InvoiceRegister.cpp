/*
 * Shows the invoices of one kind as a list for a date range, lets the user search it, and opens
 * entry or settlement screens on the current row. The constructor wires boxes, buttons and keys;
 * showing the window then goes through becomeActive to refresh, which reads the range. Opening a
 * screen blocks until it closes, after which the list is read afresh and the same invoice is
 * sought again. The mode and remembered row must be set before that reading, because refresh
 * chooses the current row from them. The range last read is kept too, so that Enter in a date box
 * does not repeat a query needlessly.
 */
#include "invoices/ui/InvoiceRegister.h"

#include "access/ui/RightGuard.h"

#include "books/Books.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/ui/SettlementScreen.h"
#include "tax/TaxIdentities.h"
#include "values/Dates.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// What the four registers do not share.
struct RegisterLook {
    QString caption;
    QString partyName;
    QString partyFamily;
    QString addButton;
    // Held apart from addButton because the two differ for a sale return: the button's text is one
    // word, the command's is two.
    QString addCommand;
    QString nameGroup;
    QString dateCommand;
};

// The switch has no default and names each of the four kinds. The values follow the field order of
// RegisterLook, and since most are plain strings, a swapped pair would still compile.
RegisterLook lookOf(InvoiceKind kind)
{
    const QString buyerName = QStringLiteral("نام خريدار");
    const QString buyerFamily = QStringLiteral("فاميلي خريدار");
    const QString sellerName = QStringLiteral("نام فروشنده");
    const QString sellerFamily = QStringLiteral("فاميلي فروشنده");
    const QString byNameAndFamily = QStringLiteral("جستجوي سريع براساس نام وفاميلي");
    const QString byName = QStringLiteral("جستجوي سريع براساس");
    const QString dateRange = QStringLiteral("نمايش اطلاعات يك محدوده تاريخ");
    switch (kind) {
    case InvoiceKind::Sale:
        return {QStringLiteral("فاكتورهاي فروش"), buyerName,       buyerFamily, QStringLiteral("فروش كالا"),
                QStringLiteral("فروش كالا"),      byNameAndFamily, dateRange};
    case InvoiceKind::SaleReturn:
        return {QStringLiteral("فاكتورهاي برگشت از فروش"), buyerName,       buyerFamily, QStringLiteral("فاكتوربرگشتي"),
                QStringLiteral("فاكتور برگشتي"),           byNameAndFamily, dateRange};
    case InvoiceKind::Purchase:
        return {QStringLiteral("فاكتورهاي خريد"),
                sellerName,
                sellerFamily,
                QStringLiteral("خريد كالا"),
                QStringLiteral("خريد كالا"),
                byName,
                dateRange + QLatin1Char(' ')};
    case InvoiceKind::PurchaseReturn:
        return {QStringLiteral("فاكتورهاي برگشت از خريد"),
                sellerName,
                sellerFamily,
                QStringLiteral("برگشت ازخريد"),
                QStringLiteral("برگشت ازخريد"),
                byName,
                dateRange};
    }
    // Reached only with a value outside the four kinds; every caption is then empty.
    return {};
}

} // namespace

// One reading of the shop's VAT setting decides both whether the list reads VAT and whether the
// column is there, so the two agree. It therefore changes the list passed in as well as returning
// the columns, and a later change of the setting does not reach a register already built.
QList<ListColumn> withVatColumn(AppContext &context, QList<ListColumn> columns, InvoiceList &list)
{
    const bool on = context.books.make<TaxSettingsStore>().shop().vatOn;
    list.readVat(on);
    if (on) {
        // VAT takes the alignment of the last column, its neighbour on the right in the order. The
        // test for an empty list is needed because last() may not be called on one.
        const Qt::Alignment alignment = columns.isEmpty() ? Qt::Alignment() : columns.last().alignment;
        // The column goes just before the last one: the register's eight columns put it at index
        // 7, between the count and the total. With no columns the size less one is -1, which max
        // raises to 0.
        columns.insert(std::max<qsizetype>(0, columns.size() - 1),
                       ListColumn{RegisterTexts::VatColumn, InvoiceListColumns::Vat, 70, alignment, false, true, true});
    }
    return columns;
}

InvoiceRegister::InvoiceRegister(AppContext &context, InvoiceKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_invoices(context.books.make<InvoiceList>(kind))
{
    const RegisterLook look = lookOf(kind);
    setUpScreen(this, QStringLiteral("invoiceRegister"), look.caption);

    m_list = new SearchableList(
        withVatColumn(context,
                      {{QStringLiteral("كد"), InvoiceListColumns::Code},
                       {QStringLiteral("تاريخ صدور"), InvoiceListColumns::Date},
                       {look.partyName, InvoiceListColumns::Name},
                       {look.partyFamily, InvoiceListColumns::Family},
                       {QStringLiteral("پيش پرداخت"), InvoiceListColumns::PaidView, 0, {}, false, false, true},
                       {QStringLiteral("مانده"), InvoiceListColumns::RemainderView, 0, {}, false, false, true},
                       {QStringLiteral("تعداد"), InvoiceListColumns::Count, 0, {}, false, false, true},
                       {QStringLiteral("قيمت(ريال)"), InvoiceListColumns::TotalView, 0, {}, false, false, true}},
                      m_invoices),
        this);
    m_grid = m_list->grid();
    const SearchableList::DateRange dates =
        m_list->addDateRange(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"), QStringLiteral("ازتاريخ:"),
                             QStringLiteral("تاتاريخ:"), context.session.today(), 2);
    m_from = dates.from;
    m_to = dates.to;
    tellRefusedDates({m_from, m_to}, context.messages);
    m_codeSearch = m_list->addCodeBox(m_list->addGroup(QStringLiteral("جستجو سريع براساس")), QStringLiteral("كد:"),
                                      QStringLiteral("codeSearch"), NumericEdit::Kind::Decimal);
    QGroupBox *byName = m_list->addGroup(look.nameGroup, 2);
    m_nameSearch = m_list->addNameBox(byName, QStringLiteral("نام:"), QStringLiteral("nameSearch"));
    m_familySearch = m_list->addNameBox(byName, QStringLiteral("فاميلي:"), QStringLiteral("familySearch"));
    // A search lists other rows than the range's.
    m_list->searchOn(m_codeSearch, [this] {
        // With the range forgotten, Enter in a date box reads it again; otherwise unchanged dates
        // would only move the focus to the search's rows.
        m_listedRange.reset();
        return m_invoices.byCode(fromKey(), toKey(), m_codeSearch->text());
    });
    m_list->searchOn(m_nameSearch, [this] {
        m_listedRange.reset();
        return m_invoices.byName(fromKey(), toKey(), m_nameSearch->text());
    });
    // The family search also passes the text of the name box, so the two boxes narrow the list
    // together.
    m_list->searchOn(m_familySearch,
                     [this] {
                         m_listedRange.reset();
                         return m_invoices.byNameAndFamily(fromKey(), toKey(), m_nameSearch->text(),
                                                           m_familySearch->text());
                     },
                     {m_nameSearch});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // Sales also start at the goods, for a sale at the till (scanned and paid in cash).
    const bool quick = kind == InvoiceKind::Sale;
    QList<CommandButton> buttons{{look.addButton, "add", [this] { addInvoice(); }}};
    // Appended between the two fixed groups so that the quick sale button stands right after the
    // add button.
    if (quick)
        buttons.append(CommandButton{RegisterTexts::QuickSale, "quickSale", [this] { quickSale(); }});
    buttons += QList<CommandButton>{{CommandTexts::Change, "change", [this] { changeInvoice(); }},
                                    {QStringLiteral("مشاهده"), "view", [this] { viewInvoice(); }},
                                    {QStringLiteral("تسويه حساب"), "settlement", [this] { settle(); }},
                                    {CommandTexts::Cancel, "close", [this] { reject(); }}};
    layout->addLayout(commandButtons(this, buttons));

    QList<ScreenCommand> commands{
        {look.dateCommand, {Qt::Key_F1}, m_list->searchAnewIn(m_from)},
        {QStringLiteral("جستجو بر اساس كد"), {Qt::Key_F2}, m_list->searchAnewIn(m_codeSearch)},
        {QStringLiteral("جستجو براساس نام وفاميلي"), {Qt::Key_F3}, m_list->searchAnewIn(m_nameSearch)},
        {look.addCommand, {Qt::Key_Insert}, [this] { addInvoice(); }}};
    if (quick)
        commands.append(ScreenCommand{RegisterTexts::QuickSale, {Qt::Key_F4}, [this] { quickSale(); }});
    // Return and the keypad's Enter are different keys to Qt, so viewing is bound to both.
    commands += QList<ScreenCommand>{
        {QStringLiteral("مشاهده"),
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         [this] { viewInvoice(); }},
        {CommandTexts::Change, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { changeInvoice(); }},
        {QStringLiteral("تسويه حساب"), {Qt::Key_F5}, [this] { settle(); }},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }}};
    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    // Enter: from-date → to-date → list; code → list; name → family → list.
    // The list is not in the chain: Ctrl there begins Ctrl+Enter and Ctrl+Insert.
    chain->setOrder({m_from, m_to, m_codeSearch, m_nameSearch, m_familySearch});
    // Both ways through refreshUnlessListed end with the focus in the list, so the to-date box
    // must take it afterwards, not before.
    chain->setEnterHandler(m_from, [this] {
        refreshUnlessListed();
        m_to->setFocus();
        return true;
    });
    chain->setEnterHandler(m_to, [this] {
        refreshUnlessListed();
        return true;
    });
    chain->setNext(m_codeSearch, m_grid);
    chain->setNext(m_familySearch, m_grid);
    // A changed date reads the list at once, so an Enter that follows usually finds its range
    // already listed.
    connect(m_from, &QDateEdit::dateChanged, this, &InvoiceRegister::refresh);
    connect(m_to, &QDateEdit::dateChanged, this, &InvoiceRegister::refresh);
    m_readAgain = new QTimer(this);
    // Each failed refresh starts the timer again, so an active window tries every two seconds
    // until a read succeeds and stops it.
    m_readAgain->setSingleShot(true);
    m_readAgain->setInterval(2000);
    // Behind an entry or settlement screen it waits: coming to the front reads it anyway.
    connect(m_readAgain, &QTimer::timeout, this, [this] {
        if (isActiveWindow())
            refresh();
    });
    resize(900, 560);
}

void InvoiceRegister::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

// Starts the register over: searches emptied, dates set, rows read. The explicit refresh is needed
// because dateChanged is emitted only when a date really changes. Callers set m_mode first, as
// refresh relies on it.
void InvoiceRegister::becomeActive()
{
    m_list->clearSearches();
    SearchableList::DateRange{m_from, m_to}.startOnFirstOfMonth(m_context.session.today());
    refresh();
}

// An empty m_listedRange differs from every pair, so after a search or a failed read this always
// queries again.
void InvoiceRegister::refreshUnlessListed()
{
    if (m_listedRange != std::pair(fromKey(), toKey()))
        refresh();
    else
        m_grid->setFocus();
}

int InvoiceRegister::fromKey() const
{
    return DateKey(m_from->dateText());
}

int InvoiceRegister::toKey() const
{
    return DateKey(m_to->dateText());
}

// Reads the date range, ignoring the search boxes, and leaves the focus in the list. The current
// row follows m_mode: the last one at first and after an add, otherwise the remembered one.
void InvoiceRegister::refresh()
{
    // After an add (or on opening) the last row is current: every row is read at once.
    const bool lastRow = m_mode == EntryMode::None || m_mode == EntryMode::Add;
    QSqlQuery rows = m_invoices.inRange(fromKey(), toKey());
    // Not read, as while the server is away: the rows come back on their own once it is back.
    m_listedRange.reset();
    // Tested before the query is moved into the list, since rows may not be relied on after that.
    // A failed read still goes to the list but leaves m_listedRange empty.
    if (rows.isActive()) {
        m_readAgain->stop();
        m_listedRange = std::pair(fromKey(), toKey());
    } else {
        m_readAgain->start();
    }
    m_list->show(std::move(rows), lastRow ? ListGrid::Fetch::All : ListGrid::Fetch::AsShown);
    if (lastRow)
        m_grid->selectLastRow();
    else
        m_grid->selectRow(m_rememberedRow - 1); // a shorter list keeps its first row
    m_grid->setFocus();
}

// Gives nothing when there is no current record or its row cell is blank; view, change and settle
// then do nothing.
std::optional<qint64> InvoiceRegister::currentCode() const
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty() || record.value(InvoiceListColumns::Row).toString().trimmed().isEmpty())
        return std::nullopt;
    return record.value(InvoiceListColumns::Code).toLongLong();
}

// Runs the entry screen to its end, then reads the list again even if the screen was not ready or
// was cancelled. An add has no code to look for, so the last row that refresh selects stays
// current.
void InvoiceRegister::openEntry(EntryMode mode, qint64 code, bool atGoods)
{
    m_mode = mode;
    // Stored counting from 1, and refresh takes the 1 off again: index 4 is kept as 5 and selected
    // as 4. With no current row the index is -1 and 0 is kept.
    if (mode != EntryMode::Add)
        m_rememberedRow = m_grid->currentIndex().row() + 1;
    InvoiceEntryScreen entry(m_context, m_kind, mode, code, this);
    if (atGoods)
        entry.startAtGoods();
    if (entry.isReady())
        entry.exec();
    becomeActive();
    if (mode != EntryMode::Add)
        selectInvoice(code);
}

void InvoiceRegister::addInvoice()
{
    openEntry(EntryMode::Add, 0);
}

// Checks the kind itself, although the button and F4 are only set up for sales.
void InvoiceRegister::quickSale()
{
    if (m_kind == InvoiceKind::Sale)
        openEntry(EntryMode::Add, 0, true);
}

void InvoiceRegister::viewInvoice()
{
    if (const std::optional<qint64> code = currentCode())
        openEntry(EntryMode::View, *code);
}

void InvoiceRegister::changeInvoice()
{
    if (const std::optional<qint64> code = currentCode())
        openEntry(EntryMode::Change, *code);
}

void InvoiceRegister::settle()
{
    const std::optional<qint64> code = currentCode();
    if (!code)
        return;
    // Asked before m_mode and the remembered row are touched, so a refusal leaves the register as
    // it was.
    const Allowance allowed = allow(m_context, Right::Cheques, this);
    if (!allowed)
        return;
    // Being neither None nor Add, this mode makes refresh return to the remembered row instead of
    // the last.
    m_mode = EntryMode::Settling;
    m_rememberedRow = m_grid->currentIndex().row() + 1;
    SettlementScreen settlement(m_context, m_kind, *code, this);
    if (settlement.isReady())
        settlement.exec();
    else
        m_context.messages.showInfo(MessageTexts::OperationFailed);
    becomeActive();
    selectInvoice(*code);
}

// Tries the rows from the top until the code matches or selectRow returns false past the end. Each
// try moves the selection, which is why the current row is noted first and restored when nothing
// matches.
void InvoiceRegister::selectInvoice(qint64 code)
{
    // The invoice viewed, changed or settled stays current, wherever the list now has it (a
    // change may sort it elsewhere); one no longer listed leaves the remembered row current.
    const int remembered = m_grid->currentIndex().row();
    for (int row = 0; m_grid->selectRow(row); ++row)
        if (m_grid->currentRecord().value(InvoiceListColumns::Code).toLongLong() == code)
            return;
    m_grid->selectRow(remembered);
}

} // namespace bazarnova
