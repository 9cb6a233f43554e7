/*
 * Builds the main menu, its sub-menus and the home panel, and opens the working screens from them.
 * The constructor gives the entries their actions; runMainMenu() then hands control to the main
 * bar, and an action either swaps one bar for another through openSubMenu() or runs a screen with
 * exec() and comes back when it closes. Several of the open methods ask for a right first and
 * return when it is refused. The expenses and chart screens are kept between openings until a
 * restore drops them. The way out is exitSequence(), which permits the exit and closes the main
 * bar.
 */
#include "shell/ui/Menus.h"

#include "access/ui/RightGuard.h"
#include "audit/AuditTrail.h"
#include "audit/ui/ChangesScreen.h"
#include "books/Books.h"
#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "data/YearDatabase.h"
#include "help/ui/HelpWindow.h"
#include "invoices/ui/InvoiceRegister.h"
#include "invoices/ui/LabelPicker.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "kernel/ShopSettings.h"
#include "money/ui/ChequeFilterScreen.h"
#include "money/ui/ExpensesScreen.h"
#include "money/ui/ShiftScreens.h"
#include "reports/ui/InvoiceLinesFilterScreen.h"
#include "reports/ui/InvoiceListFilterScreen.h"
#include "reports/ui/ProfitChartScreen.h"
#include "reports/ui/StatementFilterScreen.h"
#include "reports/ui/StockScreen.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/BackupRestoreScreen.h"
#include "shell/ui/DatabasePathScreen.h"
#include "shell/ui/HomeScreen.h"
#include "shell/ui/SettingsScreen.h"
#include "shell/ui/UsersScreen.h"
#include "tax/ui/TaxScreens.h"
#include "till/Till.h"
#include "widgets/MenuBar.h"
#include "widgets/Screen.h"

#include <QApplication>

namespace bazarnova {

namespace {

const QString kBack = QStringLiteral("بازگشت");
const QString kBackPicture = QStringLiteral("back");

} // namespace

// The actions are lambdas that look up m_main, m_facilities and the other bars only when they are
// pressed, so an entry may name a bar that is made further down. Each of those members must be
// filled before runMainMenu() starts, or an action would dereference a null pointer.
Menus::Menus(AppContext &context) : m_context(context)
{
    // The four entries share openRegister() and differ only in the InvoiceKind they pass, so a
    // change there reaches all four registers.
    m_invoices = makeSubMenu(QStringLiteral("invoiceMenu"), QStringLiteral("فاکتور"),
                             {{"invoicePurchase", "خريد", "purchase", [this] { openRegister(InvoiceKind::Purchase); }},
                              {"invoicePurchaseReturn", "برگشت از\nخريد", "purchase-return",
                               [this] { openRegister(InvoiceKind::PurchaseReturn); }},
                              {"invoiceSale", "فروش", "sale", [this] { openRegister(InvoiceKind::Sale); }},
                              {"invoiceSaleReturn", "برگشت از\nفروش", "sale-return",
                               [this] { openRegister(InvoiceKind::SaleReturn); }}});
    m_reports =
        makeSubMenu(QStringLiteral("reportMenu"), QStringLiteral("گزارش"),
                    {{"reportPurchasesAccount", "حساب\nخريدها", "purchases-account",
                      [this] { openStatement(StatementKind::Purchases); }},
                     {"reportCustomerAccount", "حساب\nمشتري", "customer-account",
                      [this] { openStatement(StatementKind::Customers); }},
                     {"reportInvoices", "فاکتور", "invoice", [this] { openInvoiceList(); }},
                     {"reportInvoiceDetails", "جزئيات\nفاکتور", "invoice-details", [this] { openInvoiceLines(); }},
                     {"reportVat", "ماليات بر\nارزش افزوده", "vat", [this] { openVatReport(); }},
                     {"reportTaxOutbox", "سامانه\nموديان", "tax-outbox", [this] { openTaxOutbox(); }}});
    m_chequesAndExpenses = makeSubMenu(QStringLiteral("chequeExpenseMenu"), QStringLiteral("چک و هزينه"),
                                       {{"cheques", "چک", "cheque", [this] { openCheques(); }},
                                        {"expenses", "هزينه", "expense", [this] { openExpenses(); }}});
    m_charts =
        makeSubMenu(QStringLiteral("chartMenu"), QStringLiteral("نمودار"),
                    {{"monthlyChart", "نمودار\nماهانه", "monthly-chart", [this] { openChart(ChartPeriod::Monthly); }},
                     {"yearlyChart", "نمودار\nسالانه", "yearly-chart", [this] { openChart(ChartPeriod::Yearly); }}});
    // This bar is reached from the facilities bar, not from the main one, so two bars are hidden
    // while it is up.
    m_persons =
        makeSubMenu(QStringLiteral("personsMenu"), QStringLiteral("کدگذاري اشخاص"),
                    {{"customerCoding", "کد گذاري\nمشتري", "customer", [this] { openParties(PartyKind::Customer); }},
                     {"sellerCoding", "کد گذاري\nفروشنده", "seller", [this] { openParties(PartyKind::Seller); }}});
    // A growing list, because one entry depends on where the database is. isOnServer() is asked
    // here once, so that entry is present or absent for the life of this object. It also shifts
    // what follows: the backup entry is the sixth on the server and the fifth otherwise.
    QList<MenuEntry> facilities{
        {"settings", "تنظيمات", "settings", [this] { openSettings(); }},
        {"goodsCoding", "کد گذاري\nکالا", "goods", [this] { openGoodsGroups(); }},
        {"personsCoding", "کدگذاري\nاشخاص", "persons", [this] { openSubMenu(*m_facilities, *m_persons); }},
        {"passwords", "رمز\nگذاري", "passwords", [this] { openUsers(); }}};
    // On the server a year moves between a folder's year file and the server.
    if (m_context.database.isOnServer())
        facilities.append({"yearMoves", MenuTexts::YearMoves, "year-moves", [this] { openYearMoves(); }});
    facilities.append({"backupRestore", MenuTexts::BackupRestore, "backup", [this] { openBackupRestore(); }});
    // The parent is read when the entry is pressed. While this list is being built m_facilities is
    // still null, so its value must not be captured here.
    facilities.append({"help", MenuTexts::Help, "help", [this] {
                           HelpWindow help(QStringLiteral("index"), m_facilities.get());
                           help.exec();
                       }});
    facilities.append({"changes", MenuTexts::Changes, "report", [this] { openChanges(); }});
    facilities.append({"about", "درباره\nبرنامه", "about", [this] { openAbout(); }});
    // Last, so that the keys that reach the entries before it stay as they were.
    facilities.append({"goodsLabels", "برچسب\nکالا", "goods", [this] { openLabels(); }});
    m_facilities = makeSubMenu(QStringLiteral("facilitiesMenu"), QStringLiteral("ساير امکانات"), facilities);

    // The till: its shift (opening, cash in and out, X, the Z close) and the closes made.
    m_till = makeSubMenu(QStringLiteral("tillMenu"), MenuTexts::Till,
                         {{"tillShift", MenuTexts::TillShift, "cheque-expense", [this] { openShift(); }},
                          {"zRegister", MenuTexts::ZRegister, "report", [this] { openZRegister(); }}});

    // The main bar is made directly, not by makeSubMenu(), because it must not get a back entry:
    // its last entry runs exitSequence() instead.
    m_main = std::make_unique<MenuBar>(
        QStringLiteral("mainMenu"), MenuTexts::MainMenuTitle,
        sayingWhatIsNotReady(QList<MenuEntry>{
            {"mainInvoice", "فاکتور", "invoice", [this] { openSubMenu(*m_main, *m_invoices); }},
            {"mainStock", "موجودي\nانبار", "stock", [this] { openStock(); }},
            {"mainChequeExpense", "چک\nو\nهزينه", "cheque-expense",
             [this] { openSubMenu(*m_main, *m_chequesAndExpenses); }},
            {"mainReport", "گزارش", "report", [this] { openSubMenu(*m_main, *m_reports); }},
            {"mainChart", "نمودار", "chart", [this] { openSubMenu(*m_main, *m_charts); }},
            {"mainFacilities", "ساير\nامکانات", "facilities", [this] { openSubMenu(*m_main, *m_facilities); }},
            // After the older entries, so that their places (and the keys that reach them) stay.
            {"mainTill", MenuTexts::Till, "sale", [this] { openSubMenu(*m_main, *m_till); }},
            {"mainExit", "خروج", "exit", [this] { exitSequence(); }},
        }));
    // The panel's keys call the same open methods as the menu entries, so a right is asked for
    // either way: F3 and the cheques entry both pass through openCheques(). The panel has the main
    // bar as its parent and is deleted with it, hence the plain pointer.
    m_home = new HomeScreen(m_context,
                            {{QStringLiteral("todaySales"), Qt::Key_F2, [this] { openRegister(InvoiceKind::Sale); }},
                             {QStringLiteral("dueCheques"), Qt::Key_F3, [this] { openCheques(); }},
                             {QStringLiteral("lowStock"), Qt::Key_F4, [this] { openStock(); }},
                             {QStringLiteral("lastSales"), Qt::Key_F5, [this] { openInvoiceList(); }},
                             {QStringLiteral("chart"), Qt::Key_F6, [this] { openChart(ChartPeriod::Monthly); }},
                             {QStringLiteral("taxDeadline"), Qt::Key_F7, [this] { openTaxOutbox(); }}},
                            m_main.get());
    m_main->setSidePanel(m_home);
    // The screens open at the size and place this user left them.
    rememberWindowSizes(*qApp, &m_context.settings, m_context.session.currentUser());
}

Menus::~Menus()
{
    // The constructor passed the address of the context's settings to this function. Here it gets
    // null and no user instead, while the bars and the kept screens still exist, since members are
    // destroyed only after this body has run.
    rememberWindowSizes(*qApp, nullptr, {});
}

// Callers list only their own entries; the one that leads back is added here. The order matters:
// that entry has no action, so it is appended after sayingWhatIsNotReady() has run, which would
// otherwise give it the not-ready message. Its click is connected by hand once there is a bar to
// close.
std::unique_ptr<MenuBar> Menus::makeSubMenu(const QString &name, const QString &caption, QList<MenuEntry> entries)
{
    entries = sayingWhatIsNotReady(entries);
    entries.append({QStringLiteral("back"), kBack, kBackPicture, {}});
    auto menu = std::make_unique<MenuBar>(name, caption, entries);
    MenuBar *self = menu.get();
    // The bar is both the context object and the captured pointer, so the connection ends with it.
    // Returning the unique_ptr moves the ownership and not the bar itself, so self stays valid.
    QObject::connect(self->entry(QStringLiteral("back")), &QToolButton::clicked, self,
                     [self] { self->closeFromMenu(); });
    return menu;
}

// Works on its own copy of the list and returns it. Entries that have an action pass through
// unchanged.
QList<MenuEntry> Menus::sayingWhatIsNotReady(QList<MenuEntry> entries)
{
    for (MenuEntry &entry : entries) {
        if (!entry.action)
            entry.action = [this] { m_context.messages.showInfo(MenuTexts::NotReady); };
    }
    return entries;
}

void Menus::openAbout()
{
    const YearDatabase &database = m_context.database;
    // The box is told where the books are: the server with its schema, or else the path of the
    // year file.
    AboutBox about(database.isOnServer() ? serverText(database.server(), database.schema())
                                         : m_context.session.yearFilePath(),
                   m_facilities.get());
    about.exec();
}

// run() keeps control until the sub-menu is closed, so the bar it came from reappears only then.
// Calls nest and unwind in reverse: closing the persons bar shows the facilities bar, and closing
// that one shows the main bar.
void Menus::openSubMenu(MenuBar &from, MenuBar &sub)
{
    from.hide();
    sub.run();
    from.show();
}

void Menus::runMainMenu()
{
    m_main->run();
}

// Only a no to the first question keeps the menu open. The backup is an offer and not a condition:
// the program goes on to close whether it was declined, the backup screen was left unused, or a
// restore was made.
void Menus::exitSequence()
{
    if (!m_context.messages.askYesNo(MenuTexts::AskExit, Messages::Variant::Deletion))
        return;
    if (m_context.messages.askYesNo(MenuTexts::AskBackupBeforeExit)) {
        // The right decides how much the screen offers, not whether it opens: without
        // Right::Restore it is built for backup only. openBackupRestore() makes the same choice.
        BackupRestoreScreen backup(m_context.session, m_context.database, m_context.messages, m_context.drives,
                                   hasRight(m_context, Right::Restore) ? BackupRestoreScreen::Choices::BackupAndRestore
                                                                       : BackupRestoreScreen::Choices::BackupOnly,
                                   m_main.get());
        backup.offerFolders(m_context.settings, m_context.files);
        backup.exec();
        if (backup.restored())
            m_context.books.read(recordRestore, m_context.session);
    }
    // Set before the bar closes, because closing it lets runMainMenu() return, and its caller
    // should already find the exit permitted.
    m_context.session.setExitPermitted(true);
    m_main->closeFromMenu();
}

void Menus::openBackupRestore()
{
    BackupRestoreScreen screen(m_context.session, m_context.database, m_context.messages, m_context.drives,
                               hasRight(m_context, Right::Restore) ? BackupRestoreScreen::Choices::BackupAndRestore
                                                                   : BackupRestoreScreen::Choices::BackupOnly,
                               m_facilities.get());
    screen.offerFolders(m_context.settings, m_context.files);
    screen.exec();
    // The steps below work on the books, so they are skipped when nothing was restored and also
    // when the database is not open after the restore.
    if (!screen.restored() || !m_context.database.isOpen())
        return;
    m_context.books.read(recordRestore, m_context.session);
    // Restored books: their settings, and the screens kept with what they had read, go.
    m_context.session.setSettings(m_context.books.make<SettingsStore>().loginCache());
    // Resetting the pointers destroys the kept screens. openExpenses() and openChart() then find
    // null at the next opening and build new ones over the restored books.
    m_expenses.reset();
    m_monthlyChart.reset();
    m_yearlyChart.reset();
}

void Menus::openSettings()
{
    // Held in a named variable, the Allowance lives until the method returns, and so until after
    // exec() has ended. The other methods that ask for a right hold it in the same way; a
    // temporary would be gone before the screen opened.
    const Allowance allowed = allow(m_context, Right::Settings, m_facilities.get());
    if (!allowed)
        return;
    SettingsScreen screen(m_context, m_facilities.get());
    screen.exec();
}

void Menus::openGoodsGroups()
{
    GroupsScreen screen(m_context, GoodsPicking::Browse, {}, m_facilities.get());
    screen.exec();
}

void Menus::openLabels()
{
    LabelPicker screen(m_context, m_facilities.get());
    screen.exec();
}

void Menus::openParties(PartyKind kind)
{
    PartiesScreen screen(m_context, kind, PartyPicking::Browse, m_persons.get());
    screen.exec();
}

void Menus::openRegister(InvoiceKind kind)
{
    // What has to be allowed depends on the kind of invoice, so the kind is passed on and no fixed
    // right is named here.
    const Allowance allowed = allowPricesOf(m_context, kind, m_invoices.get());
    if (!allowed)
        return;
    InvoiceRegister screen(m_context, kind, m_invoices.get());
    screen.exec();
}

void Menus::openCheques()
{
    const Allowance allowed = allow(m_context, Right::Cheques, m_chequesAndExpenses.get());
    if (!allowed)
        return;
    ChequeFilterScreen screen(m_context, m_chequesAndExpenses.get());
    screen.exec();
}

void Menus::openStock()
{
    StockScreen screen(m_context, m_main.get());
    screen.exec();
}

void Menus::openExpenses()
{
    // Asked at each opening and before the kept screen is touched, so having opened it once does
    // not spare the question later.
    const Allowance allowed = allow(m_context, Right::Expenses, m_chequesAndExpenses.get());
    if (!allowed)
        return;
    // Made once and kept: the screen keeps its to-date, its dialog the last date shown.
    if (!m_expenses)
        m_expenses = std::make_unique<ExpensesScreen>(m_context, m_chequesAndExpenses.get());
    // The same object is run each time. It must not be made to delete itself on closing, because
    // m_expenses owns it.
    m_expenses->exec();
}

void Menus::openChart(ChartPeriod period)
{
    const Allowance allowed = allow(m_context, Right::SeeCosts, m_charts.get());
    if (!allowed)
        return;
    // Made once and kept: the lists keep their choices, the caption its last text.
    std::unique_ptr<ProfitChartScreen> &screen = period == ChartPeriod::Yearly ? m_yearlyChart : m_monthlyChart;
    // "screen" is a reference to the member, so the new object lands in the member itself. The
    // first yearly opening fills m_yearlyChart and leaves m_monthlyChart as it was; the second
    // finds it filled and goes straight to exec().
    if (!screen)
        screen = std::make_unique<ProfitChartScreen>(m_context, period, m_charts.get());
    screen->exec();
}

void Menus::openStatement(StatementKind kind)
{
    // The purchases' account lists what the goods cost the shop.
    const Allowance allowed =
        allowAll(m_context, kind == StatementKind::Purchases ? QList<Right>{Right::SeeCosts} : QList<Right>{},
                 m_reports.get());
    if (!allowed)
        return;
    StatementFilterScreen screen(m_context, kind, m_reports.get());
    screen.exec();
}

void Menus::openInvoiceList()
{
    InvoiceListFilterScreen screen(m_context, m_reports.get());
    screen.exec();
}

void Menus::openInvoiceLines()
{
    InvoiceLinesFilterScreen screen(m_context, m_reports.get());
    screen.exec();
}

void Menus::openVatReport()
{
    VatReportScreen screen(m_context, m_reports.get());
    screen.exec();
}

void Menus::openTaxOutbox()
{
    TaxOutboxScreen screen(m_context, m_reports.get());
    screen.exec();
}

void Menus::openYearMoves()
{
    const Allowance allowed = allow(m_context, Right::MoveYear, m_facilities.get());
    if (!allowed)
        return;
    DatabasePathScreen screen(m_context.session, m_context.database, m_context.messages, m_context.settings,
                              m_facilities.get());
    const int moved = screen.exec();
    // A year moved onto the server replaced the books, the shop's settings among them.
    if (m_context.database.isOpen() && moved == DatabasePathScreen::Registered)
        m_context.books.read(recordEvent, JournalNote{Change::YearMoved, m_context.database.schema(), {}, {}});
    // Tested apart from the screen's result: however the screen was left, an open database has its
    // settings loaded into the session. With none open, the session keeps those it had.
    if (m_context.database.isOpen())
        m_context.session.setSettings(m_context.books.make<SettingsStore>().loginCache());
}

void Menus::openChanges()
{
    const Allowance allowed = allow(m_context, Right::ManageUsers, m_facilities.get());
    if (!allowed)
        return;
    ChangesScreen screen(m_context, m_facilities.get());
    screen.exec();
}

namespace {

// The till's thermal printer for the X and Z, when it prints raw.
ShiftRollPrinter shiftRollPrinter(AppContext &context)
{
    // Loaded anew each time a till screen is opened, so values saved in SettingsScreen apply to
    // the next opening.
    const TillSettings till = TillSettings::load(context.settings);
    // A till that does not print raw gets an empty printer, which the callers still pass to
    // setRollPrinter().
    if (!printsRaw(till))
        return {};
    // The settings are captured by value, because the function is called after this one has
    // returned and its local is gone.
    return {double(till.rollWidth),
            [till](const QList<ReportPage> &pages) { return printOnReceiptPrinter(pages, till); }};
}

} // namespace

void Menus::openShift()
{
    const std::optional<QString> till = ShiftSettings::keptTill(m_context.settings);
    // A shift belongs to a till, so without a kept one the user gets a message and no screen. The
    // test also guards the dereference below.
    if (!till) {
        m_context.messages.showInfo(ShiftScreenTexts::NotKept);
        return;
    }
    ShiftScreen screen(m_context, *till, m_till.get());
    // Has to come before exec(), which returns only when the screen has closed.
    screen.setRollPrinter(shiftRollPrinter(m_context));
    screen.exec();
}

// Unlike openShift(), this does not ask for a kept till, so the register opens without one too.
void Menus::openZRegister()
{
    ZRegisterScreen screen(m_context, m_till.get());
    screen.setRollPrinter(shiftRollPrinter(m_context));
    screen.exec();
}

void Menus::openUsers()
{
    // The same right as in openChanges(): whoever manages the users may also read the changes.
    const Allowance allowed = allow(m_context, Right::ManageUsers, m_facilities.get());
    if (!allowed)
        return;
    UsersScreen screen(m_context, m_facilities.get());
    screen.exec();
}

} // namespace bazarnova
