// A count typed on after a question the screen asked while the cursor stayed in its cell.
#include "invoices/InvoiceEntry.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/LineGridView.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// The screen must keep the typed text itself across the question, not the number it stands for,
// because a number drops a trailing point or nought.
class TypingAfterAQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void countGoesOnFromWhatWasTyped_data();
    void countGoesOnFromWhatWasTyped();
};

void TypingAfterAQuestionTest::countGoesOnFromWhatWasTyped_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("count");
    // Each first part would lose its end if it were read as a number and written back. "2.0" would
    // return as 2 and the 5 would make it 25, and "1.10" would return as 1.1 and end as 1.15
    // instead of 1.105.
    QTest::newRow("a point") << "2."
                             << "5"
                             << "2.5";
    QTest::newRow("nought and a point") << "0."
                                        << "5"
                                        << "0.5";
    QTest::newRow("a nought after the point") << "2.0"
                                              << "5"
                                              << "2.05";
    QTest::newRow("a trailing nought") << "1.10"
                                       << "5"
                                       << "1.105";
}

void TypingAfterAQuestionTest::countGoesOnFromWhatWasTyped()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, count);
    SaleScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&screen));
    gridOf(screen)->setFocus();
    // The picker opens while Return is being handled, so its answer has to be arranged first.
    pickGoodsWhenAsked("1");
    press(screen, Qt::Key_Return);
    QCOMPARE(cursor(screen), std::pair(0, GridField::Count));
    type(screen, before);
    // F8 asks whether to remove the line; no leaves the cursor in the count.
    scene.messages.answerNo();
    QVERIFY(showActive(&screen)); // the picker that closed left the screen inactive
    QTest::keyClick(screen.focusWidget(), Qt::Key_F8);
    // This proves that the question did come up; without it the count could be right simply
    // because nothing interrupted the typing.
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::AskRemoveLine});
    // Typing replaces a selection, so the text must not come back selected either: "2." followed
    // by 5 would then leave 5.
    type(screen, after);
    QCOMPARE(cell(screen, 0, GridField::Count), count);
}

QTEST_MAIN(TypingAfterAQuestionTest)
#include "tst_typing_after_a_question.moc"
