/*
 * Shows the shop's settings as a dialog and writes them back when the user saves. The constructor
 * builds the fields, ties them into two Enter orders and calls load(), which fills them from the
 * books and from the settings kept outside the books. A newly chosen picture waits in m_chosenLogo
 * or m_chosenSignature until save(). That method first gives the number boxes and the groups the
 * chance to refuse, then writes the parts one after another. A refusal or a failed write leaves
 * the dialog open; success refreshes the session and accepts.
 */
#include "shell/ui/SettingsScreen.h"
#include "till/ui/TillSettingsBox.h"

#include "books/Books.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "money/ui/ShiftSettingsGroup.h"
#include "tax/TaxIdentities.h"
#include "tax/ui/TaxFields.h"
#include "terminal/ui/TerminalSettingsGroup.h"
#include "widgets/BoundedSpinBox.h"
#include "widgets/FocusChain.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// The order of the entries is part of the stored data: save() writes the current position and
// load() selects by it. A list may grow at its end, but reordering it would change the meaning of
// values already stored. The receipt roll is the exception, as it is stored by its width.
SelectOnlyComboBox *list(const QString &name, const QStringList &entries, QWidget *parent)
{
    auto *box = new SelectOnlyComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    return box;
}

// "what" names the number in the refusal of one typed beyond the limits.
BoundedSpinBox *numberSpinner(const QString &name, const QString &what, int minimum, int maximum, Messages &messages,
                              QWidget *parent)
{
    auto *box = new BoundedSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    // The name and limits are captured by value because they are used long after this function has
    // returned. The messages are captured by reference, so they must outlive the box.
    QObject::connect(box, &BoundedSpinBox::refused, box, [&messages, what, minimum, maximum](const QString &typed) {
        messages.showInfo(SettingsTexts::outOfRange(what, typed, minimum, maximum));
    });
    box->setLocale(QLocale::c()); // Latin digits, like every other number box
    alignAsNumber(box);
    return box;
}

// A white framed box showing a picture the settings hold.
QLabel *pictureBox(const QString &name, QSize size, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    // The size is fixed so that a large picture cannot stretch the page; showPicture() scales the
    // picture to the box instead.
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::Box);
    box->setStyleSheet(QStringLiteral("background: white"));
    return box;
}

// The limit holds for loaded text as well as typed text, since QLineEdit cuts a longer string
// passed to setText(). What save() reads back is therefore never longer than maxLength.
QLineEdit *textBox(const QString &name, QWidget *parent, int maxLength = 255)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

// The steps build on each other: the fields are made, placed in the layouts, linked for Enter and
// only then filled.
SettingsScreen::SettingsScreen(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("settingsScreen"));
    setWindowTitle(SettingsTexts::Title);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_companyName = textBox(QStringLiteral("companyName"), this);
    m_rows = numberSpinner(QStringLiteral("rows"), QStringLiteral("تعداد رديف"), SettingsLimits::MinRows,
                           SettingsLimits::MaxRows, context.messages, this);
    m_paper = list(QStringLiteral("paper"), {QStringLiteral("بزرگ"), QStringLiteral("کوچک")}, this);
    m_printStatus = list(QStringLiteral("printStatus"), {QStringLiteral("پيش نمايش"), QStringLiteral("چاپ")}, this);
    m_heading = textBox(QStringLiteral("heading"), this);
    m_message = textBox(QStringLiteral("message"), this);
    m_discountKind = list(QStringLiteral("discountKind"), {QStringLiteral("درصد"), QStringLiteral("مبلغ")}, this);
    m_webSite = textBox(QStringLiteral("webSite"), this, 50);
    m_goodsInsertion = list(QStringLiteral("goodsInsertion"), {QStringLiteral("دستي"), QStringLiteral("خودکار")}, this);
    m_goodsRepetition = list(QStringLiteral("goodsRepetition"), {QStringLiteral("بله"), QStringLiteral("خير")}, this);
    m_scanCount = numberSpinner(QStringLiteral("scanCount"), QStringLiteral("تعداد هر اسکن"),
                                SettingsLimits::MinScanCount, SettingsLimits::MaxScanCount, context.messages, this);
    // Here "خير" comes first, the other way round from m_goodsRepetition above. Yes is therefore
    // stored as 1 for this setting and as 0 for that one.
    m_quickPrint = list(QStringLiteral("quickPrint"), {QStringLiteral("خير"), QStringLiteral("بله")}, this);
    m_chequeDays = numberSpinner(QStringLiteral("chequeDays"), QStringLiteral("يادآوري چك صادره (روز)"), 0,
                                 SettingsLimits::MaxChequeDays, context.messages, this);
    m_sms = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_sms->setObjectName(QStringLiteral("sms"));
    m_sms->setMaxLength(20);
    m_email = textBox(QStringLiteral("email"), this, 50);
    m_address = textBox(QStringLiteral("address"), this);
    for (QLineEdit *latin : {m_webSite, m_email})
        latin->setLayoutDirection(Qt::LeftToRight);

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("نام فروشگاه:"), m_companyName);
    form->addRow(QStringLiteral("تعداد رديف:"), m_rows);
    form->addRow(QStringLiteral("نوع کاغذ:"), m_paper);
    form->addRow(QStringLiteral("وضعيت:"), m_printStatus);
    form->addRow(QStringLiteral("سرتيتر فاکتور:"), m_heading);
    form->addRow(QStringLiteral("پيغام روي فاکتور:"), m_message);
    form->addRow(QStringLiteral("نوع تخفيف:"), m_discountKind);
    form->addRow(QStringLiteral("آدرس وبسايت:"), m_webSite);
    form->addRow(QStringLiteral("درج کالا:"), m_goodsInsertion);
    form->addRow(QStringLiteral("تکرار کالا:"), m_goodsRepetition);
    form->addRow(QStringLiteral("تعداد هر اسکن:"), m_scanCount);
    form->addRow(QStringLiteral("چاپ فروش نقدي سريع:"), m_quickPrint);
    form->addRow(QStringLiteral("يادآوري چك صادره (روز):"), m_chequeDays);
    form->addRow(QStringLiteral("پيامک:"), m_sms);
    form->addRow(QStringLiteral("ايميل:"), m_email);
    form->addRow(QStringLiteral("آدرس و تلفن:"), m_address);
    columns->addLayout(form, 1);

    // The receipt printer's paper.
    auto *receiptBox = new QGroupBox(SettingsTexts::ReceiptGroup, this);
    auto *receiptForm = new QFormLayout(receiptBox);
    // The first entry stands for 58 and the second for 80; load() and save() translate between the
    // position and the width.
    m_receiptRoll = list(QStringLiteral("receiptRoll"), {SettingsTexts::Roll58, SettingsTexts::Roll80}, receiptBox);
    receiptForm->addRow(SettingsTexts::ReceiptRoll, m_receiptRoll);
    m_logo = pictureBox(QStringLiteral("logo"), QSize(120, 70), receiptBox);
    QPushButton *addLogo = screenButton(QStringLiteral("افزودن"), QStringLiteral("addLogo"), receiptBox);
    QPushButton *removeLogo = screenButton(QStringLiteral("حذف"), QStringLiteral("removeLogo"), receiptBox);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(m_logo);
    logoRow->addWidget(addLogo);
    logoRow->addWidget(removeLogo);
    logoRow->addStretch();
    receiptForm->addRow(SettingsTexts::Logo, logoRow);
    form->addRow(receiptBox);
    connect(addLogo, &QPushButton::clicked, this, &SettingsScreen::addLogo);
    connect(removeLogo, &QPushButton::clicked, this, [this, removeLogo] {
        m_logo->clear();
        // An empty array and not an unset optional: save() passes the difference on, so a removed
        // logo can be told from one that was left alone.
        m_chosenLogo = QByteArray();
        removeLogo->setEnabled(false);
    });

    auto *signatureBox = new QGroupBox(QStringLiteral("نمونه امضاء فاکتور فروش"), this);
    auto *signatureLayout = new QVBoxLayout(signatureBox);
    m_signature = pictureBox(QStringLiteral("signature"), QSize(200, 140), signatureBox);
    QPushButton *add = screenButton(QStringLiteral("افزودن"), QStringLiteral("addSignature"), signatureBox);
    QPushButton *remove = screenButton(QStringLiteral("حذف"), QStringLiteral("removeSignature"), signatureBox);
    auto *signatureButtons = new QHBoxLayout;
    signatureButtons->addWidget(add);
    signatureButtons->addWidget(remove);
    signatureLayout->addWidget(m_signature);
    signatureLayout->addLayout(signatureButtons);
    signatureLayout->addStretch();
    auto *sideColumn = new QVBoxLayout;
    sideColumn->addWidget(signatureBox);
    // The terminal, shift, tax and till groups look after their own fields. This class places them
    // and calls their load and save methods, without knowing what most of them hold.
    m_terminal = new TerminalSettingsGroup(this);
    sideColumn->addWidget(m_terminal);
    m_shifts = new ShiftSettingsGroup(this);
    sideColumn->addWidget(m_shifts);
    columns->addLayout(sideColumn);
    m_tax = new TaxSettingsGroup(this);
    columns->addWidget(m_tax);
    // The till's hardware under the shop's settings, on the same scrolling page.
    auto *page = new QVBoxLayout;
    page->addLayout(columns);
    m_till = new TillSettingsBox(this);
    page->addWidget(m_till);
    layout->addWidget(scrollingPage(page, this));

    m_save = screenButton(QStringLiteral("ثبت اطلاعات"), QStringLiteral("save"), this);
    QPushButton *cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    // Added to the dialog's own layout and not to the scrolling page, so the two buttons stay in
    // view wherever the page is scrolled to.
    layout->addLayout(centredRow({m_save, cancel}));
    setMinimumWidth(640);

    connect(add, &QPushButton::clicked, this, &SettingsScreen::addSignature);
    connect(remove, &QPushButton::clicked, this, &SettingsScreen::removeSignature);
    connect(m_save, &QPushButton::clicked, this, &SettingsScreen::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit *persian : {m_companyName, m_heading, m_message, m_address})
        KeyboardLayout::switchOnEntry(persian, InputLanguage::Farsi);
    for (QLineEdit *latin : {m_webSite, m_email})
        KeyboardLayout::switchOnEntry(latin, InputLanguage::English);

    m_chain = new FocusChain(this);
    // This order runs from the shop's name to the save button. The signature buttons, the cancel
    // button and the fields of the terminal, shift and till groups are not part of it.
    m_chain->setOrder({m_companyName,  m_rows,    m_paper,          m_printStatus,     m_heading,     m_message,
                       m_discountKind, m_webSite, m_goodsInsertion, m_goodsRepetition, m_scanCount,   m_quickPrint,
                       m_chequeDays,   m_sms,     m_email,          m_address,         m_receiptRoll, addLogo,
                       removeLogo,     m_save});
    // Enter on a logo button presses it; either way the logo is then done with, and Enter
    // on the save button stores. Ctrl goes back to the other button.
    for (QPushButton *logoButton : {addLogo, removeLogo})
        m_chain->setEnterHandler(logoButton, [this, logoButton] {
            // click() runs the connected slot before it returns, so the file choice or the removal
            // is finished when the focus moves on. On a disabled button click() does nothing, and
            // the focus still moves to the save button.
            logoButton->click();
            m_save->setFocus(Qt::OtherFocusReason);
            return true;
        });
    // Removing is offered only while there is a logo.
    m_removeLogo = removeLogo;
    // The tax group keeps its own order: Enter in its last field stores too.
    m_taxChain = new FocusChain(this);
    // The group itself supplies its fields in order, so a change of that order belongs there and
    // not here.
    m_taxChain->setOrder(m_tax->fields());
    m_taxChain->setOnLastEnter([this] { save(); });

    // Has to come after everything above: load() writes to the fields, to the four groups and to
    // m_removeLogo, which is set only a few lines earlier.
    load();
    m_companyName->setFocus();
}

// Fills the whole screen from what is stored and forgets any picture chosen but not saved.
void SettingsScreen::load()
{
    m_chosenSignature.reset();
    SettingsStore store = m_context.books.make<SettingsStore>();
    // Books without stored settings give a default ShopSettings, so the fields below are filled in
    // either case.
    const ShopSettings settings = store.load().value_or(ShopSettings{});
    // Keeps a stored number that fits no entry from leaving the list without a choice: in a list
    // of two, 1 selects the second entry, while -1 or 5 falls back to the first.
    const auto choose = [](SelectOnlyComboBox *box, int position) {
        box->setCurrentIndex(position >= 0 && position < box->count() ? position : 0);
    };
    m_companyName->setText(settings.shopName);
    m_rows->setValue(settings.invoiceRows); // an empty or out-of-range value goes to the nearer limit
    choose(m_paper, settings.printPaper);
    choose(m_printStatus, settings.printDestination);
    choose(m_discountKind, settings.discountKind);
    choose(m_goodsInsertion, settings.goodsInsertion);
    choose(m_goodsRepetition, settings.goodsRepetition);
    m_scanCount->setValue(settings.scanCount);
    choose(m_quickPrint, settings.quickSalePrint);
    m_chequeDays->setValue(settings.chequeDays);
    // Only 80 selects the second entry. Another stored number shows as 58, and save() then writes
    // 58 in its place.
    m_receiptRoll->setCurrentIndex(settings.receiptRoll == 80 ? 1 : 0);
    m_message->setText(settings.invoiceMessage);
    m_address->setText(settings.addressAndPhone);
    m_heading->setText(settings.invoiceHeading);
    m_webSite->setText(settings.webSite);
    m_sms->setText(settings.smsNumber);
    m_email->setText(settings.email);
    // The terminal, shift and till values come from the context's settings, whereas the shop and
    // tax values come from the books.
    m_terminal->load(m_context.settings);
    m_shifts->load(m_context.settings);
    // Only the value 1 counts as on. With the flag off the stored picture is not read, "stored"
    // stays null and showSignature() empties the box.
    m_signatureFlag = settings.signaturePrinted == 1;
    m_till->load(TillSettings::load(m_context.settings));
    QPixmap stored;
    if (m_signatureFlag)
        stored.loadFromData(store.signature());
    showSignature(stored);
    // Unset means that no choice has been made about the logo since loading. addLogo() and the
    // removal button each give it a value.
    m_chosenLogo.reset();
    QPixmap logo;
    logo.loadFromData(store.logo());
    showPicture(m_logo, logo);
    // Missing or undecodable bytes leave the pixmap null, so the button is enabled only when a
    // logo is really shown.
    m_removeLogo->setEnabled(!logo.isNull());
    m_tax->load(m_context.books.make<TaxSettingsStore>());
}

// A cancelled choice or an unreadable file returns before anything is changed, so the logo shown
// until then stays, and so does any earlier choice.
void SettingsScreen::addLogo()
{
    const QString file = m_context.files.chooseFileToOpen(SettingsTexts::Logo, SettingsTexts::LogoFilter);
    if (file.isEmpty())
        return;
    const std::optional<QByteArray> bytes = readPicture(file);
    if (!bytes)
        return;
    QPixmap shown;
    shown.loadFromData(*bytes);
    showPicture(m_logo, shown);
    // The file's own bytes are kept and not the scaled picture on view, so the stored logo loses
    // no detail.
    m_chosenLogo = bytes;
    m_removeLogo->setEnabled(true);
}

void SettingsScreen::showSignature(const QPixmap &picture)
{
    showPicture(m_signature, picture);
}

// A null picture empties the box. Others are scaled, up or down, to fit the box less 8 pixels each
// way, with their proportions kept: the 120 by 70 logo box leaves 112 by 62, so a picture of 224
// by 62 is shown at 112 by 31.
void SettingsScreen::showPicture(QLabel *box, const QPixmap &picture)
{
    if (picture.isNull())
        box->clear();
    else
        box->setPixmap(picture.scaled(box->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Returns the file's bytes unchanged, or nothing after telling the user why. Callers can simply
// return on an empty result without a message of their own.
std::optional<QByteArray> SettingsScreen::readPicture(const QString &file)
{
    QFile picture(file);
    QByteArray bytes;
    if (picture.open(QIODevice::ReadOnly))
        bytes = picture.readAll();
    // One test covers three failures: a file that cannot be opened and an empty file both leave no
    // bytes, and the trial decoding catches content that is not a picture.
    if (bytes.isEmpty() || !QPixmap().loadFromData(bytes)) {
        m_context.messages.showInfo(SettingsTexts::UnreadablePicture);
        return std::nullopt;
    }
    return bytes;
}

void SettingsScreen::addSignature()
{
    const QString file =
        m_context.files.chooseFileToOpen(QStringLiteral("نمونه امضاء فاکتور فروش"), SettingsTexts::SignatureFilter);
    // A cancelled choice and a file with another ending both return without a message. The
    // comparison ignores case, so "sign.BMP" is taken while "sign.png" is not.
    if (file.isEmpty() || QFileInfo(file).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
        return;
    const std::optional<QByteArray> bytes = readPicture(file);
    if (!bytes)
        return;
    QPixmap shown;
    shown.loadFromData(*bytes);
    showSignature(shown);
    m_chosenSignature = bytes; // kept as it was loaded
    // Raised only after the picture has been read, so a failed attempt leaves the earlier state of
    // the signature in place.
    m_signatureFlag = true;
}

// Unlike the logo, a removed signature is recorded by the flag: save() writes signaturePrinted as
// 0, and the next load() then shows no picture.
void SettingsScreen::removeSignature()
{
    showSignature({});
    m_signatureFlag = false;
}

// The order is deliberate: what can be refused is asked first, the books are written next and the
// context's settings last. Each early return leaves the dialog open with the user's input still in
// it.
void SettingsScreen::save()
{
    // A number still being typed has to be taken over before value() is read below. The first box
    // that refuses gets the focus, and the boxes after it are not tried.
    for (BoundedSpinBox *box : {m_rows, m_scanCount, m_chequeDays}) {
        if (!box->takeTyped()) {
            box->setFocus();
            return;
        }
    }
    // Both groups are asked before the loop starts, but only the first problem is shown. If both
    // have one, the shift group's appears at the next attempt, once the terminal's is settled.
    for (const std::optional<QString> &problem : {m_terminal->problem(), m_shifts->problem()}) {
        if (problem) {
            m_context.messages.showInfo(*problem);
            return;
        }
    }
    // Read and checked here but stored only near the end, so a bad till value stops the saving
    // before anything has been written.
    const Outcome<TillSettings> till = m_till->read();
    if (!till) {
        m_context.messages.showInfo(till.error());
        return;
    }
    TaxSettingsStore tax = m_context.books.make<TaxSettingsStore>();
    // This call can both store and refuse, so it stands after the other groups' checks. It is
    // handed the messages to report with, and a refusal therefore just returns.
    if (!m_tax->save(tax, m_context.messages))
        return;
    ShopSettings settings;
    settings.shopName = m_companyName->text();
    settings.invoiceMessage = m_message->text();
    settings.addressAndPhone = m_address->text();
    settings.invoiceHeading = m_heading->text();
    settings.smsNumber = m_sms->text();
    settings.webSite = m_webSite->text();
    settings.email = m_email->text();
    settings.invoiceRows = m_rows->value();
    settings.printPaper = m_paper->currentIndex();
    settings.printDestination = m_printStatus->currentIndex();
    settings.discountKind = m_discountKind->currentIndex();
    settings.goodsInsertion = m_goodsInsertion->currentIndex();
    settings.goodsRepetition = m_goodsRepetition->currentIndex();
    settings.scanCount = m_scanCount->value();
    settings.quickSalePrint = m_quickPrint->currentIndex();
    settings.chequeDays = m_chequeDays->value();
    settings.receiptRoll = m_receiptRoll->currentIndex() == 1 ? 80 : 58;
    settings.signaturePrinted = m_signatureFlag ? 1 : 0;

    SettingsStore store = m_context.books.make<SettingsStore>();
    // The pictures travel beside the settings as optionals, unset when nothing was chosen. On
    // failure the error is shown and the terminal, shift and till settings below stay unwritten.
    if (const Status saved = store.save(settings, m_chosenSignature, m_chosenLogo); !saved) {
        m_context.messages.showInfo(saved.error());
        return;
    }
    m_terminal->save(m_context.settings);
    m_shifts->save(m_context.settings);
    // Writes the values read and checked above; the fields are not read a second time.
    till.value().save(m_context.settings);
    // The next screen sees the new values at once.
    m_context.session.setSettings(store.load().value_or(settings));
    // Reached only when the shop's settings were stored. The session was given what the store
    // reads back, or the values from the fields if that reading yields nothing.
    accept();
}

void SettingsScreen::keyPressEvent(QKeyEvent *event)
{
    // Leaves without calling save(), so the edits and the chosen pictures are dropped. Other keys
    // keep QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace bazarnova
