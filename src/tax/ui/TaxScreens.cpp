// The tax outbox screen and the VAT report screen.
#include "tax/ui/TaxScreens.h"

#include "books/Books.h"
#include "books/InvoiceKind.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The number of headings sets the number of columns, and the screens fill cells by column number,
// so a heading added or moved needs the same change in their refresh(). Cells cannot be edited,
// and a click takes the whole row.
QTableWidget *listTable(const QString &name, const QStringList &headings, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
    return table;
}

void setCell(QTableWidget *table, int row, int column, const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table owns the item and deletes the one that was in the cell, so a refresh can simply
    // write over the old cells.
    table->setItem(row, column, item);
}

// N is taken from the array itself, so the bound follows its length. A stored number without a
// text gives an empty cell instead of a read past the end.
template <std::size_t N>
QString textAt(const QString (&texts)[N], int index)
{
    return index >= 0 && index < int(N) ? texts[index] : QString();
}

} // namespace

// Only names the folder; the exports create it with mkpath() before they write.
QString taxExportFolder(const QString &databaseFolder)
{
    return QDir(databaseFolder).filePath(QStringLiteral("Tax"));
}

TaxOutboxScreen::TaxOutboxScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_outbox(context.books.make<TaxOutboxStore>())
{
    setUpScreen(this, QStringLiteral("taxOutboxScreen"), TaxScreenTexts::OutboxTitle);
    m_pendingOnly = new QCheckBox(QStringLiteral("فقط ارسال نشده ها"), this);
    m_pendingOnly->setObjectName(QStringLiteral("pendingOnly"));
    // Set before the connection to refresh() is made, so the first fill happens once, at the end
    // of the constructor, when the widgets it uses exist.
    m_pendingOnly->setChecked(true);
    m_nearDeadline = new QLabel(this);
    m_nearDeadline->setObjectName(QStringLiteral("nearDeadline"));
    m_nearDeadline->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    // Twelve columns, which refresh() fills as 0 to 11 in this order.
    m_table = listTable(QStringLiteral("outbox"),
                        {QStringLiteral("شماره مالياتي"), QStringLiteral("فاكتور"), QStringLiteral("كد"),
                         QStringLiteral("تاريخ"), QStringLiteral("مهلت ارسال"), QStringLiteral("نوع"),
                         QStringLiteral("موضوع"), QStringLiteral("طرف حساب"), QStringLiteral("مبلغ با ماليات"),
                         QStringLiteral("ماليات"), QStringLiteral("وضعيت"), QStringLiteral("پيگيري / علت رد")},
                        this);
    // Several rows can be picked with Ctrl and Shift; chosen() turns them into the invoices that a
    // command works on.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("reference"));
    m_reference->setLayoutDirection(Qt::LeftToRight);
    KeyboardLayout::switchOnEntry(m_reference, InputLanguage::English);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_pendingOnly);
    top->addStretch();
    top->addWidget(m_nearDeadline);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    auto *referenceRow = new QFormLayout;
    referenceRow->addRow(QStringLiteral("شماره پيگيري:"), m_reference);
    layout->addLayout(referenceRow);
    // One list feeds both the buttons and the keys, so a command's key and its button cannot drift
    // apart.
    const QList<ScreenCommand> commands{
        {QStringLiteral("خروجي بسته هاي JSON"),
         {Qt::Key_F2},
         [this] { exportPackets(); },
         QStringLiteral("exportJson")},
        {QStringLiteral("خروجي صفحه گسترده"),
         {Qt::Key_F3},
         [this] { exportSpreadsheet(); },
         QStringLiteral("exportSheet")},
        {QStringLiteral("ثبت ارسال"), {Qt::Key_F4}, [this] { markSent(); }, QStringLiteral("markSent")},
        {QStringLiteral("خواندن فايل پاسخ"), {Qt::Key_F5}, [this] { readResults(); }, QStringLiteral("readResults")},
        {QStringLiteral("بازگشت"), {Qt::Key_Escape}, [this] { reject(); }, QStringLiteral("close")}};
    layout->addLayout(commandButtons(this, commands));
    addCommandsTo(m_table, addScreenCommands(this, {m_table}, commands));
    connect(m_pendingOnly, &QCheckBox::toggled, this, &TaxOutboxScreen::refresh);
    resize(880, 460);
    refresh();
    m_table->setFocus();
}

void TaxOutboxScreen::refresh()
{
    // m_rows and the table's rows run in parallel, and chosen() looks an invoice up by its row
    // number. Sorting the table by itself would break that match.
    m_rows = m_outbox.rows(m_pendingOnly->isChecked());
    // The session's day counts for the deadlines; the computer's clock is used only when that day
    // cannot be parsed.
    const QDate today = parseDate(m_context.session.today()).value_or(QDate::currentDate());
    // The count does not depend on the checkbox, so the warning is the same whichever rows are
    // listed. At 0 the label is emptied, which removes an earlier warning.
    const int near = m_outbox.nearDeadline(today);
    m_nearDeadline->setText(near > 0 ? TaxOutboxTexts::NearDeadline.arg(near) : QString());
    // Rows that remain keep their old cells, so every column is written again below, also where
    // its text is empty.
    m_table->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const TaxOutboxRow &tax = m_rows.at(row);
        const QDate deadline = taxDeadline(tax.date);
        setCell(m_table, row, 0, tax.taxNumber);
        const QString kind = rulesOf(InvoiceKind(tax.type)).name;
        // A year other than 0 marks an invoice carried from another year, and that year is shown
        // beside its kind.
        setCell(m_table, row, 1, tax.fromYear != 0 ? TaxScreenTexts::CarriedKind.arg(kind).arg(tax.fromYear) : kind);
        setCell(m_table, row, 2, QString::number(tax.code), true);
        setCell(m_table, row, 3, tax.date);
        setCell(m_table, row, 4, deadline.isValid() ? formatDate(deadline) : QString());
        setCell(m_table, row, 5, QString::number(tax.invoiceType), true);
        setCell(m_table, row, 6, textAt(TaxTexts::Subjects, tax.subject));
        setCell(m_table, row, 7, tax.party);
        setCell(m_table, row, 8, InsertThousands(QString::number(tax.withVat)), true);
        setCell(m_table, row, 9, InsertThousands(QString::number(tax.vat)), true);
        setCell(m_table, row, 10, textAt(TaxTexts::States, tax.state));
        // The last column serves two ends: the reason for a rejected invoice, the reference for
        // any other state.
        setCell(m_table, row, 11, tax.state == int(TaxState::Rejected) ? tax.reason : tax.reference);
    }
}

QList<TaxOutboxRow> TaxOutboxScreen::chosen() const
{
    QList<TaxOutboxRow> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(m_rows.at(index.row()));
    // With nothing selected the commands work on all pending invoices, asked from the store again,
    // even when the checkbox is off and the table lists more than those.
    if (rows.isEmpty())
        return m_outbox.rows(true);
    return rows;
}

// Writes the chosen invoices through a sender that makes files. The reference is not asked for
// here: the user records it afterwards with markSent().
void TaxOutboxScreen::exportPackets()
{
    const QString folder = taxExportFolder(m_context.session.databaseFolder());
    QDir().mkpath(folder);
    PacketFileSender files(folder);
    if (const Status sent = m_outbox.send(files, chosen()); !sent) {
        m_context.messages.showInfo(sent.error());
        return;
    }
    // The sender is asked for its file only after send() has succeeded.
    m_context.messages.showInfo(TaxScreenTexts::Written.arg(QDir::toNativeSeparators(files.lastFile())));
}

void TaxOutboxScreen::exportSpreadsheet()
{
    const QList<TaxOutboxRow> rows = chosen();
    // The file's name below uses the first and last row, which an empty list does not have, so
    // this check must come before it.
    if (rows.isEmpty()) {
        m_context.messages.showInfo(TaxOutboxTexts::NothingToSend);
        return;
    }
    const QString folder = taxExportFolder(m_context.session.databaseFolder());
    QDir().mkpath(folder);
    // Named after the first and last tax number, so a single invoice has its number twice, and
    // exporting the same rows again leads to the same path.
    const QString path =
        QDir(folder).filePath(QStringLiteral("tax-%1-%2.xlsx").arg(rows.first().taxNumber, rows.last().taxNumber));
    if (const Status written = writeOutboxSheet(path, m_context.session.settings().shopName, rows); !written) {
        m_context.messages.showInfo(written.error());
        return;
    }
    m_context.messages.showInfo(TaxScreenTexts::Written.arg(QDir::toNativeSeparators(path)));
}

// Gives one reference to every chosen invoice. With no row selected that means all the pending
// ones, as chosen() returns them.
void TaxOutboxScreen::markSent()
{
    // A reference made of spaces alone counts as missing, and the cursor goes to the box to type
    // it.
    if (m_reference->text().trimmed().isEmpty()) {
        m_context.messages.showInfo(TaxScreenTexts::NoReference);
        m_reference->setFocus();
        return;
    }
    QList<qint64> serials;
    for (const TaxOutboxRow &row : chosen())
        serials.append(row.serial);
    if (const Status marked = m_outbox.markSent(serials, m_reference->text()); !marked) {
        m_context.messages.showInfo(marked.error());
        return;
    }
    // Cleared only after the store has accepted it, so after a refusal the text is still there to
    // try again.
    m_reference->clear();
    refresh();
    m_context.messages.showInfo(TaxScreenTexts::Marked);
}

void TaxOutboxScreen::readResults()
{
    const QString path = m_context.files.chooseFileToOpen(TaxScreenTexts::OutboxTitle, TaxScreenTexts::ResultFilter);
    // An empty path means the user closed the chooser, so nothing is shown.
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened goes on as empty bytes, so what the user is told then rests
    // with readTaxResults(), which also gets the path.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const Outcome<QList<TaxResult>> results = readTaxResults(bytes, QDir::toNativeSeparators(path));
    if (!results) {
        m_context.messages.showInfo(results.error());
        return;
    }
    const Outcome<int> applied = m_outbox.applyResults(results.value());
    // Done before the outcome is looked at, so the table shows what the store holds whether or not
    // the answers were applied.
    refresh();
    m_context.messages.showInfo(applied ? TaxScreenTexts::ResultsRead.arg(applied.value()) : applied.error());
}

VatReportScreen::VatReportScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("vatReportScreen"), TaxScreenTexts::VatTitle);
    m_period = new SelectOnlyComboBox(this);
    m_period->setObjectName(QStringLiteral("vatPeriod"));
    // Filled before the connection below, because adding the first entry changes the index, and
    // refresh() would then use a table that does not exist yet. Index 0 is monthly, 1 by season.
    m_period->addItems({QStringLiteral("ماهانه"), QStringLiteral("فصلي")});
    m_table = listTable(QStringLiteral("vatPeriods"),
                        {QStringLiteral("دوره"), QStringLiteral("فروش بدون ماليات"), QStringLiteral("ماليات فروش"),
                         QStringLiteral("خريد بدون ماليات"), QStringLiteral("ماليات خريد"),
                         QStringLiteral("ماليات پرداختني")},
                        this);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("دوره:"), m_period);
    layout->addLayout(form);
    layout->addWidget(m_table, 1);
    const QList<ScreenCommand> commands{
        {QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, QStringLiteral("print")},
        {QStringLiteral("بازگشت"), {Qt::Key_Escape}, [this] { reject(); }, QStringLiteral("close")}};
    layout->addLayout(commandButtons(this, commands));
    addCommandsTo(m_table, addScreenCommands(this, {m_table, m_period}, commands));
    connect(m_period, &SelectOnlyComboBox::currentIndexChanged, this, &VatReportScreen::refresh);
    resize(700, 420);
    refresh();
    m_period->setFocus();
}

void VatReportScreen::refresh()
{
    const int year = m_context.session.currentYear();
    // The bounds are dates written as numbers: for 1403 they are 14030101 and 14031231. No month
    // needs to have a 31st day for the upper one to work, as it only has to be no less than the
    // year's last day.
    const QList<MonthVatRow> months =
        m_context.books.make<TaxRows>().vatByMonth(year * 10000 + 101, year * 10000 + 1231);
    m_periods = vatPeriods(months, m_period->currentIndex() == 1);
    // One row more than the periods, for the totals.
    m_table->setRowCount(int(m_periods.size()) + 1);
    VatPeriod total{QStringLiteral("جمع")};
    // The last pass goes one past the periods and shows the total, which is complete by then
    // because the earlier passes have added to it. Its owed amount comes from the summed taxes in
    // the same way as a period's.
    for (int row = 0; row <= m_periods.size(); ++row) {
        const VatPeriod period = row < m_periods.size() ? m_periods.at(row) : total;
        if (row < m_periods.size()) {
            total.sales += period.sales;
            total.salesVat += period.salesVat;
            total.purchases += period.purchases;
            total.purchasesVat += period.purchasesVat;
        }
        setCell(m_table, row, 0, period.name);
        const QList<qint64> amounts{period.sales, period.salesVat, period.purchases, period.purchasesVat,
                                    period.owed()};
        // Column 0 holds the period's name, so the amounts start one further on.
        for (int column = 0; column < amounts.size(); ++column)
            setCell(m_table, row, column + 1, InsertThousands(QString::number(amounts.at(column))), true);
    }
}

void VatReportScreen::print()
{
    // Prints the periods kept by the last refresh(), so the paper has the same months or seasons
    // as the screen. The total row is not among them; the report adds its own totals.
    m_context.reports.preview(vatReportPages(m_periods, m_context.session.settings().shopName,
                                             m_context.session.currentYear()),
                              1.0);
}

} // namespace bazarnova
