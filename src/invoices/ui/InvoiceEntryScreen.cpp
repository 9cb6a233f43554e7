/*
 * Runs the one modal dialog in which an invoice of any kind is entered, changed or viewed. The
 * constructor loads or prepares m_invoice, builds the widgets and fills them; from then on the
 * grid works on m_invoice.grid directly, while the header boxes are read back by headerFromFields.
 * m_amounts carries the sums between the steps and is brought up to date by discountStep, which
 * has to run before anything is stored. Save, the cash sale and the tender make their own checks
 * and then meet in storeAndClose, which stores, prints and opens the drawer. Wherever a step is
 * refused, the user is told why and the dialog stays open.
 */
#include "invoices/ui/InvoiceEntryScreen.h"

#include "access/ui/RightGuard.h"
#include "books/Books.h"
#include "books/PartyRows.h"
#include "catalogue/LowStock.h"
#include "catalogue/ScaleBarcode.h"
#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "invoices/ReturnPrices.h"
#include "invoices/SaleInvoicePrint.h"
#include "invoices/TaxInvoices.h"
#include "invoices/TenderStore.h"
#include "invoices/ui/LineGridView.h"
#include "kernel/Accounts.h"
#include "kernel/InstallSettings.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/Settlements.h"
#include "money/Shifts.h"
#include "money/ui/TenderDialog.h"
#include "printing/ReportOutput.h"
#include "terminal/PaymentTerminal.h"
#include "till/Labels.h"
#include "till/PoleDisplay.h"
#include "till/Till.h"
#include "till/ui/CustomerDisplay.h"
#include "values/Amount.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// Without a focus policy the box is passed over by Tab and by clicks, so typing stays in the boxes
// that take entry.
QLineEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Numbers are held as double; the fixed format keeps a long one from turning into an exponent, so
// 1234567 is shown as 1234567 and not as 1.23457e+06.
QString numberText(double number)
{
    return QString::number(number, 'f', 0);
}

// What goes out of stock is picked among the goods in stock.
GoodsPicking goodsPickingOf(InvoiceKind kind)
{
    return isOutgoing(kind) ? GoodsPicking::InStock : GoodsPicking::AnyGoods;
}

} // namespace

// The invoice is in place before the widgets are made, because the grid view is built on
// m_invoice.grid. When loading fails the reason is shown and m_ready becomes false; the widgets
// are still built, over m_invoice as it stands, so the members the other methods use exist.
InvoiceEntryScreen::InvoiceEntryScreen(AppContext &context, InvoiceKind kind, EntryMode mode, qint64 code,
                                       QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_description(entryDescriptionOf(kind))
    , m_mode(mode)
    , m_store(context.books.make<InvoiceStore>())
    , m_discountIsAmount(context.session.settings().discountIsAmount())
{
    const ShopSettings &settings = context.session.settings();
    if (mode == EntryMode::Add) {
        m_invoice = m_store.prepareNew(kind, settings.invoiceRows, context.session.today());
    } else {
        Outcome<LoadedInvoice> loaded = m_store.load(kind, code, settings.invoiceRows);
        if (!loaded) {
            m_context.messages.showInfo(loaded.error());
            m_ready = false;
        } else {
            m_invoice = loaded.value();
        }
    }
    // The sums start from the header as stored, together with what payments have settled. This has
    // to come before showInvoice, which shows m_amounts.
    m_amounts = InvoiceAmounts(m_invoice.header);
    m_amounts.setSettled(m_invoice.settled);
    buildScreen();
    showInvoice(m_invoice);
    m_number->selectAll();
    m_number->setFocus();
}

// The grid view works on m_invoice.grid. Left to the parent widget, it would be deleted only after
// this class's members, m_invoice among them, are gone; deleting it here ends it while they still
// live.
InvoiceEntryScreen::~InvoiceEntryScreen()
{
    delete m_grid;
}

// Called once, from the constructor. Creates the boxes, then the layouts, and last the commands
// and focus chains, which need the boxes to exist already.
void InvoiceEntryScreen::buildScreen()
{
    setObjectName(QStringLiteral("invoiceEntryScreen"));
    setWindowTitle(m_mode == EntryMode::Add      ? m_description.addTitle
                   : m_mode == EntryMode::Change ? m_description.changeTitle
                                                 : m_description.viewTitle);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_code = readOnlyBox(QStringLiteral("code"), this);
    const bool isReturn = returnOf().has_value();
    // On a return this box takes the code of the invoice being returned, a whole number; on other
    // kinds it takes the invoice's own number, which may have decimals.
    m_number = new NumericEdit(isReturn ? NumericEdit::Kind::WholeNumber : NumericEdit::Kind::Decimal, this);
    m_number->setObjectName(QStringLiteral("number"));
    // Ten digits fit easily in the 64-bit integer lookUpOriginal converts the text to, so a long
    // entry cannot overflow there.
    if (isReturn)
        m_number->setMaxLength(10);
    m_date =
        new InvoiceDateEdit(m_context.session.today(), this,
                            m_description.plainDate ? InvoiceDateEdit::Entry::Plain : InvoiceDateEdit::Entry::Masked);
    m_date->setObjectName(QStringLiteral("date"));
    m_name = textBox(QStringLiteral("name"), this);
    m_family = textBox(QStringLiteral("family"), this);
    m_descriptionBox = textBox(QStringLiteral("description"), this);
    auto *parties = new QToolButton(this);
    parties->setObjectName(QStringLiteral("parties"));
    parties->setText(QStringLiteral("…"));
    parties->setFocusPolicy(Qt::NoFocus);
    // The button opens the list for looking only: with false, pickParty takes nothing over into
    // the invoice.
    connect(parties, &QToolButton::clicked, this, [this] { pickParty(false); });
    // A name typed over is another party, with no code of its own.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_invoice.header.party.reset(); });

    const ShopSettings &settings = m_context.session.settings();
    m_grid = new LineGridView(m_invoice.grid, gridPolicyOf(m_description.kind, settings.goodsNamesTyped()),
                              m_context.messages, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditable(m_mode != EntryMode::View);
    // Through these two the grid asks the screen about what was entered. True from the first lets
    // the typed name stand and false refuses it; the second answers with what became of the scan.
    m_grid->setTypedNameHandler([this](int row) { return lookUpTypedGoods(row); });
    m_grid->setScanHandler([this](int row, const QString &digits) { return scanGoods(row, digits); });
    connect(m_grid, &LineGridView::goodsWanted, this, &InvoiceEntryScreen::pickGoods);
    connect(m_grid, &LineGridView::lineCompleted, this, &InvoiceEntryScreen::recomputeTotals);
    connect(m_grid, &LineGridView::leftForward, this, &InvoiceEntryScreen::goToDiscount);
    connect(m_grid, &LineGridView::leftBackward, this, [this] {
        // A return's header comes from the invoice it returns: back to its code.
        QLineEdit *previous = returnOf() ? static_cast<QLineEdit *>(m_number) : m_descriptionBox;
        previous->setFocus();
        previous->selectAll();
    });
    if (m_description.typesFarsi) {
        for (QWidget *field : QList<QWidget *>{m_name, m_family, m_descriptionBox, m_grid})
            KeyboardLayout::switchOnEntry(field, InputLanguage::Farsi);
    }

    // The shop's setting decides whether the discount is an amount or a percentage. Both boxes are
    // kept in the same member and read as text, so later code has to pass m_discountIsAmount along
    // wherever the text is interpreted.
    m_discount = m_discountIsAmount ? new AmountEdit(this) : new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_discount->setObjectName(QStringLiteral("discount"));
    m_discountCaption =
        new QLabel(m_discountIsAmount ? QStringLiteral("مبلغ تخفيف:") : QStringLiteral("درصد تخفيف:"), this);
    m_percentSign = new QLabel(QStringLiteral("%"), this);
    m_percentSign->setVisible(!m_discountIsAmount);
    m_discount->setFixedWidth(m_discountIsAmount ? 150 : 60);
    m_received = new AmountEdit(this);
    m_received->setObjectName(QStringLiteral("received"));
    m_total = readOnlyBox(QStringLiteral("total"), this);
    m_remainder = readOnlyBox(QStringLiteral("remainder"), this);
    m_countTotal = readOnlyBox(QStringLiteral("countTotal"), this);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("كد:"), this), 0, 0);
    header->addWidget(m_code, 0, 1);
    header->addWidget(new QLabel(m_description.numberCaption, this), 0, 2);
    header->addWidget(m_number, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("تاريخ صدور:"), this), 0, 4);
    header->addWidget(m_date, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("نام:"), this), 1, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name);
    nameRow->addWidget(parties);
    header->addLayout(nameRow, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("فاميلي:"), this), 1, 2);
    header->addWidget(m_family, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("شرح فاكتور:"), this), 2, 0);
    header->addWidget(m_descriptionBox, 2, 1, 1, 6);
    m_code->setFixedWidth(90);
    m_number->setFixedWidth(120);
    if (isReturn) {
        // Taken over from the invoice it returns: shown, not typed.
        for (QLineEdit *box : QList<QLineEdit *>{m_date, m_name, m_family, m_descriptionBox}) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        }
        parties->hide();
    }
    m_date->setFixedWidth(120);
    header->setColumnStretch(6, 1);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);

    auto *amounts = new QGridLayout;
    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(m_discount);
    discountRow->addWidget(m_percentSign);
    discountRow->addStretch();
    amounts->addWidget(m_discountCaption, 0, 0);
    amounts->addLayout(discountRow, 0, 1);
    amounts->addWidget(new QLabel(m_description.paidCaption, this), 1, 0);
    amounts->addWidget(m_received, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("جمع تعداد/کيلو:"), this), 0, 2);
    amounts->addWidget(m_countTotal, 0, 3);
    amounts->addWidget(new QLabel(QStringLiteral("جمع قيمت:"), this), 0, 4);
    amounts->addWidget(m_total, 0, 5);
    amounts->addWidget(new QLabel(m_description.remainderCaption, this), 1, 4);
    amounts->addWidget(m_remainder, 1, 5);
    layout->addLayout(amounts);

    m_save = screenButton(QStringLiteral("ثبت اطلاعات"), QStringLiteral("save"), this);
    m_remove = screenButton(QStringLiteral("حذف"), QStringLiteral("remove"), this);
    QPushButton *printButton = screenButton(QStringLiteral("چاپ"), QStringLiteral("print"), this);
    QPushButton *cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    // A click on a button that takes no focus leaves an open grid cell in editing. That is why
    // save and removeLine call commitEdit before they read the grid.
    for (QPushButton *button : {m_save, m_remove, printButton, cancel})
        button->setFocusPolicy(Qt::NoFocus);
    // Disabling the buttons does not cover the keys, which are registered in View as well; save
    // and removeLine therefore test the mode themselves.
    m_save->setEnabled(m_mode != EntryMode::View);
    m_remove->setEnabled(m_mode != EntryMode::View);
    printButton->setVisible(m_description.offersPrint);
    layout->addLayout(centredRow({m_save, m_remove, printButton, cancel}));
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setFrameShape(QFrame::StyledPanel);
    m_statusLine->setFrameShadow(QFrame::Sunken);
    m_statusLine->setWordWrap(true);
    // Room for one line is kept even while the label is empty, so the layout does not jump when
    // the first message appears.
    m_statusLine->setMinimumHeight(m_statusLine->fontMetrics().height() + 6);
    layout->addWidget(m_statusLine);
    connect(m_save, &QPushButton::clicked, this, &InvoiceEntryScreen::save);
    connect(m_remove, &QPushButton::clicked, this, &InvoiceEntryScreen::removeLine);
    connect(printButton, &QPushButton::clicked, this, &InvoiceEntryScreen::print);
    connect(cancel, &QPushButton::clicked, this, &InvoiceEntryScreen::reject);

    const QList<QWidget *> menuOn{m_grid, m_number, m_date, m_name, m_family, m_descriptionBox, m_discount, m_received};
    // Unlike the save button, F2 does not store: it goes to the discount box. Enter there works
    // out the total, and Enter in the received box then saves.
    addScreenAction(this, menuOn, QStringLiteral("ثبت اطلاعات"), Qt::Key_F2, [this] { goToDiscount(); });
    addScreenAction(this, menuOn, m_description.removeCommand, Qt::Key_F8, [this] { removeLine(); });
    if (m_description.offersPrint)
        addScreenAction(this, menuOn, QStringLiteral("چاپ"), Qt::Key_F9, [this] { print(); });
    if (m_description.storesCashSale)
        addScreenAction(this, menuOn, EntryTexts::StoreCashSale, Qt::Key_F4, [this] { storeCashSale(); });
    // A viewed invoice gets no tender command, as nothing may be stored from it; tender tests the
    // mode again.
    if (m_mode == EntryMode::Add || m_mode == EntryMode::Change)
        addScreenAction(this, menuOn, TenderTexts::Title, Qt::Key_F6, [this] { tender(); });
    // The till's keys belong to a new sale only: the drawer opens for money at the counter.
    if (m_description.storesCashSale && m_mode == EntryMode::Add) {
        addScreenAction(this, menuOn, TillTexts::ReprintLast, Qt::Key_F10, [this] { reprintLast(); });
        addScreenAction(this, menuOn, TillTexts::DrawerRight, Qt::Key_F11, [this] { openTillDrawer(); });
    }
    addScreenAction(this, menuOn, QStringLiteral("انصراف"), Qt::Key_Escape, [this] { reject(); });

    // Enter moves on and Ctrl alone moves back; the grid moves by the same keys itself.
    auto *headerChain = new FocusChain(this);
    headerChain->setOrder({m_number, m_date, m_name, m_family, m_descriptionBox});
    // A handler that returns false lets the chain move to the next box. True means that the
    // handler has placed the focus itself or wants it to stay where it is.
    headerChain->setEnterHandler(m_date, [this] { return enterInDate(); });
    if (isReturn)
        headerChain->setEnterHandler(m_number, [this] { return lookUpOriginal(); });
    headerChain->setEnterHandler(m_name, [this] { return enterInName(); });
    headerChain->setEnterHandler(m_descriptionBox, [this] { return enterInDescription(); });
    // The amounts have a chain of their own because the grid lies between them and the header:
    // Enter in the description leads into the grid, and the way back from the discount is the grid
    // again.
    auto *amountChain = new FocusChain(this);
    amountChain->setOrder({m_discount, m_received});
    amountChain->setPrevious(m_discount, m_grid);
    amountChain->setEnterHandler(m_discount, [this] { return enterInDiscount(); });
    amountChain->setEnterHandler(m_received, [this] { return enterInReceived(); });
    // A scan past the grid is no discount.
    new ScanRefusal(m_discount, [this] { m_context.messages.showInfo(EntryTexts::ScanInDiscount); });
    // A paid amount typed by hand stays; until then the discount step proposes the whole total.
    connect(m_received, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing and not from setText, so the totals that enterInDiscount
        // and receivedInFull write into the box do not count as typed.
        m_paidTyped = true;
        showToCustomer();
    });

    resize(860, 640);
}

// Filling boxes with setText raises no textEdited, so the party's code and m_paidTyped stay as
// they are.
void InvoiceEntryScreen::showInvoice(const LoadedInvoice &invoice)
{
    const InvoiceHeader &h = invoice.header;
    m_code->setText(QString::number(h.code));
    // A new return has no invoice to return yet.
    m_number->setText(returnOf() && m_mode == EntryMode::Add ? QString() : numberText(h.number));
    m_date->setDateText(h.date);
    m_name->setText(h.name);
    m_family->setText(h.family);
    m_descriptionBox->setText(h.description);
    m_discount->setText(h.discount);
    m_received->setText(amountText(h.paid));
    // Sums no lines: the amounts shown are those the constructor took from the same header.
    showAmounts();
    m_grid->moveTo(0, GridField::Name);
}

// Holds the kind of invoice that this kind returns and is empty for a kind that is no return. Most
// callers use it simply as the test for a return; the value may be dereferenced only where that
// test has passed.
std::optional<InvoiceKind> InvoiceEntryScreen::returnOf() const
{
    return rulesOf(m_description.kind).returnOf;
}

// Needs a return kind, since it dereferences returnOf; buildScreen connects it for returns only.
// It answers true on every path because it places the focus itself. In View, and in a change whose
// kind has no looksUpInChange, Enter does nothing.
bool InvoiceEntryScreen::lookUpOriginal()
{
    if (m_mode == EntryMode::View || (m_mode == EntryMode::Change && !m_description.looksUpInChange))
        return true;
    bool isCode = false;
    // An empty box fails the conversion too and ends in the same message as an unknown code. The
    // failure's own text is empty and is not shown; noSuchOriginalText makes the message.
    const qint64 code = m_number->text().trimmed().toLongLong(&isCode);
    const Outcome<InvoiceHeader> original =
        isCode ? m_store.header(*returnOf(), code) : Outcome<InvoiceHeader>::failure(QString());
    if (!original) {
        // In a year carried from another, the invoice may be of that year: say where it is returned.
        m_context.messages.showInfo(noSuchOriginalText(*returnOf(), m_number->text().trimmed(),
                                                       m_context.books.make<OpeningBalanceRows>().carriedFrom()));
        m_number->setFocus();
        m_number->selectAll();
        return true;
    }
    // The return takes the invoice's header; the lines already entered stay.
    const InvoiceHeader &h = original.value();
    // On a return, the header's number is the code of the returned invoice. headerFromFields
    // leaves it alone and pricedForReturn reads prices by it: code 1520 is kept as 1520.0 and
    // turned back into 1520 there. A double holds whole numbers of ten digits exactly.
    m_invoice.header.number = double(code);
    m_invoice.header.party = h.party;
    m_date->setDateText(h.date);
    m_descriptionBox->setText(h.description);
    // Only the text is taken over; the total does not follow until discountStep next runs.
    m_discount->setText(h.discount);
    m_name->setText(h.name);
    m_family->setText(h.family);
    m_grid->moveTo(m_grid->currentLine(), GridField::Name);
    m_grid->setFocus();
    return true;
}

// goToDiscount makes the same test of the date, so neither Enter here nor F2 leads on with a date
// outside the current year.
bool InvoiceEntryScreen::enterInDate()
{
    // Only a full date of this year moves on; a full one the calendar does not have is
    // named on the status line (Save still says what is missing in its box).
    if (isDateOfYear(m_date->dateText(), m_context.session.currentYear()))
        return false;
    if (const std::optional<QString> refusal = impossibleDateText(m_date->dateText()))
        m_statusLine->setText(*refusal);
    return true;
}

// A typed name leads on to the family, while an empty one opens the list of parties. After the
// list the focus is where pickParty left it: in the description when a named party was chosen,
// otherwise unmoved.
bool InvoiceEntryScreen::enterInName()
{
    if (!m_name->text().isEmpty() || m_mode == EntryMode::View) {
        m_family->setFocus();
        return true;
    }
    pickParty(true);
    return true;
}

// With forInvoice false the list is only browsed and the invoice is untouched. With true, the
// chosen party's name, family and code go into the invoice; a cancelled list leaves the boxes as
// they were and the invoice without a party code.
void InvoiceEntryScreen::pickParty(bool forInvoice)
{
    if (returnOf())
        return; // a return's party is only ever that of the invoice it returns
    const PartyKind kind = rulesOf(m_description.kind).party;
    if (!forInvoice) {
        PartiesScreen list(m_context, kind, PartyPicking::Browse, this);
        list.exec();
        return;
    }
    // A party typed by hand has no code: the choice is forgotten before the list opens.
    m_invoice.header.party.reset();
    const std::optional<Party> party = PartiesScreen::pick(m_context, kind, PartyPicking::ForInvoice, this);
    if (!party)
        return;
    m_name->setText(party->name);
    m_family->setText(party->family);
    // A choice without a positive code is taken by name alone, and the header's party stays empty.
    // Writing the name with setText does not trigger the reset that belongs to typing.
    if (party->code > 0)
        m_invoice.header.party = party->code;
    if (!party->name.isEmpty())
        m_descriptionBox->setFocus();
}

// Goes back to the line the grid was last on rather than to the first, so returning to the header
// does not lose the place. In View the focus stays.
bool InvoiceEntryScreen::enterInDescription()
{
    if (m_mode != EntryMode::View)
        m_grid->moveTo(m_grid->currentLine(), GridField::Name);
    if (m_mode != EntryMode::View)
        m_grid->setFocus();
    return true;
}

namespace {

// On a return, goods come priced as the invoice it returns charged them, not at today's
// catalogue price; the user may still type another price.
std::optional<GoodsItem> pricedForReturn(const AppContext &context, const InvoiceHeader &header,
                                         std::optional<GoodsItem> goods)
{
    // Three cases keep the catalogue price: no goods found, a kind that is no return, and a return
    // for which no invoice has been looked up, whose number is not above zero.
    if (!goods || !rulesOf(header.kind).returnOf || header.number <= 0)
        return goods;
    return pricedAsCharged(*std::move(goods), header.kind,
                           context.books.make<ReturnPrices>(header.kind).of(qint64(header.number)));
}

} // namespace

// Serves the grid's request for goods on a given row. The goods are priced first, so a return gets
// the price charged at the time already when the line is filled.
void InvoiceEntryScreen::pickGoods(int row)
{
    const std::optional<GoodsItem> goods =
        pricedForReturn(m_context, m_invoice.header,
                        GroupsScreen::pickGoods(m_context, goodsPickingOf(m_description.kind),
                                                m_invoice.grid.goodsNameSlots(), this));
    // Done before the choice is examined, so that a cancelled list also ends in the grid.
    m_grid->setFocus();
    if (!goods || goods->name.trimmed().isEmpty())
        return;
    // This writes to m_invoice.grid without going through the model, so the refresh has to follow
    // before the cursor moves on to the count.
    placeGoods(m_invoice.grid, row, *goods);
    m_grid->lineModel()->refresh();
    m_grid->moveTo(row, GridField::Count);
}

// Digits are tried as a scale's label, then as a barcode, then, where the shop types names, as a
// goods name. The outcome tells the grid how to go on; a refusal has been explained to the user
// before it is returned.
ScanOutcome InvoiceEntryScreen::scanGoods(int row, const QString &digits)
{
    const ShopSettings &settings = m_context.session.settings();
    const GoodsCatalogue catalogue = m_context.books.make<GoodsCatalogue>();
    // A scale's label carries the goods' code and its weight or price: tried before the plain barcode.
    Quantity count = Quantity::fromWhole(settings.scanCount);
    std::optional<GoodsItem> goods;
    // An empty result means that the digits are no scale label, and the barcode is tried. A result
    // holding a failure is a label that could not be read: it is refused at once and not looked up
    // as a barcode.
    if (const auto label = readScaleLabel(digits, TillSettings::load(m_context.settings).patterns())) {
        const Outcome<WeighedGoods> weighed =
            *label ? weighedGoods(catalogue, label->value(), digits) : Outcome<WeighedGoods>::failure(*label);
        if (!weighed) {
            m_context.messages.showInfo(weighed.error());
            return ScanOutcome::Refused;
        }
        goods = pricedForReturn(m_context, m_invoice.header, weighed.value().goods);
        // The label's count replaces the shop's setting: with scanCount 1, a plain barcode places
        // 1, while a label that works out at 1.25 places 1.25.
        count = weighed.value().count;
    } else {
        goods = pricedForReturn(m_context, m_invoice.header, catalogue.scanned(digits));
    }
    // Goods with a blank name count as not found, since a line is known by its goods' name.
    if (!goods || goods->name.trimmed().isEmpty()) {
        // Where names are typed, a goods may be named by digits alone.
        if (settings.goodsNamesTyped() && catalogue.byName(digits))
            return ScanOutcome::TypedName;
        m_context.messages.showInfo(EntryTexts::UnknownBarcode);
        return ScanOutcome::Refused;
    }
    // The row says whether the goods were placed, and overStock only whether stock was exceeded.
    // Over stock with a negative row was refused for stock; a negative row alone means that no
    // line was left for the goods. The stock message is given even when the goods were placed.
    const ScanPlacement placed = placeScannedGoods(m_invoice.grid, row, *goods, count, settings.goodsRepeatable());
    if (placed.overStock)
        m_context.messages.showInfo(rulesOf(m_description.kind).overStock);
    else if (placed.row < 0)
        m_context.messages.showInfo(EntryTexts::NoRowForScan.arg(m_invoice.grid.rowCount()).arg(goods->name.trimmed()));
    if (placed.row < 0)
        return ScanOutcome::Refused;
    // Tested before the stock result, so a scan that raised an existing line reports AddedToRow
    // even when it went over stock; the user has had the message by then.
    if (placed.addedToRow)
        return ScanOutcome::AddedToRow;
    return placed.overStock ? ScanOutcome::PlacedOverStock : ScanOutcome::Placed;
}

// Returning true lets the typed name stand, either because the catalogue knows it and the line has
// been filled, or because this kind keeps unknown goods.
bool InvoiceEntryScreen::lookUpTypedGoods(int row)
{
    const std::optional<GoodsItem> goods =
        pricedForReturn(m_context, m_invoice.header,
                        m_context.books.make<GoodsCatalogue>().byName(m_invoice.grid.row(row).goods.trimmed()));
    if (!goods && m_description.keepsUnknownGoods)
        return true; // the line is stored and moves no stock
    if (!goods) {
        m_context.messages.showInfo(EntryTexts::UnknownGoods);
        return false;
    }
    placeGoods(m_invoice.grid, row, *goods);
    m_grid->lineModel()->refresh();
    return true;
}

// A failed sum leaves the boxes showing what they did before. Otherwise each unreadable row brings
// one message, so two such rows bring two, and the totals are shown all the same.
void InvoiceEntryScreen::recomputeTotals()
{
    const Outcome<QList<int>> unreadable = m_amounts.sumLines(m_invoice.grid);
    if (!unreadable) {
        m_context.messages.showInfo(unreadable.error());
        return;
    }
    for (int row [[maybe_unused]] : unreadable.value())
        m_context.messages.showInfo(InvoiceTexts::Unreadable);
    showAmounts();
}

// Calculates nothing: callers bring m_amounts up to date first. Because it ends in showToCustomer,
// every change of the totals shown here reaches the customer as well.
void InvoiceEntryScreen::showAmounts()
{
    m_countTotal->setText(m_amounts.count().toText());
    m_total->setText(amountText(m_amounts.total()));
    m_remainder->setText(amountText(m_amounts.remainder()));
    showToCustomer();
}

// Shows the running sale on the customer's screen and on the pole, for a new sale only; a change,
// a view or another kind sends nothing. While no line has been entered the pole shows its welcome.
void InvoiceEntryScreen::showToCustomer()
{
    if (m_mode != EntryMode::Add || m_description.kind != InvoiceKind::Sale)
        return;
    const TillSettings till = TillSettings::load(m_context.settings);
    CustomerDisplay *display = CustomerDisplay::forTill(till);
    const Outcome<PoleDisplay *> pole = PoleDisplay::forTill(till.poleDisplay);
    // Leaves early only when there is neither a screen nor a pole. A pole that could not be set up
    // goes on, so that its fault is reported below.
    if (!display && pole && !pole.value())
        return;
    // Lines still being filled are included: a missing total counts as 0, so the customer sees the
    // goods as soon as they are named.
    QList<DisplayLine> lines;
    for (int row = 0; row < m_invoice.grid.rowCount(); ++row) {
        const GridLine &line = m_invoice.grid.row(row);
        if (!line.isEmpty())
            lines.append({line.goods, line.count.value_or(Quantity()), line.total.value_or(0)});
    }
    // While an amount is being typed the box is ahead of m_amounts, which takes the figure only at
    // Enter, so the box is read first. Text that is no amount falls back on the last paid figure.
    const Outcome<qint64> received = m_received->amount();
    const qint64 paid = received ? received.value() : m_amounts.paid();
    if (display)
        display->showSale(lines, m_amounts.total(), paid);
    // The pole shows the line just scanned and the total, then what was paid and the change;
    // a pole that fails is said once in the status line and the sale goes on without it.
    const Status shown =
        !pole             ? Status::failure(pole)
        : !pole.value()   ? succeeded()
        : m_paidTyped     ? pole.value()->show(Pole::payment(m_amounts.total(), paid))
        : lines.isEmpty() ? pole.value()->show(Pole::welcome())
                          : pole.value()->show(Pole::item(lines.last().count, lines.last().total, m_amounts.total()));
    if (!shown && !m_poleFaultShown) {
        m_poleFaultShown = true;
        m_statusLine->setText(shown.error());
    }
}

// Brings every amount up to date from the lines: open cell, line totals, sum, discount, VAT, in
// that order. Enter in the discount box and the later store both run it, so it starts again from
// the lines and does not take the discount from a total already reduced. False means that the
// discount was refused and the user told.
bool InvoiceEntryScreen::discountStep()
{
    m_grid->commitEdit();
    if (m_discount->text().trimmed().isEmpty())
        m_discount->setText(QStringLiteral("0"));
    m_invoice.grid.recomputeLineTotals();
    m_grid->lineModel()->refresh();
    recomputeTotals();
    const Status discounted = m_amounts.applyDiscount(m_invoice.grid, m_discount->text(), m_discountIsAmount);
    if (!discounted) {
        m_context.messages.showInfo(discounted.error());
        return false;
    }
    // The total as the store will keep it: with its VAT where the shop keeps VAT.
    TaxInvoices tax = m_context.books.make<TaxInvoices>();
    // The header is a copy, so nothing done to it for the tax reaches m_invoice. It is taken after
    // the discount because headerFromFields reads the total from m_amounts. When prepare answers
    // false the total stays as discounted.
    if (InvoiceHeader header = headerFromFields(); tax.prepare(header, m_invoice.grid)) {
        header.total = m_amounts.total();
        m_amounts.setTotalWithVat(tax.totalWithVat(header, m_invoice.grid));
        m_statusLine->setText(TaxTexts::VatOfInvoice.arg(amountText(tax.vat())));
    }
    showAmounts();
    return true;
}

// Moves the focus only and leaves the amounts alone; they are worked out by Enter in the discount
// box. In View, or with a date outside the current year, the focus stays where it was.
void InvoiceEntryScreen::goToDiscount()
{
    if (m_mode == EntryMode::View || !isDateOfYear(m_date->dateText(), m_context.session.currentYear()))
        return;
    m_discount->setFocus();
    m_discount->selectAll();
}

// Answers true on every path, so a refused discount keeps the focus here for correction.
bool InvoiceEntryScreen::enterInDiscount()
{
    if (m_mode == EntryMode::View)
        return true;
    if (!discountStep())
        return true;
    // The proposal follows the VAT and discount just applied. If the total comes to 90,000, then
    // 90,000 is proposed; a larger discount that leaves 80,000 replaces it with 80,000. Once
    // 50,000 has been typed, it stays through both. A change keeps the paid amount it was stored
    // with.
    if (m_mode == EntryMode::Add && !m_paidTyped) {
        // Until an amount is typed the whole total counts as received, at every discount step.
        m_amounts.setPaid(m_amounts.total());
        m_received->setText(amountText(m_amounts.paid()));
        showAmounts();
    }
    m_received->setFocus();
    m_received->selectAll();
    return true;
}

// This is the last box of the keyboard's path, so Enter here goes on to save. The blank becomes 0
// and the paid figure is set first, which lets the user see the resulting remainder even if save
// refuses.
bool InvoiceEntryScreen::enterInReceived()
{
    if (m_received->text().trimmed().isEmpty())
        m_received->setText(QStringLiteral("0"));
    // An unreadable amount changes nothing here; Save says what is wrong with it.
    if (const Outcome<qint64> paid = m_received->amount())
        m_amounts.setPaid(paid.value());
    showAmounts();
    if (m_mode != EntryMode::View)
        save();
    return true;
}

// The texts are passed as typed, neither trimmed nor parsed, so that checkSave and saveProblemText
// judge and quote what the user sees.
SaveFields InvoiceEntryScreen::saveFields() const
{
    return {m_name->text(), m_family->text(), m_date->dateText(), m_received->text(), m_discount->text()};
}

// Starts from m_invoice.header, which supplies the kind, the code and the party, and lays the
// boxes and sums over a copy. The totals come from m_amounts and not from the screen, so a header
// meant for storing has to be made after discountStep.
InvoiceHeader InvoiceEntryScreen::headerFromFields() const
{
    InvoiceHeader header = m_invoice.header;
    if (!returnOf()) // a return's number is the invoice it was looked up from
        header.number = m_number->text().toDouble();
    header.date = m_date->dateText().trimmed();
    header.name = m_name->text();
    header.family = m_family->text();
    header.description = m_descriptionBox->text();
    header.discount = m_discount->text();
    header.total = m_amounts.total();
    header.paid = m_amounts.paid();
    header.remainder = m_amounts.remainder();
    header.count = m_amounts.count();
    return header;
}

// The missing party is reported before any amount is worked out. storeAndClose follows only when
// the discount and the typed fields have both passed.
void InvoiceEntryScreen::save()
{
    if (m_mode == EntryMode::View)
        return;
    m_grid->commitEdit();
    if (m_discount->text().trimmed().isEmpty())
        m_discount->setText(QStringLiteral("0"));
    if (m_name->text().trimmed().isEmpty() && m_family->text().trimmed().isEmpty()) {
        m_context.messages.showInfo(EntryTexts::NoParty);
        if (!returnOf()) // a return's name is only shown: the focus stays where it was
            m_name->setFocus();
        return;
    }
    if (!discountStep())
        return;
    const SaveFields fields = saveFields();
    // An emptied invoice is deleted with its payments: they no longer count against its total.
    const qint64 settled = m_invoice.grid.hasGoods() ? m_amounts.settled() : 0;
    // The check comes after discountStep because it compares against the final total, with
    // discount and VAT.
    if (const std::optional<SaveProblem> problem =
            checkSave(fields, m_amounts.total(), m_context.session.currentYear(), settled)) {
        m_context.messages.showInfo(saveProblemText(m_description.kind, *problem, fields));
        return;
    }
    // The value is taken without testing the parse, which relies on checkSave having passed this
    // same text; keep the line below that check.
    m_amounts.setPaid(parseAmount(fields.paid.trimmed()).value());
    showAmounts();
    storeAndClose();
}

// For starting directly in the goods: the constructor leaves the focus in the number box, so this
// has to be called after it.
void InvoiceEntryScreen::startAtGoods()
{
    m_grid->moveTo(0, GridField::Name);
    m_grid->setFocus();
}

// Sets the paid amount to the whole total, replacing even one typed by hand. The settled figure is
// passed as 0: for a change, the tender takes earlier payments off afterwards through
// changeTenderTotal. partyRequired decides whether a missing name is a problem.
bool InvoiceEntryScreen::receivedInFull(bool partyRequired)
{
    if (m_discount->text().trimmed().isEmpty())
        m_discount->setText(QStringLiteral("0"));
    if (!discountStep())
        return false;
    // The total is final only after discountStep, so the received amount is copied from it here
    // and not earlier.
    m_amounts.setPaid(m_amounts.total());
    m_received->setText(amountText(m_amounts.paid()));
    showAmounts();
    const SaveFields fields = saveFields();
    if (const std::optional<SaveProblem> problem =
            checkSave(fields, m_amounts.total(), m_context.session.currentYear(), 0, partyRequired)) {
        m_context.messages.showInfo(saveProblemText(m_description.kind, *problem, fields));
        return false;
    }
    return true;
}

// Reports just the first fault and brings its cell into view; the next one appears at the next
// attempt. storeAndClose runs it for every way of storing, and tender runs it before any money is
// taken.
bool InvoiceEntryScreen::linesSound()
{
    const std::optional<LineFault> fault = firstLineFault(m_invoice.grid);
    if (!fault)
        return true;
    m_context.messages.showInfo(fault->message);
    m_grid->showCell(fault->row, fault->cell);
    return false;
}

void InvoiceEntryScreen::storeCashSale()
{
    if (m_mode != EntryMode::Add || !m_description.storesCashSale)
        return;
    // The party may be left blank here. The shift comes second so that an invoice with a problem
    // does not lead to a shift being opened for it.
    if (!receivedInFull(false) || !shiftReady())
        return;
    storeAndClose(m_context.session.settings().printsQuickSale() ? PrintAnswer::Yes : PrintAnswer::No);
}

// Splits the amount due over the ways of paying and then stores. The checks that could stop the
// store come before the dialog, since money taken in it cannot simply be undone by a refusal.
// Kinds without a cash sale also need a party.
void InvoiceEntryScreen::tender()
{
    if (m_mode != EntryMode::Add && m_mode != EntryMode::Change)
        return;
    m_grid->commitEdit();
    // Whatever the tender leaves unpaid, the invoice is whole and its lines are sound before
    // any money is taken.
    if (!receivedInFull(!m_description.storesCashSale) || !m_invoice.grid.hasGoods() || !linesSound() || !shiftReady())
        return;
    // Stock is checked ahead of the dialog for the same reason: a shortage found only at the store
    // would come after payment.
    if (Status enough = m_store.checkStock(m_invoice, m_invoice.grid); !enough) {
        m_context.messages.showInfo(enough.error());
        return;
    }
    // A change's tender splits what the payments recorded since the invoice was entered leave.
    const qint64 total =
        m_mode == EntryMode::Change ? TenderStore::changeTenderTotal(m_amounts.total(), m_invoice) : m_amounts.total();
    // With nothing left to pay there is nothing to split: a changed invoice of 500,000 with
    // 500,000 in payments recorded since comes to 0 and is only reported as settled.
    if (total < 1) {
        m_context.messages.showInfo(SettlementTexts::AlreadySettled);
        return;
    }
    const std::unique_ptr<PaymentTerminal> terminal = TerminalSettings::make(m_context.settings);
    // The dialog gets the kind and the code joined, such as 1-57 for kind value 1 and code 57,
    // because a code identifies an invoice only together with its kind.
    const InvoiceHeader header = headerFromFields();
    TenderDialog dialog(m_context, m_description.kind, total, header.party,
                        QStringLiteral("%1-%2").arg(int(header.kind)).arg(header.code), *terminal, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TenderDone done{dialog.cashKept(), dialog.payments()};
    // Kept for printSale, which puts the tendered sum, the change and the other payments on the
    // receipt.
    m_tendered = dialog.figures();
    // The invoice's paid amount is the cash alone; card and transfer go along in done. For a total
    // of 100,000 with 60,000 by card and 40,000 in cash, the paid box shows 40,000. The remainder
    // is overwritten after showAmounts, which writes the same box from the cash alone.
    m_amounts.setPaid(done.cash);
    m_received->setText(amountText(done.cash));
    showAmounts();
    // What the card and transfer paid is no remainder: only the credit is.
    m_remainder->setText(amountText(dialog.figures().rest));
    // A sale prints as the quick cash sale does, without asking.
    const PrintAnswer print = !m_description.storesCashSale                    ? PrintAnswer::Ask
                              : m_context.session.settings().printsQuickSale() ? PrintAnswer::Yes
                                                                               : PrintAnswer::No;
    // The pointer is to a local, which outlives the call; storeAndClose does not keep it.
    storeAndClose(print, &done);
}

// The common end of every way of storing. The tests run from the cheapest to those that ask
// something of the user, and the dialog closes only after the store has succeeded. With a tender
// the cash and payments are stored with the invoice; without one the pointer is null.
void InvoiceEntryScreen::storeAndClose(PrintAnswer print, const TenderDone *tender)
{
    // A tender whose store failed is not what a later store without it prints.
    if (!tender)
        m_tendered.reset();
    m_grid->commitEdit();
    const InvoiceHeader header = headerFromFields();
    // An invoice without goods is not stored in any mode. Yes deletes it, if the rights allow, and
    // closes the screen; no leaves the screen open so that goods can be entered.
    if (!m_invoice.grid.hasGoods()) {
        if (m_context.messages.askYesNo(InvoiceTexts::EmptyInvoice)) {
            const Allowance allowed = allowStore(header);
            if (!allowed)
                return;
            const Status deleted =
                m_mode == EntryMode::Change
                    ? m_store.deleteLoaded(m_invoice)
                    : m_store.deleteInvoice(header.kind, header.code, DateMonth(header.date), DateDay(header.date));
            if (!deleted) {
                m_context.messages.showInfo(deleted.error());
                return;
            }
            QDialog::accept();
        }
        return;
    }
    // Faulty lines are reported before the rights are asked for, so nobody is called to allow an
    // invoice that would be refused anyway.
    if (!linesSound())
        return;
    const Allowance allowed = allowStore(header);
    if (!allowed)
        return;
    // The watch has to begin before the store, because reached is asked afterwards which goods
    // this invoice brought down to their limit.
    const LowStock::Watch lowStock = m_context.books.make<LowStock>().watch(goodsNamesInvolved());
    TenderStore tenderStore = m_context.books.make<TenderStore>();
    // A new sale or return of a till that keeps shifts is stored with its cash in the shift.
    const std::optional<QString> till = m_mode == EntryMode::Add ? shiftTill() : std::nullopt;
    // The tender and the cash sale have been through shiftReady already and find the shift open; a
    // plain save is asked about it here for the first time.
    if (till) {
        if (!shiftReady())
            return;
        tenderStore.keepShiftsOf(*till);
    }
    // Declared outside the condition because tender may point to it until the end of the method.
    // Where the till keeps shifts, a plain sale paid with 80,000 is stored as a tender of 80,000
    // in cash and no other payments.
    const TenderDone cashOnly{header.paid, {}};
    if (till && !tender)
        tender = &cashOnly;
    const bool change = m_mode == EntryMode::Change;
    // Two questions choose the call: whether there is a tender, including the cash-only one just
    // made, and whether a stored invoice is being changed. A change gets the loaded invoice as
    // well as the new lines.
    const Status stored = tender && change ? tenderStore.storeChange(header, m_invoice.grid, m_invoice, tender->cash,
                                                                     tender->payments, m_context.session.today())
                          : tender ? tenderStore.storeNew(header, m_invoice.grid, tender->cash, tender->payments)
                          : change ? m_store.storeChange(header, m_invoice.grid, m_invoice)
                                   : m_store.storeNew(header, m_invoice.grid);
    if (!stored) {
        m_context.messages.showInfo(stored.error());
        return;
    }
    // The code is asked of the store that did the work, and tender tells which one that was.
    const qint64 storedCode = tender ? tenderStore.storedCode() : m_store.storedCode();
    // The till's last sale is what its reprint key prints, whether its receipt printed or not.
    if (m_description.storesCashSale && m_mode == EntryMode::Add)
        m_context.settings.setValue(TillSettings::LastReceiptKey, storedCode);
    // If the screen was prepared with code 41 and another till took 41 first, this invoice may be
    // stored as 42. The local header still says 41, so what follows uses m_invoice.header.code.
    if (m_mode != EntryMode::Change && storedCode != header.code) {
        // Another till stored one of the kind meanwhile: the print shows what this one got.
        m_invoice.header.code = storedCode;
        if (!returnOf())
            m_number->setText(numberText(tender ? tenderStore.storedNumber() : m_store.storedNumber()));
    }
    // Written before the message that the invoice is stored, because the screen closes at the end
    // of this method.
    if (const QStringList reached = lowStock.reached(); !reached.isEmpty())
        m_statusLine->setText(LowStockTexts::Reached + reached.join(QStringLiteral("، ")));
    m_context.messages.showInfo(m_mode == EntryMode::Change ? InvoiceTexts::Changed : InvoiceTexts::Stored);
    // The drawer opens only for money taken at this till now, never for a change made later.
    const bool cash =
        m_mode != EntryMode::Change && paidInCash(header, tender ? std::optional<qint64>(tender->cash) : std::nullopt);
    // Remembers whether the receipt printer opened the drawer along with the receipt, so that it
    // is not opened a second time below.
    bool drawerOpened = false;
    if (m_description.offersPrint && print == PrintAnswer::Ask)
        drawerOpened = offerPrint(cash);
    else if (m_description.offersPrint && print == PrintAnswer::Yes)
        drawerOpened = printSale(m_invoice.header.code, cash, false);
    // Reached with the drawer still closed when nothing was printed, when printing failed or when
    // the page went to an ordinary printer. Cash was taken in all these cases, so the drawer is
    // opened by itself.
    if (cash && !drawerOpened && TillSettings::load(m_context.settings).drawer)
        openTillDrawer(false);
    QDialog::accept();
}

// Empty means that no shift concerns this invoice: either the kind is neither a sale nor a sale
// return, or this till's settings keep no shifts.
std::optional<QString> InvoiceEntryScreen::shiftTill() const
{
    const InvoiceKind kind = m_description.kind;
    if (kind != InvoiceKind::Sale && kind != InvoiceKind::SaleReturn)
        return std::nullopt;
    return ShiftSettings::keptTill(m_context.settings);
}

// True when there is no shift to keep or one is open, including one just opened here. It may be
// called several times for one sale and asks only while no shift is open. A change does not ask,
// because the till is looked up for a new invoice only.
bool InvoiceEntryScreen::shiftReady()
{
    const std::optional<QString> till = m_mode == EntryMode::Add ? shiftTill() : std::nullopt;
    if (!till)
        return true;
    Shifts shifts = m_context.books.make<Shifts>();
    if (shifts.openShift(*till))
        return true;
    const qint64 openingFloat = ShiftSettings::offeredFloat(m_context.settings);
    if (!m_context.messages.askYesNo(ShiftTexts::OpenOffer.arg(*till, amountText(openingFloat))))
        return false;
    // The shift is opened under the date of the invoice on the screen, while the time of opening
    // comes from the computer's clock.
    const Outcome<qint64> opened = shifts.open(*till, m_context.session.currentUser(), headerFromFields().date,
                                               QDateTime::currentDateTime().toString(Qt::ISODate), openingFloat);
    if (!opened)
        m_context.messages.showInfo(opened.error());
    return opened.ok();
}

// Collects what is unusual about this store, such as a changed or deleted invoice, the size of the
// discount or a price below cost, and asks for the rights these call for. It has to run after
// discountStep, as the percentage is worked out from the header's total.
Allowance InvoiceEntryScreen::allowStore(const InvoiceHeader &header)
{
    InvoiceStoreFacts facts;
    facts.changesStored = m_mode == EntryMode::Change;
    facts.deletesStored = facts.changesStored && !m_invoice.grid.hasGoods();
    // The total already has the discount taken off, so adding it back gives the base: a discount
    // of 20,000 on a total of 180,000 is 20,000 of 200,000, or 10 percent. A base of zero or less
    // counts as no discount and avoids a division by zero, and an unreadable amount counts as 0.
    if (m_discountIsAmount) {
        const qint64 discount = parseAmount(header.discount).valueOr(0);
        facts.discountPercent =
            header.total + discount > 0 ? 100.0 * double(discount) / double(header.total + discount) : 0;
    } else {
        facts.discountPercent = header.discount.trimmed().toDouble();
    }
    if (m_description.kind == InvoiceKind::Sale) {
        const GoodsCatalogue catalogue = m_context.books.make<GoodsCatalogue>();
        // One line below cost is enough, so the loop stops at the first. Lines without a sale
        // price and goods the catalogue does not know are not judged.
        for (int row = 0; row < m_invoice.grid.rowCount() && !facts.sellsBelowCost; ++row) {
            const GridLine &line = m_invoice.grid.row(row);
            if (line.goods.isEmpty() || !line.salePrice)
                continue;
            const std::optional<GoodsItem> goods = catalogue.byName(line.goods.trimmed());
            // Selling at exactly the purchase price is not below cost: with a purchase price of
            // 10,000, a sale at 9,000 sets the fact and one at 10,000 does not.
            facts.sellsBelowCost = goods && *line.salePrice < goods->purchasePrice;
        }
    }
    const std::optional<double> limit = m_context.books.make<Accounts>(m_context.legacyPasswordShift).discountLimit();
    return allowAll(m_context, rightsToStore(facts, limit), this);
}

// Takes the goods of the invoice as it was stored along with those in the grid now. When a change
// replaces one goods with another, the stock of both moves, and the first is no longer in any
// line.
QStringList InvoiceEntryScreen::goodsNamesInvolved() const
{
    QStringList names = m_invoice.storedCounts.keys();
    for (int row = 0; row < m_invoice.grid.rowCount(); ++row)
        names << m_invoice.grid.row(row).goods.trimmed();
    names.removeDuplicates();
    return names;
}

// Both questions come before the line is touched, so a no to either leaves the invoice as it was.
void InvoiceEntryScreen::removeLine()
{
    if (m_mode == EntryMode::View)
        return;
    m_grid->commitEdit();
    const int row = m_grid->currentLine();
    if (m_invoice.grid.row(row).goods.isEmpty()
        || !m_context.messages.askYesNo(EntryTexts::AskRemoveLine, Messages::Variant::Deletion))
        return;
    // Payments recorded on the invoice no longer match it: they go when the change is
    // stored (and stay when it is abandoned).
    if (m_invoice.payments > 0 && !m_invoice.dropPayments && rulesOf(m_description.kind).lineRemovalDropsPayments) {
        if (!m_context.messages.askYesNo(EntryTexts::AskDropPayments))
            return;
        // The flag lets the next removal pass without asking again. Settled goes to 0 at once, so
        // the remainder shown already leaves out the payments that will go.
        m_invoice.dropPayments = true;
        m_amounts.setSettled(0);
    }
    // The grid is changed behind the model, so the view is refreshed and the sums are taken again
    // before the cursor returns to the first line.
    m_invoice.grid.removeLine(row, m_deletedLines);
    m_grid->lineModel()->refresh();
    recomputeTotals();
    m_grid->moveTo(0, GridField::Name);
    m_grid->scrollToTop();
}

// What happens depends on the mode: a new invoice has nothing stored to print, a change is saved
// first, and a viewed invoice is offered for printing if the user has the reprint right.
void InvoiceEntryScreen::print()
{
    if (m_mode == EntryMode::Add || !m_description.offersPrint)
        return;
    // The print offer comes from storeAndClose inside save, so printing here as well would bring
    // the invoice out twice.
    if (m_mode == EntryMode::Change) {
        // Only what the books hold is printed: the change is stored first, with Save's
        // checks and messages, and a refused one prints nothing.
        save();
        return;
    }
    if (const Allowance allowed = allow(m_context, tillRight(TillRight::Reprint), this); allowed)
        offerPrint(false);
    QDialog::reject();
}

// Prints straight away, without the question offerPrint asks, marks the page as a reprint and
// leaves the drawer closed.
void InvoiceEntryScreen::reprint()
{
    if (const Allowance allowed = allow(m_context, tillRight(TillRight::Reprint), this); allowed)
        printSale(m_invoice.header.code, false, true);
}

// Prints the sale whose code storeAndClose last wrote to this till's settings. The sale being
// entered on the screen is not touched. Until a first sale has been stored there is no such code,
// and the user is told so.
void InvoiceEntryScreen::reprintLast()
{
    const QVariant last = m_context.settings.value(TillSettings::LastReceiptKey);
    if (!last.isValid()) {
        m_context.messages.showInfo(TillTexts::NoLastReceipt);
        return;
    }
    if (const Allowance allowed = allow(m_context, tillRight(TillRight::Reprint), this); allowed)
        printSale(last.toLongLong(), false, true);
}

// The result is not whether something was printed but whether the drawer opened with it; a no, a
// failed print and a page on paper all give false.
bool InvoiceEntryScreen::offerPrint(bool openDrawer)
{
    // A sale printed again from the register is a reprint, and says so on the paper.
    return m_context.messages.askYesNo(EntryTexts::AskPrint)
           && printSale(m_invoice.header.code, openDrawer, m_mode == EntryMode::View);
}

void InvoiceEntryScreen::openTillDrawer(bool onKey)
{
    // After a sale the drawer opens for the money taken; on the key only for who holds the
    // right, and no supervisor allows it on the spot (the drawer is the money itself).
    if (onKey && !hasRight(m_context, tillRight(TillRight::OpenDrawer))) {
        m_context.messages.showInfo(TillTexts::NoRight.arg(TillTexts::DrawerRight));
        return;
    }
    // A drawer that fails to open is only reported; a sale stored before this stays stored.
    if (const Status opened = openDrawer(TillSettings::load(m_context.settings)); !opened)
        m_context.messages.showInfo(opened.error());
}

// Returns true only when the drawer was opened together with a receipt, which storeAndClose uses
// to decide whether it still has to open it. Within this method the parameter openDrawer hides the
// function of that name called in openTillDrawer.
bool InvoiceEntryScreen::printSale(qint64 code, bool openDrawer, bool reprint)
{
    // The page is the sale as stored, read back: never boxes typed over and not stored.
    const Outcome<LoadedInvoice> stored = m_store.load(m_description.kind, code, 0);
    if (!stored) {
        m_context.messages.showInfo(stored.error());
        return false;
    }
    const TillSettings till = TillSettings::load(m_context.settings);
    const bool thermal = printsRaw(till);
    // The till's thermal printer takes the receipt roll whatever paper the shop prints on.
    ShopSettings settings = m_context.session.settings();
    // The settings are a copy, so the choice of paper holds for this print alone.
    if (thermal)
        settings.printPaper = 1;
    SalePrint sale;
    sale.header = stored.value().header;
    sale.discountIsAmount = m_discountIsAmount;
    sale.grid = stored.value().grid;
    // The cashier is whoever is signed in now and the time is that of printing; neither is read
    // from the stored sale, so a reprint carries those of the reprint.
    sale.cashier = m_context.session.currentUser();
    sale.time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // The tender is this screen's sale's: not the till's last one its reprint key prints.
    if (m_tendered && code == m_invoice.header.code) {
        sale.paidOtherwise = m_tendered->others;
        // Cash kept plus change is what the customer handed over: 70,000 kept and 30,000 given
        // back print as 100,000 tendered and 30,000 change. When no cash was involved both are 0
        // and neither is set.
        if (m_tendered->cash + m_tendered->change > 0) {
            sale.tendered = m_tendered->cash + m_tendered->change;
            sale.change = m_tendered->change;
        }
    }
    if (const std::optional<qint64> party = sale.header.party) {
        // A known customer's address and telephone print with the name.
        QSqlQuery found = m_context.books.make<PartyRows>(PartyKind::Customer).findByCode(QString::number(*party));
        // Each row's code is compared with the wanted one, and the first match ends the search. If
        // none matches, the receipt simply carries no address or telephone.
        while (found.next())
            if (const Party customer = PartyRows::partyFromRow(found); customer.code == *party) {
                sale.buyerAddress = customer.address;
                // The mobile number is preferred, and the telephone stands in when it is blank.
                sale.buyerPhone = customer.mobile.trimmed().isEmpty() ? customer.telephone : customer.mobile;
                break;
            }
    }
    // A picture that is absent or cannot be read becomes a null QImage, so it does not hold up the
    // print.
    const SettingsStore store = m_context.books.make<SettingsStore>();
    const QImage signature = QImage::fromData(store.signature());
    sale.logo = QImage::fromData(store.logo());
    sale.tax = m_context.books.make<TaxInvoices>().printOf(sale.header, sale.grid);
    // The code image is made only where there is a tax number. If it cannot be made, an empty
    // image takes its place and the page still prints.
    if (sale.tax && !sale.tax->taxNumber.isEmpty())
        sale.tax->taxNumberCode = qrCodeImage(sale.tax->taxNumber).valueOr(QImage());
    const QList<ReportPage> pages =
        salePages(sale, settings, signature, InstallSettings::defaultWebAddress(m_context.settings));
    if (thermal) {
        const Status printed = printReceipt(pages, till, openDrawer, reprint);
        if (!printed) {
            // A first print that fails has to say that the sale is stored all the same, or it
            // might be entered twice. A reprint stores nothing, so the bare error is enough.
            m_context.messages.showInfo(reprint ? printed.error()
                                                : TillTexts::StoredNotPrinted.arg(numberText(sale.header.number),
                                                                                  printed.error()));
            return false;
        }
        // The drawer counts as opened only if it was asked for and this till has one.
        return openDrawer && till.drawer;
    }
    // On this path the reprint mark is put on the pages here; printReceipt is given the flag and
    // deals with it itself.
    const QList<ReportPage> printed = reprint ? markedAsReprint(pages) : pages;
    if (settings.printsWithPreview())
        m_context.reports.preview(printed, salePreviewZoom(settings));
    else
        m_context.reports.print(printed);
    // An ordinary printer opens no drawer, so false leaves that to storeAndClose.
    return false;
}

// The cancel button and Escape come through here, and so does closing the window, as QDialog calls
// reject for it. Only a new invoice asks first; storing ends in accept and so does not bring up
// the question.
void InvoiceEntryScreen::reject()
{
    if (m_mode == EntryMode::Add && !m_context.messages.askYesNo(EntryTexts::AskCancel))
        return;
    QDialog::reject();
}

} // namespace bazarnova
