#include "shell/ui/Menus.h"

#include "data/ui/BackupRestoreScreen.h"
#include "shell/Messages.h"
#include "shell/Session.h"
#include "shell/ui/SettingsScreen.h"
#include "shell/ui/UsersScreen.h"
#include "widgets/MenuBar.h"

namespace bazarnova {

namespace {

const QString kBack = QStringLiteral("بازگشت");
const QString kBackPicture = QStringLiteral("🔙");

} // namespace

Menus::Menus(AppContext &context) : m_context(context)
{
    m_invoices = makeSubMenu(QStringLiteral("invoiceMenu"),
                             {{"invoicePurchase", "خريد", "🛒", {}},
                              {"invoicePurchaseReturn", "برگشت از\nخريد", "📤", {}},
                              {"invoiceSale", "فروش", "💰", {}},
                              {"invoiceSaleReturn", "برگشت از\nفروش", "📥", {}}});
    m_reports = makeSubMenu(QStringLiteral("reportMenu"),
                            {{"reportPurchasesAccount", "حساب\nخريدها", "📒", {}},
                             {"reportCustomerAccount", "حساب\nمشتري", "📇", {}},
                             {"reportInvoices", "فاکتور", "🧾", {}},
                             {"reportInvoiceDetails", "جزئيات\nفاکتور", "🔍", {}}});
    m_chequesAndExpenses = makeSubMenu(QStringLiteral("chequeExpenseMenu"),
                                       {{"cheques", "چک", "🏦", {}}, {"expenses", "هزينه", "💸", {}}});
    m_charts = makeSubMenu(QStringLiteral("chartMenu"),
                           {{"monthlyChart", "نمودار\nماهانه", "📊", {}},
                            {"yearlyChart", "نمودار\nسالانه", "📈", {}}});
    m_persons = makeSubMenu(QStringLiteral("personsMenu"),
                            {{"customerCoding", "کد گذاري\nمشتري", "🧑‍💼", {}},
                             {"sellerCoding", "کد گذاري\nفروشنده", "🚚", {}}});
    m_facilities = makeSubMenu(QStringLiteral("facilitiesMenu"),
                               {{"settings", "تنظيمات", "⚙️", [this] { openSettings(); }},
                                {"goodsCoding", "کد گذاري\nکالا", "🏷️", {}},
                                {"personsCoding", "کدگذاري\nاشخاص", "👥",
                                 [this] { openSubMenu(*m_facilities, *m_persons); }},
                                {"passwords", "رمز\nگذاري", "🔑", [this] { openUsers(); }},
                                {"about", "درباره\nبرنامه", "ℹ️", {}}});

    m_main = std::make_unique<MenuBar>(
        QStringLiteral("mainMenu"),
        QList<MenuEntry>{
            {"mainInvoice", "فاکتور", "🧾", [this] { openSubMenu(*m_main, *m_invoices); }},
            {"mainStock", "موجودي\nانبار", "📦", {}},
            {"mainChequeExpense", "چک\nو\nهزينه", "💵", [this] { openSubMenu(*m_main, *m_chequesAndExpenses); }},
            {"mainReport", "گزارش", "📋", [this] { openSubMenu(*m_main, *m_reports); }},
            {"mainChart", "نمودار", "📊", [this] { openSubMenu(*m_main, *m_charts); }},
            {"mainFacilities", "ساير\nامکانات", "🧰", [this] { openSubMenu(*m_main, *m_facilities); }},
            {"mainExit", "خروج", "🚪", [this] { exitSequence(); }},
        });
}

Menus::~Menus() = default;

std::unique_ptr<MenuBar> Menus::makeSubMenu(const QString &name, QList<MenuEntry> entries)
{
    entries.append({QStringLiteral("back"), kBack, kBackPicture, {}});
    auto menu = std::make_unique<MenuBar>(name, entries);
    MenuBar *self = menu.get();
    QObject::connect(self->entry(QStringLiteral("back")), &QToolButton::clicked, self,
                     [self] { self->closeFromMenu(); });
    return menu;
}

void Menus::openSubMenu(MenuBar &from, MenuBar &sub)
{
    from.hide();
    sub.exec();
    from.show();
}

void Menus::runMainMenu()
{
    m_main->exec();
}

void Menus::exitSequence()
{
    if (!m_context.messages.askYesNo(MenuTexts::AskExit, Messages::Variant::Deletion))
        return;
    if (m_context.messages.askYesNo(MenuTexts::AskBackupBeforeExit)) {
        BackupRestoreScreen backup(m_context.session, m_context.database, m_context.messages, m_context.drives,
                                   BackupRestoreScreen::Choices::BackupAndRestore, m_main.get());
        backup.exec();
    }
    m_context.session.setExitPermitted(true);
    m_main->closeFromMenu();
}

void Menus::openSettings()
{
    SettingsScreen screen(m_context, m_facilities.get());
    screen.exec();
}

void Menus::openUsers()
{
    UsersScreen screen(m_context, m_facilities.get());
    screen.exec();
}

} // namespace bazarnova
