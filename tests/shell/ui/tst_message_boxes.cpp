/*
 * Opens the yes/no and information boxes as real modal windows, answers them from inside, and
 * checks their replies, texts and sizes. The call that opens a box returns only once the box has
 * been answered, so each test first hands a callback to whenModalShown and only then opens the
 * box. The callback looks at the live window, copies what it finds into the test's locals, and
 * ends by pressing a key or clicking a button that lets the call return. The checks on those
 * locals follow after that.
 */
#include "books/BooksCheck.h"
#include "data/WriteFailure.h"
#include "invoices/InvoiceStore.h"
#include "invoices/LineGrid.h"
#include "kernel/Messages.h"
#include "shell/Backup.h"
#include "shell/ui/MessageBoxes.h"
#include "support/ModalDriver.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace bazarnova;
using bazarnova::test::whenModalShown;

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot named without that ending.
class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so every box is built and measured under the application's
    // look.
    void initTestCase() { applyApplicationLook(*qApp); }
    void keysAnswerTheQuestion_data();
    void keysAnswerTheQuestion();
    void closeCommandIsRefused();
    void informationBoxWaitsForItsButton();
    void boxesAreReused();
    void longMessagesStayOnTheScreen_data();
    void longMessagesStayOnTheScreen();
    void textFitsInsideTheBox_data();
    void textFitsInsideTheBox();
};

// Enter means yes for the deletion variant too, not only for plain questions. The main and keypad
// Enter are different key codes in Qt, hence a row for each. Variants and keys travel as int,
// which needs no metatype registration.
void MessageBoxesTest::keysAnswerTheQuestion_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("question, Enter") << int(Messages::Variant::Question) << int(Qt::Key_Return) << true;
    QTest::newRow("question, keypad Enter") << int(Messages::Variant::Question) << int(Qt::Key_Enter) << true;
    QTest::newRow("question, Esc") << int(Messages::Variant::Question) << int(Qt::Key_Escape) << false;
    QTest::newRow("deletion, Enter") << int(Messages::Variant::Deletion) << int(Qt::Key_Return) << true;
    QTest::newRow("deletion, Esc") << int(Messages::Variant::Deletion) << int(Qt::Key_Escape) << false;
}

void MessageBoxesTest::keysAnswerTheQuestion()
{
    QFETCH(int, variant);
    QFETCH(int, key);
    QFETCH(bool, yes);
    MessageBoxes boxes;
    QString shownText;
    QString caption;
    bool hasPicture = false;
    whenModalShown([&](QWidget *modal) {
        // A failed QVERIFY here leaves only the callback; the test function itself carries on to
        // its own checks.
        QVERIFY(modal);
        shownText = modal->findChild<QLabel *>("text")->text();
        caption = modal->windowTitle();
        hasPicture = !modal->findChild<QLabel *>("picture")->pixmap().isNull();
        if (variant == int(Messages::Variant::Deletion))
            modal->grab().save(test::outputPath("message-deletion.png"));
        else
            modal->grab().save(test::outputPath("message-question.png"));
        // Comes last because the key closes the box; the text, caption, picture and screenshot
        // must be taken before it.
        QTest::keyClick(modal, Qt::Key(key));
    });
    // The text has two spaces in front and one behind, and the label is expected to show it
    // without them.
    const bool answer =
        boxes.askYesNo(QStringLiteral("  آيا ميخواهيد اين اطلاعات را حذف نماييد؟ "), Messages::Variant(variant));
    QCOMPARE(answer, yes);
    QCOMPARE(shownText, QStringLiteral("آيا ميخواهيد اين اطلاعات را حذف نماييد؟"));
    QCOMPARE(caption, QStringLiteral("اخطار"));
    QVERIFY(hasPicture);
}

void MessageBoxesTest::closeCommandIsRefused()
{
    MessageBoxes boxes;
    bool stillUpAfterClose = false;
    whenModalShown([&](QWidget *modal) {
        modal->close();
        // Lets pending events run, so that a close taking effect a little late would still be
        // noticed.
        QTest::qWait(20);
        stillUpAfterClose = modal->isVisible();
        // The buttons themselves answer: "خير" here.
        modal->findChild<QPushButton *>("no")->click();
    });
    QVERIFY(!boxes.askYesNo(QStringLiteral("آيا ميخواهيد ازبرنامه خارج شويد؟")));
    QVERIFY(stillUpAfterClose);

    // The same object is asked again, which shows that a refused close does not spoil the next
    // question.
    whenModalShown([](QWidget *modal) { modal->findChild<QPushButton *>("yes")->click(); });
    QVERIFY(boxes.askYesNo(QString())); // a blank text still waits for an answer
}

void MessageBoxesTest::informationBoxWaitsForItsButton()
{
    MessageBoxes boxes;
    bool upAfterEscape = false;
    bool upAfterClose = false;
    // Starts as a non-empty value because the expected caption is empty; without it the comparison
    // would pass even if the callback never ran.
    QString caption = "unset";
    whenModalShown([&](QWidget *modal) {
        caption = modal->windowTitle();
        modal->grab().save(test::outputPath("message-information.png"));
        // Neither Escape nor a close command may dismiss this box. Visibility is read after each
        // one separately, so a failure tells which of them got through, and Return then ends the
        // wait.
        QTest::keyClick(modal, Qt::Key_Escape);
        upAfterEscape = modal->isVisible();
        modal->close();
        upAfterClose = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    boxes.showInfo(QStringLiteral("عمليات پشتيبانگيري به درستي انجام گرفت"));
    QVERIFY(upAfterEscape);
    QVERIFY(upAfterClose);
    QCOMPARE(caption, QString());
    // The box object outlives the call and is only hidden, so it can still be queried here.
    QVERIFY(!boxes.informationBox().isVisible());
}

void MessageBoxesTest::boxesAreReused()
{
    MessageBoxes boxes;
    // The answers alternate, so a reply left over from the previous round would show up as a
    // mismatch in the second or third one.
    for (bool expected : {true, false, true}) {
        whenModalShown([expected](QWidget *modal) {
            QTest::keyClick(modal, expected ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(boxes.askYesNo(QStringLiteral("آيا ميخواهيد اين اطلاعات را چاپ نماييد؟")), expected);
    }
}

void MessageBoxesTest::longMessagesStayOnTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    QTest::newRow("backup of a damaged file")
        << BackupTexts::BackupOfDamagedFile.arg(Backup::damagedBackupFileName(1405)) << "message-damaged-backup.png";
    QTest::newRow("restore of a file with a trigger of its own")
        << BackupTexts::ForeignObject.arg(BackupTexts::TriggerWord, QStringLiteral("Zero_Prices_At_The_Next_Sale"))
        << "message-foreign-object.png";
    // As many faults as the books check names at most, the longest kind of each.
    QStringList faults;
    // The multi-argument arg() fills all markers in one pass, so nothing inside an inserted value
    // is taken for a marker. The five faults are later joined with line breaks into one tall text.
    for (int code = 1; code <= 5; ++code)
        faults << BooksCheckTexts::Remainder.arg(
            BooksCheckTexts::Invoice.arg(QStringLiteral("برگشت از فروش")).arg(code), "1,000,000,000", "999,999,999",
            "2,000,000,000", "1,000,000,000", "1");
    QTest::newRow("restore of books that disagree")
        << BackupTexts::BooksDisagree.arg(faults.join("\n")) << "message-books-disagree.png";
    QTest::newRow("store on a full disk")
        << MessageTexts::OperationFailed + '\n' + WriteFailureTexts::DiskFull << "message-disk-full.png";
}

void MessageBoxesTest::longMessagesStayOnTheScreen()
{
    QFETCH(QString, text);
    QFETCH(QString, picture);
    MessageBoxes boxes;
    QRect box;
    QRect screen;
    // Starts as true so that the test fails if no label carries the trimmed text. A label that
    // wants 600 pixels but got 580 counts as clipped.
    bool clipped = true;
    whenModalShown([&](QWidget *modal) {
        modal->grab().save(test::outputPath(picture));
        // Includes the window frame, and is compared with the screen area left over by panels and
        // task bars; both are in global coordinates.
        box = modal->frameGeometry();
        screen = modal->screen()->availableGeometry();
        // Every line of the text is shown whole, not cut at the box's edge.
        for (const QLabel *label : modal->findChildren<QLabel *>())
            if (label->text() == text.trimmed())
                clipped = label->sizeHint().width() > label->width();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    boxes.showInfo(text);
    // A default QRect is invalid, so this fails if the callback never ran.
    QVERIFY(box.isValid());
    QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    QVERIFY(!clipped);
}

void MessageBoxesTest::textFitsInsideTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("picture");
    QTest::newRow("changed on another computer")
        << InvoiceTexts::ChangedElsewhere << false << "message-changed-elsewhere.png";
    QTest::newRow("empty invoice") << InvoiceTexts::EmptyInvoice << true << "message-empty-invoice.png";
    // Six copies joined by spaces, with no line breaks added between them, so the box has to wrap
    // the text by itself.
    QTest::newRow("a long paragraph") << QStringList(6, InvoiceTexts::ChangedElsewhere).join(' ') << false
                                      << "message-long-paragraph.png";
    QTest::newRow("a short notice") << QStringLiteral("تاييد شد") << false << "message-short.png";
}

void MessageBoxesTest::textFitsInsideTheBox()
{
    QFETCH(QString, text);
    QFETCH(bool, question);
    QFETCH(QString, picture);
    MessageBoxes boxes;
    QRect box;
    QRect screen;
    QRect label;
    QRect lines;
    whenModalShown([&](QWidget *modal) {
        QVERIFY(modal->grab().save(test::outputPath(picture)));
        box = modal->rect();
        screen = modal->screen()->availableGeometry();
        const auto *shown = modal->findChild<QLabel *>("text");
        // Everything is measured in the box's own coordinates, where the box starts at 0,0; the
        // label's corner is mapped there from its parent.
        label = QRect(shown->mapTo(modal, QPoint()), shown->size());
        // Where the label's lines go, as it lays them out in its own width.
        const QRect room = shown->contentsRect();
        // Lays the text out again with the label's font, alignment and wrapping. The result may
        // grow beyond the given room, which is how overflow is detected. Translation moves it into
        // box coordinates: with the label at 20,15, a line starting at 5,0 inside it ends up at
        // 25,15.
        lines = shown->fontMetrics()
                    .boundingRect(room, int(shown->alignment()) | (shown->wordWrap() ? Qt::TextWordWrap : 0), text)
                    .translated(label.topLeft());
        QTest::keyClick(modal, Qt::Key_Return);
    });
    // Both arms of the conditional must have the same type, so the answer is cast to void; only
    // the layout matters here.
    question ? void(boxes.askYesNo(text, Messages::Variant::Deletion)) : boxes.showInfo(text);
    QVERIFY(box.isValid());
    QVERIFY2(box.contains(label),
             qPrintable(QStringLiteral("label %1 wide in a box %2 wide").arg(label.width()).arg(box.width())));
    QVERIFY2(label.contains(lines), qPrintable(QStringLiteral("lines %1 x %2 in a label %3 x %4")
                                                   .arg(lines.width())
                                                   .arg(lines.height())
                                                   .arg(label.width())
                                                   .arg(label.height())));
    // Integer arithmetic rounds the limit down: a screen 1366 wide allows 1024.
    QVERIFY(box.width() <= screen.width() * 3 / 4); // a long text takes more lines, not the whole screen
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(MessageBoxesTest)
#include "tst_message_boxes.moc"
