/*
 * Drives the expenses screen and its add/change dialog by keys, then checks the result in the
 * grid, the database table Hazeneh, the scripted messages and the captured report pages. Each test
 * builds its own scene with four expenses, one of them dated before the current month, and opens a
 * screen on that scene's context. Dialog steps sit in a callback registered before the key that
 * opens the dialog, so they run while that key press is still being handled. The expected lists
 * follow from the fixed date 1405/09/24, so a change to the scene's rows or dates shifts the
 * expectations in several tests.
 */
#include "money/Expenses.h"
#include "money/ui/ExpensesScreen.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/ReportFiles.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Today is 1405/09/24: the screen lists from 1405/09/01.
struct ExpensesScene : AppFixture {
    // The base fixture is constructed before the store member, so db() can be used here. The rows
    // go in before a test creates its screen, which is why they appear in the first listing.
    ExpensesScene() : store(db())
    {
        add("1405/08/30", 900000, "قبض آب آبان");
        add("1405/09/01", 1200000, "قبض برق");
        add("1405/09/05", 25000000, "كرايه مغازه");
        add("1405/09/24", 350000, "قبض گاز");
        // The lambda is called on the spot and its result becomes the session's settings. The shop
        // name set here is the text the print test expects in Memo1.
        session.setSettings([] {
            ShopSettings settings;
            settings.shopName = QStringLiteral("فروشگاه نور");
            return settings;
        }());
    }
    // Unwraps the store's result with value(), so callers get a plain number. Tests that need
    // further rows call it before they build the screen.
    qint64 add(const QString &date, qint64 price, const QString &description)
    {
        return store.add({date, price, description}).value();
    }
    ExpenseStore store;
};

// Reads column 2 in the grid's row order. The columns are 0 for the date, 1 for the amount and 2
// for the description, so comparing this list checks both which rows are shown and their order.
QStringList descriptions(ExpensesScreen &screen)
{
    return gridColumn(&screen, 2);
}

// Makes the row with exactly this description current. The loop does not stop at a match, so of
// two equal descriptions the later row wins, and an absent description leaves the current row as
// it was. Tests therefore use descriptions that are unique in the list.
void selectRow(ExpensesScreen &screen, const QString &description)
{
    auto *grid = screen.findChild<ListGrid *>("grid");
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 2).data().toString() == description)
            grid->setCurrentIndex(grid->model()->index(row, 0));
}

QString currentDescription(ExpensesScreen &screen)
{
    return screen.findChild<ListGrid *>("grid")->currentText(2);
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase, which runs once before them, and
// the slot ending in _data, which supplies the rows for the test of the same name.
class ExpensesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void listsTheMonthWithBothEnds();
    void addByKeys();
    void changeByKeysKeepsTheRow();
    void searchByDescription();
    void deleteAsksAndKeepsThePlace();
    void printsTheListedMonthWithTotals();
    void datesByKeysAndAfterAVisit();
    void typedDateIsStoredAsTyped_data();
    void typedDateIsStoredAsTyped();
};

// The rows of 09/01 and 09/24 lie exactly on the two ends of the range, so finding both proves
// that the ends are included. The row of 08/30 falls one step outside and must be absent.
void ExpensesScreenTest::listsTheMonthWithBothEnds()
{
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    QCOMPARE(screen.windowTitle(), ExpenseTexts::Caption);
    QVERIFY(!(screen.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(screen.findChild<JalaliDateEdit *>("fromDate")->dateText(), QStringLiteral("1405/09/01"));
    QCOMPARE(screen.findChild<JalaliDateEdit *>("toDate")->dateText(), QStringLiteral("1405/09/24"));
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "كرايه مغازه", "قبض گاز"}));
    QCOMPARE(gridColumn(&screen, 0), (QStringList{"1405/09/01", "1405/09/05", "1405/09/24"}));
    QCOMPARE(gridColumn(&screen, 1), (QStringList{"1,200,000", "25,000,000", "350,000"}));
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    screen.grab().save(outputPath("expenses-screen.png"));
    // Esc closes it without a question.
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    QCOMPARE(scene.messages.shown().size(), 0);
}

// Walks the dialog from box to box with Enter, including a refused save, then opens it a second
// time to see what it remembers.
void ExpensesScreenTest::addByKeys()
{
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    bool looked = false;
    // A failed check in this callback returns from the callback alone, not from the test. The flag
    // outside it shows whether the steps were carried through.
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), CommandTexts::Add);
        auto *date = dialog->findChild<JalaliDateEdit *>("date");
        auto *amount = dialog->findChild<AmountEdit *>("amount");
        auto *description = dialog->findChild<QLineEdit *>("description");
        QVERIFY(date->hasFocus());
        QCOMPARE(date->dateText(), QStringLiteral("1405/09/24")); // today at first
        // A date between the rows of 09/05 and 09/24, so the new row must appear third in the list
        // and not at the end.
        date->setDateText("1405/09/10");
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(amount->hasFocus());
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(description->hasFocus());
        typeText(description, "حقوق");
        // Saving without an amount says so and waits in the amount box.
        QTest::keyClick(description, Qt::Key_Return);
        QCOMPARE(scene.messages.lastText(), ExpenseTexts::AmountMissing);
        QVERIFY(amount->hasFocus());
        QVERIFY(dialog->isVisible());
        // Digits are typed without separators and the box groups them itself: 12500000 becomes
        // 12,500,000.
        QTest::keyClicks(amount, "12500000");
        QCOMPARE(amount->text(), QStringLiteral("12,500,000"));
        QTest::keyClick(amount, Qt::Key_Return);
        dialog->grab().save(outputPath("expense-dialog-add.png"));
        // Set before the Enter that saves, so it proves that the checks above passed. That the
        // expense was saved is shown by the list and the query afterwards.
        looked = true;
        QTest::keyClick(description, Qt::Key_Return);
    });
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Insert);
    QVERIFY(looked);
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "كرايه مغازه", "حقوق", "قبض گاز"}));
    QCOMPARE(currentDescription(screen), QStringLiteral("حقوق"));
    // Joins two columns so that one scalar checks both: the price kept as grouped text, and the
    // date 1405/09/10 kept as the digits 14050910.
    QCOMPARE(scalar(scene.db(), "SELECT PriceView || '|' || DD FROM Hazeneh WHERE Sharh = 'حقوق'").toString(),
             QStringLiteral("12,500,000|14050910"));

    // The next add keeps the dialog's last date and starts with empty boxes; Esc in any
    // box leaves without saving.
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->findChild<JalaliDateEdit *>("date")->dateText(), QStringLiteral("1405/09/10"));
        QCOMPARE(dialog->findChild<AmountEdit *>("amount")->text(), QString());
        QCOMPARE(dialog->findChild<QLineEdit *>("description")->text(), QString());
        QTest::keyClicks(dialog->findChild<AmountEdit *>("amount"), "5000");
        QTest::keyClick(dialog->findChild<AmountEdit *>("amount"), Qt::Key_Escape);
    });
    QVERIFY(showActive(&screen));
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Insert);
    // The four rows of the scene and the first add make five. A sixth would mean that Esc had
    // saved the 5000.
    QCOMPARE(scalar(scene.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 5);
}

void ExpensesScreenTest::changeByKeysKeepsTheRow()
{
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    selectRow(screen, "كرايه مغازه");
    // The row's R is read before anything changes, because the date, which a search for the row
    // might use, is altered below. Looking the row up by R later shows that the same record was
    // updated.
    const qint64 r = scalar(scene.db(), "SELECT R FROM Hazeneh WHERE Sharh = 'كرايه مغازه'").toLongLong();
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), CommandTexts::Change);
        auto *amount = dialog->findChild<AmountEdit *>("amount");
        QCOMPARE(dialog->findChild<JalaliDateEdit *>("date")->dateText(), QStringLiteral("1405/09/05"));
        QCOMPARE(amount->text(), QStringLiteral("25,000,000"));
        QCOMPARE(dialog->findChild<QLineEdit *>("description")->text(), QStringLiteral("كرايه مغازه"));
        dialog->grab().save(outputPath("expense-dialog-change.png"));
        // The box opens holding 25,000,000, so it is emptied before the new digits are typed.
        amount->clear();
        QTest::keyClicks(amount, "26000000");
        QTest::keyClick(amount, Qt::Key_Return);
        QTest::keyClick(dialog->findChild<QLineEdit *>("description"), Qt::Key_Return);
    });
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(gridColumn(&screen, 1), (QStringList{"1,200,000", "26,000,000", "350,000"}));
    QCOMPARE(currentDescription(screen), QStringLiteral("كرايه مغازه"));

    // Moved to another month: the same row, its three dates together; this month's list
    // no longer shows it.
    whenModalShown([&](QWidget *dialog) {
        dialog->findChild<JalaliDateEdit *>("date")->setDateText("1405/08/15");
        QTest::keyClick(dialog->findChild<QLineEdit *>("description"), Qt::Key_Return);
    });
    QVERIFY(showActive(&screen));
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Return); // Enter on a row changes it too
    // One date is stored in three forms: the text in DDate, the digits in DD and the value of
    // dateTimeOf in DM. All three must move together, or queries using different columns would
    // disagree about the month.
    QCOMPARE(scalar(scene.db(),
                    QStringLiteral("SELECT DDate || '|' || DD || '|' || DM FROM Hazeneh WHERE R = %1").arg(r))
                 .toString(),
             QStringLiteral("1405/08/15|14050815|") + ExpenseStore::dateTimeOf("1405/08/15"));
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "قبض گاز"}));
    // Still four rows, so the change neither added a copy nor removed the record that left the
    // list.
    QCOMPARE(scalar(scene.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 4);
}

void ExpensesScreenTest::searchByDescription()
{
    ExpensesScene scene;
    scene.add("1405/09/03", 10000, "قبض تلفن");
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    auto *search = screen.findChild<QLineEdit *>("descriptionSearch");
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(search->hasFocus());
    typeText(search, "قبض");
    // Only this range's: the water bill of last month stays out.
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "قبض تلفن", "قبض گاز"}));
    // This continues the text already in the box, making the search "قبض گ". Of the three bills
    // listed, just the gas bill contains that.
    typeText(search, " گ");
    QCOMPARE(descriptions(screen), (QStringList{"قبض گاز"}));
    screen.grab().save(outputPath("expenses-screen-search.png"));
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(grid->hasFocus());
    // Persian kaf and yeh find the stored Arabic ones.
    QTest::keyClick(grid, Qt::Key_F2);
    // Returning to the box by F2 empties it, so the next text starts a new search instead of
    // extending the old one.
    QCOMPARE(search->text(), QString());
    typeText(search, "کرای");
    QCOMPARE(descriptions(screen), (QStringList{"كرايه مغازه"}));
    // A date moved while a search is in force lists that search over the new range.
    screen.findChild<JalaliDateEdit *>("fromDate")->setDateText("1405/08/01");
    QCOMPARE(descriptions(screen), (QStringList{"كرايه مغازه"}));
    // Clearing from code involves no key, and it is the release of a key that runs the search. End
    // is released because it changes no text, so the list is read again with an empty box.
    search->clear();
    QTest::keyRelease(search, Qt::Key_End);
    // With the range now starting at 1405/08/01, the bill of 08/30 comes in as well, and the five
    // rows stand in date order.
    QCOMPARE(descriptions(screen), (QStringList{"قبض آب آبان", "قبض برق", "قبض تلفن", "كرايه مغازه", "قبض گاز"}));
}

void ExpensesScreenTest::deleteAsksAndKeepsThePlace()
{
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    // The last of three rows. Answering No must leave it current, since the second Delete below
    // relies on that and selects nothing again.
    selectRow(screen, "قبض گاز");
    scene.messages.answerNo();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(scene.messages.lastText(), ExpenseTexts::AskDelete);
    QCOMPARE(scene.messages.shown().last().kind, ScriptedMessages::Kind::Deletion);
    QCOMPARE(descriptions(screen).size(), 3);
    // The row before the deleted one's place becomes current.
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "كرايه مغازه"}));
    // Row 2 was deleted, so row 1 becomes current.
    QCOMPARE(currentDescription(screen), QStringLiteral("كرايه مغازه"));
    // Deleting the first row leaves the (new) first row current.
    selectRow(screen, "قبض برق");
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(descriptions(screen), (QStringList{"كرايه مغازه"}));
    QCOMPARE(currentDescription(screen), QStringLiteral("كرايه مغازه"));
    scene.messages.answerYes();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(descriptions(screen), QStringList{});
    // Nothing to delete, change or print on an empty list: no question, no dialog, no preview.
    const qsizetype shown = scene.messages.shown().size();
    // All three commands need a current row or a listed one. The message count taken just before
    // is compared afterwards, because earlier deletions have already left questions in the list.
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.messages.shown().size(), shown);
    QCOMPARE(scene.reports.previews, 0);
    QCOMPARE(scalar(scene.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 1); // last month's
}

void ExpensesScreenTest::printsTheListedMonthWithTotals()
{
    ExpensesScene scene;
    // A month of rent, wages and bills: more than a page.
    qint64 month = 1200000 + 25000000 + 350000;
    for (int i = 0; i < 50; ++i) {
        // Prices run from 150,000 to 640,000 in steps of 10,000. The fifty of them add up to
        // 19,750,000, which with the scene's 26,550,000 gives a month of 46,300,000.
        const qint64 price = 150000 + 10000 * i;
        // The day is i % 20 + 2, so it runs from 02 (i = 0) to 21 (i = 19) and starts over at i =
        // 20. All fifty rows thus stay inside the listed range. Odd and even rows get different
        // descriptions so that the later search can pick out half of them.
        scene.add(QStringLiteral("1405/09/%1").arg(i % 20 + 2, 2, 10, QLatin1Char('0')), price,
                  i % 2 ? QStringLiteral("حمل بار %1").arg(i) : QStringLiteral("پذيرايي %1").arg(i));
        month += price;
    }
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    // A reference to the list that the next preview fills anew, so the checks through it have to
    // come before the second F9.
    const QList<ReportPage> &pages = scene.reports.previewed;
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(pages[0].textsOf("Memo3"), QStringList{" ليست هزينه ها "});
    QCOMPARE(pages[0].textsOf("Memo4"), QStringList{"از تاريخ: 1405/09/01 تا تاريخ: 1405/09/24"});
    QCOMPARE(pages[1].textsOf("Memo5"), QStringList{"صفحه:2"});
    // Totals are carried from page to page: the first page starts from 0, the second starts from
    // the sum the first one ended with, and the last page closes with the sum of the whole month.
    QCOMPARE(pages[0].textsOf("Footer0_2"), QStringList{"0"});
    QCOMPARE(pages[1].textsOf("Footer0_2"), pages[0].textsOf("Footer1_2"));
    QCOMPARE(pages[1].textsOf("Footer2_2"), QStringList{amountText(month)});
    QVERIFY(writePdfAndPictures(pages, "expenses-report"));

    // The rows printed are the rows listed: a search narrows the print too.
    QVERIFY(showActive(&screen));
    QTest::keyClick(grid, Qt::Key_F2);
    typeText(screen.findChild<QLineEdit *>("descriptionSearch"), "حمل");
    QTest::keyClick(grid, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 2);
    // Sums the odd rows, the ones the search finds: 25 rows at 150,000 plus 10,000 times 625, the
    // sum of the odd numbers below 50, which is 10,000,000.
    qint64 carried = 0;
    for (int i = 1; i < 50; i += 2)
        carried += 150000 + 10000 * i;
    QCOMPARE(scene.reports.previewed.last().textsOf("Footer2_2"), QStringList{amountText(carried)});
    // Compares the first six characters and leaves out the number. Rows 1, 21 and 41 share the
    // earliest day, 09/03, so the check does not depend on which of them is printed first.
    QCOMPARE(scene.reports.previewed.first().textsOf("Field1").first().left(6), QStringLiteral("حمل با"));
    // After the preview the screen starts again: no search, this month.
    QCOMPARE(screen.findChild<QLineEdit *>("descriptionSearch")->text(), QString());
    // The fifty rows added here and the scene's three of this month; the one of 08/30 stays out.
    QCOMPARE(descriptions(screen).size(), 53);
}

void ExpensesScreenTest::datesByKeysAndAfterAVisit()
{
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *from = screen.findChild<JalaliDateEdit *>("fromDate");
    auto *to = screen.findChild<JalaliDateEdit *>("toDate");
    auto *grid = screen.findChild<ListGrid *>("grid");
    QTest::keyClick(grid, Qt::Key_F1);
    QVERIFY(from->hasFocus());
    from->setDateText("1405/08/01");
    QCOMPARE(descriptions(screen).first(), QStringLiteral("قبض آب آبان"));
    QVERIFY(from->hasFocus()); // a date changed in its box keeps the focus there
    QTest::keyClick(from, Qt::Key_Return);
    QVERIFY(to->hasFocus());
    // Ctrl pressed on its own steps back to the previous box, the reverse of Enter.
    QTest::keyClick(to, Qt::Key_Control);
    QVERIFY(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Return);
    to->setDateText("1405/09/05");
    QTest::keyClick(to, Qt::Key_Return);
    QVERIFY(grid->hasFocus());
    // The new end date 09/05 is itself included, while the gas bill of 09/24 drops out.
    QCOMPARE(descriptions(screen), (QStringList{"قبض آب آبان", "قبض برق", "كرايه مغازه"}));
    // The next visit starts the range on the first of the month again; the to-date stays.
    screen.reject();
    // The same screen object is shown again, so whatever differs now was reset by showing it and
    // not by constructing it.
    QVERIFY(showActive(&screen));
    QCOMPARE(from->dateText(), QStringLiteral("1405/09/01"));
    QCOMPARE(to->dateText(), QStringLiteral("1405/09/05"));
    QCOMPARE(descriptions(screen), (QStringList{"قبض برق", "كرايه مغازه"}));
}

void ExpensesScreenTest::typedDateIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // typed first and refused, or none
    QTest::addColumn<QString>("stored");
    QTest::newRow("with slashes") << "1405/09/20"
                                  << ""
                                  << "1405/09/20";
    QTest::newRow("without slashes") << "14050912"
                                     << ""
                                     << "1405/09/12";
    // The seventh Jalali month has 30 days, so 1405/07/31 is well formed but no real date.
    QTest::newRow("after a day that does not exist") << "1405/09/21"
                                                     << "1405/07/31"
                                                     << "1405/09/21";
}

// All typed dates lie between 09/01 and 09/24, so the saved expense appears in the screen's
// default list and can be checked there.
void ExpensesScreenTest::typedDateIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, stored);
    ExpensesScene scene;
    ExpensesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    bool saved = false;
    whenModalShown([&](QWidget *dialog) {
        auto *date = dialog->findChild<JalaliDateEdit *>("date");
        auto *amount = dialog->findChild<AmountEdit *>("amount");
        QVERIFY(date->hasFocus());
        if (!refused.isEmpty()) {
            // Nothing is cleared before typing, although the box already holds a date. The typed
            // text has to replace it, both here and again after the refusal.
            QTest::keyClicks(date, refused);
            QTest::keyClick(date, Qt::Key_Return);
            QCOMPARE(scene.messages.lastText(), DateTexts::doesNotExist(refused));
            QVERIFY(date->hasFocus());
        }
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(amount->hasFocus());
        QTest::keyClicks(amount, "75000");
        QTest::keyClick(amount, Qt::Key_Return);
        auto *description = dialog->findChild<QLineEdit *>("description");
        typeText(description, "پيك");
        QTest::keyClick(description, Qt::Key_Return);
        // Stays false if an earlier check ended the callback or if the dialog is still open after
        // the last Enter.
        saved = !dialog->isVisible();
    });
    QTest::keyClick(screen.findChild<ListGrid *>("grid"), Qt::Key_Insert);
    QVERIFY(saved);
    // The refused date accounts for exactly one message; the other rows must save without any.
    QCOMPARE(scene.messages.shown().size(), refused.isEmpty() ? 0 : 1);
    selectRow(screen, "پيك");
    QCOMPARE(currentDescription(screen), QStringLiteral("پيك"));
    QCOMPARE(screen.findChild<ListGrid *>("grid")->currentText(0), stored);
}

// Creates the application object that initTestCase uses through qApp. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ExpensesScreenTest)
#include "tst_expenses_screen.moc"
