/*
 * Lists the expenses of a date range and lets the user add, change, delete and print them. The
 * screen and its dialog work on the same store: the dialog writes to it, and the screen then
 * queries it again and looks up the saved expense by key. One query, built from the two dates and
 * the search text, feeds the search, every reload and the printed pages, so these agree as long as
 * the boxes are not touched in between. Both windows are reused between visits, so whatever must
 * start fresh is reset by hand on opening.
 */
#include "money/ui/ExpensesScreen.h"

#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/Shifts.h"
#include "printing/ReportOutput.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 1.25;

// Screens of this kind are closed by their own buttons and Esc, not by a close box.
void withoutCloseBox(QWidget *window)
{
    // Customising the flags drops the default title bar hints, so the title is asked for
    // explicitly. Changing flags hides a widget already on screen, which is why both constructors
    // call this before anything is shown.
    window->setWindowFlags((window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                           & ~Qt::WindowCloseButtonHint);
}

} // namespace

ExpenseDialog::ExpenseDialog(AppContext &context, ExpenseStore &store, QWidget *parent)
    : QDialog(parent), m_context(context), m_store(store)
{
    setUpScreen(this, QStringLiteral("expenseDialog"), CommandTexts::Add);
    withoutCloseBox(this);
    m_date = new JalaliDateEdit(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setDateText(context.session.today());
    tellRefusedDates({m_date}, context.messages);
    m_amount = new AmountEdit(this);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setMaxLength(255);
    KeyboardLayout::switchOnEntry(m_description, InputLanguage::Farsi);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("تاريخ:"), m_date);
    form->addRow(QStringLiteral("مبلغ:"), m_amount);
    form->addRow(QStringLiteral("شرح:"), m_description);
    // The box exists only where the settings name a till; everywhere else m_fromTill stays null
    // and has to be tested before use.
    if (const std::optional<QString> till = ShiftSettings::keptTill(context.settings)) {
        m_fromTill = new QCheckBox(ExpenseTexts::FromTill.arg(*till), this);
        m_fromTill->setObjectName(QStringLiteral("fromTill"));
        // Ticked once, at construction. Opening the dialog again does not tick it anew, so a
        // cleared tick carries over to the next expense.
        m_fromTill->setChecked(true);
        form->addRow(QString(), m_fromTill);
    }
    layout->addLayout(form);
    QPushButton *saveButton = screenButton(CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({saveButton, cancel}));
    setMinimumWidth(460);
    connect(saveButton, &QPushButton::clicked, this, &ExpenseDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_date, m_amount, m_description});
    chain->setOnLastEnter([this] { save(); });
    chain->setOnEscape([this] { reject(); });
}

void ExpenseDialog::showEvent(QShowEvent *event)
{
    // The dialog is reused, so without this the focus could stay where the last visit left it.
    QDialog::showEvent(event);
    m_date->setFocus();
}

bool ExpenseDialog::addExpense()
{
    // An empty m_changing is what makes save() add rather than change. It must be cleared here
    // because the same dialog may have changed an expense before.
    m_changing.reset();
    setWindowTitle(CommandTexts::Add);
    if (m_fromTill)
        m_fromTill->setEnabled(true);
    m_amount->clear();
    m_description->clear();
    return exec() == QDialog::Accepted;
}

bool ExpenseDialog::changeExpense(const Expense &expense)
{
    // Remembers which stored expense save() has to overwrite; the boxes themselves hold no key.
    m_changing = expense.key;
    setWindowTitle(CommandTexts::Change);
    // A change never moves cash again: a correction of the drawer is a movement of the shift.
    if (m_fromTill)
        m_fromTill->setEnabled(false);
    m_date->setDateText(expense.entry.date);
    m_amount->setAmount(expense.entry.price);
    m_description->setText(expense.entry.description);
    return exec() == QDialog::Accepted;
}

void ExpenseDialog::save()
{
    // The three texts are checked together before the store is touched. A refused entry is
    // reported and the dialog stays open with the amount selected, ready to be overtyped.
    const Outcome<ExpenseEntry> entry = ExpenseEntry::read(m_date->dateText(), m_amount->text(), m_description->text());
    if (!entry) {
        m_context.messages.showInfo(entry.error());
        m_amount->setFocus();
        m_amount->selectAll();
        return;
    }
    Status stored = succeeded();
    if (m_changing) {
        stored = m_store.change(*m_changing, entry.value());
        m_savedKey = *m_changing;
    } else {
        // The store is given a till only when the box exists and is ticked; otherwise it gets
        // nullopt. The till is read from the settings again at this moment, not remembered from
        // construction.
        const Outcome<qint64> added = m_store.add(entry.value(), m_fromTill && m_fromTill->isChecked()
                                                                     ? ShiftSettings::keptTill(m_context.settings)
                                                                     : std::nullopt);
        // Turns the outcome that carries a key into a plain Status, so that adding and changing
        // share the one check below.
        stored = added ? succeeded() : Status::failure(added);
        // Zero after a failed add. The screen asks for this key only once the dialog was accepted,
        // so it does not act on that zero.
        m_savedKey = added.valueOr(0);
    }
    if (!stored) {
        // Nothing is lost: the boxes keep what was typed.
        m_context.messages.showInfo(stored.error());
        return;
    }
    accept();
}

// The store is made in the initialiser list because the dialog created in the body keeps a
// reference to it.
ExpensesScreen::ExpensesScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_store(context.books.make<ExpenseStore>())
{
    setUpScreen(this, QStringLiteral("expensesScreen"), ExpenseTexts::Caption);
    withoutCloseBox(this);
    m_dialog = new ExpenseDialog(context, m_store, this);

    m_list = new SearchableList({{QStringLiteral("تاريخ"), ExpenseListColumns::Date},
                                 {QStringLiteral("مبلغ هزينه"), ExpenseListColumns::AmountText, 0, kNumberAlignment,
                                  false, false, true},
                                 {QStringLiteral("شرح"), ExpenseListColumns::Description, 0, {}, true}},
                                this);
    m_grid = m_list->grid();
    const SearchableList::DateRange dates =
        m_list->addDateRange(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"), QStringLiteral("از تاريخ صدور:"),
                             QStringLiteral("تا تاريخ صدور:"), context.session.today(), 2);
    m_from = dates.from;
    m_to = dates.to;
    tellRefusedDates({m_from, m_to}, context.messages);
    m_search = m_list->addNameBox(m_list->addGroup(QStringLiteral("جستجو براساس")), QStringLiteral("شرح:"),
                                  QStringLiteral("descriptionSearch"));
    // The search uses the same query as reload(), so typing a description still respects the date
    // range.
    m_list->searchOn(m_search, [this] { return listedRows(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // One list serves both the buttons and the commands handed to the list below, so a command
    // added here reaches both.
    const QList<ScreenCommand> commands{
        {QStringLiteral("نمايش اطلاعات يك  محدوده تاريخ"), {Qt::Key_F1}, [this] { m_from->setFocus(); }},
        {QStringLiteral("جستجو بر اساس شرح"), {Qt::Key_F2}, m_list->searchAnewIn(m_search)},
        {CommandTexts::Add, {Qt::Key_Insert}, [this] { addExpense(); }, "add"},
        {CommandTexts::Change, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { changeExpense(); }, "change"},
        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deleteExpense(); }, "delete"},
        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    m_list->addCommands(this, commands);
    // Enter (or a double click) on an expense opens it for a change.
    connect(m_grid, &ListGrid::chosen, this, &ExpensesScreen::changeExpense);

    auto *chain = new FocusChain(this);
    // Enter: from-date → to-date → list, each date reloading the list; search → list.
    chain->setOrder({m_from, m_to, m_search});
    // The order matters: load() ends by giving the grid the focus, so moving to the to-date has to
    // come after it.
    chain->setEnterHandler(m_from, [this] {
        load();
        m_to->setFocus();
        return true;
    });
    // Here the focus is meant to stay in the grid, where load() puts it. Returning true keeps the
    // chain from moving on to the search box, which is next in the order.
    chain->setEnterHandler(m_to, [this] {
        load();
        return true;
    });
    chain->setNext(m_search, m_grid);
    // A date typed or picked reloads the list where the user is: a box that gave the
    // focus away on every digit could not be typed in.
    connect(m_from, &QDateEdit::dateChanged, this, &ExpensesScreen::reload);
    connect(m_to, &QDateEdit::dateChanged, this, &ExpensesScreen::reload);
    resize(760, 520);
}

void ExpensesScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

// Brings the screen back to its starting view. The search and the from-date are reset first
// because load() reads them, and load() is called outright since dateChanged is not emitted when
// the date stays the same.
void ExpensesScreen::becomeActive()
{
    m_list->clearSearches();
    SearchableList::DateRange{m_from, m_to}.startOnFirstOfMonth(m_context.session.today());
    load();
}

QSqlQuery ExpensesScreen::listedRows() const
{
    // The search in force narrows every reload, so that the list always matches its boxes.
    return m_store.byDescription(DateKey(m_from->dateText()), DateKey(m_to->dateText()), m_search->text());
}

void ExpensesScreen::reload()
{
    m_list->show(listedRows());
}

void ExpensesScreen::load()
{
    reload();
    m_grid->setFocus();
}

std::optional<qint64> ExpensesScreen::currentKey() const
{
    // An empty record means no current row, as in an empty list; changing and deleting then
    // quietly do nothing.
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty())
        return std::nullopt;
    return record.value(ExpenseListColumns::Row).toLongLong();
}

void ExpensesScreen::selectExpense(qint64 key)
{
    // Moves the current row down while comparing, since currentKey() reads only the current row;
    // the loop ends when selectRow() refuses a row. With keys 7, 9 and 12 listed and 9 wanted, it
    // stops at row 1. An expense outside the date range is not found, and the first row is
    // selected instead.
    for (int row = 0; m_grid->selectRow(row); ++row)
        if (currentKey() == key)
            return;
    m_grid->selectRow(0);
}

void ExpensesScreen::addExpense()
{
    const bool saved = m_dialog->addExpense();
    // Runs after a cancel too. It must precede the selection, because it reloads the rows, and
    // clearing the search keeps an old filter from hiding the new expense.
    becomeActive();
    if (saved)
        selectExpense(m_dialog->savedKey());
}

void ExpensesScreen::changeExpense()
{
    const std::optional<qint64> key = currentKey();
    if (!key)
        return;
    // Reads the expense from the store by its key instead of from the grid's columns; if the store
    // has none, nothing opens.
    const std::optional<Expense> expense = m_store.byKey(*key);
    if (!expense)
        return;
    m_dialog->changeExpense(*expense);
    becomeActive();
    // The key was taken before the reload, so the same expense becomes current again whether it
    // was changed or the dialog was cancelled.
    selectExpense(*key);
}

void ExpensesScreen::deleteExpense()
{
    const std::optional<qint64> key = currentKey();
    if (!key)
        return;
    // Taken before the removal, because the reload afterwards loses the current row.
    const int position = m_grid->currentIndex().row();
    if (!m_context.messages.askYesNo(ExpenseTexts::AskDelete, Messages::Variant::Deletion))
        return;
    if (const Status removed = m_store.remove(*key); !removed) {
        m_context.messages.showInfo(removed.error());
        return;
    }
    // Uses load() and not becomeActive(), so the dates and search in force survive a deletion.
    // Deleting at position 3 then selects row 2, and deleting at position 0 selects row 0.
    load();
    // The row before the deleted one's place; the first row when it was the first.
    m_grid->selectRow(std::max(0, position - 1));
}

void ExpensesScreen::print()
{
    if (m_grid->rowCountShown() == 0)
        return;
    // Queries again with the boxes as they stand and passes the same two dates on to the pages.
    // becomeActive() must come afterwards, because it clears the search and resets the from-date
    // used here.
    m_context.reports.preview(expenseListPages(listedRows(), m_context.session.settings().shopName, m_from->dateText(),
                                               m_to->dateText()),
                              kPreviewZoom);
    becomeActive();
}

} // namespace bazarnova
