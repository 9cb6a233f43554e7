// Goods labels on an A4 sticker sheet, read back from the sheet's PDF with zbarimg; barcodes given to goods without
// one.
#include "support/SaleScene.h"
#include "support/YearFileFixtures.h"
#include "till/Labels.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The codes zbarimg finds on each page of the PDF, as "type:data", sorted; a page's
// repeated labels count once (zbarimg names each code once an image).
QList<QStringList> readBarcodes(const QString &pdf, const QString &folder)
{
    // At -r 300 a page becomes one gray image in the folder, named after the prefix "sheet". A
    // failed run is returned as a one-line page list, so the comparison in the test shows the
    // reason instead of crashing.
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                pdf, folder + QStringLiteral("/sheet")});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return {{QStringLiteral("pdftoppm failed")}};
    QList<QStringList> pages;
    // pdftoppm pads page numbers to one width, so sorting by name gives page order. The pattern
    // leaves out the PDF lying in the same folder.
    for (const QString &image : QDir(folder).entryList({QStringLiteral("sheet*.pgm")}, QDir::Files, QDir::Name)) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), folder + QLatin1Char('/') + image});
        // The exit code is not looked at, because zbarimg also exits with an error when it finds
        // no code. Such a page comes back as an empty list and still counts as a page.
        if (!zbar.waitForFinished(30000))
            return {{QStringLiteral("zbarimg hung")}};
        QStringList found =
            QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // zbarimg lists codes in the order it meets them. Sorted, CODE-128 comes before EAN-13, so
        // the expected lists must be written in that order too.
        found.sort();
        pages << found;
    }
    return pages;
}

} // namespace

// Sheet and roll labels are written as PDF and judged by what a barcode reader makes of them, so
// pdftoppm, zbarimg and pdfinfo must be installed.
class GoodsLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void sheetReadsBack_data();
    void sheetReadsBack();
    void sheetThatDoesNotFit_data();
    void sheetThatDoesNotFit();
    void rollReadsBack();
    void rollThatIsTooSmall();
    void barcodeForGoodsWithout();
};

// The goods in sheetReadsBack ask for 2 + 2 + 1 = 5 labels. A sheet of 8 × 3 has 24 places and
// takes them all; one of 2 × 2 is full after four, so the eraser's single label moves to page two.
void GoodsLabelsTest::sheetReadsBack_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QStringList>>("pages");
    const QString pen = QStringLiteral("EAN-13:4006381333931");
    // Twelve digits print as the EAN-13 with its check digit.
    const QString notebook = QStringLiteral("EAN-13:5901234123457");
    // Letters and a dash cannot be an EAN-13, so this code is printed as Code 128 just as it
    // stands.
    const QString eraser = QStringLiteral("CODE-128:PK-204");
    QTest::newRow("8 × 3: one sheet") << 8 << 3 << QList<QStringList>{{eraser, pen, notebook}};
    QTest::newRow("2 × 2: the fifth label on a second sheet")
        << 2 << 2 << QList<QStringList>{{pen, notebook}, {eraser}};
}

void GoodsLabelsTest::sheetReadsBack()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<QStringList>, pages);
    LabelSheet sheet;
    sheet.rows = rows;
    sheet.columns = columns;
    // The last number is how many labels are wanted. The order matters for the 2 × 2 row: the
    // goods with one label comes last and is the one that overflows.
    const QList<LabelGoods> goods{{QStringLiteral("دفتر صد برگ"), 20000, QStringLiteral("590123412345"), 2},
                                  {QStringLiteral("قلم آبي"), 10000, QStringLiteral("4006381333931"), 2},
                                  {QStringLiteral("پاك كن"), 5000, QStringLiteral("PK-204"), 1}};
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
    const Status written = writeLabelsPdf(goods, sheet, pdf);
    QVERIFY2(written, qPrintable(written.error()));
    if (rows == 8) {
        // QFile::copy does not overwrite, so a picture left by an earlier run has to go first.
        QFile::remove(outputPath(QStringLiteral("goods-labels.pdf")));
        QFile::copy(pdf, outputPath(QStringLiteral("goods-labels.pdf")));
    }
    QCOMPARE(readBarcodes(pdf, folder.path()), pages);
}

void GoodsLabelsTest::sheetThatDoesNotFit_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("message");
    // The message takes columns, rows, then the width and height of one label in mm. Eight labels
    // of 22.5 mm take 180 of A4's 210 mm; the two 8 mm margins and the gaps take the other 30.
    QTest::newRow("too many columns") << 8 << 8 << 8.0
                                      << LabelTexts::SheetTooSmall.arg(8).arg(8).arg("22.5").arg("34.6");
    // Margins of 110 mm on both sides come to 220 mm, more than the 210 mm of the sheet. The width
    // is reported as 0.0, not as a negative number. Two labels of 138.5 mm use 277 of the 297 mm
    // height.
    QTest::newRow("margins eat the sheet")
        << 2 << 1 << 110.0 << LabelTexts::SheetTooSmall.arg(1).arg(2).arg("0.0").arg("138.5");
    // A count of zero has its own message, since no label size can be worked out from it.
    QTest::newRow("no rows") << 0 << 3 << 8.0 << LabelTexts::BadSheet;
}

void GoodsLabelsTest::sheetThatDoesNotFit()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(double, margin);
    QFETCH(QString, message);
    LabelSheet sheet;
    sheet.rows = rows;
    sheet.columns = columns;
    // Just the side margins vary; the top and bottom ones keep the sheet's defaults, which the
    // heights in the messages depend on.
    sheet.marginLeft = sheet.marginRight = margin;
    QTemporaryDir folder;
    const Status written = writeLabelsPdf({{QStringLiteral("قلم"), 1000, QStringLiteral("123"), 1}}, sheet,
                                          folder.filePath(QStringLiteral("labels.pdf")));
    QCOMPARE(written.error(), message);
    // A refused sheet must leave no file behind that could be printed by mistake.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("labels.pdf"))));
}

void GoodsLabelsTest::rollReadsBack()
{
    const QList<LabelGoods> goods{{QStringLiteral("دفتر صد برگ"), 20000, QStringLiteral("590123412345"), 2},
                                  {QStringLiteral("پاك كن"), 5000, QStringLiteral("PK-204"), 1}};
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("roll.pdf"));
    const Status written = writeLabelRollPdf(goods, LabelRoll{50, 30, {}}, pdf);
    QVERIFY2(written, qPrintable(written.error()));
    QFile::remove(outputPath(QStringLiteral("goods-labels-roll.pdf")));
    QFile::copy(pdf, outputPath(QStringLiteral("goods-labels-roll.pdf")));
    // One label a page, each page the label's size.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(20000));
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    // Two notebooks and one eraser make three pages.
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(facts));
    // 50 mm is 141.7 points and 30 mm is 85.04, so the pattern allows for either rounding of the
    // width and for decimals.
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Page size:\\s+14[12](\\.\\d+)? x 85(\\.\\d+)? pts"))),
             qPrintable(facts));
    const QString notebook = QStringLiteral("EAN-13:5901234123457");
    // Here a repeated label is a page of its own, so the notebook shows twice, and the pages
    // follow the order of the goods.
    QCOMPARE(readBarcodes(pdf, folder.path()),
             (QList<QStringList>{{notebook}, {notebook}, {QStringLiteral("CODE-128:PK-204")}}));
}

void GoodsLabelsTest::rollThatIsTooSmall()
{
    QTemporaryDir folder;
    // This roll is taller than the 50 × 30 one that prints, so it is the 25 mm width that gets it
    // refused.
    const Status written = writeLabelRollPdf({{QStringLiteral("قلم"), 1000, QStringLiteral("123"), 1}},
                                             LabelRoll{25, 40, {}}, folder.filePath(QStringLiteral("roll.pdf")));
    QCOMPARE(written.error(), LabelTexts::RollTooSmall.arg(QStringLiteral("25.0"), QStringLiteral("40.0")));
}

void GoodsLabelsTest::barcodeForGoodsWithout()
{
    SaleScene scene;
    const GoodsItem pen = scene.goods.byCode(2).value();
    // Another goods already holds the barcode the code would make: the next free one is taken.
    QVERIFY(scene.goods.change(1, QStringLiteral("دفتر"), QStringLiteral("20000"), QStringLiteral("2000000000022")));
    // Prefix 200 and code 2 make 200000000002. Its weighted sum is 2 + 3 × 2 = 8, so the check
    // digit is 2, which is the barcode goods 1 was just given. Number 3 gives 2 + 3 × 3 = 11 and
    // check digit 9, hence 2000000000039.
    const Outcome<QString> given = giveBarcode(scene.goods, pen, QStringLiteral("200"));
    QVERIFY2(given, qPrintable(given.error()));
    QCOMPARE(given.value(), QStringLiteral("2000000000039"));
    // The barcode must be stored with the goods, not just returned, and a scan of it must find the
    // pen.
    QCOMPARE(scene.goods.byCode(2)->barcode, given.value());
    QCOMPARE(scene.goods.scanned(given.value())->name, QStringLiteral("قلم"));
    // The prefix has to be digits, as it becomes part of an EAN-13.
    QCOMPARE(giveBarcode(scene.goods, pen, QStringLiteral("20x")).error(), LabelTexts::BadShopPrefix);
}

QTEST_MAIN(GoodsLabelsTest)
#include "tst_goods_labels.moc"
