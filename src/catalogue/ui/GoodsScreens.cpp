/*
 * Lets the user browse goods groups, open the goods of one, and add, change, delete or pick goods.
 * GroupsScreen opens GoodsListScreen over itself, and that opens GoodsEditDialog for one item; a
 * pick travels back as each screen stores it and accepts. Lists are queried again after a change
 * instead of having their rows patched. The rules on codes, names and stock belong to the
 * catalogue classes, whose refusals are shown as messages; the screens add focus, keys and the
 * order of saving.
 */
#include "catalogue/ui/GoodsScreens.h"

#include "books/Books.h"
#include "catalogue/SheetImportHook.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "tax/TaxIdentities.h"
#include "tax/ui/TaxFields.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

// The optional item fixes the mode for the dialog's life: with an item it changes that one and
// locks the code, without one it adds to the given group and proposes the next code.
GoodsEditDialog::GoodsEditDialog(AppContext &context, const QString &group, const std::optional<GoodsItem> &changing,
                                 QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_goods(context.books.make<GoodsCatalogue>())
    , m_group(group)
    , m_changing(changing)
{
    setUpScreen(this, QStringLiteral("goodsEditDialog"), changing ? CommandTexts::Change : CommandTexts::Add);
    m_code = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_code->setObjectName(QStringLiteral("code"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    // The same limit the catalogue's refusal names, so that typing stops before save() could be
    // refused for length.
    m_name->setMaxLength(255);
    m_barcode = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_barcode->setObjectName(QStringLiteral("barcode"));
    m_barcode->setMaxLength(32);
    m_minStock = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_minStock->setObjectName(QStringLiteral("minStock"));
    m_minStock->setMaxLength(14);
    m_price = new AmountEdit(this);
    m_price->setObjectName(QStringLiteral("price"));
    m_stock = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_stock->setText(QStringLiteral("0"));
    m_stock->setObjectName(QStringLiteral("stock"));
    // Shown for information: save() passes no stock on, so a new item starts at 0 and a change
    // leaves the stock alone.
    m_stock->setReadOnly(true);
    m_stock->setFocusPolicy(Qt::NoFocus);
    m_stock->setStyleSheet(QStringLiteral("background: #e8e8e8"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("كد كالا:"), m_code);
    form->addRow(QStringLiteral("نام كالا:"), m_name);
    form->addRow(GoodsTexts::BarcodeCaption, m_barcode);
    form->addRow(GoodsTexts::MinStockCaption, m_minStock);
    form->addRow(QStringLiteral("قيمت فروش يك واحد كالا:"), m_price);
    form->addRow(QStringLiteral("تعداد/کيلو:"), m_stock);
    layout->addLayout(form);
    // The goods' identity in the taxpayers' system and how it is taxed.
    m_tax = new GoodsTaxFields(this);
    layout->addWidget(m_tax);
    QPushButton *saveButton =
        screenButton(changing ? CommandTexts::SaveChange : CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({saveButton, cancel}));
    setMinimumWidth(420);
    connect(saveButton, &QPushButton::clicked, this, &GoodsEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    KeyboardLayout::switchOnEntry(m_name, InputLanguage::Farsi);
    auto *chain = new FocusChain(this);
    // The barcode is typed, or scanned (digits and Enter), between the name and the price;
    // the minimum stock (empty for none) follows it, so that Enter in the price still saves.
    chain->setOrder({m_code, m_name, m_barcode, m_minStock, m_price});
    chain->setEnterHandler(m_code, [this] { return enterInCode(); });
    chain->setEnterHandler(m_name, [this] { return enterInName(); });
    chain->setOnLastEnter([this] { GoodsEditDialog::save(); });
    chain->setOnEscape([this] { reject(); });
    // The tax fields have a chain of their own. Enter in the price therefore saves without leading
    // through them, and Enter in the last tax field saves as well.
    auto *taxChain = new FocusChain(this);
    taxChain->setOrder(m_tax->fields());
    taxChain->setOnLastEnter([this] { GoodsEditDialog::save(); });
    taxChain->setOnEscape([this] { reject(); });

    if (m_changing) {
        m_code->setText(QString::number(m_changing->code));
        // The item is found by its key and change() takes no code, so the box must not look
        // editable.
        m_code->setEnabled(false);
        m_price->setAmount(m_changing->price);
        m_name->setText(m_changing->name);
        m_barcode->setText(m_changing->barcode);
        // Goods without a minimum leave the box empty, which save() hands back as no minimum.
        if (m_changing->minStock)
            m_minStock->setText(m_changing->minStock->toText());
        m_stock->setText(m_changing->stock.toText());
        // Tax rows are looked up by the goods' name, not by code or key.
        m_tax->show(m_context.books.make<TaxSettingsStore>().goods(m_changing->name));
        m_name->setFocus();
    } else {
        // Only a proposal, read when the dialog opens; the user may type another, and add()
        // decides whether the code is accepted.
        m_code->setText(QString::number(m_goods.nextCode()));
        m_code->setFocus();
        // Selected, so that the first digit typed replaces the proposed code.
        m_code->selectAll();
    }
}

// Tells of a used code as soon as Enter is pressed and keeps the focus in the box. This is an
// early hint: save by the button passes it by, and add() makes the binding check.
bool GoodsEditDialog::enterInCode()
{
    if (m_goods.codeUsed(m_code->text()))
        m_context.messages.showInfo(GoodsTexts::CodeUsed);
    else
        m_name->setFocus();
    return true;
}

bool GoodsEditDialog::enterInName()
{
    // Blanks alone pass this test and move the focus on; the catalogue refuses them when saving.
    if (m_name->text().isEmpty())
        m_context.messages.showInfo(GoodsTexts::NameMissing);
    else
        m_barcode->setFocus();
    return true;
}

// Works in three steps: read and check the tax fields, store the goods, then store the tax row
// under the goods' name. A failure at any step shows its message and returns before accept(), so
// the dialog stays open with what was typed.
void GoodsEditDialog::save()
{
    // Its identity and tax are checked first: a wrong one stores nothing of the goods.
    const std::optional<GoodsTaxRow> tax = m_tax->typed();
    // No value means that the typed fields could not be read as a tax row; checkedGoods() then
    // judges the values of one that could.
    if (!tax) {
        m_context.messages.showInfo(TaxFieldTexts::BadGoodsRate);
        return;
    }
    if (const Outcome<GoodsTaxRow> checked = checkedGoods(*tax); !checked) {
        m_context.messages.showInfo(checked.error());
        return;
    }
    // Barcode and minimum are passed even when empty. In a change that clears them, whereas
    // leaving the arguments out would keep the stored ones.
    Status saved = m_changing ? m_goods.change(m_changing->key, m_name->text(), m_price->text(), m_barcode->text(),
                                               m_minStock->text())
                              : m_goods.add(m_code->text(), m_name->text(), m_price->text(), m_group, m_barcode->text(),
                                            m_minStock->text());
    // Runs only once the goods are stored. The name is trimmed because the catalogue stores it
    // trimmed, and the tax row has to carry the same name to be found again.
    if (saved)
        saved = m_context.books.make<TaxSettingsStore>().saveGoods(m_name->text().trimmed(), *tax);
    if (!saved) {
        m_context.messages.showInfo(saved.error());
        return;
    }
    accept();
}

// One list serves both browsing and picking for an invoice. The caller's kind goes into the
// queries, decides where the focus starts and whether Enter on a row picks it.
GoodsListScreen::GoodsListScreen(AppContext &context, const QString &group, GoodsPicking caller,
                                 const QStringList &invoiceGoodsNames, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_goods(context.books.make<GoodsCatalogue>())
    , m_group(group)
    , m_caller(caller)
    // With goods allowed to repeat on an invoice, nothing on it is left out.
    , m_invoiceGoodsNames(context.session.settings().goodsRepeatable() ? QStringList{} : invoiceGoodsNames)
{
    setUpScreen(this, QStringLiteral("goodsListScreen"), QStringLiteral("كد گذاري كالا"));
    QList<ListColumn> columns{{QStringLiteral("كد كالا"), GoodsListColumns::Code},
                              {QStringLiteral("نام كالا"), GoodsListColumns::Name, 0, {}, true},
                              {QStringLiteral("تعداد/کيلو"), GoodsListColumns::Stock},
                              {QStringLiteral("قيمت كالا"), GoodsListColumns::PriceView},
                              {QStringLiteral("بارکد"), GoodsListColumns::Barcode}};
    // The tax's fields go to the list's sheet, under the titles its import reads.
    if (keepsTax(context))
        columns += {{TaxIdentityTexts::GoodsIdTitle, GoodsListColumns::GoodsId, 0, {}, false, false, false, true},
                    {TaxIdentityTexts::VatRateTitle, GoodsListColumns::VatRate, 0, {}, false, false, false, true}};
    // The columns are handed over here, so the tax columns have to be appended before this line.
    m_list = new SearchableList(columns, this);
    m_grid = m_list->grid();
    QGroupBox *byNumber = m_list->addGroup(QStringLiteral("جستجو سريع براساس"), 2);
    m_codeSearch = m_list->addCodeBox(byNumber, QStringLiteral("كد كالا:"), QStringLiteral("codeSearch"));
    m_barcodeSearch = m_list->addCodeBox(byNumber, GoodsTexts::BarcodeCaption, QStringLiteral("barcodeSearch"),
                                         NumericEdit::Kind::WholeNumber);
    m_nameSearch = m_list->addNameBox(m_list->addGroup(QStringLiteral("جستجوي سريع براساس"), 2),
                                      QStringLiteral("نام كالا:"), QStringLiteral("nameSearch"));
    // Each box searches by its own text alone; the three are not combined.
    m_list->searchOn(m_codeSearch, [this] { return search(SearchBy::Code); });
    m_list->searchOn(m_barcodeSearch, [this] { return search(SearchBy::Barcode); });
    m_list->searchOn(m_nameSearch, [this] { return search(SearchBy::Name); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    const QList<ScreenCommand> commands{
        {QStringLiteral("جستجو بر اساس كد كالا"), {Qt::Key_F1}, m_list->searchAnewIn(m_codeSearch)},
        {QStringLiteral("جستجو براساس نام كالا"), {Qt::Key_F2}, m_list->searchAnewIn(m_nameSearch)},
        {CommandTexts::Add, {Qt::Key_Insert}, [this] { addItem(); }, "add"},
        {CommandTexts::Change, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { changeItem(); }, "change"},
        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deleteItem(); }, "delete"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    layout->addLayout(commandButtons(this, commands));
    resize(680, 500);

    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_codeSearch, m_barcodeSearch, m_nameSearch, m_grid});
    // From either number box the grid comes next, passing over the boxes that the order above puts
    // between. The name box already stands before the grid.
    chain->setNext(m_codeSearch, m_grid);
    chain->setNext(m_barcodeSearch, m_grid);
    chain->setEnterHandler(m_grid, [this] {
        pickCurrent();
        return true;
    });
    // Typing on a row picks it just as Enter does, through the same method, so the rule for
    // browsing holds for both.
    connect(m_grid, &ListGrid::typed, this, &GoodsListScreen::pickCurrent);

    refresh();
    // Browsing starts on the rows; picking starts in the code box, its text selected so that a new
    // code replaces it.
    if (m_caller == GoodsPicking::Browse) {
        m_grid->setFocus();
    } else {
        m_codeSearch->setFocus();
        m_codeSearch->selectAll();
    }
}

// Shows the whole group again, whatever the search boxes still hold, and leaves out every name
// kept from the invoice, not just the first fifteen.
void GoodsListScreen::refresh()
{
    GoodsQuery request;
    request.group = m_group;
    request.picking = m_caller;
    request.excludedNames = m_invoiceGoodsNames;
    m_list->show(m_goods.find(request));
}

// Builds a query from the one box that was searched in, within the same group and for the same
// caller as refresh(). The result is returned unshown; the list that called it does the showing.
QSqlQuery GoodsListScreen::search(SearchBy by) const
{
    GoodsQuery request;
    request.group = m_group;
    request.picking = m_caller;
    // The searches consult only the invoice's first fifteen lines.
    request.excludedNames = m_invoiceGoodsNames.mid(0, 15);
    switch (by) {
    case SearchBy::Code:
        request.codePrefix = m_codeSearch->text();
        break;
    case SearchBy::Barcode:
        request.barcodePrefix = m_barcodeSearch->text();
        break;
    case SearchBy::Name:
        // Only the name is trimmed here; code and barcode go on as typed.
        request.namePrefix = m_nameSearch->text().trimmed();
        break;
    }
    request.orderedByCode = false;
    return m_goods.find(request);
}

// Takes just the code from the selected row and reads the item from the books again, so callers
// get its present price and stock, not those on the screen. No item comes back for an empty list,
// a blank code or goods deleted in the meantime.
std::optional<GoodsItem> GoodsListScreen::currentItem() const
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty() || record.value(GoodsListColumns::Code).toString().trimmed().isEmpty())
        return std::nullopt;
    return m_goods.byCode(record.value(GoodsListColumns::Code).toLongLong());
}

void GoodsListScreen::pickCurrent()
{
    if (m_caller == GoodsPicking::Browse)
        return; // typing in the catalogue's list does nothing
    if (const std::optional<GoodsItem> item = currentItem()) {
        // Stored before accept(), since the groups screen reads picked() as soon as exec()
        // returns.
        m_picked = item;
        accept();
    }
}

void GoodsListScreen::addItem()
{
    // Without an item the dialog opens for adding, and the new goods fall into this list's group.
    GoodsEditDialog edit(m_context, m_group, std::nullopt, this);
    if (edit.exec() == QDialog::Accepted)
        refresh();
    // The focus goes back to the rows after a cancelled dialog too, so the keyboard can go on from
    // there.
    m_grid->setFocus();
}

void GoodsListScreen::changeItem()
{
    const std::optional<GoodsItem> item = currentItem();
    if (!item)
        return;
    // Passing the item puts the dialog into change mode. The item was read just now, so its boxes
    // start from what the books hold.
    GoodsEditDialog edit(m_context, m_group, item, this);
    if (edit.exec() == QDialog::Accepted)
        refresh();
    m_grid->setFocus();
}

void GoodsListScreen::deleteItem()
{
    const std::optional<GoodsItem> item = currentItem();
    // The item is tested first, so no question is asked when no row is selected.
    if (!item || !m_context.messages.askYesNo(GoodsTexts::AskDelete, Messages::Variant::Deletion))
        return;
    if (const Status removed = m_goods.remove(item->code); !removed)
        m_context.messages.showInfo(removed.error());
    // Done after a refusal as well, which brings the rows in line with the books either way.
    refresh();
    m_grid->setFocus();
}

// The caller's kind and the invoice's names are mostly carried through to the goods list. Here the
// kind only decides whether the import is offered.
GroupsScreen::GroupsScreen(AppContext &context, GoodsPicking caller, const QStringList &invoiceGoodsNames,
                           QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_groups(context.books.make<GoodsGroups>())
    , m_caller(caller)
    , m_invoiceGoodsNames(invoiceGoodsNames)
{
    setUpScreen(this, QStringLiteral("groupsScreen"), QStringLiteral("گروه بندي کالا"));
    m_list = new SearchableList({{QStringLiteral("گروه كالا"), QString()}}, this); // plain texts
    m_grid = m_list->grid();
    m_search = m_list->addNameBox(m_list->addGroup(QStringLiteral("جستجوي سريع براساس")), QStringLiteral("گروه كالا:"),
                                  QStringLiteral("groupSearch"));
    m_list->searchTextsOn(m_search, [this] { return m_groups.find(m_search->text()); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // The goods of a group open by Enter on it, or by its button.
    QList<ScreenCommand> commands{
        {QStringLiteral("جزئيات کالا"), {}, [this] { openGoods(); }, "details"},
        {QStringLiteral("جستجو بر اساس گروه كالا"), {Qt::Key_F1}, m_list->searchAnewIn(m_search)},
        {CommandTexts::Add, {Qt::Key_Insert}, [this] { addGroup(); }, "add"},
        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deleteGroup(); }, "delete"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    // Offered when browsing and only if an opener is installed by the time the screen is built.
    // Inserting at size() - 1 puts it before Cancel: with five commands it takes index 4 and
    // Cancel moves to 5.
    if (caller == GoodsPicking::Browse && installedSheetImport())
        commands.insert(commands.size() - 1, {SheetImportHookTexts::Command,
                                              {QKeySequence(Qt::CTRL | Qt::Key_I)},
                                              [this] { importSheet(); },
                                              "importSheet"});
    layout->addLayout(commandButtons(this, commands));
    resize(480, 480);

    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_search, m_grid});
    chain->setEnterHandler(m_grid, [this] {
        openGoods();
        return true;
    });
    connect(m_grid, &ListGrid::typed, this, &GroupsScreen::openGoods);
    list();
    m_grid->setFocus();
}

// Runs the screen modally and returns the pick, or nothing when the user leaves without one. The
// result is taken before the local screen is destroyed.
std::optional<GoodsItem> GroupsScreen::pickGoods(AppContext &context, GoodsPicking caller,
                                                 const QStringList &invoiceGoodsNames, QWidget *parent)
{
    GroupsScreen screen(context, caller, invoiceGoodsNames, parent);
    screen.exec();
    return screen.picked();
}

// Calls the opener without testing it, relying on the command existing only where one was
// installed. The list is read again only if something was imported.
void GroupsScreen::importSheet()
{
    if (installedSheetImport()(m_context, ImportTarget::Goods, this))
        list();
}

// Keeps to the prefix in the search box, so a new group that does not begin with that text is not
// shown until the box changes.
void GroupsScreen::list()
{
    m_grid->showTexts(m_groups.find(m_search->text()));
}

// The goods list runs over this screen. Leaving it without a pick returns to the groups, which
// stay open for another choice.
void GroupsScreen::openGoods()
{
    const QString group = m_grid->currentText().trimmed();
    if (group.isEmpty())
        return;
    GoodsListScreen goods(m_context, group, m_caller, m_invoiceGoodsNames, this);
    goods.exec();
    if (goods.picked()) {
        m_picked = goods.picked(); // a pick closes both lists
        accept();
    }
}

// Builds a small dialog on the stack and runs it to its end here. Its widgets are children of the
// dialog and go with it.
void GroupsScreen::addGroup()
{
    QDialog add(this);
    setUpScreen(&add, QStringLiteral("groupAddDialog"), CommandTexts::Add);
    auto *name = new QLineEdit(&add);
    name->setObjectName(QStringLiteral("groupName"));
    name->setMaxLength(50);
    KeyboardLayout::switchOnEntry(name, InputLanguage::Farsi);
    auto *layout = new QVBoxLayout(&add);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("گروه كالا:"), name);
    layout->addLayout(form);
    QPushButton *saveButton = screenButton(CommandTexts::SaveNew, QStringLiteral("save"), &add);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), &add);
    layout->addLayout(centredRow({saveButton, cancel}));
    // Captures locals by reference, which holds because exec() below returns before they leave
    // scope. A refused name returns without accept(), leaving the text to be corrected.
    const auto save = [&] {
        if (const Status added = m_groups.add(name->text()); !added) {
            m_context.messages.showInfo(added.error());
            return;
        }
        add.accept();
    };
    connect(saveButton, &QPushButton::clicked, &add, save);
    connect(cancel, &QPushButton::clicked, &add, &QDialog::reject);
    FocusChain chain;
    chain.setOrder({name});
    // Enter in the single box saves by the same function as the button, so both show the same
    // refusals.
    chain.setOnLastEnter(save);
    name->setFocus();
    if (add.exec() == QDialog::Accepted)
        list();
    m_grid->setFocus();
}

void GroupsScreen::deleteGroup()
{
    const QString group = m_grid->currentText().trimmed();
    // The name test comes first, so nothing is asked when no group is selected.
    if (group.isEmpty() || !m_context.messages.askYesNo(GoodsTexts::AskDelete, Messages::Variant::Deletion))
        return;
    // The group is removed by its name, the only thing the grid's plain texts hold. A refusal, as
    // for a group that still has goods, is shown and the list is read again all the same.
    if (const Status removed = m_groups.remove(group); !removed)
        m_context.messages.showInfo(removed.error());
    list();
    m_grid->setFocus();
}

} // namespace bazarnova
