#include "invoices/ui/InvoiceRegister.h"

#include "data/Dates.h"
#include "data/YearDatabase.h"
#include "invoices/ui/SalesEntryScreen.h"
#include "kernel/Session.h"
#include "widgets/FieldGroup.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// What the four registers do not share.
struct RegisterLook {
    QString caption;
    QString partyName;
    QString partyFamily;
    QString addButton;
    QString addCommand;
    QString nameGroup;
    QString dateCommand;
};

RegisterLook lookOf(InvoiceKind kind)
{
    const QString buyerName = QStringLiteral("نام خريدار");
    const QString buyerFamily = QStringLiteral("فاميلي خريدار");
    const QString sellerName = QStringLiteral("نام فروشنده");
    const QString sellerFamily = QStringLiteral("فاميلي فروشنده");
    const QString byNameAndFamily = QStringLiteral("جستجوي سريع براساس نام وفاميلي");
    const QString byName = QStringLiteral("جستجوي سريع براساس");
    const QString dateRange = QStringLiteral("نمايش اطلاعات يك محدوده تاريخ");
    switch (kind) {
    case InvoiceKind::Sale:
        return {QStringLiteral("فاكتورهاي فروش"), buyerName, buyerFamily, QStringLiteral("فروش كالا"),
                QStringLiteral("فروش كالا"), byNameAndFamily, dateRange};
    case InvoiceKind::SaleReturn:
        return {QStringLiteral("فاكتورهاي برگشت از فروش"), buyerName, buyerFamily, QStringLiteral("فاكتوربرگشتي"),
                QStringLiteral("فاكتور برگشتي"), byNameAndFamily, dateRange};
    case InvoiceKind::Purchase:
        return {QStringLiteral("فاكتورهاي خريد"), sellerName, sellerFamily, QStringLiteral("خريد كالا"),
                QStringLiteral("خريد كالا"), byName, dateRange + QLatin1Char(' ')};
    case InvoiceKind::PurchaseReturn:
        return {QStringLiteral("فاكتورهاي برگشت از خريد"), sellerName, sellerFamily, QStringLiteral("برگشت ازخريد"),
                QStringLiteral("برگشت ازخريد"), byName, dateRange};
    }
    return {};
}

QString firstOfMonth(const QString &today)
{
    return today.left(8) + QStringLiteral("01");
}

} // namespace

InvoiceRegister::InvoiceRegister(AppContext &context, InvoiceKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind), m_list(context.database.connection(), kind)
{
    const RegisterLook look = lookOf(kind);
    setObjectName(QStringLiteral("invoiceRegister"));
    setWindowTitle(look.caption);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);

    m_from = new JalaliDateEdit(this);
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_to = new JalaliDateEdit(this);
    m_to->setObjectName(QStringLiteral("toDate"));
    m_from->setDateText(context.session.today());
    m_to->setDateText(context.session.today());
    m_codeSearch = new NumericEdit(NumericEdit::Kind::Decimal, this);
    m_codeSearch->setObjectName(QStringLiteral("codeSearch"));
    m_nameSearch = new QLineEdit(this);
    m_nameSearch->setObjectName(QStringLiteral("nameSearch"));
    m_familySearch = new QLineEdit(this);
    m_familySearch->setObjectName(QStringLiteral("familySearch"));
    m_grid = new ListGrid({QStringLiteral("كد"), QStringLiteral("تاريخ صدور"), look.partyName, look.partyFamily,
                           QStringLiteral("پيش پرداخت"), QStringLiteral("مانده"), QStringLiteral("تعداد"),
                           QStringLiteral("قيمت(ريال)")},
                          this);
    m_grid->setObjectName(QStringLiteral("grid"));

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    QGroupBox *dates = fieldGroup(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"),
                                  {{QStringLiteral("ازتاريخ:"), m_from}, {QStringLiteral("تاتاريخ:"), m_to}}, this);
    QGroupBox *byCode = fieldGroup(QStringLiteral("جستجو سريع براساس"), {{QStringLiteral("كد:"), m_codeSearch}}, this);
    QGroupBox *byName = fieldGroup(look.nameGroup,
                                   {{QStringLiteral("نام:"), m_nameSearch}, {QStringLiteral("فاميلي:"), m_familySearch}},
                                   this);
    filters->addWidget(dates, 2);
    filters->addWidget(byCode, 1);
    filters->addWidget(byName, 2);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);

    QPushButton *add = screenButton(look.addButton, QStringLiteral("add"), this);
    QPushButton *change = screenButton(QStringLiteral("اصلاح"), QStringLiteral("change"), this);
    QPushButton *view = screenButton(QStringLiteral("مشاهده"), QStringLiteral("view"), this);
    QPushButton *settlement = screenButton(QStringLiteral("تسويه حساب"), QStringLiteral("settlement"), this);
    QPushButton *close = screenButton(QStringLiteral("انصراف"), QStringLiteral("close"), this);
    for (QPushButton *button : {add, change, view, settlement, close})
        button->setFocusPolicy(Qt::NoFocus);
    layout->addLayout(centredRow({add, change, view, settlement, close}));
    connect(add, &QPushButton::clicked, this, &InvoiceRegister::addInvoice);
    connect(change, &QPushButton::clicked, this, &InvoiceRegister::changeInvoice);
    connect(view, &QPushButton::clicked, this, &InvoiceRegister::viewInvoice);
    connect(settlement, &QPushButton::clicked, this, &InvoiceRegister::settle);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    const QList<QWidget *> menuOn{m_grid, m_from, m_to, m_codeSearch, m_nameSearch, m_familySearch};
    addScreenAction(this, menuOn, look.dateCommand, Qt::Key_F1, [this] {
        clearSearches();
        m_from->setFocus();
    });
    addScreenAction(this, menuOn, QStringLiteral("جستجو بر اساس كد"), Qt::Key_F2, [this] {
        clearSearches();
        m_codeSearch->setFocus();
    });
    addScreenAction(this, menuOn, QStringLiteral("جستجو براساس نام وفاميلي"), Qt::Key_F3, [this] {
        clearSearches();
        m_nameSearch->setFocus();
    });
    addScreenAction(this, menuOn, look.addCommand, Qt::Key_Insert, [this] { addInvoice(); });
    addScreenAction(this, menuOn, QStringLiteral("مشاهده"), QKeySequence(Qt::CTRL | Qt::Key_Return),
                    [this] { viewInvoice(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addScreenAction(this, menuOn, QStringLiteral("اصلاح"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                    [this] { changeInvoice(); });
    addScreenAction(this, menuOn, QStringLiteral("تسويه حساب"), Qt::Key_F5, [this] { settle(); });
    addScreenAction(this, menuOn, QStringLiteral("انصراف"), Qt::Key_Escape, [this] { reject(); });

    auto *keyboard = new KeyboardLayout(this);
    keyboard->attach(m_nameSearch, InputLanguage::Farsi);
    keyboard->attach(m_familySearch, InputLanguage::Farsi);
    auto *chain = new FocusChain(this);
    // Enter: from-date → to-date → list; code → list; name → family → list.
    // The list is not in the chain: Ctrl there begins Ctrl+Enter and Ctrl+Insert.
    chain->setOrder({m_from, m_to, m_codeSearch, m_nameSearch, m_familySearch});
    chain->setEnterHandler(m_from, [this] {
        refresh();
        m_to->setFocus();
        return true;
    });
    chain->setEnterHandler(m_to, [this] {
        refresh();
        return true;
    });
    chain->setNext(m_codeSearch, m_grid);
    chain->setNext(m_familySearch, m_grid);
    for (QWidget *box : {static_cast<QWidget *>(m_codeSearch), static_cast<QWidget *>(m_nameSearch),
                         static_cast<QWidget *>(m_familySearch)})
        box->installEventFilter(this);
    connect(m_from, &QDateEdit::dateChanged, this, &InvoiceRegister::refresh);
    connect(m_to, &QDateEdit::dateChanged, this, &InvoiceRegister::refresh);
    resize(900, 560);
}

void InvoiceRegister::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

void InvoiceRegister::becomeActive()
{
    clearSearches();
    // Setting the from-date refreshes when it moves; refresh once more either way.
    const QSignalBlocker quiet(m_from);
    m_from->setDateText(firstOfMonth(m_context.session.today()));
    refresh();
}

void InvoiceRegister::clearSearches()
{
    m_codeSearch->clear();
    m_nameSearch->clear();
    m_familySearch->clear();
}

void InvoiceRegister::refresh()
{
    m_grid->show(m_list.inRange(DateKey(m_from->dateText()), DateKey(m_to->dateText())));
    if (m_mode == EntryMode::None || m_mode == EntryMode::Add)
        m_grid->selectLastRow();
    else
        m_grid->selectRow(m_rememberedRow - 1); // a shorter list keeps its first row
    m_grid->setFocus();
}

bool InvoiceRegister::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int from = DateKey(m_from->dateText());
        const int to = DateKey(m_to->dateText());
        if (watched == m_codeSearch)
            m_grid->show(m_list.byCode(from, to, m_codeSearch->text()));
        else if (watched == m_nameSearch)
            m_grid->show(m_list.byName(from, to, m_nameSearch->text()));
        else if (watched == m_familySearch)
            m_grid->show(m_list.byNameAndFamily(from, to, m_nameSearch->text(), m_familySearch->text()));
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<qint64> InvoiceRegister::currentCode() const
{
    const QSqlRecord record = m_grid->currentRecord();
    if (record.isEmpty() || record.value(InvoiceList::R).toString().trimmed().isEmpty())
        return std::nullopt;
    return record.value(InvoiceList::Code).toLongLong();
}

void InvoiceRegister::openEntry(EntryMode mode, qint64 code)
{
    // Only the sales entry screen is there yet; the other kinds' commands open nothing.
    if (m_kind != InvoiceKind::Sale)
        return;
    m_mode = mode;
    if (mode != EntryMode::Add)
        m_rememberedRow = m_grid->currentIndex().row() + 1;
    SalesEntryScreen entry(m_context, mode, code, this);
    if (entry.isReady())
        entry.exec();
    becomeActive();
}

void InvoiceRegister::addInvoice()
{
    openEntry(EntryMode::Add, 0);
}

void InvoiceRegister::viewInvoice()
{
    if (const std::optional<qint64> code = currentCode())
        openEntry(EntryMode::View, *code);
}

void InvoiceRegister::changeInvoice()
{
    if (const std::optional<qint64> code = currentCode())
        openEntry(EntryMode::Change, *code);
}

void InvoiceRegister::settle()
{
    if (!currentCode())
        return;
    // The settlement screen is not there yet: the register only remembers its row.
    m_mode = EntryMode::Settling;
    m_rememberedRow = m_grid->currentIndex().row() + 1;
}

} // namespace bazarnova
