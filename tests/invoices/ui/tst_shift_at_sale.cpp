// The quick cash sale at a till that keeps shifts: refused without an open shift, one opened from its offer by Enter.
#include "invoices/ui/InvoiceEntryScreen.h"
#include "money/Shifts.h"
#include "support/EntryKeys.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "values/Amount.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// The two rows of the one test press the same keys on a scene of their own and differ just in the
// answer to the offer, so a shift opened in one row is not there for the other.
class ShiftAtSaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void theQuickSaleOpensTheShiftItNeeds_data();
    void theQuickSaleOpensTheShiftItNeeds();
};

void ShiftAtSaleTest::theQuickSaleOpensTheShiftItNeeds_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("offer taken") << true;
    QTest::newRow("offer refused") << false;
}

void ShiftAtSaleTest::theQuickSaleOpensTheShiftItNeeds()
{
    QFETCH(bool, opened);
    SaleScene scene;
    // With shifts kept and none open yet, the sale has to offer one. The name 2 and the float
    // 300,000 set here come back in the text of the offer and in the figures of the new shift.
    scene.settings.setValue(ShiftSettings::KeepKey, true);
    scene.settings.setValue(ShiftSettings::NameKey, QStringLiteral("2"));
    scene.settings.setValue(ShiftSettings::FloatKey, 300000);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    typeLine(screen, "1", {"1", ""});
    // The answer is prepared before F4, because the question comes up while that key is still
    // being handled.
    if (opened)
        scene.messages.answerYes();
    else
        scene.messages.answerNo();
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_F4);
    const QString offer = ShiftTexts::OpenOffer.arg("2", amountText(300000));
    Shifts shifts(scene.db());
    // A refusal ends the sale: the offer stays the only message, no invoice row is written and no
    // shift is open under that name.
    if (!opened) {
        QCOMPARE(scene.messages.texts(), QStringList{offer});
        QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
        QVERIFY(!shifts.openShift("2"));
        return;
    }
    QCOMPARE(scene.messages.texts(), (QStringList{offer, InvoiceTexts::Stored}));
    const ShiftFigures figures = shifts.current("2").value();
    // The sale of one piece at 20,000 adds to the float: 300,000 + 20,000 = 320,000 expected in
    // the till.
    QCOMPARE(figures.openingFloat, qint64(300000));
    QCOMPARE(figures.cashReceived, qint64(20000));
    QCOMPARE(figures.expectedCash, qint64(320000));
}

QTEST_MAIN(ShiftAtSaleTest)
#include "tst_shift_at_sale.moc"
