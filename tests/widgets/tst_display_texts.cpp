// The display settings on screen and on paper: what each kind of text shows with them on, and that stored text stays.
#include "demo/DemoYear.h"
#include "invoices/SaleInvoicePrint.h"
#include "money/ShiftPrints.h"
#include "money/Shifts.h"
#include "printing/ReportPainter.h"
#include "support/AppFixture.h"
#include "support/PrintedPages.h"
#include "widgets/ApplicationLook.h"
#include "widgets/DisplayTexts.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Draws widgets and printed pages with the display options on and compares their pixels with the
// expected text drawn with them off. Pixels are needed because several kinds of widget give back
// the text they were given while painting it differently. The options are state shared by the
// whole process, so a test sets them before it makes or paints what it checks, and cleanup() turns
// them off again. The last tests cover whole printed documents and the saving of the options.
const QString kZwnj(QChar(0x200C));

// One widget of a kind showing a text, of a fixed size so that two pictures compare.
std::unique_ptr<QWidget> widgetOf(const QString &kind, const QString &text)
{
    // A kind without a branch leaves this null, and the calls after the chain use it unchecked, so
    // a new kind in the data table needs its branch here.
    std::unique_ptr<QWidget> widget;
    if (kind == "label" || kind == "stored label") {
        auto *label = new QLabel;
        // The mark goes on before the text, so the label already counts as stored text when the
        // text arrives.
        if (kind == "stored label")
            markAsStoredText(label);
        label->setText(text);
        widget.reset(label);
    } else if (kind == "button") {
        widget.reset(new QPushButton(text));
    } else if (kind == "group") {
        widget.reset(new QGroupBox(text));
    } else if (kind == "read-only box" || kind == "box") {
        auto *box = new QLineEdit;
        box->setReadOnly(kind == "read-only box");
        box->setText(text);
        widget.reset(box);
    } else if (kind == "cell" || kind == "header") {
        auto *table = new QTableWidget(1, 1);
        // The half not under test holds x, which neither option changes, so a heading row differs
        // from picture to picture only in its heading and a cell row only in its cell.
        table->setItem(0, 0, new QTableWidgetItem(kind == "cell" ? text : QStringLiteral("x")));
        table->setHorizontalHeaderLabels({kind == "header" ? text : QStringLiteral("x")});
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide(); // its row numbers are converted as well

        widget.reset(table);
    }
    widget->setLayoutDirection(Qt::RightToLeft);
    widget->setFixedSize(360, kind == "cell" || kind == "header" ? 90 : 60);
    return widget;
}

QImage pictureOf(QWidget &widget)
{
    // The widget is never shown, so the polish that showing would bring is asked for here, before
    // the picture is taken and the text read back.
    widget.ensurePolished();
    return widget.grab().toImage();
}

// The text in the widget as the program reads it back.
QString textIn(QWidget &widget)
{
    if (auto *label = qobject_cast<QLabel *>(&widget))
        return label->text();
    if (auto *box = qobject_cast<QLineEdit *>(&widget))
        return box->text();
    // Reads the cell for a heading row too, which is why those rows read back x.
    if (auto *table = qobject_cast<QTableWidget *>(&widget))
        return table->item(0, 0)->text();
    if (auto *button = qobject_cast<QPushButton *>(&widget))
        return button->text();
    // Only a group box may get this far, because the result of the cast is used unchecked.
    return qobject_cast<QGroupBox *>(&widget)->title();
}

// Paints one text on a page and returns the pixels. At a scale of 4 the 80 by 20 paper fills the
// 320 by 80 image exactly, so paper, scale and image size have to change together.
QImage pageWith(const QString &text)
{
    ReportPage page;
    page.paper = QSizeF(80, 20);
    page.texts << PlacedText{
        QStringLiteral("total"), QRectF(2, 2, 76, 12), text, Qt::AlignRight | Qt::AlignVCenter, 14, false, true};
    QImage image(QSize(320, 80), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and without the fill two equal pages could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(4, 4);
    ReportPainter::paintPage(page, painter);
    return image;
}

} // namespace

class DisplayTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    // Runs after each data row as well. A failed check returns from its test at once, so the reset
    // cannot be left to the end of the test.
    void cleanup() { ShownText::setOptions({}); }
    void shownWithTheSettingsOn_data();
    void shownWithTheSettingsOn();
    void windowTitles();
    void printedPages();
    void invoiceAndReceiptInPersianDigits_data();
    void invoiceAndReceiptInPersianDigits();
    void demoZInPersianDigits();
    void settingsAreKeptPerComputer();
};

void DisplayTextsTest::shownWithTheSettingsOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");    // with both settings on
    QTest::addColumn<QString>("readBack"); // what the program reads out of the widget then
    // Both Arabic yehs become Persian ones, the space after the prefix becomes a zero-width
    // non-joiner, and 1,250 gets Persian digits but keeps its comma.
    const QString wants = "مي خواهيد 1,250";
    const QString standard = "می" + kZwnj + "خواهید ۱,۲۵۰";
    // A label's letters are changed in its text and read back changed; its digits change only in
    // the picture.
    QTest::newRow("a label: the program's text")
        << "label" << wants << standard << QString("می" + kZwnj + "خواهید 1,250");
    QTest::newRow("a label of a stored name: its digits only") << "stored label"
                                                               << "علي 1,250"
                                                               << "علي ۱,۲۵۰"
                                                               << "علي 1,250";
    QTest::newRow("a button") << "button" << wants << standard << wants;
    QTest::newRow("a group's title") << "group"
                                     << "چك ها 3" << QString("چک" + kZwnj + "ها ۳") << "چك ها 3";
    QTest::newRow("a list's heading") << "header"
                                      << "مبلغ ها" << QString("مبلغ" + kZwnj + "ها") << "x";
    QTest::newRow("a cell holds stored text: its digits only") << "cell"
                                                               << "علي 1,250,000"
                                                               << "علي ۱,۲۵۰,۰۰۰"
                                                               << "علي 1,250,000";
    QTest::newRow("a read-only box") << "read-only box"
                                     << "1405/09/30"
                                     << "۱۴۰۵/۰۹/۳۰"
                                     << "۱۴۰۵/۰۹/۳۰";
    // Text and shown are equal here, so the last check of the test demands a picture that the
    // options leave unchanged.
    QTest::newRow("a box being typed in keeps what was typed") << "box"
                                                               << "علي 1,250"
                                                               << "علي 1,250"
                                                               << "علي 1,250";
}

void DisplayTextsTest::shownWithTheSettingsOn()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, readBack);

    // Off (as by default): shown and read back exactly as given.
    ShownText::setOptions({});
    const std::unique_ptr<QWidget> plain = widgetOf(kind, text);
    const QImage asGiven = pictureOf(*plain);
    // Read after the picture, so that a change made to the text during polishing would be noticed.
    QCOMPARE(textIn(*plain), kind == "header" ? QStringLiteral("x") : text);

    ShownText::setOptions({true, true});
    const std::unique_ptr<QWidget> converted = widgetOf(kind, text);
    const QImage withSettings = pictureOf(*converted);
    QCOMPARE(textIn(*converted), kind == "header" ? QStringLiteral("x") : readBack);

    // The same picture as the shown text written out with the settings off.
    ShownText::setOptions({});
    const std::unique_ptr<QWidget> expected = widgetOf(kind, shown);
    QCOMPARE(withSettings, pictureOf(*expected));
    // Guards against options that do nothing: the two pictures may be equal only in a row whose
    // shown text is the given text.
    QCOMPARE(withSettings == asGiven, text == shown);
}

void DisplayTextsTest::windowTitles()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("تنظيمات"));
    window.ensurePolished();
    QCOMPARE(window.windowTitle(), QStringLiteral("تنظيمات"));
    // The first value is the Persian digits, the second the standard letters.
    ShownText::setOptions({false, true});
    QWidget standard;
    standard.setWindowTitle(QStringLiteral("تنظيمات"));
    standard.ensurePolished();
    QCOMPARE(standard.windowTitle(), QStringLiteral("تنظیمات"));
    // Set after polishing and checked without polishing again: a title changed later has to be
    // converted as well.
    standard.setWindowTitle(QStringLiteral("چك هاي صادره"));
    QCOMPARE(standard.windowTitle(), QString("چک" + kZwnj + "های صادره"));
}

void DisplayTextsTest::printedPages()
{
    // The page (and the receipt, painted alike) shows Persian digits; what it was given stays.
    const QString total = QStringLiteral("جمع: -1,250,000 ريال");
    const QImage latin = pageWith(total);
    ShownText::setOptions({true, false});
    const QImage persian = pageWith(total);
    ShownText::setOptions({});
    // Only the digits differ. The minus sign and the commas stay, and so does the Arabic yeh in
    // the last word, since the letters option is off.
    QCOMPARE(persian, pageWith(QStringLiteral("جمع: -۱,۲۵۰,۰۰۰ ريال")));
    QVERIFY(persian != latin);
}

void DisplayTextsTest::invoiceAndReceiptInPersianDigits_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("name");
    QTest::newRow("A5 invoice") << 0 << "a5-sale-persian-digits";
    QTest::newRow("80 mm receipt") << 1 << "receipt-80-persian-digits";
}

void DisplayTextsTest::invoiceAndReceiptInPersianDigits()
{
    QFETCH(int, paper);
    QFETCH(QString, name);
    ShownText::setOptions({true, false});
    const QList<ReportPage> pages = salePages(sampleSale(8), sampleShop(paper, 80), {}, {});
    // The page keeps the texts as given; Persian digits are painted, and measured so.
    bool latin = false;
    for (const PlacedText &text : pages.first().texts) {
        // One text with the date still in Latin digits is enough to show that the option did not
        // rewrite the page, while the fit is required of every text on it.
        latin = latin || text.text.contains(QStringLiteral("1405/09/24"));
        QVERIFY2(ReportPainter::fits(text), qPrintable(text.name + QLatin1Char(' ') + text.text));
    }
    QVERIFY(latin);
    // Written while the option is still on, so the file shows the Persian digits.
    QVERIFY(writePdfToLookAt(pages, name));
}

void DisplayTextsTest::demoZInPersianDigits()
{
    // The demo's last Z on the roll, the way its till prints it with the digits setting on.
    AppFixture app;
    DemoYearSize size;
    size.invoices = 120;
    size.goods = 40;
    size.customers = 10;
    size.sellers = 3;
    size.lastDay = QStringLiteral("1405/02/20");
    size.shiftsTill = QStringLiteral("1");
    QVERIFY(fillDemoYear(app.db(), 1405, size).ok());
    const Shifts shifts(app.db());
    const QList<ZCloseRow> closes = shifts.closes({});
    // Taking the last of an empty list is not allowed, so a demo year without closings has to fail
    // here.
    QVERIFY(!closes.isEmpty());
    const ZCloseRow z = closes.last();
    // The shift's row is put together from its closing, so that the report's heading, figures and
    // closing all speak of the same shift.
    ShiftRow shift;
    shift.key = z.shift;
    shift.till = z.till;
    shift.cashier = z.cashier;
    shift.day = z.day;
    shift.openingFloat = z.openingFloat;
    shift.closed = true;
    ShownText::setOptions({true, false});
    const QList<ReportPage> pages = shiftReportPages(shift, shiftFigures(z.openingFloat, shifts.entries(z.shift)), z,
                                                     QStringLiteral("فروشگاه نمونه"), 80);
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("demo-z-persian-digits")));
}

void DisplayTextsTest::settingsAreKeptPerComputer()
{
    QTemporaryDir folder;
    // A file in a temporary folder starts without keys, which must load as both options off, and
    // keeps the computer's own settings out of the test.
    QSettings settings(folder.filePath(QStringLiteral("b.conf")), QSettings::IniFormat);
    QCOMPARE(DisplaySettings::load(settings).persianDigits, false);
    QCOMPARE(DisplaySettings::load(settings).standardLetters, false);
    // Saving also puts the options into force: the next check reads them from ShownText before
    // anything is loaded again.
    DisplaySettings::save(settings, {true, false});
    QCOMPARE(ShownText::options().persianDigits, true); // shown so from now on
    const ShownText::Options read = DisplaySettings::load(settings);
    QCOMPARE(read.persianDigits, true);
    QCOMPARE(read.standardLetters, false);
}

QTEST_MAIN(DisplayTextsTest)
#include "tst_display_texts.moc"
