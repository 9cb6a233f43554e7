/*
 * Runs the dialog that takes goods, customers or sellers in from a spreadsheet, keeping the file's
 * table, the chosen columns and the last dry run's plan between the user's steps. Control goes
 * from run() to chooseFile(), showColumns() then offers the file's columns, dryRun() has
 * SheetImport turn the choices into a plan, and commit() has that plan written. A plan holds only
 * for the settings it was made with, so changing a column or an option drops it and commit() asks
 * for a new dry run. After a commit the chosen columns go to the settings, where showColumns()
 * finds them for the next guess.
 */
#include "imports/ui/ImportScreen.h"

#include "books/Books.h"
#include "catalogue/Goods.h"
#include "imports/ImportReport.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

QString captionOf(ImportTarget target)
{
    switch (target) {
    case ImportTarget::Goods:
        return ImportScreenTexts::CaptionGoods;
    case ImportTarget::Customers:
        return ImportScreenTexts::CaptionCustomers;
    case ImportTarget::Sellers:
        return ImportScreenTexts::CaptionSellers;
    }
    return {};
}

} // namespace

// Leaves the column boxes empty: showColumns() fills them once a file is read. For customers and
// sellers m_match, m_makeGroups and m_defaultGroup stay null, so code that uses them has to test
// first, as options() does.
ImportScreen::ImportScreen(AppContext &context, ImportTarget target, QWidget *parent)
    : QDialog(parent), m_context(context), m_target(target), m_import(context.books.make<SheetImport>())
{
    setUpScreen(this, QStringLiteral("importScreen"), captionOf(target));
    auto *layout = new QVBoxLayout(this);
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("fileName"));
    layout->addWidget(m_file);

    // The settings down one side, in a scroll area the focus scrolls, and the rows' outcomes
    // beside them at the whole height: a laptop at 1.5 scaling (910×512) shows a dozen
    // fields and a page of outcomes at once.
    auto *body = new QHBoxLayout;
    auto *settings = new QWidget;
    auto *settingsColumn = new QVBoxLayout(settings);
    settingsColumn->setContentsMargins(0, 0, 0, 0);
    auto *mappingBox = new QGroupBox(ImportScreenTexts::Mapping, settings);
    auto *mappingForm = new QFormLayout(mappingBox);
    for (const ImportField field : importFields(target)) {
        auto *column = new SelectOnlyComboBox(mappingBox);
        column->setObjectName(QStringLiteral("map_") + fieldKey(field));
        // As wide whatever the file's titles, so the outcomes keep their room; the list shows them whole.
        column->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        column->setMinimumContentsLength(18);
        mappingForm->addRow(fieldCaption(field) + QLatin1Char(':'), column);
        m_columns.insert(field, column);
        // The plan holds values read through the old columns, so another choice drops it.
        // showColumns() blocks this signal while it refills the boxes.
        connect(column, &QComboBox::currentIndexChanged, this, [this] { m_plan.reset(); });
    }
    settingsColumn->addWidget(mappingBox);

    auto *optionsBox = new QGroupBox(ImportScreenTexts::Options, settings);
    auto *optionsForm = new QFormLayout(optionsBox);
    if (target == ImportTarget::Goods) {
        // options() reads this box by position (0 code, 1 barcode, 2 name), so the order here and
        // the tests there have to change together.
        m_match = SelectOnlyComboBox::withItems(QStringLiteral("matchBy"),
                                                {ImportScreenTexts::ByCode, ImportScreenTexts::ByBarcode,
                                                 ImportScreenTexts::ByName},
                                                optionsBox);
        optionsForm->addRow(ImportScreenTexts::MatchBy, m_match);
    }
    // A file of bare rows maps its columns by letter, and its first row is read as goods or a party.
    m_headerRow = new QCheckBox(ImportScreenTexts::HeaderRow, optionsBox);
    m_headerRow->setObjectName(QStringLiteral("headerRow"));
    m_headerRow->setChecked(true);
    optionsForm->addRow(m_headerRow);
    // Connected after setChecked(true), so that showColumns() does not run while the dialog is
    // still being built. The toggle decides whether the columns have titles at all, hence the new
    // guess besides the dropped plan.
    connect(m_headerRow, &QCheckBox::toggled, this, [this] {
        m_plan.reset();
        showColumns();
    });
    // Also read by position: 0 updates the rows already there, the other entry skips them.
    m_existing =
        SelectOnlyComboBox::withItems(QStringLiteral("existing"),
                                      {ImportScreenTexts::UpdateThem, ImportScreenTexts::SkipThem}, optionsBox);
    optionsForm->addRow(ImportScreenTexts::Existing, m_existing);
    if (target == ImportTarget::Goods) {
        m_makeGroups = new QCheckBox(ImportScreenTexts::MakeGroups, optionsBox);
        m_makeGroups->setObjectName(QStringLiteral("makeGroups"));
        m_makeGroups->setChecked(true);
        optionsForm->addRow(m_makeGroups);
        // The blank first entry means no default group; rows without a group are then refused.
        m_defaultGroup =
            SelectOnlyComboBox::withItems(QStringLiteral("defaultGroup"),
                                          QStringList{QString()} + context.books.make<GoodsGroups>().find(),
                                          optionsBox);
        optionsForm->addRow(ImportScreenTexts::DefaultGroup, m_defaultGroup);
    }
    // For a party import m_match and m_defaultGroup are null here; qobject_cast returns null for
    // null, so they are passed over without a connection.
    for (QWidget *option : std::initializer_list<QWidget *>{m_match, m_existing, m_defaultGroup})
        if (auto *box = qobject_cast<QComboBox *>(option))
            connect(box, &QComboBox::currentIndexChanged, this, [this] { m_plan.reset(); });
    if (m_makeGroups)
        connect(m_makeGroups, &QCheckBox::toggled, this, [this] { m_plan.reset(); });
    settingsColumn->addWidget(optionsBox);
    settingsColumn->addStretch(1);
    auto *settingsArea = new QScrollArea(this);
    settingsArea->setObjectName(QStringLiteral("settings"));
    settingsArea->setWidget(settings);
    settingsArea->setWidgetResizable(true);
    settingsArea->setFrameShape(QFrame::NoFrame);
    settingsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, settings wider than the area would be cut, so the minimum is
    // their own width plus the room a vertical scroll bar takes.
    settingsArea->setMinimumWidth(settings->sizeHint().width()
                                  + settingsArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    body->addWidget(settingsArea);

    auto *outcomesColumn = new QVBoxLayout;
    m_outcomes = new QTableWidget(0, 4, this);
    m_outcomes->setObjectName(QStringLiteral("outcomes"));
    m_outcomes->setHorizontalHeaderLabels({ImportTexts::Row, fieldCaption(ImportField::Name), ImportTexts::Outcome,
                                           ImportTexts::Reason});
    m_outcomes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outcomes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outcomes->verticalHeader()->hide();
    // The reason takes the width left and wraps, so that a narrow table still says it whole.
    m_outcomes->horizontalHeader()->setStretchLastSection(true);
    m_outcomes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outcomes->setWordWrap(true);
    m_outcomes->setAlternatingRowColors(true);
    outcomesColumn->addWidget(m_outcomes, 1);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    outcomesColumn->addWidget(m_summary);
    body->addLayout(outcomesColumn, 1);
    layout->addLayout(body, 1);

    // The one list goes to both the buttons and the screen's keys, so a button and its key run the
    // same action.
    const QList<ScreenCommand> commands{
        {ImportScreenTexts::ChooseFile, {Qt::Key_F3}, [this] { chooseFile(); }, "chooseFile"},
        {ImportScreenTexts::DryRun, {Qt::Key_F5}, [this] { dryRun(); }, "dryRun"},
        {ImportScreenTexts::Commit, {Qt::Key_F9}, [this] { commit(); }, "commit"},
        {ImportScreenTexts::Print, {Qt::Key_F8}, [this] { printReport(); }, "printReport"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    addScreenCommands(this, {m_outcomes}, commands);
    resize(960, 640);
}

// Each target remembers its columns in a group of its own, so a title mapped for goods does not
// steer the guess for customers or sellers.
QString ImportScreen::settingsGroup() const
{
    switch (m_target) {
    case ImportTarget::Goods:
        return QStringLiteral("SheetImport/Goods");
    case ImportTarget::Customers:
        return QStringLiteral("SheetImport/Customers");
    case ImportTarget::Sellers:
        return QStringLiteral("SheetImport/Sellers");
    }
    return {};
}

// Can be called again from the open dialog. A cancelled chooser or a file that cannot be read
// returns before any member is changed, so the former table, plan and outcomes stay as they were.
bool ImportScreen::chooseFile()
{
    const QString path = m_context.files.chooseFileToOpen(ImportScreenTexts::ChooseFile, ImportScreenTexts::Filter);
    if (path.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Outcome<SheetTable> read = readSheetFile(path);
    QApplication::restoreOverrideCursor();
    if (!read) {
        m_context.messages.showInfo(read.error());
        return false;
    }
    m_fileName = QFileInfo(path).fileName();
    m_table = read.value();
    // The old plan and its listed outcomes belong to the former file and go together;
    // showColumns() would not drop the plan itself.
    m_plan.reset();
    m_outcomes->setRowCount(0);
    m_summary->clear();
    m_file->setText(ImportScreenTexts::File + QLatin1Char(' ') + m_fileName);
    showColumns();
    return true;
}

// Refills every column box from m_table and selects the guess. It leaves m_plan alone, because the
// boxes are silenced meanwhile, so the caller has to reset the plan.
void ImportScreen::showColumns()
{
    // value() gives an empty row when the index is outside the table, so an empty file yields no
    // titles rather than an access out of range.
    m_headers = m_headerRow->isChecked() ? m_table.rows.value(headerRowIndex(m_table, m_target)).cells : QStringList();
    // The widest row sets the number of columns, as data rows may have more cells than the title
    // row; the columns beyond the titles are offered by letter.
    int columns = 0;
    for (const SheetRow &row : std::as_const(m_table.rows))
        columns = std::max(columns, int(row.cells.size()));
    QHash<QString, QString> remembered;
    m_context.settings.beginGroup(settingsGroup());
    for (const QString &key : m_context.settings.childKeys())
        remembered.insert(key, m_context.settings.value(key).toString());
    m_context.settings.endGroup();
    const ColumnMapping guessed = guessMapping(m_target, m_headers, remembered);
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        SelectOnlyComboBox *box = it.value();
        // clear(), the first addItem() and setCurrentIndex() would each signal a changed index;
        // the blocker lasts to the end of this pass of the loop.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(ImportScreenTexts::NoColumn, -1);
        for (int column = 0; column < columns; ++column)
            box->addItem(m_headers.value(column).isEmpty()
                             ? ImportScreenTexts::ColumnLetter.arg(columnLetters(column))
                             : ImportScreenTexts::ColumnOf.arg(columnLetters(column), m_headers.value(column)),
                         column);
        // Entry 0 is "no column", so a column sits one place further down: guessed column 2
        // selects entry 3, and a field without a guess gives -1 + 1 = 0.
        box->setCurrentIndex(guessed.value(it.key(), -1) + 1);
    }
}

// Reads the column number stored with each entry rather than its position; the -1 of "no column"
// leaves the field out of the mapping. The boxes must have been filled by showColumns(), since the
// missing data of an empty box reads as 0, the first column.
ColumnMapping ImportScreen::mapping() const
{
    ColumnMapping chosen;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it)
        if (const int column = it.value()->currentData().toInt(); column >= 0)
            chosen.insert(it.key(), column);
    return chosen;
}

// Collects the options anew at each call. dryRun() and commit() both call it, and they get the
// same choices because a changed option drops the plan in between.
ImportOptions ImportScreen::options() const
{
    ImportOptions chosen;
    if (m_match)
        chosen.match = m_match->currentIndex() == 1   ? GoodsMatch::ByBarcode
                       : m_match->currentIndex() == 2 ? GoodsMatch::ByName
                                                      : GoodsMatch::ByCode;
    chosen.updateExisting = m_existing->currentIndex() == 0;
    chosen.makeGroups = m_makeGroups && m_makeGroups->isChecked();
    chosen.defaultGroup = m_defaultGroup ? m_defaultGroup->currentText() : QString();
    chosen.date = m_context.session.today();
    chosen.headerRow = m_headerRow->isChecked();
    return chosen;
}

// Does nothing without rows. A refusal is shown and leaves m_plan and the listed outcomes
// untouched; only a successful run replaces them.
void ImportScreen::dryRun()
{
    if (m_table.rows.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Outcome<ImportPlan> plan = m_import.dryRun(m_target, m_table, mapping(), options());
    QApplication::restoreOverrideCursor();
    if (!plan) {
        m_context.messages.showInfo(plan.error());
        return;
    }
    m_plan = plan.value();
    showPlan();
}

// Needs m_plan to be set, as it is dereferenced unchecked. The table owns the items given to it
// and deletes those they replace, so repeated dry runs do not pile them up.
void ImportScreen::showPlan()
{
    const ImportPlan &plan = *m_plan;
    m_outcomes->setRowCount(int(plan.rows.size()));
    for (int index = 0; index < plan.rows.size(); ++index) {
        const ImportRowOutcome &row = plan.rows[index];
        const QStringList texts{QString::number(row.row), row.name, actionCaption(row.action), row.reason};
        for (int column = 0; column < texts.size(); ++column)
            m_outcomes->setItem(index, column, new QTableWidgetItem(texts[column]));
    }
    // The last column is left to stretch over the remaining width. Rows are sized after the
    // columns, because the height of a wrapped reason depends on the width it gets.
    for (int column = 0; column < m_outcomes->columnCount() - 1; ++column)
        m_outcomes->resizeColumnToContents(column);
    m_outcomes->resizeRowsToContents();
    m_summary->setText(plan.summary());
}

// m_written bars a second write of rows already stored. The plan is kept after success, so
// printReport() can still print it.
void ImportScreen::commit()
{
    if (!m_plan || m_written) {
        m_context.messages.showInfo(ImportScreenTexts::DryRunFirst);
        return;
    }
    const ImportOptions chosen = options();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status done = m_import.commit(*m_plan, chosen);
    QApplication::restoreOverrideCursor();
    if (!done) {
        m_context.messages.showInfo(done.error());
        return;
    }
    m_written = true;
    // The columns as chosen this time are the guess of the next import.
    m_context.settings.beginGroup(settingsGroup());
    // Reached only after a successful write, so a mapping that failed is not remembered. Titles
    // stored from earlier files stay, and a title met again takes its new field.
    const QHash<QString, QString> remembered = mappingToRemember(m_headers, mapping());
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it)
        m_context.settings.setValue(it.key(), it.value());
    m_context.settings.endGroup();
    m_context.messages.showInfo(ImportScreenTexts::Written.arg(m_summary->text()));
}

// Works from the plan alone, so the report can be printed after the dry run, before anything is
// written, as well as after the commit.
void ImportScreen::printReport()
{
    if (!m_plan) {
        m_context.messages.showInfo(ImportScreenTexts::DryRunFirst);
        return;
    }
    m_context.reports.preview(importReportPages(*m_plan, m_context.session.settings().shopName, m_fileName), 1.0);
}

// The file is chosen before the dialog is shown, so cancelling the chooser ends the import without
// an empty screen. The result comes from m_written and not from exec(), because the dialog is
// closed by its cancel command even after a commit.
bool ImportScreen::run(AppContext &context, ImportTarget target, QWidget *parent)
{
    ImportScreen screen(context, target, parent);
    if (!screen.chooseFile())
        return false;
    screen.exec();
    return screen.wroteSomething();
}

} // namespace bazarnova
