// The tax's entry fields: party and goods identities, and the settings' tax group with its rate table.
#include "tax/ui/TaxFields.h"

#include "books/Books.h"
#include "tax/TaxIdentities.h"
#include "values/Dates.h"
#include "values/NumericInput.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The entries' order matters: the classes below store and compare the index of the chosen entry,
// not its text, so reordering a list changes what a saved choice means.
SelectOnlyComboBox *choice(const QString &name, std::initializer_list<QString> entries, QWidget *parent)
{
    auto *box = new SelectOnlyComboBox(parent);
    box->setObjectName(name);
    for (const QString &entry : entries)
        box->addItem(entry);
    return box;
}

// Digits only, as number boxes take them (Persian digits become Latin), written left to right.
QLineEdit *digitsBox(const QString &name, int length, QWidget *parent)
{
    auto *box = new NumericEdit(NumericEdit::Kind::WholeNumber, parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

// No rate gives an empty text, which keeps it apart from a rate of 0.
QString rateText(const std::optional<Quantity> &percent)
{
    return percent ? percent->toText() : QString();
}

} // namespace

PartyTaxFields::PartyTaxFields(QWidget *parent) : QWidget(parent)
{
    // The index is the party's kind itself, 0 to 2, as show() sets it and typed() reads it back.
    m_kind = choice(QStringLiteral("taxKind"),
                    {TaxFieldTexts::Kinds[0], TaxFieldTexts::Kinds[1], TaxFieldTexts::Kinds[2]}, this);
    // The lengths given to these boxes are upper limits only. A shorter or empty code can be
    // typed, and typed() hands it on as it stands.
    m_nationalId = digitsBox(QStringLiteral("nationalId"), 11, this);
    m_economicCode = digitsBox(QStringLiteral("economicCode"), 14, this);
    m_postalCode = digitsBox(QStringLiteral("postalCode"), 10, this);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("نوع شخص:"), m_kind);
    form->addRow(QStringLiteral("كد ملي / شناسه ملي:"), m_nationalId);
    form->addRow(QStringLiteral("كد اقتصادي:"), m_economicCode);
    form->addRow(QStringLiteral("كد پستي:"), m_postalCode);
}

// Taking a party, this hides QWidget::show(), so to make the widget visible through its own type
// use setVisible(true).
void PartyTaxFields::show(const PartyTaxRow &party)
{
    // A kind outside the list is shown as the first entry, and typed() then returns 0 in its
    // place.
    m_kind->setCurrentIndex(party.kind >= 0 && party.kind <= 2 ? party.kind : 0);
    m_nationalId->setText(party.nationalId);
    m_economicCode->setText(party.economicCode);
    m_postalCode->setText(party.postalCode);
}

PartyTaxRow PartyTaxFields::typed() const
{
    // The values must stay in the order of PartyTaxRow's members: three of them are strings, so
    // the compiler would not notice two that were swapped.
    return {m_kind->currentIndex(), m_nationalId->text(), m_economicCode->text(), m_postalCode->text()};
}

QList<QWidget *> PartyTaxFields::fields() const
{
    // Listed from top to bottom as the form shows them; the row order in the constructor and this
    // list should change together.
    return {m_kind, m_nationalId, m_economicCode, m_postalCode};
}

GoodsTaxFields::GoodsTaxFields(QWidget *parent) : QWidget(parent)
{
    m_goodsId = digitsBox(QStringLiteral("goodsId"), 13, this);
    m_unit = digitsBox(QStringLiteral("goodsUnit"), 6, this);
    // Index 0 is the rate of the day, 1 exempt and 2 a rate of its own. The connection below,
    // show() and typed() all test these numbers.
    m_vat = choice(QStringLiteral("goodsVat"),
                   {QStringLiteral("نرخ روز"), QStringLiteral("معاف"), QStringLiteral("نرخ ويژه")}, this);
    m_rate = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_rate->setObjectName(QStringLiteral("goodsVatRate"));
    m_rate->setMaxLength(6);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("شناسه كالا/خدمت:"), m_goodsId);
    form->addRow(QStringLiteral("كد واحد سنجش:"), m_unit);
    form->addRow(QStringLiteral("ماليات بر ارزش افزوده:"), m_vat);
    form->addRow(QStringLiteral("نرخ ويژه (درصد):"), m_rate);
    connect(m_vat, &SelectOnlyComboBox::currentIndexChanged, this,
            [this](int index) { m_rate->setEnabled(index == 2); });
    // The box was filled before the connection was made, so no signal has set the starting state
    // and it is set by hand.
    m_rate->setEnabled(false);
}

void GoodsTaxFields::show(const GoodsTaxRow &goods)
{
    m_goodsId->setText(goods.goodsId);
    m_unit->setText(goods.unit);
    // Exempt goes first, as in lineRate(). A goods that is exempt and also has a rate shows that
    // rate in the disabled box, and typed() then leaves it out.
    m_vat->setCurrentIndex(goods.vatExempt ? 1 : goods.vatPercent ? 2 : 0);
    m_rate->setText(rateText(goods.vatPercent));
    // The box sends no signal when its index stays the same, so the state of the rate box is set
    // here as well.
    m_rate->setEnabled(m_vat->currentIndex() == 2);
}

std::optional<GoodsTaxRow> GoodsTaxFields::typed() const
{
    // The rate starts as none and is read only for the third entry, so text left in the disabled
    // box neither counts nor causes a refusal.
    GoodsTaxRow goods{m_goodsId->text(), m_unit->text(), m_vat->currentIndex() == 1, std::nullopt};
    if (m_vat->currentIndex() == 2) {
        // Persian digits are turned into Latin ones before parsing. Returning nothing for the
        // whole row lets the caller tell a mistyped rate from a goods that has no rate of its own.
        goods.vatPercent = Quantity::parse(latinDigits(m_rate->text().trimmed()));
        if (!goods.vatPercent)
            return std::nullopt;
    }
    return goods;
}

QList<QWidget *> GoodsTaxFields::fields() const
{
    return {m_goodsId, m_unit, m_vat, m_rate};
}

TaxSettingsGroup::TaxSettingsGroup(QWidget *parent) : QGroupBox(TaxFieldTexts::Group, parent)
{
    setObjectName(QStringLiteral("taxSettings"));
    m_vatOn = choice(QStringLiteral("vatOn"), {TaxFieldTexts::NoYes[0], TaxFieldTexts::NoYes[1]}, this);
    m_included = choice(QStringLiteral("vatIncluded"), {TaxFieldTexts::NoYes[0], TaxFieldTexts::NoYes[1]}, this);
    m_purchases = choice(QStringLiteral("taxPurchases"), {TaxFieldTexts::NoYes[0], TaxFieldTexts::NoYes[1]}, this);
    // The same list and numbering as a party's kind.
    m_kind = choice(QStringLiteral("shopTaxKind"),
                    {TaxFieldTexts::Kinds[0], TaxFieldTexts::Kinds[1], TaxFieldTexts::Kinds[2]}, this);
    m_nationalId = digitsBox(QStringLiteral("shopNationalId"), 11, this);
    m_economicCode = digitsBox(QStringLiteral("shopEconomicCode"), 14, this);
    m_postalCode = digitsBox(QStringLiteral("shopPostalCode"), 10, this);
    m_branchCode = digitsBox(QStringLiteral("shopBranchCode"), 10, this);
    m_memoryId = new QLineEdit(this);
    m_memoryId->setObjectName(QStringLiteral("memoryId"));
    m_memoryId->setMaxLength(6);
    m_memoryId->setLayoutDirection(Qt::LeftToRight);
    KeyboardLayout::switchOnEntry(m_memoryId, InputLanguage::English);
    // textEdited comes only from the user's typing, not from setText(), so putting the text back
    // in capitals does not call this again.
    connect(m_memoryId, &QLineEdit::textEdited, m_memoryId, [this](const QString &text) {
        // setText() moves the cursor to the end, so its place is kept. With b typed inside AC the
        // text is AbC and the cursor at 2; it becomes ABC with the cursor still at 2.
        const int at = m_memoryId->cursorPosition();
        m_memoryId->setText(text.toUpper());
        m_memoryId->setCursorPosition(at);
    });

    // Columns are start, end and percent; load() fills them and typedRates() reads them by these
    // positions.
    m_rates = new QTableWidget(0, 3, this);
    m_rates->setObjectName(QStringLiteral("vatRates"));
    m_rates->setHorizontalHeaderLabels({QStringLiteral("از تاريخ"), QStringLiteral("تا تاريخ"),
                                        QStringLiteral("نرخ (درصد)")});
    m_rates->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The row numbers must be seen, because the messages about a bad rate name the row by them.
    m_rates->verticalHeader()->setVisible(true);
    m_rates->setMinimumHeight(110);
    m_rates->setMinimumWidth(300);
    QPushButton *add = screenButton(QStringLiteral("نرخ تازه"), QStringLiteral("addRate"), this);
    QPushButton *remove = screenButton(QStringLiteral("حذف نرخ"), QStringLiteral("removeRate"), this);
    connect(add, &QPushButton::clicked, this, &TaxSettingsGroup::addRate);
    connect(remove, &QPushButton::clicked, this, &TaxSettingsGroup::removeRate);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ماليات بر ارزش افزوده:"), m_vatOn);
    form->addRow(QStringLiteral("قيمتها با ماليات:"), m_included);
    form->addRow(QStringLiteral("ثبت خريدها در سامانه:"), m_purchases);
    form->addRow(QStringLiteral("نوع مودي:"), m_kind);
    form->addRow(QStringLiteral("كد ملي / شناسه ملي:"), m_nationalId);
    form->addRow(QStringLiteral("كد اقتصادي:"), m_economicCode);
    form->addRow(QStringLiteral("كد پستي:"), m_postalCode);
    form->addRow(QStringLiteral("كد شعبه:"), m_branchCode);
    form->addRow(QStringLiteral("شناسه حافظه مالياتي:"), m_memoryId);
    layout->addLayout(form);
    // Only the table has a stretch, so extra height goes to the rates and not to the form or the
    // buttons.
    layout->addWidget(m_rates, 1);
    layout->addLayout(centredRow({add, remove}));
}

void TaxSettingsGroup::load(const TaxSettingsStore &store)
{
    const ShopTaxRow shop = store.shop();
    m_vatOn->setCurrentIndex(shop.vatOn ? 1 : 0);
    m_included->setCurrentIndex(shop.pricesIncludeVat ? 1 : 0);
    m_purchases->setCurrentIndex(shop.taxPurchases ? 1 : 0);
    m_kind->setCurrentIndex(shop.kind >= 0 && shop.kind <= 2 ? shop.kind : 0);
    m_nationalId->setText(shop.nationalId);
    m_economicCode->setText(shop.economicCode);
    m_postalCode->setText(shop.postalCode);
    m_branchCode->setText(shop.branchCode);
    // Set by code, so the change to capitals does not run here: a stored ID is shown just as it
    // is.
    m_memoryId->setText(shop.memoryId);
    const QList<VatRate> rates = store.rates();
    // Rows from an earlier load, or typed and not saved, are dropped first, so loading again does
    // not double them.
    m_rates->setRowCount(0);
    for (const VatRate &rate : rates) {
        const int row = m_rates->rowCount();
        m_rates->insertRow(row);
        m_rates->setItem(row, 0, new QTableWidgetItem(rate.from));
        m_rates->setItem(row, 1, new QTableWidgetItem(rate.to));
        m_rates->setItem(row, 2, new QTableWidgetItem(rate.percent.toText()));
    }
}

void TaxSettingsGroup::addRate()
{
    const int row = m_rates->rowCount();
    m_rates->insertRow(row);
    // All the cells get an item, because editItem() below needs one to open for typing.
    for (int column = 0; column < 3; ++column)
        m_rates->setItem(row, column, new QTableWidgetItem);
    m_rates->setCurrentCell(row, 0);
    m_rates->editItem(m_rates->item(row, 0));
}

void TaxSettingsGroup::removeRate()
{
    // With no current cell the row is −1 and nothing is removed. The stored rates stay as they are
    // until save().
    if (m_rates->currentRow() >= 0)
        m_rates->removeRow(m_rates->currentRow());
}

// Stops at the first row whose percent is no number, shows its message and returns nothing. An
// empty table is not a failure: it gives an empty list.
std::optional<QList<VatRate>> TaxSettingsGroup::typedRates(Messages &messages) const
{
    QList<VatRate> rates;
    for (int row = 0; row < m_rates->rowCount(); ++row) {
        const auto cell = [&](int column) {
            const QTableWidgetItem *item = m_rates->item(row, column);
            // A cell that never got an item has a null pointer, which is read as empty text.
            return item ? latinDigits(item->text().trimmed()) : QString();
        };
        const std::optional<Quantity> percent = Quantity::parse(cell(2));
        if (!percent) {
            messages.showInfo(TaxFieldTexts::BadRateNumber.arg(row + 1));
            return std::nullopt;
        }
        // An empty end is kept empty instead of going through spelledDate(), because an empty end
        // is what marks the row as open.
        rates.append({spelledDate(cell(0)), cell(1).isEmpty() ? QString() : spelledDate(cell(1)), *percent});
    }
    return rates;
}

bool TaxSettingsGroup::save(TaxSettingsStore &store, Messages &messages)
{
    // The rates are read before anything is stored, so a mistyped percent leaves both the shop's
    // fields and the table in the books untouched.
    const std::optional<QList<VatRate>> rates = typedRates(messages);
    if (!rates)
        return false;
    // Starts from the stored row and replaces only what this group shows, so any other value the
    // row holds is not lost.
    ShopTaxRow shop = store.shop();
    shop.vatOn = m_vatOn->currentIndex() == 1;
    shop.pricesIncludeVat = m_included->currentIndex() == 1;
    shop.taxPurchases = m_purchases->currentIndex() == 1;
    shop.kind = m_kind->currentIndex();
    shop.nationalId = m_nationalId->text();
    shop.economicCode = m_economicCode->text();
    shop.postalCode = m_postalCode->text();
    shop.branchCode = m_branchCode->text();
    shop.memoryId = m_memoryId->text();
    // Identities and rates go to the store in one call; on a refusal its text is shown and what
    // the user typed stays on the screen.
    if (const Status saved = store.save(shop, *rates); !saved) {
        messages.showInfo(saved.error());
        return false;
    }
    return true;
}

QList<QWidget *> TaxSettingsGroup::fields() const
{
    // The rate table and its two buttons are not in this list, so a caller that goes through the
    // fields does not reach them.
    return {m_vatOn,        m_included,   m_purchases,  m_kind,    m_nationalId,
            m_economicCode, m_postalCode, m_branchCode, m_memoryId};
}

bool keepsTax(AppContext &context)
{
    // Read from the books at each call and not kept, so a setting changed meanwhile counts the
    // next time this is asked.
    const ShopTaxRow shop = context.books.make<TaxSettingsStore>().shop();
    // Either one is enough: a shop with a memory ID but with VAT switched off still gets the
    // fields.
    return shop.vatOn || !shop.memoryId.isEmpty();
}


} // namespace bazarnova
