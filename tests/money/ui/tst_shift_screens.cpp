// The shift screens by keys: open with a float, cash in and out, the X, the Z close by notes with its right, the
// register.
#include "books/ShiftRows.h"
#include "kernel/Accounts.h"
#include "money/ShiftPrints.h"
#include "money/Shifts.h"
#include "money/ui/ShiftScreens.h"
#include "money/ui/ShiftSettingsGroup.h"
#include "printing/ReportPainter.h"
#include "support/AppFixture.h"
#include "support/ModalDriver.h"
#include "support/ReportFiles.h"
#include "values/Amount.h"
#include "values/Rights.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The till's name is text, not a number. The scene writes it to the settings, and tests hand the
// same one to the screen and the store.
const QString Till = QStringLiteral("2");
const QString Cashier = QStringLiteral("رضا");

// mkpath succeeds on a folder already there, so callers need no order among them. The path has no
// closing slash; the callers add it.
QString shotsFolder()
{
    const QString folder = QStringLiteral("/tmp/shots-shift");
    QDir().mkpath(folder);
    return folder;
}

void shoot(QWidget *window, const QString &name)
{
    // The wait runs the event loop, so that pending layout and painting are done before the
    // picture is taken.
    QTest::qWait(30);
    window->grab().save(shotsFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The base AppFixture is built first, so its database is there for shifts. The settings are
// written in the constructor, ahead of any screen made from the scene.
struct ShiftScene : AppFixture {
    ShiftScene() : shifts(db())
    {
        settings.setValue(ShiftSettings::KeepKey, true);
        settings.setValue(ShiftSettings::NameKey, Till);
        settings.setValue(ShiftSettings::FloatKey, 500000);
        session.setSettings([] {
            ShopSettings shop;
            shop.shopName = QStringLiteral("فروشگاه نور");
            return shop;
        }());
    }
    // The tests' own way into the books: it opens shifts without the screen and reads back what
    // the screen has stored.
    Shifts shifts;
};

// The screen active again (a dialog over it has gone), then the key on it; action acts on the
// window the key opens.
void press(QWidget *screen, int key, std::function<void(QWidget *)> action = {})
{
    QApplication::setActiveWindow(screen);
    // A failed QVERIFY returns from this helper alone; the failure is recorded, but the calling
    // test runs on.
    QVERIFY(QTest::qWaitForWindowActive(screen));
    if (action)
        whenModalShown(std::move(action));
    // focusWidget() is null while no child has the focus, so the key then goes to the screen
    // itself. The action is registered before the key, because the dialog comes up while the key
    // is handled.
    QWidget *target = screen->focusWidget() ? screen->focusWidget() : screen;
    QTest::keyClick(target, Qt::Key(key));
}

// A cell's text as read: without the mark that sets a number left to right.
QString shown(const QTableWidgetItem *item)
{
    // text() hands back a copy, so the cell keeps its mark. The mark is invisible but would make a
    // comparison with amountText() fail.
    return item->text().remove(QChar(0x200E));
}

// Types into a dialog's box and presses Enter there, as the cashier does.
void typeAndEnter(QWidget *dialog, const char *box, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(box);
    QVERIFY2(edit, box);
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The notes' counts typed in the Z's table, row by row from the largest note.
void countNotes(QWidget *dialog, const QStringList &counts)
{
    // Column 1 takes the counts. With notes of 2,000,000, 1,000,000, 500,000 and 200,000 in the
    // first rows, three blanks and a "2" mean two notes of 200,000. There may be no more counts
    // than rows, since item() is null past the end.
    auto *notes = dialog->findChild<QTableWidget *>("notes");
    for (int row = 0; row < counts.size(); ++row)
        notes->item(row, 1)->setText(counts.at(row));
}

} // namespace

// The tests build their own fixtures, so none leans on what another has stored. A slot ending in
// _data supplies the rows that its namesake reads with QFETCH.
class ShiftScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void aShiftByKeysFromOpenToZ();
    void refusedStepsSayWhyAndStoreNothing_data();
    void refusedStepsSayWhyAndStoreNothing();
    void theCloseAsksForItsRight_data();
    void theCloseAsksForItsRight();
    void theRegisterSearchesAndPrints();
    void theSettingsGroupKeepsTheTillsChoice();
    void aTillThatPrintsRawGetsItsXOnTheRoll_data();
    void aTillThatPrintsRawGetsItsXOnTheRoll();
};

// The steps build on each other: the amounts stored by F2, F3 and F4 make the sum that the X and
// the Z are checked against.
void ShiftScreensTest::aShiftByKeysFromOpenToZ()
{
    ShiftScene scene;
    ShiftScreen screen(scene.context, Till);
    QVERIFY(showActive(&screen));
    shoot(&screen, QStringLiteral("shift-none"));
    QCOMPARE(screen.findChild<QLabel *>("state")->text(), ShiftScreenTexts::NoShift.arg(Till));

    press(&screen, Qt::Key_F2, [](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("openShiftDialog"));
        // The float from the settings is only an offer; 400,000 is typed over it, and that is what
        // must be stored.
        QCOMPARE(dialog->findChild<QLineEdit *>("float")->text(), amountText(500000));
        shoot(dialog, QStringLiteral("shift-open"));
        typeAndEnter(dialog, "float", QStringLiteral("400,000"));
    });
    const std::optional<ShiftRow> shift = scene.shifts.openShift(Till);
    QVERIFY(shift);
    QCOMPARE(shift->openingFloat, qint64(400000));
    QCOMPARE(shift->day, scene.session.today());

    press(&screen, Qt::Key_F3, [](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("cashInDialog"));
        // Filled before the reason, because Enter in the reason box sends the dialog.
        dialog->findChild<QLineEdit *>("amount")->setText(QStringLiteral("150000"));
        shoot(dialog, QStringLiteral("shift-cash-in"));
        typeAndEnter(dialog, "reason", QStringLiteral("پول خرد از بانك"));
    });
    press(&screen, Qt::Key_F4, [](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("cashOutDialog"));
        dialog->findChild<QLineEdit *>("amount")->setText(QStringLiteral("50000"));
        typeAndEnter(dialog, "reason", QStringLiteral("به گاوصندوق"));
    });
    // 400,000 float + 150,000 in − 50,000 out = 500,000. That it equals the float offered by the
    // settings is chance; that offer was overtyped.
    const ShiftFigures figures = scene.shifts.current(Till).value();
    QCOMPARE(figures.cashIn, qint64(150000));
    QCOMPARE(figures.cashOut, qint64(50000));
    QCOMPARE(figures.expectedCash, qint64(500000));
    auto *table = screen.findChild<QTableWidget *>("figures");
    // The name in column 0 is checked first, so that a moved row is told apart from a wrong
    // amount.
    QCOMPARE(table->item(6, 0)->text(), ShiftPrintTexts::Expected);
    QCOMPARE(shown(table->item(6, 1)), amountText(500000));
    shoot(&screen, QStringLiteral("shift-x"));

    // The X printed, without a preview.
    scene.messages.answerNo();
    press(&screen, Qt::Key_F5);
    QCOMPARE(scene.reports.printed.first().textsOf("Memo3"), QStringList{ShiftPrintTexts::XTitle.arg(Till)});
    // An X leaves the shift open, and the close below depends on that.
    QVERIFY(scene.shifts.openShift(Till));

    // The Z: two 200,000 notes and one of 100,000 less than expected, with the reason.
    scene.messages.answerYes(); // print the Z
    scene.messages.answerNo();  // no preview
    press(&screen, Qt::Key_F10, [](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("zCloseDialog"));
        QCOMPARE(dialog->findChild<QLabel *>("expected")->text(), ShiftScreenTexts::Expected.arg(amountText(500000)));
        // 2 × 200,000 = 400,000 counted, less 500,000 expected, gives the −100,000 that the label
        // shows before anything is saved.
        countNotes(dialog, {"", "", "", "2"});
        QCOMPARE(dialog->findChild<QLabel *>("difference")->text(),
                 ShiftScreenTexts::Difference.arg(amountText(-100000)));
        dialog->findChild<QLineEdit *>("batch")->setText(QStringLiteral("0"));
        dialog->findChild<QLineEdit *>("reason")->setText(QStringLiteral("اسكناس پاره"));
        shoot(dialog, QStringLiteral("shift-z"));
        dialog->findChild<QPushButton *>("save")->click();
    });
    QVERIFY(!scene.shifts.openShift(Till));
    const QList<ZCloseRow> closes = scene.shifts.closes({});
    QCOMPARE(closes.size(), 1);
    QCOMPARE(closes.first().counted, qint64(400000));
    QCOMPARE(closes.first().difference, qint64(-100000));
    QCOMPARE(closes.first().reason, QStringLiteral("اسكناس پاره"));
    // The three rows left blank leave no trace in the stored text.
    QCOMPARE(closes.first().counts, QStringLiteral("200000×2"));
    QCOMPARE(closes.first().cashier, scene.session.currentUser());
    const QList<ReportPage> &z = scene.reports.printed;
    // Chained arg() calls fill the lowest place first, so the Z's number goes in before the till.
    // The printed pages now start with the Z, no longer with the X.
    QCOMPARE(z.first().textsOf("Memo3"), QStringList{ShiftPrintTexts::ZTitle.arg(closes.first().number).arg(Till)});
    // The notes counted are on the Z, each with what it comes to.
    const QStringList items = z.first().textsOf("Field0");
    // Field0 and Field1 are read as parallel columns: the index found among the names picks the
    // amount of the same row. A missing row gives -1, which is caught before at() is called with
    // it.
    const qsizetype notes = items.indexOf(ShiftPrintTexts::NotesCounted.arg(amountText(200000)).arg(2));
    QVERIFY2(notes >= 0, qPrintable(items.join('|')));
    QCOMPARE(z.first().textsOf("Field1").at(notes), amountText(400000));
    // The total follows the one note line directly, so notes without a count get no row.
    QCOMPARE(items.at(notes + 1), ShiftPrintTexts::Counted);
    QVERIFY(ReportPainter::writePdf(z, shotsFolder() + QStringLiteral("/z-a5.pdf")));
    QCOMPARE(screen.findChild<QLabel *>("state")->text(), ShiftScreenTexts::NoShift.arg(Till));
}

// Each row breaks one rule and keeps the others, so the message can come from that rule alone. The
// first message rests on the 600,000 float the test opens with: 700,000 out would leave the drawer
// 100,000 short.
void ShiftScreensTest::refusedStepsSayWhyAndStoreNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::newRow("cash out beyond the drawer")
        << int(Qt::Key_F4) << "700000"
        << "بانك" << ShiftTexts::BelowZero.arg(Till, amountText(600000), amountText(700000));
    QTest::newRow("no reason") << int(Qt::Key_F3) << "1000"
                               << "" << ShiftTexts::MovementReason;
    QTest::newRow("no amount") << int(Qt::Key_F3) << ""
                               << "تنخواه" << ShiftTexts::MovementNotPositive;
}

void ShiftScreensTest::refusedStepsSayWhyAndStoreNothing()
{
    QFETCH(int, key);
    QFETCH(QString, amount);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    ShiftScene scene;
    // Opened through the store, so that the case does not depend on the open dialog. The time and
    // cashier given here come back in the last message.
    QVERIFY(scene.shifts.open(Till, Cashier, "1405/09/24", "08:00", 600000));
    const QString before = tableRows(scene.db(), "ShiftEntries");
    ShiftScreen screen(scene.context, Till);
    QVERIFY(showActive(&screen));
    // The checks run inside the action, while the dialog is still up; after press() there is none
    // left to look at.
    press(&screen, int(key), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("amount")->setText(amount);
        typeAndEnter(dialog, "reason", reason);
        // Refused: the dialog stays with what was typed, and is left by Esc.
        QVERIFY(dialog->isVisible());
        QCOMPARE(scene.messages.lastText(), message);
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    QCOMPARE(tableRows(scene.db(), "ShiftEntries"), before);
    // A second shift on the same till, and a close with no count for a difference.
    press(&screen, Qt::Key_F2);
    // F2 was pressed without an action, since an open shift is answered by a message and not by
    // the open dialog.
    QCOMPARE(scene.messages.lastText(), ShiftTexts::AlreadyOpen.arg(Till, "08:00", Cashier));
}

void ShiftScreensTest::theCloseAsksForItsRight_data()
{
    QTest::addColumn<bool>("supervisor");
    QTest::newRow("refused") << false;
    QTest::newRow("the owner allows it") << true;
}

void ShiftScreensTest::theCloseAsksForItsRight()
{
    QFETCH(bool, supervisor);
    ShiftScene scene;
    // The right is taken out of both the stored account and the session, so the case holds
    // whatever the role has by default.
    QVERIFY(Accounts(scene.db(), AppFixture::kLegacyShift)
                .create(Cashier, "r", RightSet::of(Role::Cashier).with(Right::CloseShift, false))
                .ok());
    scene.session.setCurrentUser(Cashier);
    scene.session.setRights(RightSet::of(Role::Cashier).with(Right::CloseShift, false));
    QVERIFY(scene.shifts.open(Till, Cashier, "1405/09/24", "08:00", 0));
    ShiftScreen screen(scene.context, Till);
    QVERIFY(showActive(&screen));
    // One value both answers the question and tells what to expect: No ends the close there, Yes
    // leads to the supervisor's dialog.
    scene.messages.answer(supervisor);
    bool zShown = false;
    if (supervisor) {
        whenModalShown([&zShown](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("supervisorDialog"));
            dialog->findChild<QLineEdit *>("supervisorName")->setText(AppFixture::Admin);
            dialog->findChild<QLineEdit *>("supervisorPassword")->setText(AppFixture::AdminPassword);
            // Registered inside the first action and before the click, because the Z dialog comes
            // up as a result of the confirmation.
            whenModalShown([&zShown](QWidget *z) {
                zShown = z->objectName() == QLatin1String("zCloseDialog");
                // The Z is left unsaved, so the shift stays open in both rows and one final check
                // serves them.
                qobject_cast<QDialog *>(z)->reject();
            });
            dialog->findChild<QPushButton *>("confirm")->click();
        });
    }
    press(&screen, Qt::Key_F10);
    QCOMPARE(scene.messages.shown().first().text, RightTexts::askOverride({Right::CloseShift}));
    QCOMPARE(zShown, supervisor);
    QVERIFY(scene.shifts.openShift(Till));
}

void ShiftScreensTest::theRegisterSearchesAndPrints()
{
    ShiftScene scene;
    // Till 1 has two closes and the cashier searched for has two, but only the third close matches
    // both.
    const QList<std::tuple<QString, QString, QString, qint64>> days{
        {"1", "مريم", "1405/09/20", 0}, {"2", "علي", "1405/09/22", 5000}, {"1", "علي", "1405/09/24", -2000}};
    for (const auto &[till, cashier, day, difference] : days) {
        QVERIFY(scene.shifts.open(till, cashier, day, "08:00", 100000));
        // No cash moves in these shifts, so a count of 100,000 + difference against the 100,000
        // float yields just that difference. A reason goes along where it is not zero.
        QVERIFY(scene.shifts.close(till, ZCount{100000 + difference, {}, 0, difference ? "شمارش" : ""}, "20:00"));
    }
    ZRegisterScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    auto *list = screen.findChild<QTableWidget *>("closes");
    QCOMPARE(list->rowCount(), 3);
    // 0 + 5,000 − 2,000 = 3,000: the differences are summed with their signs.
    QCOMPARE(screen.findChild<QLabel *>("totals")->text(),
             ShiftScreenTexts::RegisterTotals.arg(3).arg(amountText(3000)));
    shoot(&screen, QStringLiteral("z-register"));
    // By cashier, typed and searched by Enter.
    typeAndEnter(&screen, "cashier", QStringLiteral("علي"));
    QCOMPARE(list->rowCount(), 2);
    // The cashier's name is still in its box, so the till narrows that search further. No Enter is
    // pressed here, hence the call to search().
    screen.findChild<QLineEdit *>("till")->setText(QStringLiteral("1"));
    screen.search();
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("1405/09/24"));
    QCOMPARE(shown(list->item(0, 6)), amountText(-2000));
    // Enter on the row prints its Z.
    scene.messages.answerNo();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    // The title carries the close's own number, 3, though its row is the first in the searched
    // list.
    QCOMPARE(scene.reports.printed.first().textsOf("Memo3"), QStringList{ShiftPrintTexts::ZTitle.arg(3).arg("1")});
    // F9 prints the list as it is searched; all of them, with the differences summed.
    screen.findChild<QLineEdit *>("till")->clear();
    screen.findChild<QLineEdit *>("cashier")->clear();
    screen.search();
    scene.messages.answerNo();
    QTest::keyClick(list, Qt::Key_F9);
    const ReportPage &page = scene.reports.printed.first();
    QCOMPARE(page.textsOf("Memo3"), QStringList{ShiftPrintTexts::RegisterTitle});
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "2", "3"}));
    QCOMPARE(page.textsOf("Field6"), (QStringList{"0", "5,000", "-2,000"}));
    QVERIFY(ReportPainter::writePdf(scene.reports.printed, shotsFolder() + QStringLiteral("/z-register.pdf")));
}

void ShiftScreensTest::aTillThatPrintsRawGetsItsXOnTheRoll_data()
{
    QTest::addColumn<bool>("printerAnswers");
    QTest::newRow("printed") << true;
    QTest::newRow("printer off") << false;
}

void ShiftScreensTest::aTillThatPrintsRawGetsItsXOnTheRoll()
{
    QFETCH(bool, printerAnswers);
    ShiftScene scene;
    QVERIFY(scene.shifts.open(Till, scene.session.currentUser(), scene.session.today(), "08:00", 100000));
    ShiftScreen screen(scene.context, Till);
    QList<ReportPage> sent;
    // The pages are kept before the answer is given, so the checks on them hold for the failing
    // printer too. The 80 is found again as the page's width.
    screen.setRollPrinter(ShiftRollPrinter{80, [&](const QList<ReportPage> &pages) {
                                               sent = pages;
                                               return printerAnswers ? succeeded()
                                                                     : failed(QStringLiteral("چاپگر خاموش است"));
                                           }});
    QVERIFY(showActive(&screen));
    // No question of a preview: the roll is the till's printer.
    press(&screen, Qt::Key_F5);
    // The X must not go to the report printer as well, not even when the roll printer fails.
    QVERIFY(scene.reports.printed.isEmpty());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().paper.width(), 80.0);
    QCOMPARE(sent.first().textsOf("Memo3"), QStringList{ShiftPrintTexts::XTitle.arg(Till)});
    // One page as long as its rows: no page number beside the cashier's line.
    QVERIFY(sent.first().textsOf("Memo5").isEmpty());
    // A failure reaches the cashier in the printer's own words; after a success no message has
    // been shown, hence the empty text.
    QCOMPARE(scene.messages.lastText(), printerAnswers ? QString() : QStringLiteral("چاپگر خاموش است"));
}

void ShiftScreensTest::theSettingsGroupKeepsTheTillsChoice()
{
    // The plain fixture, as ShiftScene would already have written the shift settings, and the
    // first checks are of the defaults.
    AppFixture app;
    ShiftSettingsGroup group;
    group.load(app.settings);
    QVERIFY(!group.findChild<QCheckBox *>("keepShifts")->isChecked());
    QCOMPARE(group.findChild<QLineEdit *>("shiftNotes")->text(),
             QStringLiteral("2000000 1000000 500000 200000 100000 50000 20000 10000 5000"));
    group.findChild<QCheckBox *>("keepShifts")->setChecked(true);
    // The spaces are there to be trimmed: keptTill() below returns the name without them.
    group.findChild<QLineEdit *>("tillName")->setText(QStringLiteral(" پيشخوان "));
    group.findChild<QLineEdit *>("shiftFloat")->setText(QStringLiteral("300,000"));
    // The number in Persian digits is accepted, so the message names the last word alone.
    group.findChild<QLineEdit *>("shiftNotes")->setText(QStringLiteral("1000000 ۵۰۰۰۰۰ نيم"));
    QCOMPARE(group.problem(), std::optional<QString>(ShiftSettingsTexts::BadNote.arg("نيم")));
    group.findChild<QLineEdit *>("shiftNotes")->setText(QStringLiteral("1000000 ۵۰۰۰۰۰"));
    QCOMPARE(group.problem(), std::nullopt);
    group.resize(group.sizeHint());
    group.grab().save(shotsFolder() + QStringLiteral("/shift-settings.png"));
    group.save(app.settings);
    QCOMPARE(ShiftSettings::keptTill(app.settings), std::optional<QString>(QStringLiteral("پيشخوان")));
    QCOMPARE(ShiftSettings::offeredFloat(app.settings), qint64(300000));
    // Both ways of writing digits come back as plain numbers, in the order typed.
    QCOMPARE(denominations(app.settings.value(DenominationsKey).toString()), (QList<qint64>{1000000, 500000}));
}

// QTEST_MAIN sets up the QApplication that widgets need. The moc include follows because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ShiftScreensTest)
#include "tst_shift_screens.moc"
