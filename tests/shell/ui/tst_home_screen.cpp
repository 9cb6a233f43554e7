// The home screen beside the main menu: the day's figures from the books, and the keys
// that open each figure's screen.
#include "demo/DemoYear.h"
#include "reports/HomeFigures.h"
#include "shell/ui/HomeScreen.h"
#include "shell/ui/Menus.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "values/Dates.h"
#include "widgets/ApplicationLook.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Counts back from the fixtures' fixed day, not the computer's, so results do not change with the
// date of the run. With 0 it gives today itself.
QString daysBefore(int days)
{
    return formatDate(testToday().addDays(-days));
}

// Tax invoices by the days since their issue and their state.
using TaxInvoiceAges = QList<std::pair<int, int>>;

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name ending in _data, so those
// pairs have to keep matching names.
class HomeScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void salesByDay_data();
    void salesByDay();
    void figuresFromTheBooks();
    void keysOpenTheirScreens_data();
    void keysOpenTheirScreens();
    void homeOnADemoYear();
    void taxInvoicesNearTheirDeadline_data();
    void taxInvoicesNearTheirDeadline();
};

// Each row gives the sales and what the chart should make of them: today's count, today's total
// and the total over all its days.
void HomeScreenTest::salesByDay_data()
{
    QTest::addColumn<QList<RecentInvoice>>("sales");
    QTest::addColumn<int>("todayCount");
    QTest::addColumn<qint64>("todayTotal");
    QTest::addColumn<qint64>("allTotal");
    // Only the date and the total are filled in; the remaining fields keep their defaults, as the
    // sums checked here need no more.
    const auto sale = [](const QString &date, qint64 total) {
        RecentInvoice invoice;
        invoice.date = date;
        invoice.total = total;
        return invoice;
    };
    QTest::newRow("none") << QList<RecentInvoice>{} << 0 << qint64(0) << qint64(0);
    // Today is 1000 + 500 = 1500 from two sales; yesterday's 7 brings the whole chart to 1507.
    QTest::newRow("two today, one yesterday")
        << QList<RecentInvoice>{sale(daysBefore(0), 1000), sale(daysBefore(0), 500), sale(daysBefore(1), 7)} << 2
        << qint64(1500) << qint64(1507);
    // Thirty days ending today reach back 29 days, so the sale of 3 is on the first day and the
    // 1000 from 30 days ago falls off.
    QTest::newRow("the chart's first day counts, the day before it does not")
        << QList<RecentInvoice>{sale(daysBefore(29), 3), sale(daysBefore(30), 1000)} << 0 << qint64(0) << qint64(3);
    QTest::newRow("a sale dated after today is not on the chart")
        << QList<RecentInvoice>{sale(formatDate(testToday().addDays(1)), 9)} << 0 << qint64(0) << qint64(0);
}

void HomeScreenTest::salesByDay()
{
    QFETCH(QList<RecentInvoice>, sales);
    QFETCH(int, todayCount);
    QFETCH(qint64, todayTotal);
    QFETCH(qint64, allTotal);
    // The namespace is spelled out because the test method of the same name would otherwise hide
    // the function under test.
    const QList<DaySales> days = bazarnova::salesByDay(formatDate(testToday()), 30, sales);
    // The list holds a day for every date, oldest first, even when there are no sales at all.
    QCOMPARE(days.size(), 30);
    QCOMPARE(days.first().date, daysBefore(29));
    QCOMPARE(days.last().date, daysBefore(0));
    QCOMPARE(days.last().count, todayCount);
    QCOMPARE(days.last().total, todayTotal);
    // Summing the chart catches a sale put on a wrong day as well as one wrongly left out or let
    // in.
    qint64 total = 0;
    for (const DaySales &day : days)
        total += day.total;
    QCOMPARE(total, allTotal);
}

// Stores thirteen sales, one on each of the twelve days before today and one today, which is more
// than the list of last sales holds.
void HomeScreenTest::figuresFromTheBooks()
{
    SaleScene scene;
    const QString today = formatDate(testToday());
    // i = 0 is 12 days ago and i = 11 is yesterday, so the sales are stored in date order. Each is
    // 0.25 x 10,000 = 2,500.
    for (int i = 0; i < 12; ++i)
        scene.storeSale(daysBefore(12 - i), QStringLiteral("علي"), QStringLiteral("رضايي"), 1,
                        {{QStringLiteral("قلم"), QStringLiteral("0.25"), QStringLiteral("10,000")}});
    // Today's sale is 2 x 20,000 = 40,000; its code is kept to check that it heads the list.
    const qint64 last = scene.storeSale(today, QStringLiteral("مريم"), QStringLiteral("احمدي"), 2,
                                        {{QStringLiteral("دفتر"), QStringLiteral("2"), QStringLiteral("20,000")}});
    const HomeFigures figures = homeFigures(scene.db(), today, 3);
    QCOMPARE(figures.today.count, 1);
    QCOMPARE(figures.today.total, qint64(40000));
    QCOMPARE(figures.lastSales.size(), HomeSize::LastSales);
    QCOMPARE(figures.lastSales.first().code, last);
    QCOMPARE(figures.lastSales.first().party, QStringLiteral("مريم احمدي"));
    // Newest first: today, then 1 to 9 days ago. The sales of 10, 11 and 12 days ago no longer
    // fit.
    QCOMPARE(figures.lastSales.last().date, daysBefore(9));
    QCOMPARE(figures.lastDays.size(), HomeSize::ChartDays);
    // The last place is today, so the one before it is yesterday, with its single sale of 2,500.
    QCOMPARE(figures.lastDays.at(HomeSize::ChartDays - 2).total, qint64(2500));
    QCOMPARE(figures.lowStockCount, 0);
}

// Each row pairs a key with the object name of the screen it must open. The key travels as an int
// and is turned back into a Qt::Key when it is pressed.
void HomeScreenTest::keysOpenTheirScreens_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("screen");
    QTest::newRow("F2: the sales register") << int(Qt::Key_F2) << "invoiceRegister";
    QTest::newRow("F3: the cheques") << int(Qt::Key_F3) << "chequeFilter";
    QTest::newRow("F4: the stock") << int(Qt::Key_F4) << "stockScreen";
    QTest::newRow("F5: the invoice list") << int(Qt::Key_F5) << "invoiceListFilter";
    QTest::newRow("F6: the monthly chart") << int(Qt::Key_F6) << "monthlyChartScreen";
}

void HomeScreenTest::keysOpenTheirScreens()
{
    QFETCH(int, key);
    QFETCH(QString, screen);
    SaleScene scene;
    Menus menus(scene.context);
    MenuBar &main = menus.mainMenu();
    QString opened;
    // runMainMenu() does not return until the menu ends, so everything to be done inside it is
    // registered first. The inner hook is likewise set before the key that opens its screen.
    whenModalShown([&](QWidget *) {
        QVERIFY(main.findChild<HomeScreen *>(QStringLiteral("homeScreen"))->isVisible());
        whenModalShown([&](QWidget *modal) {
            opened = modal->objectName();
            modal->close();
        });
        QTest::keyClick(main.focusWidget(), Qt::Key(key));
        // Scripted only after the opened screen has closed, so these answers are left for the two
        // questions of leaving.
        scene.messages.answerYes(); // leaving
        scene.messages.answerNo();  // no backup
        main.entry(QStringLiteral("mainExit"))->click();
    });
    menus.runMainMenu();
    // Compared after the menu has ended; if the key opened nothing the name would still be empty.
    QCOMPARE(opened, screen);
}

void HomeScreenTest::homeOnADemoYear()
{
    // The picture is named after the screen it is drawn on: run with another offscreen
    // screen (QT_QPA_PLATFORM=offscreen:configfile=…, QT_SCALE_FACTOR) to see another.
    AppFixture scene;
    DemoYearSize size;
    size.invoices = 600;
    size.goods = 80;
    size.customers = 30;
    size.sellers = 5;
    size.seed = 7;
    // The demo sales run up to the session's own day, which is what gives the home screen sales
    // for today to show.
    size.lastDay = scene.session.today();
    QVERIFY(fillDemoYear(scene.db(), 1405, size).ok());
    Menus menus(scene.context);
    MenuBar &main = menus.mainMenu();
    whenModalShown([&](QWidget *) {
        const QScreen *screen = main.screen();
        // The main menu covers the available area of its screen, window frame included.
        QCOMPARE(main.frameGeometry(), screen->availableGeometry());
        QVERIFY(menus.home().figures().today.count > 0);
        // Geometry is in logical units, so it is multiplied by the ratio to name the real pixels:
        // 1280x800 at 1.5 is saved as 1920x1200.
        main.grab().save(outputPath(QStringLiteral("home-%1x%2-scale-%3.png")
                                        .arg(screen->geometry().width() * screen->devicePixelRatio())
                                        .arg(screen->geometry().height() * screen->devicePixelRatio())
                                        .arg(screen->devicePixelRatio())));
        scene.messages.answerYes();
        scene.messages.answerNo();
        main.entry(QStringLiteral("mainExit"))->click();
    });
    menus.runMainMenu();
}

void HomeScreenTest::taxInvoicesNearTheirDeadline_data()
{
    // Tax invoices by the days since their issue and their state (0 to send, 1 sent, 3 rejected).
    QTest::addColumn<QString>("memoryId");
    QTest::addColumn<TaxInvoiceAges>("invoices");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("near");
    QTest::newRow("no tax invoices: no figure") << "" << TaxInvoiceAges{} << false << 0;
    // Neither invoice is near: one is only 2 days old, and the 20-day one is already sent. The
    // figure still appears because a memory id is set.
    QTest::newRow("issuing, none near") << "A11T1X" << TaxInvoiceAges{{2, 0}, {20, 1}} << true << 0;
    // The 9-day one to send and the 30-day rejected one make 2. The 8-day one has a day more to
    // go, and the 10-day one is sent.
    QTest::newRow("9 days old is 3 from its limit; 8 is not")
        << "A11T1X" << TaxInvoiceAges{{9, 0}, {8, 0}, {30, 3}, {10, 1}} << true << 2;
    // With the memory id empty, an invoice still waiting is enough to keep the figure on the
    // screen.
    QTest::newRow("no longer issuing, some still to send") << "" << TaxInvoiceAges{{12, 0}} << true << 1;
}

// Fills the outbox straight in the database, then checks the card, its text and its key together,
// because all three must agree on whether there is a figure.
void HomeScreenTest::taxInvoicesNearTheirDeadline()
{
    QFETCH(QString, memoryId);
    QFETCH(TaxInvoiceAges, invoices);
    QFETCH(bool, shown);
    QFETCH(int, near);
    SaleScene scene;
    // The setting and the rows are written before the menus are built, so the home screen finds
    // them when it first reads its figures.
    scene.exec("UPDATE Settings SET MemoryId = '" + memoryId + "'");
    // The first argument fills both %1 places, so serial and code are the same number, counting
    // from 1. The date is stored twice, as text and as its DateKey.
    for (qsizetype i = 0; i < invoices.size(); ++i)
        scene.exec(QStringLiteral("INSERT INTO Tax_Outbox (TaxSerial, Type, Code, DateS, DS, State) VALUES "
                                  "(%1, 3, %1, '%2', %3, %4)")
                       .arg(i + 1)
                       .arg(daysBefore(invoices[i].first))
                       .arg(DateKey(daysBefore(invoices[i].first)))
                       .arg(invoices[i].second));
    Menus menus(scene.context);
    MenuBar &main = menus.mainMenu();
    QString opened;
    whenModalShown([&](QWidget *) {
        auto *card = main.findChild<QWidget *>(QStringLiteral("taxDeadline"));
        QVERIFY(card);
        QCOMPARE(card->isVisible(), shown);
        // The text is compared even when the card is hidden, where it has to read as for zero
        // invoices.
        QCOMPARE(main.findChild<QLabel *>(QStringLiteral("taxDeadlineText"))->text(), HomeTexts::taxDeadline(near));
        if (shown && near > 0)
            main.grab().save(outputPath(QStringLiteral("home-tax-deadline.png")));
        // F7 opens the outbox while the figure is there.
        QCOMPARE(main.findChild<QAction *>(QStringLiteral("taxDeadlineKey"))->isEnabled(), shown);
        // Without the figure F7 is not pressed, and opened stays empty for the last comparison.
        if (shown) {
            whenModalShown([&](QWidget *modal) {
                opened = modal->objectName();
                modal->close();
            });
            QTest::keyClick(main.focusWidget(), Qt::Key_F7);
        }
        scene.messages.answerYes(); // leaving
        scene.messages.answerNo();  // no backup
        main.entry(QStringLiteral("mainExit"))->click();
    });
    menus.runMainMenu();
    QCOMPARE(opened, shown ? QStringLiteral("taxOutboxScreen") : QString());
}

// Builds main() for this class alone; the moc include after it supplies the meta-object code of
// the class declared above.
QTEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
