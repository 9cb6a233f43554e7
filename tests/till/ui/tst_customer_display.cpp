// The customer's screen follows the sale being entered: lines, total, paid and change, never
// a cost; on the screen the settings choose. Under Xvfb with two screens the window lands on the second.
#include "invoices/ui/InvoiceEntryScreen.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "till/ui/CustomerDisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

void scan(QDialog &screen, const QString &digits)
{
    type(screen, digits);
    press(screen, Qt::Key_Return);
}

QStringList shownLines(CustomerDisplay &display)
{
    auto *table = display.findChild<QTableWidget *>(QStringLiteral("lines"));
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row)
        lines << table->item(row, 0)->text() + ':' + table->item(row, 1)->text() + ':' + table->item(row, 2)->text();
    return lines;
}

QString label(CustomerDisplay &display, const char *name)
{
    return display.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

} // namespace

class CustomerDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheSale();
    void noScreenNoDisplay();
};

void CustomerDisplayTest::followsTheSale()
{
    SaleScene scene;
    scene.exec(QStringLiteral("UPDATE Data_Anbar SET Barcode = '6260000000011' WHERE Code = 1"));
    // The last screen Qt sees: the second one under the two-screen Xvfb, the only one offscreen.
    const int screenIndex = int(QGuiApplication::screens().size()) - 1;
    TillSettings till;
    till.displayScreen = screenIndex;
    till.save(scene.context.settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, QStringLiteral("6260000000011"));
    scan(screen, QStringLiteral("2")); // قلم by its code
    CustomerDisplay *display = CustomerDisplay::forTill(till);
    QVERIFY(display && display->isVisible());
    QCOMPARE(display->screen(), QGuiApplication::screens()[screenIndex]);
    QCOMPARE(shownLines(*display), (QStringList{"دفتر:1:20,000", "قلم:1:10,000"}));
    QCOMPARE(label(*display, "total"), DisplayTexts::Total.arg(QStringLiteral("30,000")));
    // The received amount typed: what the customer gets back.
    QVERIFY(goToDiscount(screen));
    press(screen, Qt::Key_Return);
    type(screen, QStringLiteral("50000"));
    QCOMPARE(label(*display, "paid"), DisplayTexts::Paid.arg(QStringLiteral("50,000")));
    QCOMPARE(label(*display, "change"), DisplayTexts::Change.arg(QStringLiteral("20,000")));
    // Nothing on it tells what the goods cost the shop (PKH 0 here; the purchase price column is not there).
    QCOMPARE(display->findChild<QTableWidget *>(QStringLiteral("lines"))->columnCount(), 3);
    QVERIFY(display->grab().save(outputPath(QStringLiteral("customer-display.png"))));
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screenIndex > 0) {
        // Under Xvfb with two screens: the second X screen as the customer sees it.
        QTest::qWait(500);
        const QString shot = outputPath(QStringLiteral("customer-display-second-screen.png"));
        const QString display = qEnvironmentVariable("DISPLAY").section(QLatin1Char('.'), 0, 0) + QStringLiteral(".1");
        QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                                   {QStringLiteral("-c"), QStringLiteral("xwd -root -silent -display %1 | xwdtopnm "
                                                                         "2>/dev/null | pnmtopng > '%2'")
                                                              .arg(display, shot)}),
                 0);
        QCOMPARE(QImage(shot).size(), QGuiApplication::screens()[screenIndex]->size());
    }
    screen.reject();
}

void CustomerDisplayTest::noScreenNoDisplay()
{
    TillSettings till;
    QVERIFY(!CustomerDisplay::forTill(till));
    till.displayScreen = int(QGuiApplication::screens().size()); // a screen unplugged since
    QVERIFY(!CustomerDisplay::forTill(till));
}

QTEST_MAIN(CustomerDisplayTest)
#include "tst_customer_display.moc"
