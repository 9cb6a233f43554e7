// The shift screens over money/Shifts: each step refused by the rules shows their message and stores nothing.
#include "money/ui/ShiftScreens.h"

#include "access/ui/RightGuard.h"
#include "books/Books.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "kernel/ShopSettings.h"
#include "money/ShiftPrints.h"
#include "printing/ReportOutput.h"
#include "values/Amount.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace T = ShiftScreenTexts;

namespace {

// Local time as ISO text. refresh() reads a shift's opening time back in the same format, so the
// two have to change together.
QString nowStamp()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

// A number reads left to right, its minus sign before it, inside the right-to-left table.
QTableWidgetItem *cell(const QString &text, bool number = false)
{
    // U+200E is the invisible left-to-right mark. It becomes part of the item's text, so a number
    // cell can't simply be parsed back; an empty text gets no mark and stays truly empty.
    auto *item = new QTableWidgetItem(number && !text.isEmpty() ? QChar(0x200E) + text : text);
    // Leaving out ItemIsEditable keeps these cells read-only even in the notes table, where all
    // edit triggers are on.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(kNumberAlignment);
    return item;
}

// A read-only table of columns, its rows chosen whole.
QTableWidget *listTable(const QStringList &headings, const QString &name, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// A number box for an amount in rials, grouped as it is typed.
NumericEdit *amountBox(const QString &name, QWidget *parent)
{
    auto *box = new NumericEdit(NumericEdit::Kind::WholeNumber, parent);
    box->setObjectName(name);
    return box;
}

// Text that can't be read counts as 0. That suits the running display in showDifference();
// ZCloseDialog::save() parses the batch itself so that it can report the error.
qint64 typedAmount(const QLineEdit *box)
{
    return parseAmount(box->text()).valueOr(0);
}

// Needs a table of two columns. Setting the row count first drops surplus rows, and setItem()
// deletes the item it replaces, so the table can be refilled freely.
void fillFigures(QTableWidget *table, const QList<std::pair<QString, qint64>> &lines)
{
    table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        table->setItem(row, 0, cell(lines.at(row).first));
        table->setItem(row, 1, cell(amountText(lines.at(row).second), true));
    }
}

} // namespace

// Prints both reports: without a close for the interim one, with it for the Z. When a roll printer
// is set it is used without asking about a preview, and if it fails the message ends the matter;
// the page printer is not tried instead.
void printShiftReport(AppContext &context, const ShiftRow &shift, const ShiftFigures &figures,
                      const std::optional<ZCloseRow> &z, const ShiftRollPrinter &roll)
{
    if (roll.print) {
        const Status printed =
            roll.print(shiftReportPages(shift, figures, z, context.session.settings().shopName, roll.paperWidth));
        if (!printed)
            context.messages.showInfo(printed.error());
        return;
    }
    const QList<ReportPage> pages =
        shiftReportPages(shift, figures, z, context.session.settings().shopName, /*A5*/ 148);
    if (context.messages.askYesNo(T::AskPreview))
        context.reports.preview(pages, 1.25);
    else
        context.reports.print(pages);
}

ShiftScreen::ShiftScreen(AppContext &context, const QString &till, QWidget *parent)
    : QDialog(parent), m_context(context), m_till(till), m_shifts(context.books.make<Shifts>())
{
    setUpScreen(this, QStringLiteral("shiftScreen"), T::Caption.arg(till));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_state->setWordWrap(true);
    m_figures = listTable({ShiftPrintTexts::Item, ShiftPrintTexts::Value}, QStringLiteral("figures"), this);
    m_figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_figures->setColumnWidth(1, 200);
    // The last command has no key of its own. The same list serves the keys and the row of
    // buttons.
    const QList<ScreenCommand> commands{
        {T::OpenCommand, {Qt::Key_F2}, [this] { openShift(); }, QStringLiteral("open")},
        {T::CashInCommand, {Qt::Key_F3}, [this] { moveCash(true); }, QStringLiteral("cashIn")},
        {T::CashOutCommand, {Qt::Key_F4}, [this] { moveCash(false); }, QStringLiteral("cashOut")},
        {T::PrintXCommand, {Qt::Key_F5}, [this] { printX(); }, QStringLiteral("printX")},
        {T::CloseCommand, {Qt::Key_F10}, [this] { closeShift(); }, QStringLiteral("closeZ")},
        {T::Close, {}, [this] { reject(); }, QStringLiteral("back")},
    };
    addScreenCommands(this, {m_figures}, commands);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addWidget(m_figures, 1);
    layout->addLayout(commandButtons(this, commands));
    resize(640, 460);
    // Comes after the label and the table are made, since it writes to both.
    refresh();
    m_figures->setFocus();
}

// Reads the till's open shift afresh each time, so it is called after each dialog, whether that
// was saved or cancelled. Without an open shift the table is emptied, so that no figures of a
// closed shift stay on view.
void ShiftScreen::refresh()
{
    const std::optional<ShiftRow> shift = m_shifts.openShift(m_till);
    if (!shift) {
        m_state->setText(T::NoShift.arg(m_till));
        m_figures->setRowCount(0);
        return;
    }
    const QDateTime opened = QDateTime::fromString(shift->opened, Qt::ISODate);
    // Only the hour and minute are shown; an opening time that can't be parsed is shown as it is
    // stored.
    m_state->setText(T::Open.arg(shift->cashier, shift->day,
                                 opened.isValid() ? opened.toString(QStringLiteral("HH:mm")) : shift->opened));
    if (const Outcome<ShiftFigures> figures = m_shifts.current(m_till))
        fillFigures(m_figures, shiftFigureLines(figures.value()));
}

void ShiftScreen::openShift()
{
    // Asked before the dialog so that nobody types a float in vain. m_shifts.open() can still
    // refuse at saving, and the dialog then shows its message.
    if (const std::optional<ShiftRow> open = m_shifts.openShift(m_till)) {
        m_context.messages.showInfo(ShiftTexts::AlreadyOpen.arg(m_till, open->opened, open->cashier));
        return;
    }
    OpenShiftDialog dialog(m_context, m_shifts, m_till, this);
    dialog.exec();
    refresh();
}

// True puts cash into the drawer and false takes it out. Both need an open shift, which is tested
// before the dialog comes up.
void ShiftScreen::moveCash(bool inward)
{
    if (!m_shifts.openShift(m_till)) {
        m_context.messages.showInfo(ShiftTexts::NoOpenShift.arg(m_till));
        return;
    }
    CashMoveDialog dialog(m_context, m_shifts, m_till, inward, this);
    dialog.exec();
    refresh();
}

// Prints the figures as they stand now and leaves the shift open; the missing close is what marks
// this report. Both the shift and its figures must be readable, or the message about no open shift
// is shown.
void ShiftScreen::printX()
{
    const std::optional<ShiftRow> shift = m_shifts.openShift(m_till);
    const Outcome<ShiftFigures> figures = m_shifts.current(m_till);
    if (!shift || !figures) {
        m_context.messages.showInfo(ShiftTexts::NoOpenShift.arg(m_till));
        return;
    }
    printShiftReport(m_context, *shift, figures.value(), std::nullopt, m_roll);
}

void ShiftScreen::closeShift()
{
    // Read before the right is asked for, so a till without usable figures doesn't trouble a
    // supervisor. The dialog works out its differences from this one reading.
    const Outcome<ShiftFigures> figures = m_shifts.current(m_till);
    if (!figures) {
        m_context.messages.showInfo(figures.error());
        return;
    }
    // Whoever counts the drawer needs the right, or a supervisor beside them.
    const Allowance allowed = allow(m_context, Right::CloseShift, this);
    if (!allowed)
        return;
    ZCloseDialog dialog(m_context, m_shifts, m_till, figures.value(), this);
    // Has to be set before exec(), because the dialog prints from its own save(), while exec() is
    // still running.
    dialog.setRollPrinter(m_roll);
    dialog.exec();
    refresh();
}

OpenShiftDialog::OpenShiftDialog(AppContext &context, Shifts &shifts, const QString &till, QWidget *parent)
    : QDialog(parent), m_context(context), m_shifts(shifts), m_till(till)
{
    setUpScreen(this, QStringLiteral("openShiftDialog"), T::OpenCaption.arg(till));
    auto *form = new QFormLayout;
    form->addRow(T::Cashier, new QLabel(context.session.currentUser(), this));
    m_float = amountBox(QStringLiteral("float"), this);
    // The float offered by the settings is only a suggestion; it is selected below, so typing
    // replaces it.
    m_float->setText(amountText(ShiftSettings::offeredFloat(context.settings)));
    form->addRow(T::Float, m_float);
    QPushButton *save = screenButton(T::OpenCommand, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    connect(save, &QPushButton::clicked, this, &OpenShiftDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(centredRow({save, cancel}));
    setMinimumWidth(420);
    auto *chain = new FocusChain(this);
    chain->setOrder({m_float});
    // The local button named save hides the method of that name, so the call has to go through
    // this->.
    chain->setOnLastEnter([this] { this->save(); });
    chain->setOnEscape([this] { reject(); });
    m_float->setFocus();
    m_float->selectAll();
}

void OpenShiftDialog::save()
{
    // An empty box means a float of zero, while text that can't be parsed is refused with the
    // parser's message.
    const Outcome<qint64> typed = parseAmount(m_float->text().trimmed().isEmpty() ? "0" : m_float->text());
    if (!typed) {
        m_context.messages.showInfo(typed.error());
        return;
    }
    // The shift is opened for the session's user and working day, with the clock's time as its
    // stamp. On a refusal the dialog stays open with the focus back in the float.
    const Outcome<qint64> opened =
        m_shifts.open(m_till, m_context.session.currentUser(), m_context.session.today(), nowStamp(), typed.value());
    if (!opened) {
        m_context.messages.showInfo(opened.error());
        m_float->setFocus();
        return;
    }
    accept();
}

// One dialog serves both directions: m_inward sets the name and caption here and the direction of
// the movement in save().
CashMoveDialog::CashMoveDialog(AppContext &context, Shifts &shifts, const QString &till, bool inward, QWidget *parent)
    : QDialog(parent), m_context(context), m_shifts(shifts), m_till(till), m_inward(inward)
{
    setUpScreen(this, inward ? QStringLiteral("cashInDialog") : QStringLiteral("cashOutDialog"),
                (inward ? T::InCaption : T::OutCaption).arg(till));
    auto *form = new QFormLayout;
    m_amount = amountBox(QStringLiteral("amount"), this);
    form->addRow(T::Amount, m_amount);
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    KeyboardLayout::switchOnEntry(m_reason, InputLanguage::Farsi);
    form->addRow(T::Reason, m_reason);
    // Taking out, the cashier sees how much the drawer should hold.
    if (const Outcome<ShiftFigures> figures = shifts.current(till); !inward && figures)
        form->addRow(new QLabel(T::Expected.arg(amountText(figures.value().expectedCash)), this));
    QPushButton *save = screenButton(CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    connect(save, &QPushButton::clicked, this, &CashMoveDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(centredRow({save, cancel}));
    setMinimumWidth(460);
    auto *chain = new FocusChain(this);
    chain->setOrder({m_amount, m_reason});
    chain->setOnLastEnter([this] { this->save(); });
    chain->setOnEscape([this] { reject(); });
    m_amount->setFocus();
}

void CashMoveDialog::save()
{
    // Text that isn't an amount gets the message about a movement that isn't positive, in place of
    // the parser's own. An amount that parses goes to m_shifts.move(), whose refusal is shown in
    // the same way.
    const Outcome<qint64> amount = parseAmount(m_amount->text());
    const Status moved = amount ? m_shifts.move(m_till, m_inward, amount.value(), m_reason->text(), nowStamp())
                                : failed(ShiftTexts::MovementNotPositive);
    if (!moved) {
        m_context.messages.showInfo(moved.error());
        m_amount->setFocus();
        return;
    }
    accept();
}

// Takes the count of the drawer and compares it with the given figures while it is typed. Column 0
// holds the note, column 1 its count and column 2 the sum of the line; noteCounts() and
// showDifference() rely on this order.
ZCloseDialog::ZCloseDialog(AppContext &context, Shifts &shifts, const QString &till, const ShiftFigures &figures,
                           QWidget *parent)
    : QDialog(parent), m_context(context), m_shifts(shifts), m_till(till), m_figures(figures)
{
    setUpScreen(this, QStringLiteral("zCloseDialog"), T::ZCaption.arg(till));
    m_notes = new QTableWidget(0, 3, this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setHorizontalHeaderLabels({T::Note, T::Count, T::Sum});
    m_notes->verticalHeader()->hide();
    m_notes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Typing starts an edit at once in a cell that allows it. Only the count column does, because
    // cell() makes the other two read-only.
    m_notes->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QList<qint64> notes = denominations(context.settings.value(DenominationsKey).toString());
    m_notes->setRowCount(int(notes.size()));
    for (int row = 0; row < notes.size(); ++row) {
        QTableWidgetItem *note = cell(amountText(notes.at(row)), true);
        // The plain value is kept beside the shown text, which carries a direction mark and is
        // formatted. noteCounts() reads this one.
        note->setData(Qt::UserRole, notes.at(row));
        m_notes->setItem(row, 0, note);
        // An item made without cell() is editable by default. It must exist even while empty,
        // because noteCounts() uses it without testing for null.
        auto *count = new QTableWidgetItem;
        count->setTextAlignment(kNumberAlignment);
        m_notes->setItem(row, 1, count);
        m_notes->setItem(row, 2, cell(QString(), true));
    }
    // The first count is made current, so the cashier can type without choosing a cell.
    m_notes->setCurrentCell(0, 1);
    m_total = amountBox(QStringLiteral("total"), this);
    m_batch = amountBox(QStringLiteral("batch"), this);
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    KeyboardLayout::switchOnEntry(m_reason, InputLanguage::Farsi);
    auto *expected = new QLabel(T::Expected.arg(amountText(figures.expectedCash)), this);
    expected->setObjectName(QStringLiteral("expected"));
    m_counted = new QLabel(this);
    m_difference = new QLabel(this);
    m_difference->setObjectName(QStringLiteral("difference"));
    m_card = new QLabel(this);
    m_card->setObjectName(QStringLiteral("card"));
    for (QLabel *label : {m_counted, m_difference, m_card})
        label->setWordWrap(true);

    // Lists the transfers and cheques one by one. What was received is shown as it is and the rest
    // with its sign turned, so 50000 given back reads as -50000. Card payments are not in this
    // list; they are compared as a total in m_card.
    QStringList received;
    for (const ShiftEntryRow &entry : figures.transfers + figures.cheques)
        received << QStringLiteral("%1: %2").arg(paymentKindName(PaymentKind(entry.kind)),
                                                 amountText(entry.role == int(ShiftEntryRole::Received)
                                                                ? entry.amount
                                                                : -entry.amount));
    // Made without a parent; it gets one when the layout holding it is set on the dialog. A dash
    // stands for an empty list.
    auto *receivedList = new QLabel(received.isEmpty() ? QStringLiteral("-") : received.join(QStringLiteral("، ")));
    receivedList->setObjectName(QStringLiteral("received"));
    receivedList->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(T::TypedTotal, m_total);
    form->addRow(T::CardBatch, m_batch);
    form->addRow(T::Received, receivedList);
    form->addRow(T::DifferenceReason, m_reason);
    QPushButton *save = screenButton(T::CloseSave, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    connect(save, &QPushButton::clicked, this, &ZCloseDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The notes beside the rest, so that the whole close fits a laptop's screen.
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(expected);
    side->addWidget(m_counted);
    side->addWidget(m_difference);
    side->addWidget(m_card);
    side->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_notes, 1);
    columns->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(centredRow({save, cancel}));
    m_notes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    resize(860, 440);

    // Connected only now that the rows and labels exist. Filling the table also changes items, and
    // showDifference() would then reach cells and labels not yet made.
    connect(m_notes, &QTableWidget::itemChanged, this, [this] { showDifference(); });
    connect(m_total, &QLineEdit::textEdited, this, [this] { showDifference(); });
    connect(m_batch, &QLineEdit::textEdited, this, [this] { showDifference(); });
    auto *chain = new FocusChain(this);
    chain->setOrder({m_notes, m_total, m_batch, m_reason});
    // Enter in the notes goes down them; from the last note, on to the typed total.
    chain->setEnterHandler(m_notes, [this] {
        // Moves to the count column of the next row, so the counts can be typed one below the
        // other.
        const int row = m_notes->currentRow();
        if (row + 1 < m_notes->rowCount()) {
            m_notes->setCurrentCell(row + 1, 1);
            return false;
        }
        return true;
    });
    chain->setOnLastEnter([this] { this->save(); });
    chain->setOnEscape([this] { reject(); });
    // Fills the labels before anything is typed, so the dialog opens with its differences already
    // shown.
    showDifference();
    m_notes->setFocus();
}

// Pairs each note's value with its count as typed. The counts are not checked here; countedTotal()
// does that and reports what it can't read.
QList<NoteCount> ZCloseDialog::noteCounts() const
{
    QList<NoteCount> counts;
    for (int row = 0; row < m_notes->rowCount(); ++row)
        counts.append({m_notes->item(row, 0)->data(Qt::UserRole).toLongLong(), m_notes->item(row, 1)->text()});
    return counts;
}

// The one place that decides what was counted, used by the display and by save() alike, so the
// stored amount is the one the cashier saw. With 3 notes of 100000 and 2 of 50000 it gives 400000;
// if 390000 is typed as the total, it gives 390000 whatever the notes say.
Outcome<qint64> ZCloseDialog::counted() const
{
    // A typed total stands for the count; else the notes are summed.
    if (!m_total->text().trimmed().isEmpty())
        return parseAmount(m_total->text());
    return countedTotal(noteCounts());
}

void ZCloseDialog::showDifference()
{
    // Writing the sums changes items, which would call this method again without end. Only the
    // widget's own signals are held back; its model still tells the view to repaint.
    const QSignalBlocker quiet(m_notes);
    for (int row = 0; row < m_notes->rowCount(); ++row) {
        // Each line is totalled on its own, so a count that can't be read blanks its own sum and
        // not the others. Three notes of 50000 show 150000; a line that comes to zero stays blank.
        const Outcome<qint64> line = countedTotal({noteCounts().at(row)});
        m_notes->item(row, 2)->setText(line && line.value() > 0 ? amountText(line.value()) : QString());
    }
    const Outcome<qint64> count = counted();
    // When the count fails, its error takes the place of the counted amount and the difference is
    // cleared, so that no old difference stays beside it.
    m_counted->setText(count ? T::Counted.arg(amountText(count.value())) : count.error());
    // Counted less expected, so a shortage is negative: 980000 counted against 1000000 expected
    // gives -20000.
    m_difference->setText(count ? T::Difference.arg(amountText(count.value() - m_figures.expectedCash)) : QString());
    const qint64 batch = typedAmount(m_batch);
    // The second amount is the terminal's batch less the net card takings. An empty batch counts
    // as 0, so with 300000 taken by card it shows -300000 until the batch is typed.
    m_card->setText(T::CardTotal.arg(amountText(m_figures.cardNet()), amountText(batch - m_figures.cardNet())));
}

// Checks the count, then the batch, and only then closes the shift. Each failure leaves the dialog
// open and moves the focus to a different box: the notes, the batch or the reason.
void ZCloseDialog::save()
{
    const Outcome<qint64> count = counted();
    if (!count) {
        m_context.messages.showInfo(count.error());
        m_notes->setFocus();
        return;
    }
    // The batch may be left empty and is then stored as 0; only text that can't be parsed stops
    // the close.
    const Outcome<qint64> batch =
        m_batch->text().trimmed().isEmpty() ? Outcome<qint64>::success(0) : parseAmount(m_batch->text());
    if (!batch) {
        m_context.messages.showInfo(batch.error());
        m_batch->setFocus();
        return;
    }
    // The counts by note are stored only when they made the total. With a typed total they are
    // left out, since they need not add up to it.
    const ZCount z{count.value(), m_total->text().trimmed().isEmpty() ? countsText(noteCounts()) : QString(),
                   batch.value(), m_reason->text()};
    const Outcome<qint64> closed = m_shifts.close(m_till, z, nowStamp());
    if (!closed) {
        m_context.messages.showInfo(closed.error());
        m_reason->setFocus();
        return;
    }
    // The shift is already closed here, so saying no to printing, or a printing that fails, undoes
    // nothing. accept() only hides the dialog and sets its result; the code goes on, and the
    // question comes up after the dialog is gone.
    m_stored = closed.value();
    accept();
    if (m_context.messages.askYesNo(T::AskPrintZ.arg(m_stored))) {
        // The report is read back from what was stored under the new number, not put together from
        // the boxes.
        if (const std::optional<Shifts::ZReport> report = m_shifts.zReport(m_stored))
            printShiftReport(m_context, report->shift, report->figures, report->z, m_roll);
    }
}

ZRegisterScreen::ZRegisterScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_shifts(context.books.make<Shifts>())
{
    setUpScreen(this, QStringLiteral("zRegister"), T::RegisterCaption);
    const QString today = context.session.today();
    m_from = new JalaliDateEdit(this);
    m_from->setObjectName(QStringLiteral("fromDay"));
    // The first five characters of the day are the year and its slash, so the range starts at the
    // first day of the current year.
    m_from->setDateText(today.left(5) + QStringLiteral("01/01"));
    m_to = new JalaliDateEdit(this);
    m_to->setObjectName(QStringLiteral("toDay"));
    m_to->setDateText(today);
    tellRefusedDates({m_from, m_to}, context.messages);
    m_till = new QLineEdit(this);
    m_till->setObjectName(QStringLiteral("till"));
    m_cashier = new QLineEdit(this);
    m_cashier->setObjectName(QStringLiteral("cashier"));
    KeyboardLayout::switchOnEntry(m_cashier, InputLanguage::Farsi);
    auto *filters = new QHBoxLayout;
    // The pair's type is spelled out because the boxes are of different classes and have to meet
    // as QWidget pointers.
    for (const auto &[caption, box] : QList<std::pair<QString, QWidget *>>{
             {T::FromDay, m_from}, {T::ToDay, m_to}, {T::Till, m_till}, {T::Cashier, m_cashier}}) {
        filters->addWidget(new QLabel(caption, this));
        filters->addWidget(box, 1);
    }
    // search() fills these columns by index, so a column added or moved here has to be changed
    // there too.
    m_list = listTable({QStringLiteral("شماره"), QStringLiteral("روز"), QStringLiteral("صندوق"),
                        QStringLiteral("صندوقدار"), QStringLiteral("مورد انتظار"), QStringLiteral("شمرده شده"),
                        QStringLiteral("اختلاف"), QStringLiteral("علت")},
                       QStringLiteral("closes"), this);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totals"));
    const QList<ScreenCommand> commands{
        {T::RegisterSearch, {Qt::Key_F2}, [this] { search(); }, QStringLiteral("search")},
        {T::RegisterPrint, {Qt::Key_F5}, [this] { printCurrent(); }, QStringLiteral("print")},
        {T::RegisterPrintList, {Qt::Key_F9}, [this] { printList(); }, QStringLiteral("printList")},
        {T::Close, {}, [this] { reject(); }, QStringLiteral("back")},
    };
    addScreenCommands(this, {m_list}, commands);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_totals);
    layout->addLayout(commandButtons(this, commands));
    resize(900, 520);
    auto *chain = new FocusChain(this);
    chain->setOrder({m_from, m_to, m_till, m_cashier, m_list});
    chain->setEnterHandler(m_cashier, [this] {
        search();
        m_list->setFocus();
        return false;
    });
    chain->setEnterHandler(m_list, [this] {
        printCurrent();
        return false;
    });
    chain->setOnEscape([this] { reject(); });
    // Searches once with the starting filters, so the register opens already filled.
    search();
    m_from->setFocus();
}

// Keeps the rows found in m_closes, in the order of the table. printCurrent() finds a close by its
// row index and printList() prints these same rows, so the table must not be reordered on its own.
void ZRegisterScreen::search()
{
    m_closes =
        m_shifts.closes({m_from->dateText(), m_to->dateText(), m_till->text().trimmed(), m_cashier->text().trimmed()});
    const QList<ZCloseRow> &rows = m_closes;
    m_list->setRowCount(int(rows.size()));
    qint64 differences = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const ZCloseRow &z = rows.at(row);
        // Summed with their signs, so a surplus of 20000 and a shortage of 20000 cancel out to 0.
        differences += z.difference;
        // These four fill columns 0 to 3, of which only the first is laid out as a number; the
        // amounts and the reason follow in columns 4 to 7.
        const QStringList texts{QString::number(z.number), z.day, z.till, z.cashier};
        for (int column = 0; column < texts.size(); ++column)
            m_list->setItem(row, column, cell(texts.at(column), column == 0));
        m_list->setItem(row, 4, cell(amountText(z.expected), true));
        m_list->setItem(row, 5, cell(amountText(z.counted), true));
        m_list->setItem(row, 6, cell(amountText(z.difference), true));
        m_list->setItem(row, 7, cell(z.reason));
    }
    m_totals->setText(T::RegisterTotals.arg(rows.size()).arg(amountText(differences)));
    // The last row becomes the current one, so printing works at once without choosing a close.
    if (!rows.isEmpty())
        m_list->setCurrentCell(int(rows.size()) - 1, 0);
}

void ZRegisterScreen::printCurrent()
{
    const int row = m_list->currentRow();
    // No row is current when the list is empty, and then nothing is printed.
    if (row < 0 || row >= m_closes.size())
        return;
    // The whole report is read again by the close's number, because the list holds only its
    // summary row. If it isn't found, nothing is printed.
    if (const std::optional<Shifts::ZReport> report = m_shifts.zReport(m_closes.at(row).number))
        printShiftReport(m_context, report->shift, report->figures, report->z, m_roll);
}

void ZRegisterScreen::printList()
{
    // Prints the rows of the last search without asking the books again.
    const QList<ReportPage> pages =
        zRegisterPages(m_closes, m_context.session.settings().shopName, m_from->dateText(), m_to->dateText());
    if (m_context.messages.askYesNo(T::AskPreview))
        m_context.reports.preview(pages, 1.25);
    else
        m_context.reports.print(pages);
}

} // namespace bazarnova
