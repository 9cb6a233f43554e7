// The help: Shift+F1 from a screen opens its page, every page is reachable and says
// something, and the help is searched with the name searches' folding.
#include "help/ui/HelpWindow.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace bazarnova;
using namespace bazarnova::test;

// Qt Test runs each private slot as a test, feeding it the rows of the slot of the same name
// ending in _data where there is one. The tests build their own windows and share only what
// initTestCase installs on the application.
class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the tests. The help key is installed on the application, as the window
        // that the Shift+F1 test builds is a plain QDialog with no key handling of its own.
        applyApplicationLook(*qApp);
        installHelpKey(*qApp);
    }
    void shiftF1OpensTheScreensPage_data();
    void shiftF1OpensTheScreensPage();
    void everyPageLinksBackAndIsLinked();
    void searchFindsPages_data();
    void searchFindsPages();
};

void HelpWindowTest::shiftF1OpensTheScreensPage_data()
{
    // The name given to the screen, and the help page expected for it, which also names the saved
    // picture.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("page");
    QTest::newRow("a register") << "invoiceRegister"
                                << "invoiceRegister";
    QTest::newRow("the goods list shares its group's page") << "goodsListScreen"
                                                            << "groupsScreen";
    QTest::newRow("the backup screen") << "backupRestoreScreen"
                                       << "backup";
    // An unknown screen name must fall back to the contents page rather than open nothing.
    QTest::newRow("a screen without a page: the contents") << "someNewScreen"
                                                           << "index";
}

void HelpWindowTest::shiftF1OpensTheScreensPage()
{
    QFETCH(QString, screen);
    QFETCH(QString, page);
    QDialog window;
    setUpScreen(&window, screen, QStringLiteral("صفحه"));
    // The key goes to a child that has the focus, not to the window, so the page has to be found
    // from inside the screen.
    auto *box = new QLineEdit(&window);
    QVERIFY(showActive(&window));
    box->setFocus();
    QString shown;
    QString title;
    // Set up before the key press, because the help is modal and has to be read and closed while
    // that press is still being handled. If no help opens, shown stays empty and the comparison
    // after the press fails.
    whenModalShown([&](QWidget *modal) {
        auto *help = qobject_cast<HelpWindow *>(modal);
        QVERIFY(help);
        shown = help->currentPage();
        title = help->windowTitle();
        help->grab().save(outputPath(QStringLiteral("help-%1.png").arg(page)));
        help->reject();
    });
    QTest::keyClick(box, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(shown, page);
    QVERIFY(title.startsWith(HelpTexts::Title));
    // F1 alone stays the screen's: no help (one that opened would be closed and seen).
    bool openedByF1 = false;
    // A zero timer fires at the next turn of an event loop: inside the help's own loop if F1
    // opened one, otherwise in the qWait below, which must come before openedByF1 is checked.
    QTimer::singleShot(0, [&] {
        if (auto *help = qobject_cast<HelpWindow *>(QApplication::activeModalWidget())) {
            openedByF1 = true;
            help->reject();
        }
    });
    QTest::keyClick(box, Qt::Key_F1);
    QTest::qWait(20);
    QVERIFY(!openedByF1);
}

void HelpWindowTest::everyPageLinksBackAndIsLinked()
{
    const QStringList pages = helpPages();
    QVERIFY(pages.size() >= 15);
    for (const char *needed : {"index", "first-day", "backup", "year-end", "network", "mainMenu"})
        QVERIFY2(pages.contains(QLatin1String(needed)), needed);
    HelpWindow help(QStringLiteral("index"));
    auto *browser = help.findChild<QTextBrowser *>(QStringLiteral("helpPage"));
    // Copied before the loop, since setSource replaces the contents page in the same browser.
    const QString contents = browser->toHtml();
    for (const QString &page : pages) {
        help.findChild<QTextBrowser *>()->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(page)));
        // More than 60 characters of plain text are required, so a page that loads empty fails
        // even though its name is listed.
        QVERIFY2(browser->toPlainText().size() > 60, qPrintable(page));
        QVERIFY2(browser->toHtml().contains(QStringLiteral("index.html")), qPrintable(page));
        // Only the check for being listed in the contents skips the index; the length and the
        // index.html link are required of it too.
        if (page != QLatin1String("index"))
            QVERIFY2(contents.contains(page + QStringLiteral(".html")), qPrintable(page + " is not in the contents"));
    }
}

void HelpWindowTest::searchFindsPages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // a page among the results, or none
    QTest::newRow("a word") << "بارکد"
                            << "groupsScreen";
    QTest::newRow("half-space typed as a blank") << "نیم فاصله"
                                                 << "keys";
    // The typed word carries the Arabic yeh (U+064A), where Persian text uses U+06CC.
    QTest::newRow("Arabic yeh and kaf") << "پشتيبان"
                                        << "backup";
    QTest::newRow("a key") << "Shift+F1"
                           << "index";
    // An empty page name selects the other branch of the test, which expects the nothing-found
    // text with the typed word in it.
    QTest::newRow("nothing") << "زرافه"
                             << "";
}

void HelpWindowTest::searchFindsPages()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    HelpWindow help(QStringLiteral("index"));
    auto *search = help.findChild<QLineEdit *>(QStringLiteral("helpSearch"));
    search->setText(typed);
    // Setting the text is not enough for the test: Return is pressed, and the results then count
    // as a page of their own, called search.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(help.currentPage(), QStringLiteral("search"));
    // Read as HTML, because the page's file name stands in the link's target and not in the
    // visible text. Other pages may be among the results as well.
    const QString results = help.findChild<QTextBrowser *>()->toHtml();
    if (found.isEmpty())
        QVERIFY(results.contains(HelpTexts::NothingFound.arg(typed)));
    else
        QVERIFY2(results.contains(found + QStringLiteral(".html")), qPrintable(results));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
