// Sayad cheques on the screens: their details in the cheque form (F5), the register's search by identity, passing one
// on.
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

void press(QWidget *target, Qt::Key key)
{
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key);
}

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
};

void SayadChequeScreensTest::aSayadChequeIsEnteredAndFound()
{
    MoneyScene scene;
    scene.addCheque(1, "1405/10/01", 4000, "300", "حسن كريمي");
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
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
        for (int box = 0; box < 5; ++box) // bank, branch, payee, national code, registered
            press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return); // Enter in the last saves
        QCOMPARE(scene.messages.lastText(), ChequeTexts::SayadNotSixteen.arg("123456789012345"));
        QVERIFY(sayad->hasFocus());
        QCOMPARE(sayad->selectedText(), QStringLiteral("123456789012345"));
        sayad->end(false);
        typeText(sayad, "6");
        dialog->findChild<QCheckBox *>("registered")->setChecked(true);
        QVERIFY(dialog->grab().save(outputPath("cheque-dialog-sayad.png")));
        dialog->findChild<QCheckBox *>("confirmed")->setFocus();
        press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    press(&screen, Qt::Key_Insert);
    QCOMPARE(scene
                 .value("SELECT Sayad || ':' || SayadReg || ':' || COALESCE(SayadConf, '') FROM CheckBank WHERE "
                        "NumCh = '9876'")
                 .toString(),
             QStringLiteral("1234567890123456:1405/09/24:"));
}

void SayadChequeScreensTest::passingOnAnUnregisteredChequeAsks()
{
    MoneyScene scene;
    scene.addCheque(1, "1405/10/01", 4000, "300", "حسن كريمي");
    scene.exec("UPDATE CheckBank SET TypeCh = 'وارده', Sayad = '1234567890123456'");
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    scene.messages.answerNo();
    press(&screen, Qt::Key_F8);
    QCOMPARE(scene.messages.texts(), QStringList{ChequeRegisterTexts::NotRegistered.arg("1234567890123456")});
    QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
}

QTEST_MAIN(SayadChequeScreensTest)
#include "tst_sayad_cheque_screens.moc"
