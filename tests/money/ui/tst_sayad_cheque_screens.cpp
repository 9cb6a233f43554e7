// Sayad cheques on the screens: their details in the cheque form (F5), the register's search by identity (F4), passing
// one on with its registered transfer, and the cheque's details (F10).
#include "money/ui/ChequeRegister.h"
#include "money/ui/PaymentDialog.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/MoneyScene.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The focus widget is looked up anew on each call, so a run of Enter presses follows the focus
// from box to box, as a user's keys would. The window is made active first because focus counts
// only in the active window.
void press(QWidget *target, Qt::Key key)
{
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key);
}

// Reads column 2 of the rows in the model's order, so comparing the result checks which cheques
// are listed, how many and in what order.
QStringList numbersShown(QWidget *screen)
{
    auto *grid = screen->findChild<ListGrid *>("grid");
    QStringList numbers;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        numbers << grid->model()->index(row, 2).data().toString();
    return numbers;
}

} // namespace

class SayadChequeScreensTest : public QObject {
    Q_OBJECT
private slots:
    void aSayadChequeIsEnteredAndFound();
    void passingOnAnUnregisteredChequeAsks();
    void passingOnRecordsTheRegisteredTransfer();
};

void SayadChequeScreensTest::aSayadChequeIsEnteredAndFound()
{
    MoneyScene scene;
    scene.addCheque(1, "1405/10/01", 4000, "300", "حسن كريمي");
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    // The callback is set before Insert is pressed below, because that key press does not return
    // until the dialog has closed; the steps in here run meanwhile.
    whenModalShown([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("owner")->setText(QStringLiteral("رضا نوري"));
        dialog->findChild<QLineEdit *>("number")->setText(QStringLiteral("9876"));
        dialog->findChild<QLineEdit *>("amount")->setText(QStringLiteral("15000"));
        // F5 from the first box to the Sayad identity; a scanner types its digits and Enter.
        press(dialog, PaymentKeys::ToSayad);
        auto *sayad = dialog->findChild<QLineEdit *>("sayad");
        QVERIFY(sayad->hasFocus());
        typeText(sayad, "123456789012345"); // one digit short
        press(dialog, Qt::Key_Return);
        // One Enter has left the Sayad box, these five pass the boxes named, and the one after the
        // loop saves. The count follows the form's field order, so a box added after the Sayad
        // identity needs one more.
        for (int box = 0; box < 5; ++box) // bank, branch, payee, national code, registered
            press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return); // Enter in the last saves
        QCOMPARE(scene.messages.lastText(), ChequeTexts::SayadNotSixteen.arg("123456789012345"));
        QVERIFY(sayad->hasFocus());
        QCOMPARE(sayad->selectedText(), QStringLiteral("123456789012345"));
        // The refusal left the 15 digits selected, and typing would replace them. Moving the
        // cursor to the end drops the selection, so "6" is appended and completes the 16.
        sayad->end(false);
        typeText(sayad, "6");
        dialog->findChild<QCheckBox *>("registered")->setChecked(true);
        QVERIFY(dialog->grab().save(outputPath("cheque-dialog-sayad.png")));
        // Focus goes straight to the last box, where a single Enter saves. The box stays unticked,
        // which is why the confirmation part of the stored row is empty.
        dialog->findChild<QCheckBox *>("confirmed")->setFocus();
        press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    press(&screen, Qt::Key_Insert);
    // Without COALESCE a NULL confirmation would turn the whole joined text into NULL in SQL. The
    // registration date was not typed: ticking the box was enough to store 1405/09/24.
    QCOMPARE(scene
                 .value("SELECT Sayad || ':' || SayadReg || ':' || COALESCE(SayadConf, '') FROM CheckBank WHERE "
                        "NumCh = '9876'")
                 .toString(),
             QStringLiteral("1234567890123456:1405/09/24:"));

    // F4 to the Sayad search, in the row under the others: a scan of the beginning finds it alone.
    press(&screen, Qt::Key_F4);
    auto *search = screen.findChild<QLineEdit *>("sayadSearch");
    QVERIFY(search->hasFocus());
    // Persian digits find an identity that was stored with Latin ones. Cheque 300 has no such
    // identity and drops out of the list.
    typeText(search, "۱۲۳۴۵");
    QCOMPARE(numbersShown(&screen), QStringList{"9876"});
    QVERIFY(screen.grab().save(outputPath("cheque-register-sayad-search.png")));
    search->clear();
    // The cheque's number 9876 begins with 9 and its identity has a 9 further in, yet nothing is
    // listed: the search matches the beginning of the identity and no other column.
    typeText(search, "9");
    QCOMPARE(numbersShown(&screen), QStringList{});
}

void SayadChequeScreensTest::passingOnAnUnregisteredChequeAsks()
{
    MoneyScene scene;
    scene.addCheque(1, "1405/10/01", 4000, "300", "حسن كريمي");
    // The identity is set but SayadReg is not, and that is the state that brings up the question
    // on F8.
    scene.exec("UPDATE CheckBank SET TypeCh = 'وارده', Sayad = '1234567890123456'");
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    // The answer is queued before the key, since the question is asked and answered while F8 is
    // still being handled.
    scene.messages.answerNo();
    press(&screen, Qt::Key_F8);
    QCOMPARE(scene.messages.texts(), QStringList{ChequeRegisterTexts::NotRegistered.arg("1234567890123456")});
    QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
}

void SayadChequeScreensTest::passingOnRecordsTheRegisteredTransfer()
{
    MoneyScene scene;
    scene.addInvoice(InvoiceKind::Purchase, 2, "1405/09/22", 50000, 0);
    scene.addCheque(1, "1405/10/01", 4000, "300", "حسن كريمي");
    // With a registration date present F8 goes on to the dialog, which then requires the receiver
    // of the transfer before it saves.
    scene.exec("UPDATE CheckBank SET TypeCh = 'وارده', Sayad = '1234567890123456', SayadReg = '1405/09/20'");
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    whenModalShown([&](QWidget *dialog) {
        press(dialog, Qt::Key_Return); // the day: today
        // This is the number of the purchase stored above, which the cheque is passed on to pay.
        typeText(dialog->findChild<QLineEdit *>("purchase"), "2");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return); // to no one yet: refused on saving
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return); // Enter in the note saves
        QCOMPARE(scene.messages.lastText(), ChequeTexts::TransferToMissing.arg("1234567890123456"));
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit *>("transferTo")->setText(QStringLiteral("رضا عطار"));
        typeText(dialog->findChild<QLineEdit *>("transferCode"), "۰۰۱۲۳۴۵۶۷۸");
        QVERIFY(dialog->grab().save(outputPath("cheque-pass-on-transfer.png")));
        // Back to the last field, so that one Enter saves without walking through the form again.
        dialog->findChild<QLineEdit *>("note")->setFocus();
        press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    press(&screen, Qt::Key_F8);
    // The code typed in Persian digits is stored in Latin ones with its leading zeros. A NULL in
    // one of the three columns would make the joined text NULL, so the comparison proves all are
    // filled.
    QCOMPARE(scene
                 .value("SELECT TransferTo || ':' || TransferCode || ':' || TransferOn FROM ChequeSteps WHERE State = "
                        "4")
                 .toString(),
             QStringLiteral("رضا عطار:0012345678:1405/09/24"));
    // After saving, the register still stands on the cheque and its record already holds the new
    // receiver, without reopening the screen.
    auto *grid = screen.findChild<ListGrid *>("grid");
    QCOMPARE(grid->currentRecord().value(ChequeListColumns::TransferTo).toString(), QStringLiteral("رضا عطار"));
    press(&screen, Qt::Key_F10);
    QVERIFY(scene.messages.lastText().contains(ChequeRegisterTexts::TransferOf.arg(QStringLiteral("رضا عطار"),
                                                                                   "0012345678", "1405/09/24")));
    QVERIFY(scene.messages.lastText().contains(ChequeRegisterTexts::RegisteredOn.arg("1405/09/20")));
}

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
QTEST_MAIN(SayadChequeScreensTest)
#include "tst_sayad_cheque_screens.moc"
