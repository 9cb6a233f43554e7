// The changes and deletions screen.
#include "audit/ui/ChangesScreen.h"

#include "audit/AuditTrail.h"
#include "audit/ChangesReport.h"
#include "books/Books.h"
#include "kernel/Accounts.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "values/Dates.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Screen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 0.75;
// The loop that fills the change box stops at this kind. A kind with a higher value can be chosen
// as a filter only once this constant is moved to it.
constexpr int kLastChange = int(Change::SellerAdded);

} // namespace

ChangesScreen::ChangesScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("changesScreen"));
    setWindowTitle(ChangesTexts::Title);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_from = new JalaliDateEdit(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new JalaliDateEdit(this);
    m_to->setObjectName(QStringLiteral("to"));
    const QString today = context.session.today();
    // The first eight characters hold the year and month with their separators, so 1403/05/17
    // gives 1403/05/01: the screen opens on the current month up to today.
    m_from->setDateText(today.left(8) + QStringLiteral("01"));
    m_to->setDateText(today);
    tellRefusedDates({m_from, m_to}, context.messages);
    for (JalaliDateEdit *date : {m_from, m_to})
        connect(date, &JalaliDateEdit::editingFinished, this, &ChangesScreen::list);
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("user"));
    // filter() reads an item's data and not its text, so the label shown for all users never
    // reaches the query as a name.
    m_user->addItem(ChangesTexts::AnyUser, QString());
    for (const Account &account : context.books.make<Accounts>(context.legacyPasswordShift).list())
        m_user->addItem(account.userName, account.userName);
    m_change = new QComboBox(this);
    m_change->setObjectName(QStringLiteral("change"));
    m_change->addItem(ChangesTexts::AnyChange, 0);
    // Kinds count from 1 because 0 is the data of the item for all changes. The number stored here
    // is cast back to a Change wherever a name is needed.
    for (int change = 1; change <= kLastChange; ++change)
        m_change->addItem(AuditTexts::nameOf(Change(change)), change);
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("subject"));

    // Two rows of filters, the period first: in one row they are wider than a small screen.
    auto *filters = new QGridLayout;
    // Each place takes two grid columns, the label in the even one and the field in the odd one:
    // place 2 uses columns 4 and 5.
    const auto labelled = [&](int row, int place, const QString &label, QWidget *field) {
        filters->addWidget(new QLabel(label, this), row, 2 * place);
        filters->addWidget(field, row, 2 * place + 1);
    };
    labelled(0, 0, QStringLiteral("از تاريخ:"), m_from);
    labelled(0, 1, QStringLiteral("تا تاريخ:"), m_to);
    labelled(1, 0, QStringLiteral("کاربر:"), m_user);
    labelled(1, 1, QStringLiteral("تغيير:"), m_change);
    labelled(1, 2, QStringLiteral("فاکتور يا موضوع:"), m_subject);
    // Column 6 holds no widget. It takes the spare width, so the fields stay together instead of
    // spreading over the row.
    filters->setColumnStretch(6, 1);

    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(QStringLiteral("changes"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("زمان"), QStringLiteral("کاربر"), QStringLiteral("صندوق"),
                                       QStringLiteral("تغيير"), QStringLiteral("موضوع"), QStringLiteral("پيش از تغيير"),
                                       QStringLiteral("پس از تغيير")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    // The rows before and after share what the short columns leave.
    for (int column = 0; column < 5; ++column)
        m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int column : {5, 6})
        m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid);
    // One list feeds both the buttons and the keys, so a command's button and its key always run
    // the same action.
    const QList<ScreenCommand> commands{
        {QStringLiteral("نمايش"), {Qt::Key_F5}, [this] { list(); }, "show"},
        {QStringLiteral("بررسي زنجيره"), {Qt::Key_F6}, [this] { checkChain(); }, "check"},
        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"},
        {QStringLiteral("انصراف"), {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    addScreenCommands(this, {m_grid}, commands);
    // Connected only now, because the first item added to an empty combo box changes its current
    // index. Connected earlier, that signal would run list() before the other filters and the grid
    // exist.
    for (QComboBox *box : {m_user, m_change})
        connect(box, &QComboBox::currentIndexChanged, this, &ChangesScreen::list);
    connect(m_subject, &QLineEdit::textChanged, this, &ChangesScreen::list);
    resize(1100, 560);
    // The starting values were set before the signals were connected, so nothing has filled the
    // grid yet.
    list();
}

// The date boxes are children that QWidget's destructor deletes, after this class's own members
// are destroyed. Only their connections to this screen are cut.
ChangesScreen::~ChangesScreen()
{
    // A date box left as the screen closes finishes its editing: the list is gone by then.
    for (JalaliDateEdit *date : {m_from, m_to})
        disconnect(date, nullptr, this, nullptr);
}

AuditFilter ChangesScreen::filter() const
{
    // The values go by position into AuditFilter: from, to, user, change, subject. They are read
    // from the widgets at each call, and spaces around the subject do not count.
    return {m_from->dateText(), m_to->dateText(), m_user->currentData().toString(), m_change->currentData().toInt(),
            m_subject->text().trimmed()};
}

void ChangesScreen::list()
{
    // The entries are kept so that print() lays out the rows on show without asking the books
    // again.
    m_entries = m_context.books.make<AuditRows>().find(filter());
    // Setting the count first drops surplus rows of a longer earlier list. In the rows that stay,
    // setItem() deletes the old item and the table owns the new one.
    m_grid->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const AuditEntry &entry = m_entries[row];
        // The cells must follow the order of the header labels set in the constructor.
        const QStringList cells{entry.at,      entry.user,   entry.till, AuditTexts::nameOf(Change(entry.change)),
                                entry.subject, entry.before, entry.after};
        for (int column = 0; column < cells.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Comes after the cells are filled, since the heights depend on the wrapped and multi-line
    // texts before and after the change.
    m_grid->resizeRowsToContents();
}

void ChangesScreen::print()
{
    // With no entries on show the key does nothing, and no preview opens.
    if (m_entries.isEmpty())
        return;
    m_context.reports.preview(changesPages(m_entries, m_context.session.settings().shopName, filter()), kPreviewZoom);
}

void ChangesScreen::checkChain()
{
    // The filters play no part here: the check starts from the first entry, even where the chain
    // was verified before. The message words an intact chain as well as a break, so the result
    // needs no branch.
    m_context.messages.showInfo(m_context.books.read(verifyChain, ChainScope::Whole).message);
}

} // namespace bazarnova
