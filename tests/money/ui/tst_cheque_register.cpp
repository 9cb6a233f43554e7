#include "money/ui/ChequeFilterScreen.h"
#include "money/ui/ChequeRegister.h"
#include "money/ui/PaymentDialog.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/MoneyScene.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Today is 1405/09/24. Cheques numbered by their day: due yesterday (100), today (200,
// and 120 which settles an invoice), tomorrow (201) and next month (300).
struct ChequeScene : MoneyScene {
    ChequeScene()
    {
        addCheque(1, "1405/09/23", 1000, "100", "علي رضايي");
        addCheque(2, "1405/09/24", 2000, "200", "مريم احمدي");
        addCheque(3, "1405/09/25", 3000, "201", "علی رضوي");
        addCheque(4, "1405/10/01", 4000, "300", "حسن كريمي");
        addCheque(5, "1405/09/24", 5000, "120", "حسين نوري", 1);
    }
};

// The cheque numbers a register shows, in its order.
QStringList numbersShown(QWidget *screen)
{
    auto *grid = screen->findChild<ListGrid *>("grid");
    QStringList numbers;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        numbers << grid->model()->index(row, 2).data().toString();
    return numbers;
}

// A key in the window, made active first as the window manager does when a window
// over it closes (the offscreen platform leaves no window active then).
void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key, modifiers);
}

// Types into a search box as a user does: the text, then the key released searches.
void search(QWidget *screen, const char *box, const QString &text)
{
    auto *edit = screen->findChild<QLineEdit *>(box);
    edit->setFocus();
    edit->clear();
    edit->insert(text);
    QTest::keyRelease(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class ChequeRegisterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void theFilterChoosesTheView_data();
    void theFilterChoosesTheView();
    void searchesStayWithinTheView();
    void addingCheques();
    void deletingCheques();
    void printingTheList();
};

void ChequeRegisterTest::theFilterChoosesTheView_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("due today") << 0 << "چك هاي روز" << QStringList{"200", "120"};
    QTest::newRow("already due") << 1 << "چك هاي گذشته" << QStringList{"100"};
    QTest::newRow("to come") << 2 << "چك هاي آينده" << QStringList{"201", "300"};
    QTest::newRow("all") << 3 << "كل چك ها" << QStringList{"100", "200", "120", "201", "300"};
}

void ChequeRegisterTest::theFilterChoosesTheView()
{
    QFETCH(int, downs);
    QFETCH(QString, caption);
    QFETCH(QStringList, numbers);
    ChequeScene scene;
    ChequeFilterScreen filter(scene.context);
    QVERIFY(showActive(&filter));
    QCOMPARE(filter.windowTitle(), QStringLiteral("چك"));
    auto *views = filter.findChild<QListWidget *>("views");
    QVERIFY(views->hasFocus());
    QCOMPARE(views->currentRow(), 0);
    QTest::keyClick(views, Qt::Key_A); // typed keys choose nothing
    QCOMPARE(views->currentRow(), 0);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(views, Qt::Key_Down);
    if (downs == 0)
        QVERIFY(filter.grab().save(outputPath("cheque-filter.png")));
    QStringList shown;
    QString title;
    whenModalShown([&](QWidget *chequeRegister) {
        title = chequeRegister->windowTitle();
        shown = numbersShown(chequeRegister);
        QVERIFY(chequeRegister->findChild<ListGrid *>("grid")->hasFocus());
        if (downs == 3)
            QVERIFY(chequeRegister->grab().save(outputPath("cheque-register.png")));
        press(chequeRegister, Qt::Key_Escape);
    });
    QTest::keyClick(views, Qt::Key_Return);
    QCOMPARE(title, caption);
    QCOMPARE(shown, numbers);
    // Back on the filter, the first view chosen again; Esc closes it.
    QVERIFY(filter.isVisible());
    QCOMPARE(views->currentRow(), 0);
    QTest::keyClick(views, Qt::Key_Escape);
    QVERIFY(!filter.isVisible());
}

void ChequeRegisterTest::searchesStayWithinTheView()
{
    ChequeScene scene;
    ChequeRegister screen(scene.context, ChequeView::OfDay, ChequeRegisterTexts::OfDay);
    QVERIFY(showActive(&screen));
    QCOMPARE(numbersShown(&screen), (QStringList{"200", "120"}));
    // The date box moved to another day lists that day, and a search finds its cheques.
    screen.findChild<JalaliDateEdit *>("day")->setDateText("1405/10/01");
    QCOMPARE(numbersShown(&screen), QStringList{"300"});
    search(&screen, "numberSearch", "3");
    QCOMPARE(numbersShown(&screen), QStringList{"300"});
    search(&screen, "numberSearch", "1");
    QCOMPARE(numbersShown(&screen), QStringList{});
    // Enter in a search box goes to the list; F3 empties the boxes for the owner search.
    press(&screen, Qt::Key_Return);
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());
    press(&screen, Qt::Key_F3);
    QVERIFY(screen.findChild<QLineEdit *>("numberSearch")->text().isEmpty());
    QVERIFY(screen.findChild<QLineEdit *>("ownerSearch")->hasFocus());
    screen.findChild<JalaliDateEdit *>("day")->setDateText("1405/09/24");
    search(&screen, "ownerSearch", "حس");
    QCOMPARE(numbersShown(&screen), QStringList{"120"});
    // F1 empties them and goes to the date box; Enter there lists the view again.
    press(&screen, Qt::Key_F1);
    QVERIFY(screen.findChild<QLineEdit *>("ownerSearch")->text().isEmpty());
    QVERIFY(screen.findChild<JalaliDateEdit *>("day")->hasFocus());
    press(&screen, Qt::Key_Return);
    QCOMPARE(numbersShown(&screen), (QStringList{"200", "120"}));
    QVERIFY(screen.findChild<ListGrid *>("grid")->hasFocus());

    // All cheques: a search looks over every day.
    ChequeRegister all(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&all));
    search(&all, "numberSearch", "1");
    QCOMPARE(numbersShown(&all), (QStringList{"100", "120"}));
    press(&all, Qt::Key_F2);
    QVERIFY(all.findChild<QLineEdit *>("numberSearch")->hasFocus());
    search(&all, "ownerSearch", "علي");
    QCOMPARE(numbersShown(&all), (QStringList{"100", "201"}));
}

void ChequeRegisterTest::addingCheques()
{
    ChequeScene scene;
    ChequeRegister screen(scene.context, ChequeView::Future, ChequeRegisterTexts::Future);
    QVERIFY(showActive(&screen));
    whenModalShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("افزودن"));
        auto *direction = dialog->findChild<QComboBox *>("direction");
        auto *number = dialog->findChild<QLineEdit *>("number");
        auto *amount = dialog->findChild<QLineEdit *>("amount");
        QVERIFY(direction->hasFocus());
        QCOMPARE(direction->currentText(), QStringLiteral("صادره"));
        QTest::keyClick(direction, Qt::Key_A); // select-only
        QCOMPARE(direction->currentText(), QStringLiteral("صادره"));
        press(dialog, Qt::Key_Return);
        typeText(dialog->focusWidget(), "رضا نوري");
        press(dialog, Qt::Key_Return); // → date
        dialog->findChild<JalaliDateEdit *>("date")->setDateText("1405/11/05");
        press(dialog, Qt::Key_Return); // → number, its "0" selected
        QVERIFY(number->hasFocus());
        QCOMPARE(number->selectedText(), QStringLiteral("0"));
        number->clear();
        press(dialog, Qt::Key_Return); // an empty number box keeps the focus
        QVERIFY(number->hasFocus());
        typeText(number, "0");
        press(dialog, Qt::Key_Return);
        QVERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), QStringLiteral("0"));
        typeText(amount, "15000");
        press(dialog, Qt::Key_Return);
        QVERIFY(dialog->grab().save(outputPath("cheque-dialog.png")));
        press(dialog, Qt::Key_Return); // saves: a number 0 is refused
        QCOMPARE(scene.messages.lastText(), ChequeTexts::EnterCorrectly);
        QVERIFY(dialog->isVisible());
        QVERIFY(number->hasFocus());
        typeText(number, "9876");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    press(&screen, Qt::Key_Insert);
    QCOMPARE(numbersShown(&screen), (QStringList{"201", "300", "9876"}));
    QCOMPARE(scene.value("SELECT AD FROM CheckBank WHERE NumCh = '9876'").toInt(), 2);
    QCOMPARE(scene.value("SELECT R FROM CheckBank WHERE NumCh = '9876'").toInt(), 6);
    QCOMPARE(scene.value("SELECT NF_Ch FROM CheckBank WHERE NumCh = '9876'").toString(), QStringLiteral("رضا نوري"));
    QCOMPARE(scene.value("SELECT Dc FROM CheckBank WHERE NumCh = '9876'").toInt(), 14051105);
    QCOMPARE(scene.value("SELECT PricedView FROM CheckBank WHERE NumCh = '9876'").toString(), QStringLiteral("15,000"));

    // The next cheque of the same visit starts with the type and date of this one; the
    // Ctrl key walks back, and Esc leaves without saving.
    whenModalShown([&](QWidget *dialog) {
        auto *direction = dialog->findChild<QComboBox *>("direction");
        QCOMPARE(dialog->findChild<JalaliDateEdit *>("date")->dateText(), QStringLiteral("1405/11/05"));
        QCOMPARE(direction->currentText(), QStringLiteral("صادره"));
        QCOMPARE(dialog->findChild<QLineEdit *>("owner")->text(), QString());
        QCOMPARE(dialog->findChild<QLineEdit *>("number")->text(), QStringLiteral("0"));
        press(dialog, Qt::Key_Return);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Control);
        QVERIFY(direction->hasFocus());
        press(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    press(&screen, Qt::Key_Insert);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM CheckBank").toInt(), 6);
}

void ChequeRegisterTest::deletingCheques()
{
    ChequeScene scene;
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<ListGrid *>("grid");
    // A cheque of a settlement goes only with its payment.
    grid->selectRow(2);
    press(&screen, Qt::Key_Delete);
    QCOMPARE(scene.messages.lastText(), ChequeTexts::DeleteThroughSettlement);
    QCOMPARE(scene.messages.shown().size(), 1);
    // No to the question keeps it.
    grid->selectRow(3);
    scene.messages.answerNo();
    press(&screen, Qt::Key_Delete);
    QCOMPARE(scene.messages.shown().last().kind, ScriptedMessages::Kind::Deletion);
    QCOMPARE(numbersShown(&screen).size(), 5);
    // Yes: gone, and the row before it is current.
    scene.messages.answerYes();
    press(&screen, Qt::Key_Delete);
    QCOMPARE(numbersShown(&screen), (QStringList{"100", "200", "120", "300"}));
    QCOMPARE(grid->currentIndex().row(), 2);
    // The first row deleted leaves the first row current.
    grid->selectRow(0);
    scene.messages.answerYes();
    press(&screen, Qt::Key_Delete);
    QCOMPARE(numbersShown(&screen), (QStringList{"200", "120", "300"}));
    QCOMPARE(grid->currentIndex().row(), 0);
}

void ChequeRegisterTest::printingTheList()
{
    ChequeScene scene;
    scene.exec("UPDATE Settings SET CompanyName = 'فروشگاه نور'");
    ShopSettings settings = scene.session.settings();
    settings.shopName = QStringLiteral(" فروشگاه نور ");
    scene.session.setSettings(settings);
    ChequeRegister screen(scene.context, ChequeView::Past, ChequeRegisterTexts::Past);
    QVERIFY(showActive(&screen));
    press(&screen, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    QVERIFY(scene.messages.shown().isEmpty()); // no question asked
    const ReportPage &page = scene.reports.previewed.first();
    QCOMPARE(page.textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{" ليست چك هاي گذشته"});
    QCOMPARE(page.textsOf("Memo4"), QStringList{"تاريخ: 1405/09/24"});
    QCOMPARE(page.textsOf("Field2"), QStringList{"100"});
    // What a search shows is what prints.
    ChequeRegister all(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&all));
    search(&all, "numberSearch", "20");
    press(&all, Qt::Key_F9);
    QCOMPARE(scene.reports.previewed.first().textsOf("Field2"), (QStringList{"200", "201"}));
    QCOMPARE(scene.reports.previewed.first().textsOf("Footer2_6"), QStringList{"5,000"});
    // An empty list prints nothing.
    search(&all, "numberSearch", "9");
    press(&all, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 2);
}

QTEST_MAIN(ChequeRegisterTest)
#include "tst_cheque_register.moc"
