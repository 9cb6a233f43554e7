/*
 * Shows the customers or sellers as a searchable list and edits one party at a time in a dialog.
 * PartiesScreen lists and searches through Parties; its add and change commands open
 * PartyEditDialog, and the list is read again only once that dialog was accepted. The dialog
 * checks the tax identities, writes the party and then the identities under the party's code.
 * Opened as a picker, the screen keeps the chosen party in m_picked and closes, and pick() hands
 * it to the caller.
 */
#include "catalogue/ui/PartiesScreen.h"

#include "books/Books.h"
#include "catalogue/SheetImportHook.h"
#include "kernel/Messages.h"
#include "tax/TaxIdentities.h"
#include "tax/ui/TaxFields.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    // The parent owns the box, so callers keep plain pointers and delete nothing. The object name
    // is what findChild() looks it up by.
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

NumericEdit *numberBox(const QString &name, QWidget *parent)
{
    // Digits and the point, as phone and account numbers are typed.
    auto *box = new NumericEdit(NumericEdit::Kind::Decimal, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Serves both adding and changing: an empty changing means a new party. The same optional later
// decides in save() between add() and change(), so it stays untouched while the dialog is open.
PartyEditDialog::PartyEditDialog(AppContext &context, PartyKind kind, const std::optional<Party> &changing,
                                 QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_kind(kind)
    , m_parties(context.books.make<Parties>(kind))
    , m_taxStore(context.books.make<TaxSettingsStore>())
    , m_changing(changing)
{
    setUpScreen(this, QStringLiteral("partyEditDialog"), changing ? CommandTexts::Change : CommandTexts::Add);

    m_code = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setMaxLength(10);
    // The code is for display only. It takes no focus, is left out of the Enter chain, and save()
    // never reads it back.
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_name = textBox(QStringLiteral("name"), this);
    m_family = textBox(QStringLiteral("family"), this);
    m_mobile = numberBox(QStringLiteral("mobile"), this);
    m_telephone = numberBox(QStringLiteral("telephone"), this);
    m_bank = numberBox(QStringLiteral("bank"), this);
    m_address = textBox(QStringLiteral("address"), this);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("كد:"), m_code);
    form->addRow(QStringLiteral("نام:"), m_name);
    form->addRow(QStringLiteral("فاميلي:"), m_family);
    form->addRow(QStringLiteral("همراه:"), m_mobile);
    form->addRow(QStringLiteral("تلفن تماس:"), m_telephone);
    form->addRow(QStringLiteral("شماره بانکي:"), m_bank);
    form->addRow(QStringLiteral("آدرس:"), m_address);
    // The identities the taxpayers' system asks of a buyer or seller, beside the rest, so
    // that the box fits a low screen.
    m_tax = new PartyTaxFields(this);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(m_tax, 0, Qt::AlignTop);
    layout->addLayout(columns);
    QPushButton *saveButton =
        screenButton(changing ? CommandTexts::SaveChange : CommandTexts::SaveNew, QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(CommandTexts::Cancel, QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({saveButton, cancel}));
    setMinimumWidth(420);
    connect(saveButton, &QPushButton::clicked, this, &PartyEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit *persian : {m_name, m_family, m_address})
        KeyboardLayout::switchOnEntry(persian, InputLanguage::Farsi);
    // Enter walks these six boxes. The name and family boxes have handlers of their own, which
    // hold the focus until something is typed; Enter in the address box saves.
    auto *chain = new FocusChain(this);
    chain->setOrder({m_name, m_family, m_mobile, m_telephone, m_bank, m_address});
    chain->setEnterHandler(m_name, [this] { return enterInName(); });
    chain->setEnterHandler(m_family, [this] { return enterInFamily(); });
    chain->setOnLastEnter([this] { PartyEditDialog::save(); });
    chain->setOnEscape([this] { reject(); });
    // The tax fields form a second, separate chain. Enter in the address box therefore saves
    // without passing through them, and Enter in the last tax field saves as well.
    auto *taxChain = new FocusChain(this);
    taxChain->setOrder(m_tax->fields());
    taxChain->setOnLastEnter([this] { PartyEditDialog::save(); });
    taxChain->setOnEscape([this] { reject(); });

    if (m_changing) {
        m_code->setText(QString::number(m_changing->code));
        m_name->setText(m_changing->name);
        m_family->setText(m_changing->family);
        m_mobile->setText(m_changing->mobile);
        m_telephone->setText(m_changing->telephone);
        m_bank->setText(m_changing->bank);
        m_address->setText(m_changing->address);
        // Identities are looked up by the customer flag together with the code, and save() must
        // use the same pair. A party with no stored identities gets an empty row.
        m_tax->show(m_taxStore.party(m_kind == PartyKind::Customer, m_changing->code).value_or(PartyTaxRow{}));
    } else {
        // A preview of the code for a new party. The code that counts is the one add() returns
        // when the party is stored.
        m_code->setText(QString::number(m_parties.nextCode()));
    }
    // The code box refuses focus, so typing starts at the name.
    m_name->setFocus();
}

// Runs on Enter in the name box. An empty name brings a message and leaves the focus where it is;
// otherwise the focus moves on to the family box. It returns true in both cases because it has
// settled the focus itself.
bool PartyEditDialog::enterInName()
{
    if (m_name->text().isEmpty())
        m_context.messages.showInfo(PartyTexts::NameMissing);
    else
        m_family->setFocus();
    return true;
}

// Works like enterInName() for the next box: an empty family holds the focus, a filled one passes
// it to the mobile number.
bool PartyEditDialog::enterInFamily()
{
    if (m_family->text().isEmpty())
        m_context.messages.showInfo(PartyTexts::FamilyMissing);
    else
        m_mobile->setFocus();
    return true;
}

// Stores what was typed and closes the dialog with accept(), which tells PartiesScreen to read its
// list again. Any failure shows its message and returns before accept(), so the dialog stays open
// with the typed texts.
void PartyEditDialog::save()
{
    // Only the typed texts are filled in here. Which party they belong to comes from m_changing,
    // or from the result of add().
    Party party;
    party.name = m_name->text();
    party.family = m_family->text();
    party.mobile = m_mobile->text();
    party.telephone = m_telephone->text();
    party.bank = m_bank->text();
    party.address = m_address->text();
    // Identities are checked first: a wrong one stores nothing of the party.
    const PartyTaxRow identities = m_tax->typed();
    if (const Outcome<PartyTaxRow> checked = checkedParty(identities); !checked) {
        m_context.messages.showInfo(checked.error());
        return;
    }
    Status saved = succeeded();
    // For a new party the 0 only holds the place until add() returns the real code. If add()
    // fails, saved is a failure too, and the 0 never reaches saveParty().
    qint64 code = m_changing ? m_changing->code : 0;
    if (m_changing) {
        // The party is changed by its key, while its identities below are stored by its code; the
        // two are not interchangeable.
        saved = m_parties.change(m_changing->key, party);
    } else if (const Outcome<qint64> added = m_parties.add(party); !added) {
        saved = failed(added.error());
    } else {
        code = added.value();
    }
    // The identities come second because a new party has no code to store them under until add()
    // has succeeded.
    if (saved)
        saved = m_taxStore.saveParty(m_kind == PartyKind::Customer, code, identities);
    if (!saved) {
        m_context.messages.showInfo(saved.error());
        return;
    }
    accept();
}

// Builds the list, its searches, the commands and the Enter chain, then fills the list and sets
// the focus. The caller argument decides whether the import is offered, what choosing a row does
// and where the focus starts.
PartiesScreen::PartiesScreen(AppContext &context, PartyKind kind, PartyPicking caller, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_caller(caller), m_parties(context.books.make<Parties>(kind))
{
    setUpScreen(this, kind == PartyKind::Customer ? QStringLiteral("customersScreen") : QStringLiteral("sellersScreen"),
                kind == PartyKind::Customer ? QStringLiteral("مشتري") : QStringLiteral("فروشنده"));
    QList<ListColumn> columns{{QStringLiteral("كد"), PartyListColumns::Code},
                              {QStringLiteral("نام"), PartyListColumns::Name},
                              {QStringLiteral("فاميلي"), PartyListColumns::Family}};
    // The tax's identities go to the list's sheet, under the titles its import reads.
    if (keepsTax(context))
        columns +=
            {{TaxIdentityTexts::EconomicCodeTitle, PartyListColumns::EconomicCode, 0, {}, false, false, false, true},
             {TaxIdentityTexts::NationalIdTitle, PartyListColumns::NationalId, 0, {}, false, false, false, true},
             {TaxIdentityTexts::PostalCodeTitle, PartyListColumns::PostalCode, 0, {}, false, false, false, true}};
    m_list = new SearchableList(columns, this);
    m_grid = m_list->grid();
    m_codeSearch = m_list->addCodeBox(m_list->addGroup(QStringLiteral("جستجو سريع براساس"), 0), QStringLiteral("كد:"),
                                      QStringLiteral("codeSearch"), NumericEdit::Kind::Decimal);
    QGroupBox *byName = m_list->addGroup(QStringLiteral("جستجوي سريع براساس"), 2);
    m_nameSearch = m_list->addNameBox(byName, QStringLiteral("نام:"), QStringLiteral("nameSearch"));
    m_familySearch = m_list->addNameBox(byName, QStringLiteral("فاميلي:"), QStringLiteral("familySearch"));
    // Each query reads its box when the search runs, not when it is registered here, so it sees
    // the text as it is at that moment.
    m_list->searchOn(m_codeSearch, [this] { return m_parties.findByCode(m_codeSearch->text()); });
    m_list->searchOn(m_nameSearch, [this] { return m_parties.findByName(m_nameSearch->text()); });
    // The family search also reads the name box, so a typed name and family narrow the list
    // together.
    m_list->searchOn(m_familySearch,
                     [this] { return m_parties.findByNameAndFamily(m_nameSearch->text(), m_familySearch->text()); },
                     {m_nameSearch});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    QList<ScreenCommand> commands{
        {QStringLiteral("جستجو بر اساس كد"), {Qt::Key_F1}, [this] { m_codeSearch->setFocus(); }},
        {QStringLiteral("جستجو براساس نام وفاميلي"), {Qt::Key_F2}, [this] { m_nameSearch->setFocus(); }},
        {CommandTexts::Add, {Qt::Key_Insert}, [this] { addParty(); }, "add"},
        {CommandTexts::Change, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { changeParty(); }, "change"},
        {CommandTexts::Delete, {Qt::Key_Delete}, [this] { deleteParty(); }, "delete"},
        {CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"}};
    // The import is offered only for browsing and only when one is installed. Six commands stand
    // in the list at this point, so it goes in at index 5, just before Cancel, which stays last.
    // This must happen before the buttons and the shortcuts are made, as both are built from this
    // list.
    if (caller == PartyPicking::Browse && installedSheetImport())
        commands.insert(commands.size() - 1, {SheetImportHookTexts::Command,
                                              {QKeySequence(Qt::CTRL | Qt::Key_I)},
                                              [this] { importSheet(); },
                                              "importSheet"});
    layout->addLayout(commandButtons(this, commands));
    resize(620, 480);

    m_list->addCommands(this, commands);

    m_chain = new FocusChain(this);
    // Enter: code box → list; name → family → list. Ctrl in the family box goes back to the name.
    m_chain->setOrder({m_codeSearch, m_nameSearch, m_familySearch, m_grid});
    // Overrides the order above, where the name box would follow the code box: a code search leads
    // straight to the rows.
    m_chain->setNext(m_codeSearch, m_grid);
    m_chain->setEnterHandler(m_grid, [this] {
        choose();
        return true;
    });
    connect(m_grid, &ListGrid::doubleClicked, this, &PartiesScreen::choose);

    // The rows are loaded before the focus is set, so the grid is already filled when it receives
    // it.
    listAll();
    // An invoice that asks for a customer starts in the family box; everything else in the list.
    const bool invoiceCaller = m_caller == PartyPicking::ForInvoice;
    if (m_kind == PartyKind::Customer && invoiceCaller)
        m_familySearch->setFocus();
    else
        m_grid->setFocus();
}

// Runs the screen modally. The result is nullopt when the user leaves without choosing, but a
// Party with empty texts when a choice was made with no party under the cursor, so callers must
// tell the two apart. With Browse as the caller nothing is ever picked.
std::optional<Party> PartiesScreen::pick(AppContext &context, PartyKind kind, PartyPicking caller, QWidget *parent)
{
    PartiesScreen screen(context, kind, caller, parent);
    screen.exec();
    return screen.picked();
}

// Needs an installed import, since the hook is called without a test; the constructor offers the
// command only when there is one. The list is read again only if the import reports true.
void PartiesScreen::importSheet()
{
    if (installedSheetImport()(m_context,
                               m_kind == PartyKind::Customer ? ImportTarget::Customers : ImportTarget::Sellers, this))
        listAll();
}

void PartiesScreen::listAll()
{
    // Old search texts are cleared so that none is left standing above a list that shows everyone.
    m_list->clearSearches();
    m_list->show(m_parties.all());
}

// The grid's record only identifies the row; the whole party is read anew through byKey(). No
// record, or one whose code is blank, gives nullopt.
std::optional<Party> PartiesScreen::currentParty() const
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty() || record.value(PartyListColumns::Code).toString().trimmed().isEmpty())
        return std::nullopt;
    return m_parties.byKey(record.value(PartyListColumns::R).toLongLong());
}

// Reached by Enter or a double-click on the grid. While browsing it does nothing, so the screen
// stays open.
void PartiesScreen::choose()
{
    if (m_caller == PartyPicking::Browse)
        return;
    m_picked = currentParty().value_or(Party{}); // an empty list hands over empty texts
    accept();
}

void PartiesScreen::addParty()
{
    PartyEditDialog edit(m_context, m_kind, std::nullopt, this);
    // A cancelled dialog leaves the list and its search texts as they were; an accepted one
    // returns to the full list, where the new party can be seen.
    if (edit.exec() == QDialog::Accepted)
        listAll();
    m_grid->setFocus();
}

void PartiesScreen::changeParty()
{
    // Read before the dialog opens, so editing starts from the stored party and not from the few
    // columns of the grid.
    const std::optional<Party> party = currentParty();
    if (!party)
        return;
    PartyEditDialog edit(m_context, m_kind, party, this);
    if (edit.exec() == QDialog::Accepted)
        listAll();
    m_grid->setFocus();
}

void PartiesScreen::deleteParty()
{
    const std::optional<Party> party = currentParty();
    // The question is asked only when there is a party to delete, because the test before it ends
    // the condition first.
    if (!party || !m_context.messages.askYesNo(PartyTexts::AskDelete, Messages::Variant::Deletion))
        return;
    // A refused deletion shows its reason, and a party that is in use brings a second message. The
    // list is left as it is, since nothing was removed.
    if (const Status removed = m_parties.remove(party->code); !removed) {
        m_context.messages.showInfo(removed.error());
        if (removed.problem() == Problem::InUse)
            m_context.messages.showInfo(PartyTexts::CannotDelete);
        return;
    }
    listAll();
    m_grid->setFocus();
}

} // namespace bazarnova
