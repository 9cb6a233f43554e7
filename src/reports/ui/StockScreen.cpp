/*
 * Lists the goods in stock, or the goods to buy, searches them by code, name or group, and prints
 * what is listed. m_listed holds which box the list answers; rows() turns it and that box's
 * present text into a query, and both the grid and the printed pages take their rows from there.
 * Typing in a box, the low-stock choice and the return from the preview each set their part of
 * this state and then show a fresh query. The listing given to the constructor decides the
 * columns, the captions and whether the low-stock choice exists.
 */
#include "reports/ui/StockScreen.h"

#include "books/Books.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "widgets/FocusChain.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

constexpr double kPreviewZoom = 1.25;
const QString kQuickSearch = QStringLiteral("جستجوي سريع براساس");

// The columns for either listing. Only the purchase list has a cost among them, and it is left out
// altogether, not shown empty, when costs are hidden; the seller's column then moves up beside the
// minimum stock.
QList<ListColumn> columnsOf(StockListing listing, Costs costs)
{
    if (listing == StockListing::Purchase) {
        QList<ListColumn> columns{
            {QStringLiteral("كد كالا"), StockListColumns::Code},
            {QStringLiteral("نام كالا"), StockListColumns::Name, 0, {}, true},
            {QStringLiteral("گروه"), StockListColumns::Group},
            {QStringLiteral("موجودي"), StockListColumns::Stock, 0, kNumberAlignment, false, false, true},
            {QStringLiteral("حداقل موجودي"), StockListColumns::MinStock, 0, kNumberAlignment}};
        if (costs == Costs::Shown)
            columns.append({QStringLiteral("آخرين قيمت خريد(ريال)"), StockListColumns::LastPurchasePrice, 0,
                            kNumberAlignment, false, true});
        columns.append({QStringLiteral("فروشنده آخرين خريد"), StockListColumns::Seller});
        return columns;
    }
    return {{QStringLiteral("كد كالا"), StockListColumns::Code},
            {QStringLiteral("گروه"), StockListColumns::Group},
            {QStringLiteral("نام كالا"), StockListColumns::Name, 0, {}, true},
            {QStringLiteral("قيمت كالا(ريال)"), StockListColumns::PriceView, 0, kNumberAlignment},
            {QStringLiteral("تعداد كالا"), StockListColumns::Stock, 0, kNumberAlignment, false, false, true}};
}

} // namespace

// The right to see costs is read once, here, and the same m_costs goes to the columns and later to
// the printed pages, so the two agree for as long as the screen exists.
StockScreen::StockScreen(AppContext &context, StockListing listing, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_listing(listing)
    , m_costs(context.session.rights().has(Right::SeeCosts) ? Costs::Shown : Costs::Hidden)
    , m_stock(context.books.make<StockList>(listing))
{
    const bool purchase = listing == StockListing::Purchase;
    setUpScreen(this, purchase ? QStringLiteral("purchaseListScreen") : QStringLiteral("stockScreen"),
                purchase ? StockTexts::PurchaseCaption : StockTexts::Caption);
    m_list = new SearchableList(columnsOf(listing, m_costs), this);
    m_grid = m_list->grid();
    m_code = m_list->addCodeBox(m_list->addGroup(QStringLiteral("جستجو سريع براساس")), QStringLiteral("كد كالا:"),
                                QStringLiteral("codeSearch"));
    m_name =
        m_list->addNameBox(m_list->addGroup(kQuickSearch), QStringLiteral("نام كالا:"), QStringLiteral("nameSearch"));
    m_group =
        m_list->addNameBox(m_list->addGroup(kQuickSearch), QStringLiteral("گروه:"), QStringLiteral("groupSearch"));
    // One handler serves the three boxes: it first records which box was typed in, then returns
    // the query. In the other order the list would answer the box used before.
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_code), m_name, m_group})
        m_list->searchOn(box, [this, box] {
            searchBy(box);
            return listedRows();
        });
    // The purchase list gets no such choice and m_onlyLow stays null, which the F4 command below
    // checks.
    if (!purchase) {
        m_onlyLow = new QCheckBox(StockTexts::OnlyLow, this);
        m_onlyLow->setObjectName(QStringLiteral("onlyLow"));
        m_onlyLow->setFocusPolicy(Qt::NoFocus);
        m_list->addField(m_list->addGroup(QStringLiteral("كالاها")), QString(), m_onlyLow);
        connect(m_onlyLow, &QCheckBox::toggled, this, &StockScreen::setOnlyLow);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    QList<ScreenCommand> commands{
        {QStringLiteral("جستجو بر اساس كد كالا"), {Qt::Key_F1}, m_list->searchAnewIn(m_code)},
        {QStringLiteral("جستجو براساس گروه"), {Qt::Key_F2}, m_list->searchAnewIn(m_group)},
        {QStringLiteral("جستجو براساس نام كالا"), {Qt::Key_F3}, m_list->searchAnewIn(m_name)}};
    if (m_onlyLow)
        commands.append({StockTexts::OnlyLow, {Qt::Key_F4}, [this] { m_onlyLow->toggle(); }});
    commands.append({QStringLiteral("چاپ"), {Qt::Key_F9}, [this] { print(); }, "print"});
    commands.append({CommandTexts::Cancel, {Qt::Key_Escape}, [this] { reject(); }, "close"});
    layout->addLayout(commandButtons(this, commands));
    m_list->addCommands(this, commands);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_code, m_name, m_group});
    for (QWidget *box :
         {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_group)})
        chain->setNext(box, m_grid);
    resize(purchase ? 900 : 820, 560);
}

// m_listed is left as it is, so the choice applies to the search in progress: with a name typed,
// the list still answers that name.
void StockScreen::setOnlyLow(bool onlyLow)
{
    m_stock.setOnlyLow(onlyLow);
    m_list->show(listedRows());
}

void StockScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

// The group box is the remaining case, so a fourth search box would need a branch of its own here.
void StockScreen::searchBy(QLineEdit *box)
{
    m_listed = box == m_code ? Listed::Code : box == m_name ? Listed::Name : Listed::Group;
}

// Reads the box at the time of the call, so each call gives a new query for the text as it now
// stands. All leaves the switch for the full list at the end.
QSqlQuery StockScreen::rows(Listed listed) const
{
    switch (listed) {
    case Listed::Code:
        return m_stock.byCode(m_code->text());
    case Listed::Name:
        return m_stock.byName(m_name->text());
    case Listed::Group:
        return m_stock.byGroup(m_group->text());
    case Listed::All:
        break;
    }
    return m_stock.all();
}

void StockScreen::becomeActive()
{
    // Kept aside first, because clearing the searches empties the group box with the others.
    const QString group = m_group->text();
    m_list->clearSearches();
    m_group->setText(group);
    // The group box keeps its text, and the list shows what it says: a list of every
    // goods under a group's name would print as that group's stock.
    m_listed = group.trimmed().isEmpty() ? Listed::All : Listed::Group;
    m_list->show(listedRows());
    m_grid->setFocus();
}

void StockScreen::print()
{
    // Nothing listed, nothing printed, and the search boxes stay as they were.
    if (m_grid->rowCountShown() == 0)
        return;
    const QString shop = m_context.session.settings().shopName;
    // listedRows() runs the query again for the pages, as the grid was given its own. The stock's
    // title follows the low-stock choice; the purchase list takes no title from here.
    if (m_listing == StockListing::Purchase)
        m_context.reports.preview(purchaseListPages(listedRows(), shop, m_context.session.today(), m_costs),
                                  kPreviewZoom);
    else
        m_context.reports.preview(stockListPages(listedRows(), shop,
                                                 m_stock.onlyLow() ? StockTexts::LowListTitle : StockTexts::ListTitle,
                                                 m_context.session.today(), m_costs),
                                  kPreviewZoom);
    // After the preview a code or name search is dropped: having printed the goods found by a
    // code, the list goes back to the group in the group box, or to all goods when that is blank.
    becomeActive();
}

} // namespace bazarnova
