#pragma once

#include "catalogue/Parties.h"
#include "invoices/LineGrid.h"
#include "kernel/AppContext.h"
#include "reports/AccountStatement.h"
#include "reports/ProfitChart.h"

#include <QString>

#include <memory>

class QWidget;

namespace bazarnova {

class ExpensesScreen;
class HomeScreen;
class MenuBar;
class ProfitChartScreen;

namespace MenuTexts {
inline const QString AskExit = QStringLiteral("آيا ميخواهيد ازبرنامه خارج شويد؟");
inline const QString AskBackupBeforeExit = QStringLiteral("آيا ميخواهيد از اطلاعات برنامه پشتيبان تهيه نماييد؟");
// Said by an entry whose screen is not there yet.
inline const QString NotReady = QStringLiteral("اين بخش هنوز آماده نشده است");
// Network mode: the screen that moves this year between a folder's year file and the server.
inline const QString YearMoves = QStringLiteral("انتقال\nسال");
// The facilities menu's entry of the backup and restore screen, which the exit also offers.
inline const QString BackupRestore = QStringLiteral("پشتيبان\nو بازيابي");
// The facilities menu's entry of the help (Shift+F1 opens it from any screen too).
inline const QString Help = QStringLiteral("راهنما");
// The main menu's window in the task bar and Alt+Tab.
inline const QString MainMenuTitle = QStringLiteral("منوی اصلی");
// The audit trail's report: who changed and deleted what.
inline const QString Changes = QStringLiteral("تغييرات و\nحذف‌ها");
// The till's menu: its shift and the register of its Z closes.
inline const QString Till = QStringLiteral("صندوق");
inline const QString TillShift = QStringLiteral("شيفت\nصندوق");
inline const QString ZRegister = QStringLiteral("دفتر بستن\nشيفت");
} // namespace MenuTexts

// The main menu and its sub-menus. A sub-menu replaces the menu it came from until its
// "بازگشت" entry closes it; working screens open over the current menu.
class Menus {
public:
    explicit Menus(AppContext &context);
    ~Menus();

    // Shows the main menu and returns once the user has confirmed leaving the program.
    void runMainMenu();

    MenuBar &mainMenu() const { return *m_main; }
    HomeScreen &home() const { return *m_home; }

private:
    // A sub-menu is captioned with the words of the entry that opens it.
    std::unique_ptr<MenuBar> makeSubMenu(const QString &name, const QString &caption, QList<struct MenuEntry> entries);
    QList<struct MenuEntry> sayingWhatIsNotReady(QList<struct MenuEntry> entries);
    void openSubMenu(MenuBar &from, MenuBar &sub);
    void openAbout();
    void exitSequence();
    void openSettings();
    void openBackupRestore();
    void openUsers();
    void openChanges();
    void openYearMoves();
    void openCheques();
    void openRegister(InvoiceKind kind);
    void openGoodsGroups();
    void openParties(PartyKind kind);
    void openStock();
    void openExpenses();
    void openChart(ChartPeriod period);
    void openStatement(StatementKind kind);
    void openInvoiceList();
    void openInvoiceLines();
    void openVatReport();
    void openTaxOutbox();
    void openShift();
    void openZRegister();

    AppContext &m_context;
    std::unique_ptr<MenuBar> m_main;
    std::unique_ptr<MenuBar> m_invoices;
    std::unique_ptr<MenuBar> m_reports;
    std::unique_ptr<MenuBar> m_chequesAndExpenses;
    std::unique_ptr<MenuBar> m_charts;
    std::unique_ptr<MenuBar> m_facilities;
    std::unique_ptr<MenuBar> m_persons;
    std::unique_ptr<MenuBar> m_till;
    HomeScreen *m_home = nullptr; // beside the main menu's entries, its child
    // Screens kept for the whole run, children of the menus above (declared after them,
    // so they go first).
    std::unique_ptr<ExpensesScreen> m_expenses;
    std::unique_ptr<ProfitChartScreen> m_monthlyChart;
    std::unique_ptr<ProfitChartScreen> m_yearlyChart;
};

} // namespace bazarnova
