#include "money/ChequeStates.h"
#include "money/Settlements.h"
#include "money/ui/ChequeRegister.h"
#include "money/ui/SettlementScreen.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/MoneyScene.h"
#include "support/ReportFiles.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Sale 1 of customer 1 (90,000) settled in part by cheque 700 (30,000, received);
// purchase 2 of 50,000 unpaid; on their own: cheque 800 received (20,000) and 900
// issued by the shop (15,000).
struct LifeScene : MoneyScene {
    LifeScene()
    {
        addInvoice(InvoiceKind::Sale, 1, "1405/09/01", 90000, 0);
        exec("UPDATE Data_FactKh1 SET CodeF = 1");
        addInvoice(InvoiceKind::Purchase, 2, "1405/09/02", 50000, 0, "رضا", "عطار");
        addCheque(7, "1405/09/20", 30000, "700", "علي رضايي");
        addCheque(8, "1405/09/30", 20000, "800", "مريم احمدي");
        addCheque(9, "1405/09/26", 15000, "900", "فروشگاه نور");
        exec("UPDATE CheckBank SET TypeCh = 'صادره' WHERE R = 9");
        Settlements settlements(db());
        if (!settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 1).value(), 7))
            qFatal("cheque 700 not taken");
    }
};

void press(QWidget *target, Qt::Key key)
{
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key);
}

ListGrid *gridOf(QWidget *screen)
{
    return screen->findChild<ListGrid *>("grid");
}

// Makes the cheque with this number current in the register.
void chooseCheque(QWidget *screen, const QString &number)
{
    ListGrid *grid = gridOf(screen);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 2).data().toString() == number)
            grid->selectRow(row);
    QApplication::setActiveWindow(screen);
    grid->setFocus();
}

// "number:state" of each row the register shows.
QStringList statesShown(QWidget *screen)
{
    ListGrid *grid = gridOf(screen);
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        rows << grid->model()->index(row, 2).data().toString() + ':' + grid->model()->index(row, 5).data().toString();
    return rows;
}

// The command's key on the current cheque, answering the step dialog: the day, for a
// passing on the purchase's code, and a note; Enter on the note saves.
void changeWith(QWidget *screen, Qt::Key key, const QString &date, const QString &note, const QString &purchase = {})
{
    whenModalShown([=](QWidget *dialog) {
        dialog->findChild<JalaliDateEdit *>("date")->setDateText(date);
        press(dialog, Qt::Key_Return);
        if (!purchase.isEmpty()) {
            typeText(dialog->focusWidget(), purchase);
            press(dialog, Qt::Key_Return);
        }
        QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("note"));
        typeText(dialog->focusWidget(), note);
        press(dialog, Qt::Key_Return);
    });
    press(screen, key);
}

} // namespace

class ChequeLifeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void depositedThenBounced();
    void passedOnToAPurchase();
    void refusedChangesSayWhy();
    void theRegisterAndItsListShowStates();
};

// Deposited, then bounced: the sale it paid is owed again, in the register, on the
// settlement screen (the payment stays, marked) and in the customers' statement.
void ChequeLifeTest::depositedThenBounced()
{
    LifeScene scene;
    QCOMPARE(scene.customerDebtors(), QStringList{"1:60,000"});
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    chooseCheque(&screen, "700");
    changeWith(&screen, Qt::Key_F5, "1405/09/21", QStringLiteral("بانك ملت"));
    QCOMPARE(statesShown(&screen), (QStringList{"700:در جريان وصول", "900:صادر شده", "800:نزد صندوق"}));
    QCOMPARE(gridOf(&screen)->model()->index(0, 6).data().toString(), QStringLiteral("1405/09/21"));
    QCOMPARE(gridOf(&screen)->currentIndex().row(), 0); // the changed cheque stays current
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 60000);

    changeWith(&screen, Qt::Key_F7, "1405/09/24", QStringLiteral("كسر موجودي"));
    QCOMPARE(statesShown(&screen).first(), QStringLiteral("700:برگشتي"));
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 90000);
    QCOMPARE(scene.remView(InvoiceKind::Sale, 1).toString(), QStringLiteral("90,000"));
    QCOMPARE(scene.customerDebtors(), QStringList{"1:90,000"});
    QCOMPARE(scene.value("SELECT group_concat(Note, '|') FROM ChequeSteps").toString(),
             QStringLiteral("بانك ملت|كسر موجودي"));

    SettlementScreen settlement(scene.context, InvoiceKind::Sale, 1);
    QVERIFY(showActive(&settlement));
    QCOMPARE(gridColumn(&settlement, 7), QStringList{"برگشتي"});
    QCOMPARE(gridColumn(&settlement, 3), QStringList{"30,000"});
    QCOMPARE(settlement.findChild<QLineEdit *>("remainder")->text(), QStringLiteral("90,000"));
    QVERIFY(settlement.grab().save(outputPath("settlement-bounced-cheque.png")));
    settlement.reject();
    QCOMPARE(scene.rem(InvoiceKind::Sale, 1).toLongLong(), 90000); // closing keeps it owed
}

// Passed on, the received cheque pays the purchase and leaves the list of cheques in hand.
void ChequeLifeTest::passedOnToAPurchase()
{
    LifeScene scene;
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    auto *filter = screen.findChild<QComboBox *>("stateFilter");
    filter->setCurrentText(ChequeStateTexts::InHand);
    QCOMPARE(statesShown(&screen), (QStringList{"700:نزد صندوق", "800:نزد صندوق"}));
    chooseCheque(&screen, "800");
    changeWith(&screen, Qt::Key_F8, "1405/09/24", QStringLiteral("به رضا عطار"), "2");
    QCOMPARE(statesShown(&screen), QStringList{"700:نزد صندوق"});
    QCOMPARE(scene.rem(InvoiceKind::Purchase, 2).toLongLong(), 30000);
    QCOMPARE(scene.value("SELECT R_ChB FROM Tasvehesab WHERE Type = 1 AND Code = 2").toInt(), 8);
    filter->setCurrentText(ChequeStateTexts::PassedOn);
    QCOMPARE(statesShown(&screen), QStringList{"800:خرج شده"});

    // On the purchase's settlement it is a cheque payment; deleted there, it is in hand again.
    SettlementScreen settlement(scene.context, InvoiceKind::Purchase, 2);
    QVERIFY(showActive(&settlement));
    QCOMPARE(gridColumn(&settlement, 1), QStringList{"چکي"});
    QCOMPARE(gridColumn(&settlement, 7), QStringList{"خرج شده"});
    scene.messages.answerYes();
    press(&settlement, Qt::Key_Delete);
    QCOMPARE(scene.rem(InvoiceKind::Purchase, 2).toLongLong(), 50000);
    settlement.reject();
    filter->setCurrentText(ChequeStateTexts::InHand);
    QCOMPARE(statesShown(&screen), (QStringList{"700:نزد صندوق", "800:نزد صندوق"}));
}

void ChequeLifeTest::refusedChangesSayWhy()
{
    LifeScene scene;
    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    // An issued cheque is not deposited: said before any dialog opens.
    chooseCheque(&screen, "900");
    press(&screen, Qt::Key_F5);
    QCOMPARE(scene.messages.lastText(), ChequeStateTexts::NotAllowed);
    press(&screen, Qt::Key_F8);
    QCOMPARE(scene.messages.texts().count(ChequeStateTexts::NotAllowed), 2);
    // A passing on to a code that is no purchase is refused and the dialog stays for
    // another code; Esc leaves without a change.
    chooseCheque(&screen, "800");
    bool stayed = false;
    whenModalShown([&](QWidget *dialog) {
        press(dialog, Qt::Key_Return);
        typeText(dialog->focusWidget(), "1");
        press(dialog, Qt::Key_Return);
        press(dialog, Qt::Key_Return);
        stayed = dialog->isVisible() && dialog->findChild<QLineEdit *>("purchase")->hasFocus();
        QVERIFY(dialog->grab().save(outputPath("cheque-pass-on-dialog.png")));
        press(dialog, Qt::Key_Escape);
    });
    press(&screen, Qt::Key_F8);
    QVERIFY(stayed);
    QCOMPARE(scene.messages.lastText(), ChequeStateTexts::NotAPurchase);
    QCOMPARE(statesShown(&screen).last(), QStringLiteral("800:نزد صندوق"));
    QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
}

// Every state in the register, and the printed list by state and due date.
void ChequeLifeTest::theRegisterAndItsListShowStates()
{
    LifeScene scene;
    scene.addCheque(20, "1405/10/05", 40000, "1000", "حسن كريمي");
    scene.addCheque(21, "1405/10/12", 55000, "1100", "زهرا محمدي");
    scene.addCheque(22, "1405/09/28", 12000, "1200", "فروشگاه نور");
    scene.exec("UPDATE CheckBank SET TypeCh = 'صادره' WHERE R = 22");
    ChequeStates states(scene.db());
    const Status d = states.deposit(20, "1405/09/22", {});
    QVERIFY2(d.ok(), qPrintable(d.error()));
    QVERIFY(states.clear(20, "1405/09/24", {}).ok());
    QVERIFY(states.deposit(21, "1405/09/23", {}).ok());
    QVERIFY(states.passOn(8, 2, "1405/09/24", {}).ok());
    QVERIFY(states.clear(22, "1405/09/24", {}).ok());
    QVERIFY(states
                .bounce(scene.value("SELECT MAX(R) FROM CheckBank WHERE NumCh = '700'").toLongLong(), "1405/09/24", {})
                .ok());
    ShopSettings settings = scene.session.settings();
    settings.shopName = QStringLiteral("فروشگاه نور");
    scene.session.setSettings(settings);

    ChequeRegister screen(scene.context, ChequeView::All, ChequeRegisterTexts::All);
    QVERIFY(showActive(&screen));
    QCOMPARE(statesShown(&screen), (QStringList{"700:برگشتي", "900:صادر شده", "1200:پاس شده", "800:خرج شده",
                                                "1000:وصول شده", "1100:در جريان وصول"}));
    QVERIFY(screen.grab().save(outputPath("cheque-register-states.png")));
    press(&screen, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    const ReportPage &page = scene.reports.previewed.first();
    // By state (in hand and issued first, then deposited, cleared or paid, bounced, passed
    // on), then by due date.
    QCOMPARE(page.textsOf("Field2"), (QStringList{"900", "1100", "1200", "1000", "700", "800"}));
    QCOMPARE(page.textsOf("Field7"),
             (QStringList{"صادر شده", "در جريان وصول", "پاس شده", "وصول شده", "برگشتي", "خرج شده"}));
    QVERIFY(writePdfAndPictures(scene.reports.previewed, QStringLiteral("cheque-list-states"), 90));

    // Filtered, the list and the print hold that state only.
    screen.findChild<QComboBox *>("stateFilter")->setCurrentText(ChequeStateTexts::Bounced);
    QCOMPARE(statesShown(&screen), QStringList{"700:برگشتي"});
    press(&screen, Qt::Key_F9);
    QCOMPARE(scene.reports.previewed.first().textsOf("Field2"), QStringList{"700"});
}

QTEST_MAIN(ChequeLifeTest)
#include "tst_cheque_life.moc"
