// Walks every entry of every menu on a made-up year of a shop, as a new user clicking
// through would: each entry either opens a screen (titled in Persian, laid out, centred
// over the menu it came from, whole on a 1366×768 screen at 1.5 scaling, as CTest runs it)
// or a sub-menu walked the same way, or says that its screen is not there yet. Every
// screen is saved as a picture to look at.
#include "data/YearSchemas.h"
#include "data/YearTransfer.h"
#include "demo/DemoYear.h"
#include "money/Shifts.h"
#include "money/ui/ShiftScreens.h"
#include "shell/ui/Menus.h"
#include "support/AppFixture.h"
#include "support/ModalDriver.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MenuBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Watches, while an entry's action runs, for a modal window that was not up before it,
// and acts on it once inside that window's own loop. Stops watching when it goes.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget *)> action)
        : m_before(QApplication::activeModalWidget()), m_action(std::move(action))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_before.data() || !modal->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            QApplication::setActiveWindow(modal);
            // Best effort: the action works on the modal even when the platform never activates it.
            static_cast<void>(QTest::qWaitForWindowActive(modal));
            m_action(modal);
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    QPointer<QWidget> m_before;
    std::function<void(QWidget *)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};

// Screens that open further screens by a key, as a user goes on from them.
struct NextStep {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool onARow = false; // acts on the list's current row: nothing to do on an empty list
};
const QHash<QString, QList<NextStep>> kNextSteps{
    {QStringLiteral("invoiceRegister"), {{"new", Qt::Key_Insert}, {"view", Qt::Key_Return, Qt::ControlModifier, true}}},
    {QStringLiteral("groupsScreen"), {{"goods", Qt::Key_Return}}},
    {QStringLiteral("goodsListScreen"),
     {{"new", Qt::Key_Insert}, {"change", Qt::Key_Insert, Qt::ControlModifier, true}}},
    {QStringLiteral("customersScreen"),
     {{"new", Qt::Key_Insert}, {"change", Qt::Key_Insert, Qt::ControlModifier, true}}},
    {QStringLiteral("sellersScreen"), {{"new", Qt::Key_Insert}}},
    {QStringLiteral("expensesScreen"),
     {{"new", Qt::Key_Insert}, {"change", Qt::Key_Insert, Qt::ControlModifier, true}}},
    // The made-up year has customers who owe the shop, and purchases with their lines.
    {QStringLiteral("customersStatementFilter"), {{"debtors", Qt::Key_Return}}},
    {QStringLiteral("invoiceLinesFilter"), {{"purchases", Qt::Key_Return}}},
    {QStringLiteral("chequeFilter"), {{"register", Qt::Key_Return}}},
    // The till keeps shifts and has one open: cash in and out, and the Z close.
    {QStringLiteral("shiftScreen"), {{"cashIn", Qt::Key_F3}, {"cashOut", Qt::Key_F4}, {"zClose", Qt::Key_F10}}},
};

// The pictures of the tour on the server are kept beside those of a year file.
QString serverPrefix()
{
    return currentBackend() == Backend::Server ? QStringLiteral("server-") : QString();
}

// A caption in Persian: Persian letters and no Latin ones (the task bar and Alt+Tab show it).
bool isPersian(const QString &caption)
{
    bool persianLetter = false;
    for (const QChar c : caption) {
        if (c.isLetter() && c.unicode() < 0x0250)
            return false;
        persianLetter = persianLetter || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF && c.isLetter());
    }
    return persianLetter;
}

// Faults of a window's caption and size: a Persian caption, the whole window on the screen.
QStringList captionAndSizeFaults(const QWidget *window, const QString &path)
{
    QStringList faults;
    if (!isPersian(window->windowTitle()))
        faults << path + QStringLiteral(": caption \"%1\" is not Persian").arg(window->windowTitle());
    const QSize area = window->screen()->availableGeometry().size();
    const QSize size = window->frameGeometry().size();
    if (size.width() > area.width() || size.height() > area.height())
        faults << path
                      + QStringLiteral(": %1×%2 does not fit the screen's %3×%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(area.width())
                            .arg(area.height());
    return faults;
}

struct TourStop {
    QString path;  // the entries clicked to get there, joined by "-"
    QString title; // the window's caption, empty for a sub-menu
    bool notReady = false;
};

class Tour {
public:
    explicit Tour(AppFixture &app) : m_app(app) {}

    void walk(MenuBar *menu, const QString &path)
    {
        const QList<QToolButton *> entries = menu->findChildren<QToolButton *>();
        for (QToolButton *entry : entries) {
            const QString name = entry->objectName();
            if (name == QLatin1String("back") || name == QLatin1String("mainExit"))
                continue;
            visit(menu, entry, path.isEmpty() ? name : path + '-' + name);
        }
    }

    QList<TourStop> stops;
    QStringList faults;

private:
    void visit(MenuBar *menu, QToolButton *entry, const QString &path)
    {
        const qsizetype messagesBefore = m_app.messages.shown().size();
        ModalWatcher watcher([&](QWidget *window) {
            if (auto *sub = qobject_cast<MenuBar *>(window)) {
                sub->grab().save(outputPath(QStringLiteral("tour-%1%2.png").arg(serverPrefix(), path)));
                faults << captionAndSizeFaults(sub, path);
                stops.append({path, {}, false});
                walk(sub, path);
                sub->entry(QStringLiteral("back"))->click();
                return;
            }
            look(menu, window, path);
            goOnFrom(window, path);
            closeScreen(window);
        });
        entry->click();
        if (watcher.seen())
            return;
        const bool saidNotReady = m_app.messages.shown().size() == messagesBefore + 1
                                  && m_app.messages.shown().last().text == MenuTexts::NotReady;
        if (saidNotReady)
            stops.append({path, {}, true});
        else
            faults << path + QStringLiteral(": opened nothing and said nothing");
    }

    void goOnFrom(QWidget *screen, const QString &path)
    {
        for (const NextStep &step : kNextSteps.value(screen->objectName())) {
            const QString next = path + '-' + QLatin1String(step.name);
            const auto *list = screen->findChild<QAbstractItemView *>();
            if (step.onARow && (!list || list->model()->rowCount() == 0))
                continue;
            // Back in this screen after the one before: the keys reach it once it is active.
            QApplication::setActiveWindow(screen);
            if (!QTest::qWaitForWindowActive(screen))
                faults << next + QStringLiteral(": the screen did not come back");
            ModalWatcher watcher([&](QWidget *window) {
                look(screen, window, next);
                const QSize area = window->screen()->availableGeometry().size();
                const QSize under = screen->frameGeometry().size().boundedTo(area);
                if (window->frameGeometry().width() < under.width()
                    || window->frameGeometry().height() < under.height())
                    faults << next + QStringLiteral(": smaller than the screen under it");
                goOnFrom(window, next);
                closeScreen(window);
            });
            QWidget *target = screen->focusWidget() ? screen->focusWidget() : screen;
            QTest::keyClick(target, Qt::Key(step.key), step.modifiers);
            if (!watcher.seen())
                faults << next + QStringLiteral(": the key opened nothing");
        }
    }

    void look(QWidget *under, QWidget *screen, const QString &path)
    {
        QTest::qWait(50); // lists fill after the first paint
        screen->grab().save(outputPath(QStringLiteral("tour-%1%2.png").arg(serverPrefix(), path)));
        stops.append({path, screen->windowTitle(), false});
        if (screen->windowTitle().trimmed().isEmpty())
            faults << path + QStringLiteral(": no caption");
        faults << captionAndSizeFaults(screen, path);
        // Every date box tells its refusals in the program's message box.
        for (JalaliDateEdit *date : screen->findChildren<JalaliDateEdit *>()) {
            const QString probe = QStringLiteral("refused in ") + date->objectName();
            emit date->refused(probe);
            if (m_app.messages.lastText() != probe)
                faults << path + QStringLiteral(": the date box %1 refuses in silence").arg(date->objectName());
        }
        // Centred over the menu it was opened from, except where that would put it off the
        // screen: then it lies against the screen's edge (the offscreen screen is small).
        const QRect area = screen->screen()->availableGeometry();
        const QRect placed = screen->frameGeometry();
        const QPoint offCentre = placed.center() - under->frameGeometry().center();
        const auto axisFault = [](int offCentre, int start, int end, int areaStart, int areaEnd) {
            if (end - start > areaEnd - areaStart)
                return start != areaStart; // too big for the screen: from its start
            const bool againstEdge = start == areaStart || end == areaEnd;
            return start < areaStart || end > areaEnd || (std::abs(offCentre) > 1 && !againstEdge);
        };
        if (axisFault(offCentre.x(), placed.left(), placed.right(), area.left(), area.right())
            || axisFault(offCentre.y(), placed.top(), placed.bottom(), area.top(), area.bottom()))
            faults << path
                          + QStringLiteral(": placed at (%1, %2) %3×%4, not over its menu")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height());
    }

    void closeScreen(QWidget *screen)
    {
        // A screen may ask whether to leave it; the answer is yes.
        m_app.messages.answerYes();
        if (auto *dialog = qobject_cast<QDialog *>(screen))
            dialog->reject();
        else
            screen->close();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isVisible(), 2000);
        m_app.messages.forgetAnswers();
    }

    AppFixture &m_app;
};

} // namespace

class ScreenTourTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void initTestCase_data() { addBackendRows(); }
    void everyMenuEntryOpensAScreenOrSaysItIsNotReady();
    void theOpenShiftDialogFits();
};

void ScreenTourTest::everyMenuEntryOpensAScreenOrSaysItIsNotReady()
{
    std::optional<ShopServer> shop;
    AppFixture app;
    DemoYearSize size;
    size.invoices = 200;
    size.goods = 40;
    size.customers = 20;
    size.sellers = 5;
    size.lastDay = app.session.today();
    QVERIFY(fillDemoYear(app.db(), 1405, size).ok());
    // On the server: the same year, moved there as a shop moves its books.
    if (currentBackend() == Backend::Server) {
        shop.emplace();
        app.database.closeDatabase();
        QVERIFY(YearTransfer::fileToServer(app.session.yearFilePath(), shop->location(), 1405,
                                           YearTransfer::Replace::No));
        QCOMPARE(app.database.openOnServer(shop->location(), YearSchemas::schemaFor(1405)),
                 YearDatabase::OpenStatus::Opened);
    }

    // The till keeps shifts: one closed with a difference, and one open.
    app.settings.setValue(ShiftSettings::KeepKey, true);
    Shifts shifts = app.context.books.make<Shifts>();
    QVERIFY(shifts.open(ShiftSettings::DefaultName, AppFixture::Admin, app.session.today(), "08:00", 500000));
    QVERIFY(shifts.close(ShiftSettings::DefaultName, ZCount{498000, {}, 0, QStringLiteral("سكه")}, "20:00"));
    QVERIFY(shifts.open(ShiftSettings::DefaultName, AppFixture::Admin, app.session.today(), "08:00", 500000));

    Menus menus(app.context);
    MenuBar &main = menus.mainMenu();
    Tour tour(app);
    whenModalShown([&](QWidget *) {
        main.grab().save(outputPath(QStringLiteral("tour-%1main.png").arg(serverPrefix())));
        tour.faults << captionAndSizeFaults(&main, QStringLiteral("main"));
        tour.walk(&main, {});
        app.messages.answerYes(); // leaving
        app.messages.answerNo();  // no backup
        main.entry(QStringLiteral("mainExit"))->click();
    });
    menus.runMainMenu();

    for (const QString &fault : std::as_const(tour.faults))
        qInfo().noquote() << fault;
    QVERIFY2(tour.faults.isEmpty(), qPrintable(tour.faults.join('\n')));
    if (shop)
        QCOMPARE(shop->refusedStatements(), QStringList());
    QStringList screens;
    for (const TourStop &stop : tour.stops) {
        if (!stop.title.isEmpty())
            screens << stop.path;
    }
    qInfo().noquote() << "screens:" << screens.join(", ");
    // The screens built so far are all reached from the menus.
    for (const char *expected : {"mainInvoice-invoicePurchase",
                                 "mainInvoice-invoiceSale",
                                 "mainFacilities-settings",
                                 "mainFacilities-goodsCoding",
                                 "mainFacilities-personsCoding-customerCoding",
                                 "mainFacilities-passwords",
                                 "mainFacilities-about",
                                 "mainStock",
                                 "mainChequeExpense-expenses",
                                 "mainChequeExpense-expenses-new",
                                 "mainChequeExpense-expenses-change",
                                 "mainChart-monthlyChart",
                                 "mainChart-yearlyChart",
                                 "mainReport-reportPurchasesAccount",
                                 "mainReport-reportCustomerAccount",
                                 "mainReport-reportCustomerAccount-debtors",
                                 "mainReport-reportInvoices",
                                 "mainReport-reportInvoiceDetails",
                                 "mainReport-reportInvoiceDetails-purchases",
                                 "mainTill-tillShift",
                                 "mainTill-tillShift-cashIn",
                                 "mainTill-tillShift-cashOut",
                                 "mainTill-tillShift-zClose",
                                 "mainTill-zRegister"})
        QVERIFY2(screens.contains(QLatin1String(expected)), expected);
    // The moves between a folder's year file and the server are there on the server only.
    QCOMPARE(screens.contains(QStringLiteral("mainFacilities-yearMoves")), currentBackend() == Backend::Server);
}

// Opening a shift is reached only where none is open, which the tour's till is not.
void ScreenTourTest::theOpenShiftDialogFits()
{
    AppFixture app;
    app.settings.setValue(ShiftSettings::KeepKey, true);
    ShiftScreen screen(app.context, ShiftSettings::DefaultName);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QStringList faults;
    bool seen = false;
    whenModalShown([&](QWidget *dialog) {
        seen = dialog && dialog->objectName() == QLatin1String("openShiftDialog");
        if (dialog) {
            dialog->grab().save(outputPath(QStringLiteral("tour-%1mainTill-tillShift-open.png").arg(serverPrefix())));
            faults << captionAndSizeFaults(dialog, QStringLiteral("mainTill-tillShift-open"));
            qobject_cast<QDialog *>(dialog)->reject();
        }
    });
    QTest::keyClick(screen.focusWidget() ? screen.focusWidget() : &screen, Qt::Key_F2);
    QVERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(ScreenTourTest)
#include "tst_screen_tour.moc"
