/*
 * Works the settings screen through its own widgets, found by object name, and checks that what
 * was typed or chosen arrives in the Settings row and in the session's cached settings. Each test
 * makes its own AppFixture, so no database, message or file answer passes from one to the next.
 * Values go in by keys, clicks or setters, the screen's save writes them, and they are read back
 * by a fresh SettingsStore, by plain SQL or from the session. A file for the picture buttons has
 * to be queued in the fixture before the button is used.
 */
#include "kernel/ShopSettings.h"
#include "shell/ui/SettingsScreen.h"
#include "support/AppFixture.h"
#include "support/KeyTyping.h"
#include "widgets/ApplicationLook.h"
#include "widgets/NumericEdit.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A small BMP picture on disk under the given name.
QString bitmapFile(const QTemporaryDir &dir, const QString &name)
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The line zigzags between rows 12 and 18, well inside the 30 rows: x = 7 gives 15 + 0 - 3 =
    // 12, x = 13 gives 15 + 6 - 3 = 18.
    for (int x = 5; x < 55; ++x)
        image.setPixel(x, 15 + (x % 7) - 3, qRgb(0, 0, 160));
    const QString path = dir.filePath(name);
    // The format is given outright and not taken from the name, so even "sign.png" holds BMP
    // bytes. The signature rows therefore differ in the file's name alone.
    image.save(path, "BMP");
    return path;
}

// Object names in the order Enter must visit them. The length of the list is also the number of
// Enter presses in the walk, so a field added to the chain has to be added here at its place.
// "removeLogo" is left out because it is disabled while there is no logo, and "save" must stay
// last, as the walk ends by saving.
const QStringList kEnterOrder{
    "companyName", "rows",           "paper",           "printStatus", "heading",    "message",    "discountKind",
    "webSite",     "goodsInsertion", "goodsRepetition", "scanCount",   "quickPrint", "chequeDays", "sms",
    "email",       "address",        "receiptRoll",     "addLogo",     "save"};

} // namespace

class SettingsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void emptyRowOpensWithFirstEntriesAndOneRow();
    void enterWalksEveryFieldAndTheLastSaves();
    void savedValuesReachTheCacheAtOnce();
    void signatureFilesByExtension_data();
    void signatureFilesByExtension();
    void removedSignatureIsNoLongerPrinted();
    void logoIsChosenAndRemovedWithKeysAlone();
    void typedRowCountBeyondTheLimitsIsRefused_data();
    void typedRowCountBeyondTheLimitsIsRefused();
};

void SettingsScreenTest::emptyRowOpensWithFirstEntriesAndOneRow()
{
    AppFixture app;
    app.exec("DELETE FROM Settings");
    // The row exists but only the company name is given, as NULL. The screen has to open on
    // whatever the other columns hold by default.
    app.exec("INSERT INTO Settings (CompanyName) VALUES (NULL)");
    SettingsScreen screen(app.context);
    QCOMPARE(screen.findChild<QSpinBox *>("rows")->value(), 1);
    QCOMPARE(screen.findChild<QSpinBox *>("scanCount")->value(), 1);
    // Index 0 is the first entry; a combo box with nothing chosen would give -1.
    for (const char *list : {"paper", "printStatus", "discountKind", "goodsInsertion", "goodsRepetition", "quickPrint"})
        QCOMPARE(screen.findChild<SelectOnlyComboBox *>(list)->currentIndex(), 0);
    QVERIFY(screen.findChild<QLabel *>("signature")->pixmap().isNull());
}

void SettingsScreenTest::enterWalksEveryFieldAndTheLastSaves()
{
    AppFixture app;
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    screen.grab().save(outputPath("settings-screen.png"));
    QStringList visited;
    for (int i = 0; i < kEnterOrder.size(); ++i) {
        // The focus is asked of the application on each turn, so the list records where Enter
        // really led and not where it was expected to lead.
        QWidget *focused = QApplication::focusWidget();
        // A spin box's own line edit has the focus on its behalf.
        if (focused && focused->parentWidget() && qobject_cast<QSpinBox *>(focused->parentWidget()))
            focused = focused->parentWidget();
        // Ends the test here when the focus is lost, before the null pointer is used below.
        QVERIFY(focused);
        visited << focused->objectName();
        if (focused->objectName() == "companyName")
            typeText(focused, QStringLiteral("فروشگاه نور"));
        // Persian digits are typed with Latin letters after them. The number is stored as "0912":
        // the digits turned into Latin ones and the letters dropped.
        if (focused->objectName() == "sms")
            typeText(focused, QStringLiteral("۰۹۱۲abc"));
        // On "addLogo" no file has been queued, so no logo is chosen and Enter still moves on to
        // "save".
        QTest::keyClick(focused, Qt::Key_Return);
    }
    QCOMPARE(visited, kEnterOrder);
    QCOMPARE(screen.result(), int(QDialog::Accepted)); // Enter on the last, the save button, saved
    QCOMPARE(SettingsStore(app.db()).load()->shopName, QStringLiteral("فروشگاه نور"));
    QCOMPARE(SettingsStore(app.db()).load()->smsNumber, QStringLiteral("0912"));

    // Ctrl goes back one field in the same order.
    SettingsScreen again(app.context);
    QVERIFY(showActive(&again));
    auto *email = again.findChild<QLineEdit *>("email");
    email->setFocus();
    // Ctrl is pressed as a key by itself here, not as a modifier of another key.
    QTest::keyClick(email, Qt::Key_Control);
    QVERIFY(again.findChild<NumericEdit *>("sms")->hasFocus());
}

void SettingsScreenTest::savedValuesReachTheCacheAtOnce()
{
    AppFixture app;
    // The cache is filled from the database before the screen opens, so the new values found in it
    // at the end can only have come through saving.
    app.session.setSettings(SettingsStore(app.db()).loginCache());
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *rows = screen.findChild<QSpinBox *>("rows");
    rows->setValue(150); // brought to the upper limit
    QCOMPARE(rows->value(), 98);
    rows->setValue(7);
    auto *discount = screen.findChild<SelectOnlyComboBox *>("discountKind");
    discount->setFocus();
    // One step down from the first entry gives index 1, the value expected in the cache below.
    QTest::keyClick(discount, Qt::Key_Down);
    // The spaces around the address are there to be trimmed on saving.
    screen.findChild<QLineEdit *>("webSite")->setText("  shop.example  ");
    screen.findChild<QSpinBox *>("scanCount")->setValue(6);
    screen.findChild<SelectOnlyComboBox *>("quickPrint")->setCurrentIndex(1);
    screen.findChild<QPushButton *>("save")->click();
    // The test does not reload the cache after the click: saving must have renewed it.
    QCOMPARE(app.session.settings().invoiceRows, 7);
    QCOMPARE(app.session.settings().discountKind, 1);
    QCOMPARE(app.session.settings().webSite, QStringLiteral("shop.example"));
    QCOMPARE(scalar(app.db(), "SELECT RowF FROM Settings").toInt(), 7);
    QCOMPARE(app.session.settings().scanCount, 6);
    QVERIFY(app.session.settings().printsQuickSale());
    // Joins both columns into one text, so a single query checks the two: 6 scans and quick print
    // 1 give "6:1".
    QCOMPARE(scalar(app.db(), "SELECT ScanCount || ':' || QuickPrint FROM Settings").toString(), QStringLiteral("6:1"));
}

void SettingsScreenTest::signatureFilesByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("taken");
    QTest::newRow("lower case") << "sign.bmp" << true;
    QTest::newRow("upper case") << "SIGN.BMP" << true;
    QTest::newRow("another picture type") << "sign.png" << false;
}

void SettingsScreenTest::signatureFilesByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(bool, taken);
    AppFixture app;
    QTemporaryDir dir;
    const QString file = bitmapFile(dir, fileName);
    // The answer the file chooser will give; it has to be waiting before the click asks for it.
    app.files.answers.enqueue(file);
    SettingsScreen screen(app.context);
    screen.findChild<QPushButton *>("addSignature")->click();
    QCOMPARE(app.files.lastFilter, SettingsTexts::SignatureFilter);
    // An empty pixmap is the sign that the file was not taken.
    QCOMPARE(!screen.findChild<QLabel *>("signature")->pixmap().isNull(), taken);
    screen.save();
    // V_Emza is 1 when a signature was taken and 0 when the file was turned down, in which case no
    // bytes are stored either.
    QCOMPARE(scalar(app.db(), "SELECT V_Emza FROM Settings").toInt(), taken ? 1 : 0);
    // The picture is stored as it was loaded, byte for byte.
    QCOMPARE(SettingsStore(app.db()).signature(), taken ? fileBytes(file) : QByteArray());
}

void SettingsScreenTest::removedSignatureIsNoLongerPrinted()
{
    AppFixture app;
    QTemporaryDir dir;
    app.files.answers.enqueue(bitmapFile(dir, "sign.bmp"));
    {
        // This screen is gone before the next one is made, so the picture seen there can only come
        // from the database.
        SettingsScreen screen(app.context);
        screen.addSignature();
        screen.save();
    }
    SettingsScreen screen(app.context);
    QVERIFY(!screen.findChild<QLabel *>("signature")->pixmap().isNull()); // shown again when opened
    screen.findChild<QPushButton *>("removeSignature")->click();
    QVERIFY(screen.findChild<QLabel *>("signature")->pixmap().isNull());
    screen.save();
    QCOMPARE(scalar(app.db(), "SELECT V_Emza FROM Settings").toInt(), 0);
    QCOMPARE(app.session.settings().signaturePrinted, 0);
    QVERIFY(!SettingsStore(app.db()).signature().isEmpty()); // kept, just not printed
}

// The roll and the logo's buttons are in the Enter chain: Enter on "add" chooses a picture
// and goes on to saving; Ctrl from there reaches "remove", offered only while there is a logo.
void SettingsScreenTest::logoIsChosenAndRemovedWithKeysAlone()
{
    AppFixture app;
    QTemporaryDir dir;
    // Only one file is queued. The first Enter on "add" uses it up, and the second one further
    // down finds none.
    app.files.answers.enqueue(bitmapFile(dir, "logo.bmp"));
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *roll = screen.findChild<SelectOnlyComboBox *>("receiptRoll");
    auto *add = screen.findChild<QPushButton *>("addLogo");
    auto *remove = screen.findChild<QPushButton *>("removeLogo");
    auto *save = screen.findChild<QPushButton *>("save");
    QVERIFY(!remove->isEnabled()); // no logo yet
    auto *address = screen.findChild<QLineEdit *>("address");
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Return);
    QVERIFY(roll->hasFocus());
    QTest::keyClick(roll, Qt::Key_Down); // 80 mm
    QTest::keyClick(roll, Qt::Key_Return);
    QVERIFY(add->hasFocus());
    QTest::keyClick(add, Qt::Key_Return);
    QVERIFY(!screen.findChild<QLabel *>("logo")->pixmap().isNull());
    screen.grab().save(outputPath("settings-logo-chosen.png")); // scrolled to the focus
    QVERIFY(remove->isEnabled());
    // Choosing a logo takes the focus past "remove", although that button has just been enabled.
    QVERIFY(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Control);
    QVERIFY(remove->hasFocus());
    QTest::keyClick(remove, Qt::Key_Control);
    QVERIFY(add->hasFocus());
    QTest::keyClick(add, Qt::Key_Control);
    QVERIFY(roll->hasFocus());
    // Saved with the logo and the roll by Enter alone.
    QTest::keyClick(roll, Qt::Key_Return);
    QTest::keyClick(add, Qt::Key_Return); // no file given: the logo stays
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QVERIFY(!SettingsStore(app.db()).logo().isEmpty());
    QCOMPARE(SettingsStore(app.db()).load()->receiptRoll, 80);

    // A new screen finds the stored logo, so "remove" is enabled from the start.
    SettingsScreen again(app.context);
    QVERIFY(showActive(&again));
    auto *removeAgain = again.findChild<QPushButton *>("removeLogo");
    auto *saveAgain = again.findChild<QPushButton *>("save");
    QVERIFY(removeAgain->isEnabled());
    saveAgain->setFocus();
    QTest::keyClick(saveAgain, Qt::Key_Control);
    QVERIFY(removeAgain->hasFocus());
    QTest::keyClick(removeAgain, Qt::Key_Return);
    QVERIFY(again.findChild<QLabel *>("logo")->pixmap().isNull());
    QVERIFY(!removeAgain->isEnabled());
    // The button that was pressed is now disabled and cannot keep the focus, so it has to pass on
    // to "save".
    QVERIFY(saveAgain->hasFocus());
    QTest::keyClick(saveAgain, Qt::Key_Return);
    // A removed logo is erased from the database on saving, unlike a removed signature, whose
    // bytes stay.
    QVERIFY(SettingsStore(app.db()).logo().isEmpty());
}

void SettingsScreenTest::typedRowCountBeyondTheLimitsIsRefused_data()
{
    // Typed over the stored count, then Enter there or the save button straight away.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("refused");
    // Both ways of leaving the field are tried with each of the five values, which makes ten rows.
    for (const bool byEnter : {true, false}) {
        const char *how = byEnter ? "Enter" : "save";
        QTest::addRow("200, %s", how) << "200" << byEnter << true;
        // One above the upper limit of 98, as 0 is one below the lowest count.
        QTest::addRow("99, %s", how) << "99" << byEnter << true;
        QTest::addRow("0, %s", how) << "0" << byEnter << true;
        QTest::addRow("the largest, %s", how) << QString::number(SettingsLimits::MaxRows) << byEnter << false;
        QTest::addRow("45, %s", how) << "45" << byEnter << false;
    }
}

void SettingsScreenTest::typedRowCountBeyondTheLimitsIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(bool, refused);
    AppFixture app;
    // 12 is neither the default of 1 nor one of the typed values, so finding it again proves that
    // the old count came back.
    app.exec("UPDATE Settings SET RowF = 12");
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *rows = screen.findChild<QSpinBox *>("rows");
    // The field is entered by Enter, as a user would. The digits typed next must replace the 12,
    // not join it.
    QTest::keyClick(screen.findChild<QLineEdit *>("companyName"), Qt::Key_Return);
    QVERIFY(rows->hasFocus());
    QTest::keyClicks(rows, typed);
    if (byEnter)
        QTest::keyClick(rows, Qt::Key_Return);
    else
        screen.findChild<QPushButton *>("save")->click();
    if (refused) {
        // Exactly one message, which names the count as typed, for example 200, even though the
        // field shows 12 again by then.
        QCOMPARE(app.messages.texts(),
                 QStringList{SettingsTexts::outOfRange(QStringLiteral("تعداد رديف"), typed, SettingsLimits::MinRows,
                                                       SettingsLimits::MaxRows)});
        QVERIFY(rows->hasFocus());
        QCOMPARE(rows->text(), QStringLiteral("12"));
        QVERIFY(screen.isVisible());
        QCOMPARE(scalar(app.db(), "SELECT RowF FROM Settings").toInt(), 12);
        return;
    }
    QVERIFY(app.messages.texts().isEmpty());
    if (byEnter) {
        QVERIFY(!rows->hasFocus()); // on to the next field
        // Enter only moved the focus, so the count still has to be saved; in the other rows the
        // click above did that.
        screen.findChild<QPushButton *>("save")->click();
    }
    QCOMPARE(scalar(app.db(), "SELECT RowF FROM Settings").toInt(), typed.toInt());
}

QTEST_MAIN(SettingsScreenTest)
#include "tst_settings_screen.moc"
