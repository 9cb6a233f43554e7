/*
 * Collects goods from the goods list, a purchase invoice or the low-stock list; all three routes
 * end in addGoods, which keeps one table row per goods code. The table itself holds the choice:
 * the code sits in the code cell's user data and the label count in the row's spin box. Printing
 * first gives a barcode to listed goods that lack one, then reads the goods again from the
 * catalogue by code, and only then lays out the sheet or sends the roll. That order matters
 * because labels take their barcode from the catalogue, not from the table's text.
 */
#include "invoices/ui/LabelPicker.h"

#include "books/Books.h"
#include "catalogue/LowStock.h"
#include "catalogue/ui/GoodsScreens.h"
#include "invoices/InvoiceStore.h"
#include "kernel/Messages.h"
#include "printing/ReportOutput.h"
#include "till/TillSettings.h"
#include "values/Amount.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The header captions set in the constructor must follow this order. ColumnCount stays last
// because it gives the table its number of columns.
enum Column { CodeColumn, GoodsColumn, PriceColumn, BarcodeColumn, CountColumn, ColumnCount };

// One cap shared by the spin box, the counts taken from a purchase and the counts added to a
// listed row, so no route can ask for more than the box can hold.
constexpr int kMaxLabels = 999;

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Only the editable flag goes, so the cell can still be selected; a row's label count is the
    // one thing changed in place.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A label for each whole unit, the part of a unit taking one too (a weighed goods gets one).
int labelsFor(const Quantity &count)
{
    const qint64 thousandths = count.thousandths();
    // A zero or negative count still yields a label, so a purchase line whose goods are known
    // never drops out.
    if (thousandths <= 0)
        return 1;
    // Adding 999 before the integer division rounds up: 2.5 units are 2500 thousandths and 3499 /
    // 1000 gives 3, while exactly 2 units give 2999 / 1000 = 2. The cap is applied in 64 bits, so
    // the narrowing to int cannot overflow.
    return int(qMin<qint64>(kMaxLabels, (thousandths + 999) / 1000));
}

} // namespace

LabelPicker::LabelPicker(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_goods(context.books.make<GoodsCatalogue>())
{
    setUpScreen(this, QStringLiteral("labelPicker"), LabelPickerTexts::Title);
    auto *layout = new QVBoxLayout(this);
    auto *purchaseRow = new QHBoxLayout;
    m_purchaseCode = new NumericEdit(this);
    m_purchaseCode->setObjectName(QStringLiteral("purchaseCode"));
    m_purchaseCode->setFixedWidth(120);
    purchaseRow->addWidget(new QLabel(LabelPickerTexts::PurchaseCode, this));
    purchaseRow->addWidget(m_purchaseCode);
    purchaseRow->addStretch();
    layout->addLayout(purchaseRow);
    connect(m_purchaseCode, &QLineEdit::returnPressed, this, &LabelPicker::addPurchase);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("labelGoods"));
    m_table->setHorizontalHeaderLabels({LabelPickerTexts::Code, LabelPickerTexts::Goods, LabelPickerTexts::Price,
                                        LabelPickerTexts::Barcode, LabelPickerTexts::Count});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(GoodsColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // The same list feeds the buttons and the screen's commands, so a caption, its key and its
    // action are changed in one place.
    const QList<ScreenCommand> commands{
        {LabelPickerTexts::FromList, {Qt::Key_Insert}, [this] { pickFromList(); }, QStringLiteral("fromList")},
        {LabelPickerTexts::FromPurchase,
         {Qt::Key_F2},
         [this] {
             // This only brings the cursor to the code box; the purchase is read when Enter is
             // pressed there.
             m_purchaseCode->setFocus();
             m_purchaseCode->selectAll();
         },
         QStringLiteral("fromPurchase")},
        {LabelPickerTexts::FromLowStock, {Qt::Key_F3}, [this] { addLowStock(); }, QStringLiteral("fromLowStock")},
        {LabelPickerTexts::Remove, {Qt::Key_F8}, [this] { removeCurrent(); }, QStringLiteral("remove")},
        {LabelPickerTexts::OnSheet, {Qt::Key_F9}, [this] { printOnSheet(); }, QStringLiteral("onSheet")},
        {LabelPickerTexts::OnRoll, {Qt::Key_F10}, [this] { printOnRoll(); }, QStringLiteral("onRoll")},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, QStringLiteral("close")}};
    layout->addLayout(commandButtons(this, commands));
    addScreenCommands(this, {m_table, m_purchaseCode}, commands);
    showSummary();
    resize(820, 520);
}

void LabelPicker::addGoods(const GoodsItem &goods, int count)
{
    // Goods are matched by code, not by name or barcode. A listed row gains the new count up to
    // the cap: 990 and 20 more become 999, not 1010.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, CodeColumn)->data(Qt::UserRole).toLongLong() == goods.code) {
            auto *box = qobject_cast<QSpinBox *>(m_table->cellWidget(row, CountColumn));
            box->setValue(qMin(kMaxLabels, box->value() + count));
            m_table->selectRow(row);
            showSummary();
            return;
        }
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    QTableWidgetItem *code = readOnly(QString::number(goods.code));
    code->setData(Qt::UserRole, goods.code);
    m_table->setItem(row, CodeColumn, code);
    m_table->setItem(row, GoodsColumn, readOnly(goods.name));
    m_table->setItem(row, PriceColumn, readOnly(amountText(goods.price)));
    m_table->setItem(row, BarcodeColumn, readOnly(goods.barcode));
    auto *box = new QSpinBox(m_table);
    box->setRange(1, kMaxLabels);
    box->setValue(qBound(1, count, kMaxLabels));
    // Connected only after the range and value are set: both can signal a change while the row is
    // in the table but its count cell is still empty, and showSummary reads the box of every row.
    connect(box, &QSpinBox::valueChanged, this, &LabelPicker::showSummary);
    m_table->setCellWidget(row, CountColumn, box);
    m_table->selectRow(row);
    showSummary();
}

void LabelPicker::pickFromList()
{
    if (const std::optional<GoodsItem> picked = GroupsScreen::pickGoods(m_context, GoodsPicking::AnyGoods, {}, this))
        addGoods(*picked, 1);
    m_table->setFocus();
}

void LabelPicker::addPurchase()
{
    bool isCode = false;
    const qint64 code = m_purchaseCode->text().trimmed().toLongLong(&isCode);
    InvoiceStore store = m_context.books.make<InvoiceStore>();
    // Text that is not a number becomes a failure without asking the store, so it gets the same
    // message as a code that cannot be loaded.
    const Outcome<LoadedInvoice> purchase =
        isCode ? store.load(InvoiceKind::Purchase, code, 0) : Outcome<LoadedInvoice>::failure(QString());
    if (!purchase) {
        m_context.messages.showInfo(LabelPickerTexts::NoPurchase.arg(m_purchaseCode->text().trimmed()));
        m_purchaseCode->selectAll();
        return;
    }
    QStringList unknown;
    const LineGrid &grid = purchase.value().grid;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const GridLine &line = grid.row(row);
        if (line.isEmpty())
            continue;
        // Lines are matched to the catalogue by goods name. Each line is rounded up by itself
        // before addGoods merges repeats, so two lines of 1.5 units of one goods make 2 + 2 = 4
        // labels, not 3.
        if (const std::optional<GoodsItem> goods = m_goods.byName(line.goods))
            addGoods(*goods, labelsFor(line.count.value_or(Quantity())));
        else
            unknown << LabelPickerTexts::UnknownGoods.arg(line.goods);
    }
    // Unmatched lines do not stop the others; their names are gathered and shown together, one to
    // a line.
    if (!unknown.isEmpty())
        m_status->setText(unknown.join(QLatin1Char('\n')));
    m_table->setFocus();
}

void LabelPicker::addLowStock()
{
    int added = 0;
    for (const qint64 code : m_context.books.make<LowStock>().codes())
        if (const std::optional<GoodsItem> goods = m_goods.byCode(code)) {
            // Goods already listed get one label more, so running this twice doubles what it
            // added. They count as added too, which keeps the message for when no low-stock code
            // was found in the catalogue.
            addGoods(*goods, 1);
            ++added;
        }
    if (added == 0)
        m_context.messages.showInfo(LabelPickerTexts::NoLowStock);
    m_table->setFocus();
}

void LabelPicker::removeCurrent()
{
    // The current row is -1 when nothing is current, as in an empty table.
    if (const int row = m_table->currentRow(); row >= 0)
        m_table->removeRow(row);
    showSummary();
}

QList<LabelGoods> LabelPicker::labels() const
{
    QList<LabelGoods> labels;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const qint64 code = m_table->item(row, CodeColumn)->data(Qt::UserRole).toLongLong();
        // Name, price and barcode come fresh from the catalogue, so a price changed since the row
        // was added prints as it is now. Goods no longer found there are left out, which can make
        // this list shorter than the table.
        const std::optional<GoodsItem> goods = m_goods.byCode(code);
        if (!goods)
            continue;
        labels << LabelGoods{goods->name, goods->price, goods->barcode,
                             qobject_cast<QSpinBox *>(m_table->cellWidget(row, CountColumn))->value()};
    }
    return labels;
}

bool LabelPicker::giveMissingBarcodes()
{
    const QString prefix = TillSettings::load(m_context.settings).shopBarcodePrefix;
    int given = 0;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<GoodsItem> goods =
            m_goods.byCode(m_table->item(row, CodeColumn)->data(Qt::UserRole).toLongLong());
        // A barcode of spaces alone counts as missing.
        if (!goods || !goods->barcode.trimmed().isEmpty())
            continue;
        const Outcome<QString> barcode = giveBarcode(m_goods, *goods, prefix);
        if (!barcode) {
            // The first failure ends the run and holds back the printing. Rows done before it keep
            // their new barcodes, and a later try passes over those the catalogue already holds.
            m_context.messages.showInfo(barcode.error());
            return false;
        }
        m_table->item(row, BarcodeColumn)->setText(barcode.value());
        ++given;
    }
    if (given > 0)
        m_status->setText(LabelPickerTexts::BarcodesGiven.arg(given));
    return true;
}

void LabelPicker::printOnSheet()
{
    if (!giveMissingBarcodes())
        return;
    const Outcome<QList<ReportPage>> pages =
        labelSheetPages(labels(), TillSettings::load(m_context.settings).labelSheet);
    if (!pages) {
        m_context.messages.showInfo(pages.error());
        return;
    }
    m_context.reports.preview(pages.value(), 0.5);
}

void LabelPicker::printOnRoll()
{
    if (!giveMissingBarcodes())
        return;
    // Taken once, after the barcodes are given, so the number reported below is summed from the
    // very list that was sent.
    const QList<LabelGoods> chosen = labels();
    const Status printed = printLabelsOnRoll(chosen, TillSettings::load(m_context.settings).labelRoll);
    if (!printed) {
        m_context.messages.showInfo(printed.error());
        return;
    }
    int count = 0;
    for (const LabelGoods &label : chosen)
        count += label.count;
    m_status->setText(LabelPickerTexts::RollPrinted.arg(count));
}

void LabelPicker::showSummary()
{
    // Needs a spin box in every row, so it may run only once a new row is complete. Two rows with
    // 3 and 4 labels show as 2 goods and 7 labels in the title.
    int count = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        count += qobject_cast<QSpinBox *>(m_table->cellWidget(row, CountColumn))->value();
    setWindowTitle(LabelPickerTexts::Title + QStringLiteral(" — ")
                   + LabelPickerTexts::Summary.arg(m_table->rowCount()).arg(count));
}

} // namespace bazarnova
