/*
 * Runs the dialog in which a sale invoice is added, changed or viewed. The lines live in
 * m_invoice.grid, which the line grid edits in place, while the header and the totals live as
 * texts in the boxes until headerFromFields gathers them. Enter leads from the header through the
 * grid to the discount and then to the amount received, where it saves; Ctrl leads back. Each
 * completed line recomputes the totals, and discountStep must run before anything is checked or
 * stored, because it puts the discounted total into its box. Saving then writes the header and
 * grid through m_store, offers a print and closes the dialog.
 */
#include "invoices/ui/SalesEntryScreen.h"

#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "data/Amount.h"
#include "data/YearDatabase.h"
#include "invoices/SaleInvoicePrint.h"
#include "invoices/ui/LineGridView.h"
#include "reports/ReportOutput.h"
#include "kernel/InstallSettings.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/AmountEdit.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The box takes no focus by click or Tab, so the cursor never stops there. Its text still matters:
// total, remainder and count are read back from these boxes when the invoice is stored or printed.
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

// Format 'f' keeps every whole digit: 1234567 gives "1234567", where the default format of
// QString::number would give "1.23457e+06". No decimals are shown, and headerFromFields reads the
// number back from this text.
QString numberText(double number)
{
    return QString::number(number, 'f', 0);
}

} // namespace

// The invoice is prepared or loaded before buildScreen, and showInvoice needs the widgets that
// buildScreen makes, so these three steps keep their order.
SalesEntryScreen::SalesEntryScreen(AppContext &context, EntryMode mode, qint64 code, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_mode(mode)
    , m_store(context.database.connection())
    , m_discountIsAmount(context.session.settings().darsad == 1)
{
    const ShopSettings &settings = context.session.settings();
    if (mode == EntryMode::Add) {
        m_invoice = m_store.prepareNew(InvoiceKind::Sale, settings.rowF, context.session.today());
    } else {
        Outcome<LoadedInvoice> loaded = m_store.load(InvoiceKind::Sale, code, settings.rowF, mode == EntryMode::Change);
        if (!loaded) {
            m_context.messages.showInfo(loaded.error());
            // The screen is still built after a failed load, on an invoice that was not filled;
            // m_ready is what tells the two cases apart.
            m_ready = false;
        } else {
            m_invoice = loaded.value();
        }
    }
    buildScreen();
    showInvoice(m_invoice);
    // This comes after showInvoice, which ends by moving the focus into the grid; done earlier,
    // the cursor would not start in the invoice number.
    m_number->selectAll();
    m_number->setFocus();
}

// Builds the widgets, then connects the three ways of working the screen: buttons, function keys
// and the Enter chains. The mode is fixed by now, so it is applied here once to the title, the
// grid and the buttons.
void SalesEntryScreen::buildScreen()
{
    setObjectName(QStringLiteral("salesEntryScreen"));
    setWindowTitle(m_mode == EntryMode::Add      ? QStringLiteral("افزودن فاكتورفروش")
                   : m_mode == EntryMode::Change ? QStringLiteral("اصلاح فاكتور فروش")
                                                 : QStringLiteral("مشاهده فاكتورفروش"));
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_code = readOnlyBox(QStringLiteral("code"), this);
    m_number = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_number->setObjectName(QStringLiteral("number"));
    m_date = new InvoiceDateEdit(m_context.session.today(), this);
    m_date->setObjectName(QStringLiteral("date"));
    m_name = textBox(QStringLiteral("name"), this);
    m_family = textBox(QStringLiteral("family"), this);
    m_description = textBox(QStringLiteral("description"), this);
    auto *customers = new QToolButton(this);
    customers->setObjectName(QStringLiteral("customers"));
    customers->setText(QStringLiteral("…"));
    // The button takes no focus, so a click on it leaves the keyboard focus in the field being
    // typed.
    customers->setFocusPolicy(Qt::NoFocus);
    connect(customers, &QToolButton::clicked, this, [this] { pickCustomer(false); });

    const ShopSettings &settings = m_context.session.settings();
    // The view keeps a reference to m_invoice.grid and not a copy. Changes made here to the lines
    // therefore need only a refresh of the model to show, and m_invoice has to stay the same
    // object as long as the grid is in use.
    m_grid = new LineGridView(m_invoice.grid, saleGridPolicy(settings.insK == 0), m_context.messages, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditable(m_mode != EntryMode::View);
    m_grid->setTypedNameHandler([this](int row) { return lookUpTypedGoods(row); });
    connect(m_grid, &LineGridView::goodsWanted, this, &SalesEntryScreen::pickGoods);
    connect(m_grid, &LineGridView::lineCompleted, this, &SalesEntryScreen::recomputeTotals);
    connect(m_grid, &LineGridView::leftForward, this, &SalesEntryScreen::goToDiscount);
    // Ctrl out of the first row comes back to the last header field, so the way back mirrors the
    // way forward.
    connect(m_grid, &LineGridView::leftBackward, this, [this] { m_description->setFocus(); });

    // One setting decides between an amount and a percentage. The same flag picks the box, its
    // caption and the sign here, and later goes to totalAfterDiscount and to the print, so that
    // all of them read the typed figure alike.
    m_discount = m_discountIsAmount ? new AmountEdit(this) : new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_discount->setObjectName(QStringLiteral("discount"));
    m_discountCaption = new QLabel(m_discountIsAmount ? QStringLiteral("مبلغ تخفيف:") : QStringLiteral("درصد تخفيف:"), this);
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
    header->addWidget(new QLabel(QStringLiteral("شماره فاكتور:"), this), 0, 2);
    header->addWidget(m_number, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("تاريخ صدور:"), this), 0, 4);
    header->addWidget(m_date, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("نام:"), this), 1, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name);
    nameRow->addWidget(customers);
    header->addLayout(nameRow, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("فاميلي:"), this), 1, 2);
    header->addWidget(m_family, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("شرح فاكتور:"), this), 2, 0);
    header->addWidget(m_description, 2, 1, 1, 6);
    m_code->setFixedWidth(90);
    m_number->setFixedWidth(120);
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
    amounts->addWidget(new QLabel(QStringLiteral("مبلغ دريافت شده:"), this), 1, 0);
    amounts->addWidget(m_received, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("جمع تعداد/کيلو:"), this), 0, 2);
    amounts->addWidget(m_countTotal, 0, 3);
    amounts->addWidget(new QLabel(QStringLiteral("جمع قيمت:"), this), 0, 4);
    amounts->addWidget(m_total, 0, 5);
    amounts->addWidget(new QLabel(QStringLiteral("بستانكار:"), this), 1, 4);
    amounts->addWidget(m_remainder, 1, 5);
    layout->addLayout(amounts);

    m_save = screenButton(QStringLiteral("ثبت اطلاعات"), QStringLiteral("save"), this);
    m_remove = screenButton(QStringLiteral("حذف"), QStringLiteral("remove"), this);
    QPushButton *printButton = screenButton(QStringLiteral("چاپ"), QStringLiteral("print"), this);
    QPushButton *cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    // Clicking a button must not move the cursor out of the field or grid cell in use.
    for (QPushButton *button : {m_save, m_remove, printButton, cancel})
        button->setFocusPolicy(Qt::NoFocus);
    // Print and cancel stay usable when viewing. The methods behind save and remove check the mode
    // themselves as well, since the function keys reach them without these buttons.
    m_save->setEnabled(m_mode != EntryMode::View);
    m_remove->setEnabled(m_mode != EntryMode::View);
    layout->addLayout(centredRow({m_save, m_remove, printButton, cancel}));
    connect(m_save, &QPushButton::clicked, this, &SalesEntryScreen::save);
    connect(m_remove, &QPushButton::clicked, this, &SalesEntryScreen::removeLine);
    connect(printButton, &QPushButton::clicked, this, &SalesEntryScreen::print);
    connect(cancel, &QPushButton::clicked, this, &SalesEntryScreen::reject);

    const QList<QWidget *> menuOn{m_grid, m_number, m_date, m_name, m_family, m_description, m_discount, m_received};
    // Unlike the save button, F2 stores nothing: it only takes the cursor to the discount. Enter
    // there and then in the received box leads to save.
    addScreenAction(this, menuOn, QStringLiteral("ثبت اطلاعات"), Qt::Key_F2, [this] { goToDiscount(); });
    addScreenAction(this, menuOn, QStringLiteral("حذف"), Qt::Key_F8, [this] { removeLine(); });
    addScreenAction(this, menuOn, QStringLiteral("چاپ"), Qt::Key_F9, [this] { print(); });
    addScreenAction(this, menuOn, QStringLiteral("انصراف"), Qt::Key_Escape, [this] { reject(); });

    // Enter moves on and Ctrl alone moves back; the grid moves by the same keys itself.
    auto *headerChain = new FocusChain(this);
    headerChain->setOrder({m_number, m_date, m_name, m_family, m_description});
    // A handler that returns true has dealt with Enter itself and the chain stays put; false lets
    // the chain go on to the next field. Number and family have no handler and just move on.
    headerChain->setEnterHandler(m_date, [this] { return enterInDate(); });
    headerChain->setEnterHandler(m_name, [this] { return enterInName(); });
    headerChain->setEnterHandler(m_description, [this] { return enterInDescription(); });
    auto *amountChain = new FocusChain(this);
    amountChain->setOrder({m_discount, m_received});
    // The discount is the first field of its chain, so without this link Ctrl would have no way
    // from it back to the grid.
    amountChain->setPrevious(m_discount, m_grid);
    amountChain->setEnterHandler(m_discount, [this] { return enterInDiscount(); });
    amountChain->setEnterHandler(m_received, [this] { return enterInReceived(); });

    resize(860, 640);
}

// Fills the boxes from the header only; the grid already shows the lines through its reference. It
// leaves the focus in the first row's goods name.
void SalesEntryScreen::showInvoice(const LoadedInvoice &invoice)
{
    const InvoiceHeader &h = invoice.header;
    m_code->setText(QString::number(h.code));
    m_number->setText(numberText(h.number));
    m_date->setDateText(h.date);
    m_name->setText(h.name);
    m_family->setText(h.family);
    m_description->setText(h.description);
    m_discount->setText(h.discount);
    m_received->setText(h.paid);
    m_total->setText(h.total);
    m_remainder->setText(h.remainder);
    m_countTotal->setText(h.count);
    m_grid->moveTo(0, GridField::Name);
}

bool SalesEntryScreen::enterInDate()
{
    // Only a full date of this year moves on.
    return !isDateOfYear(m_date->dateText(), m_context.session.currentYear());
}

// A name already typed is kept and the cursor goes on to the family. An empty name opens the
// customer list, except when viewing, where nothing may be picked. Both ways set the focus here,
// so the chain is told that Enter is dealt with.
bool SalesEntryScreen::enterInName()
{
    if (!m_name->text().isEmpty() || m_mode == EntryMode::View) {
        m_family->setFocus();
        return true;
    }
    pickCustomer(true);
    return true;
}

// With forSale false the list is only opened for browsing and nothing on the screen changes. With
// true the picked customer fills the name and family.
void SalesEntryScreen::pickCustomer(bool forSale)
{
    if (!forSale) {
        PartiesScreen list(m_context, PartyKind::Customer, PartyCaller::Menu, this);
        list.exec();
        return;
    }
    // A customer typed by hand has no code: the choice is forgotten before the list opens.
    m_invoice.header.party.reset();
    const std::optional<Party> customer = PartiesScreen::pick(m_context, PartyKind::Customer, PartyCaller::Sale, this);
    // Closing the list without a choice keeps the texts in the boxes, but the party stays empty,
    // as for a customer typed by hand.
    if (!customer)
        return;
    m_name->setText(customer->name);
    m_family->setText(customer->family);
    // A customer with code 0 gives only its name and family; the invoice then carries no party.
    if (customer->code > 0)
        m_invoice.header.party = customer->code;
    // With the name filled there is nothing left to ask, so the family field is passed over.
    if (!customer->name.isEmpty())
        m_description->setFocus();
}

// When viewing, Enter stops here: returning true without moving the focus keeps the cursor in the
// description.
bool SalesEntryScreen::enterInDescription()
{
    if (m_mode != EntryMode::View)
        m_grid->moveTo(m_grid->currentLine(), GridField::Name);
    if (m_mode != EntryMode::View)
        m_grid->setFocus();
    return true;
}

// Answers Enter on an empty goods name. The names already in the grid go along to the picker. A
// cancelled pick or a blank name leaves the row as it was, with the focus back in the grid;
// otherwise the goods fill the row and the cursor waits on the count.
void SalesEntryScreen::pickGoods(int row)
{
    const std::optional<GoodsItem> goods =
        GroupsScreen::pickGoods(m_context, GoodsCaller::Sale, m_invoice.grid.goodsNameSlots(), this);
    m_grid->setFocus();
    if (!goods || goods->name.trimmed().isEmpty())
        return;
    placeGoods(m_invoice.grid, row, *goods);
    m_grid->lineModel()->refresh();
    m_grid->moveTo(row, GridField::Count);
}

// The grid calls this when Enter leaves a typed name. False keeps the cursor on the name so that
// it can be corrected; true lets the row go on, and by then placeGoods must have filled it. Spaces
// around the typed name do not count in the search.
bool SalesEntryScreen::lookUpTypedGoods(int row)
{
    const std::optional<GoodsItem> goods =
        GoodsCatalogue(m_context.database.connection()).byName(m_invoice.grid.row(row).n1.trimmed());
    if (!goods) {
        m_context.messages.showInfo(SaleTexts::UnknownGoods);
        return false;
    }
    placeGoods(m_invoice.grid, row, *goods);
    m_grid->lineModel()->refresh();
    return true;
}

// Writes the plain sum of the lines into the total box, without the discount; discountStep puts
// the discounted total over it afterwards. If the sums fail altogether, the boxes keep their
// earlier texts.
void SalesEntryScreen::recomputeTotals()
{
    const Outcome<GridSums> sums = gridSums(m_invoice.grid);
    if (!sums) {
        m_context.messages.showInfo(sums.error());
        return;
    }
    // One message is shown for each unreadable row, and the sums that could be made are still
    // displayed.
    for (int row [[maybe_unused]] : sums.value().unreadable)
        m_context.messages.showInfo(InvoiceTexts::Unreadable);
    m_countTotal->setText(sums.value().count);
    m_total->setText(sums.value().price);
    updateRemainder();
}

void SalesEntryScreen::updateRemainder()
{
    m_remainder->setText(remainderAfter(m_total->text(), m_received->text(), m_remainder->text()));
}

// Returns false, with the message shown, when the discount cannot be applied; the total box then
// holds the sum before discount. The discounted total is worked out from the grid and not from the
// total box, so the step can be repeated: 10 percent on lines of 1000 is taken from 1000 each
// time, not from 900 the second time.
bool SalesEntryScreen::discountStep()
{
    if (m_discount->text().trimmed().isEmpty())
        m_discount->setText(QStringLiteral("0"));
    m_invoice.grid.recomputeLineTotals();
    m_grid->lineModel()->refresh();
    // This has to come before the discounted total is written, because it overwrites the same box
    // with the plain sum.
    recomputeTotals();
    const Outcome<QString> total = totalAfterDiscount(m_invoice.grid, m_discount->text(), m_discountIsAmount);
    if (!total) {
        m_context.messages.showInfo(total.error());
        return false;
    }
    m_total->setText(total.value());
    updateRemainder();
    return true;
}

// Reached by F2 and by Enter after the last row. An incomplete date, or one of another year, keeps
// the cursor where it is.
void SalesEntryScreen::goToDiscount()
{
    if (m_mode == EntryMode::View || !isDateOfYear(m_date->dateText(), m_context.session.currentYear()))
        return;
    m_discount->setFocus();
    m_discount->selectAll();
}

bool SalesEntryScreen::enterInDiscount()
{
    if (m_mode == EntryMode::View)
        return true;
    if (!discountStep())
        return true;
    if (m_mode == EntryMode::Add)
        m_received->setText(m_remainder->text()); // at the first discount the whole total counts as received
    m_received->setFocus();
    m_received->selectAll();
    return true;
}

// An empty box counts as 0. This is the last stop of the Enter path, so outside viewing it saves
// at once.
bool SalesEntryScreen::enterInReceived()
{
    if (m_received->text().trimmed().isEmpty())
        m_received->setText(QStringLiteral("0"));
    updateRemainder();
    if (m_mode != EntryMode::View)
        save();
    return true;
}

// Starts from a copy of the loaded header so that values not read from a box, such as the code and
// the party, are carried over. A number that cannot be read becomes 0. m_invoice itself is not
// changed.
InvoiceHeader SalesEntryScreen::headerFromFields() const
{
    InvoiceHeader header = m_invoice.header;
    header.number = m_number->text().toDouble();
    header.date = m_date->dateText().trimmed();
    header.name = m_name->text();
    header.family = m_family->text();
    header.description = m_description->text();
    header.discount = m_discount->text();
    header.paid = m_received->text();
    header.total = m_total->text();
    header.remainder = m_remainder->text();
    header.count = m_countTotal->text();
    return header;
}

// The checks run from the cheapest to the last: a name or family must be there, the discount must
// be applicable, then checkSale judges the whole header. Each failure shows its message and leaves
// the dialog open with nothing stored.
void SalesEntryScreen::save()
{
    if (m_mode == EntryMode::View)
        return;
    if (m_discount->text().trimmed().isEmpty())
        m_discount->setText(QStringLiteral("0"));
    if (m_name->text().isEmpty() && m_family->text().isEmpty()) {
        m_context.messages.showInfo(SaleTexts::NoParty);
        m_name->setFocus();
        return;
    }
    // checkSale reads the header from the boxes, so the total and remainder have to be brought up
    // to date first.
    if (!discountStep())
        return;
    if (const std::optional<SaleProblem> problem = checkSale(headerFromFields(), m_context.session.currentYear())) {
        m_context.messages.showInfo(saleProblemText(*problem));
        return;
    }
    m_remainder->setText(remainderAfter(m_total->text(), m_received->text(), m_remainder->text()));
    storeAndClose();
}

void SalesEntryScreen::storeAndClose()
{
    const InvoiceHeader header = headerFromFields();
    // An invoice without goods is not stored: the user is asked whether to delete it, and
    // answering no returns to the screen. Change deletes the invoice as loaded; Add goes by the
    // code and the month and day of the date now in the box.
    if (!m_invoice.grid.hasGoods()) {
        if (m_context.messages.askYesNo(InvoiceTexts::EmptyInvoice)) {
            const Status deleted = m_mode == EntryMode::Change
                                       ? m_store.deleteLoaded(m_invoice)
                                       : m_store.deleteInvoice(InvoiceKind::Sale, header.code, DateMonth(header.date),
                                                               DateDay(header.date));
            if (!deleted) {
                m_context.messages.showInfo(deleted.error());
                return;
            }
            QDialog::accept();
        }
        return;
    }
    // A change passes the loaded invoice along beside the new header and grid; a new invoice has
    // nothing earlier to pass. On failure the dialog stays open with everything typed still in
    // place.
    const Status stored = m_mode == EntryMode::Change ? m_store.storeChange(header, m_invoice.grid, m_invoice)
                                                      : m_store.storeNew(header, m_invoice.grid);
    if (!stored) {
        m_context.messages.showInfo(stored.error());
        return;
    }
    m_context.messages.showInfo(m_mode == EntryMode::Change ? InvoiceTexts::Changed : InvoiceTexts::Stored);
    offerPrint();
    QDialog::accept();
}

// Acts on the row under the cursor, and only if it has a goods name and the user agrees. The model
// is refreshed and the totals recomputed after the removal, since both read the grid directly.
void SalesEntryScreen::removeLine()
{
    if (m_mode == EntryMode::View)
        return;
    const int row = m_grid->currentLine();
    if (m_invoice.grid.row(row).n1.isEmpty()
        || !m_context.messages.askYesNo(SaleTexts::AskRemoveLine, Messages::Variant::Deletion))
        return;
    // Payments recorded on the sale no longer match it; a failure here changes nothing else.
    m_store.deleteSettlements(InvoiceKind::Sale, m_invoice.header.code);
    m_invoice.grid.removeLine(row, m_deletedLines);
    m_grid->lineModel()->refresh();
    recomputeTotals();
    m_grid->moveTo(0, GridField::Name);
    m_grid->scrollToTop();
}

// A new invoice can be printed only through saving, which offers it itself. Otherwise the dialog
// closes after the offer, whether or not the print was accepted.
void SalesEntryScreen::print()
{
    if (m_mode == EntryMode::Add)
        return;
    offerPrint();
    QDialog::reject();
}

// Takes the texts from the boxes and the lines from the grid, so the print shows what is on the
// screen. It is called both after storing and from the print command.
void SalesEntryScreen::offerPrint()
{
    if (!m_context.messages.askYesNo(SaleTexts::AskPrint))
        return;
    const ShopSettings &settings = m_context.session.settings();
    SalePrint sale;
    sale.code = m_code->text();
    sale.date = m_date->dateText();
    sale.name = m_name->text();
    sale.family = m_family->text();
    sale.countTotal = m_countTotal->text();
    sale.total = m_total->text();
    sale.discount = m_discount->text();
    sale.paid = m_received->text();
    sale.remainder = m_remainder->text();
    sale.discountIsAmount = m_discountIsAmount;
    sale.grid = m_invoice.grid;
    const QImage signature = QImage::fromData(SettingsStore(m_context.database.connection()).signature());
    const QList<ReportPage> pages =
        salePages(sale, settings, signature, InstallSettings::defaultWebAddress(m_context.settings));
    // The setting chooses between a preview on screen for 0 and printing directly for any other
    // value.
    if (settings.stPrint == 0)
        m_context.reports.preview(pages, salePreviewZoom(settings));
    else
        m_context.reports.print(pages);
}

// Cancel and Escape come through here, as does closing the window, since QDialog turns that into
// reject. Only a new invoice asks first; answering no keeps the dialog open.
void SalesEntryScreen::reject()
{
    if (m_mode == EntryMode::Add && !m_context.messages.askYesNo(SaleTexts::AskCancel))
        return;
    QDialog::reject();
}

} // namespace bazarnova
