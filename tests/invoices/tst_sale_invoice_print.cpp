/*
 * Builds the pages of one sale with salePages and checks what is placed on them, finding texts by
 * the names they carry and comparing them with the exact printed wording. The fixtures shop and
 * saleOf make the settings and the sale, and a test changes just the part it is about: the buyer's
 * name, the discount, the signature or the paper. The 148 by 210 page and the narrow receipt are
 * checked from the same sale data. The last test also writes PDFs for a person to look at and
 * follows a long sale over a page break.
 */
#include "invoices/SaleInvoicePrint.h"
#include "printing/ReportPainter.h"
#include "support/PrintedPages.h"
#include "support/YearFileFixtures.h"

#include <QPainter>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// With 0 the tests get the 148 by 210 page and with 1 the receipt, 57 wide; the rest of the
// settings is the same for both.
ShopSettings shop(int typePrint = 0)
{
    ShopSettings settings;
    // The spaces at both ends are deliberate: both layouts are expected to print this heading
    // without them.
    settings.invoiceHeading = QStringLiteral("  فاكتور فروش  ");
    settings.shopName = QStringLiteral("فروشگاه نور");
    settings.invoiceMessage = QStringLiteral("از خريد شما سپاسگزاريم");
    settings.addressAndPhone = QStringLiteral("تهران، خيابان آزادي، تلفن 66001122");
    settings.webSite = QStringLiteral("www.noor-shop.ir");
    settings.email = QStringLiteral("info@noor-shop.ir");
    settings.smsNumber = QStringLiteral("30001234");
    settings.printPaper = typePrint;
    return settings;
}

// A sale of `lines` goods on a 15-row grid, the goods on every other row.
SalePrint saleOf(int lines, const QString &name = QStringLiteral("علي"))
{
    SalePrint sale;
    sale.header.code = 7;
    sale.header.date = QStringLiteral("1405/09/24");
    sale.header.name = name;
    sale.header.family = QStringLiteral("رضايي");
    // Agrees with the rows below, which count 2 each: 3 lines give the 6 expected in Memo12.
    sale.header.count = Quantity::fromWhole(lines * 2);
    // Paid and remainder add up to this total (50,000 + 58,000), but the rows do not: 3 lines come
    // to 75,000. A page showing 108,000 therefore took it from the header and did not add up the
    // grid.
    sale.header.total = 108000;
    sale.header.discount = QStringLiteral("10");
    sale.header.paid = 50000;
    sale.header.remainder = 58000;
    // With the goods on every other row, 15 rows hold at most 8 lines, the eighth on row 14.
    sale.grid = LineGrid(InvoiceKind::Sale, 15);
    for (int line = 0; line < lines; ++line) {
        GridLine &row = sale.grid.row(line * 2);
        // The number makes each name different, starting at 40, and the quotation marks check that
        // they reach the page unchanged.
        row.goods = QStringLiteral("دفتر \"%1\" برگ").arg(40 + line);
        row.salePrice = 12500;
        row.count = Quantity::fromWhole(2);
        row.total = 25000;
    }
    return sale;
}

} // namespace

class SaleInvoicePrintTest : public QObject {
    Q_OBJECT
private slots:
    void a5InvoiceBoxes();
    void buyerLine_data();
    void buyerLine();
    void discountFollowsTheSetting();
    void signatureOnlyWhenGiven();
    void receipt_data();
    void receipt();
    void pdfsToLookAt();
};

// Goes through the full page of a three-line sale text by text. The goods sit on grid rows 0, 2
// and 4, so numbers taken from the grid would come out as 1, 3, 5.
void SaleInvoicePrintTest::a5InvoiceBoxes()
{
    const QList<ReportPage> pages = salePages(saleOf(3), shop(), {}, QStringLiteral("www.bazarnova.ir"));
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(page.paper, QSizeF(148, 210));
    QCOMPARE(onlyText(page, "Memo3"), QStringLiteral("فاكتور فروش")); // settings are trimmed
    QCOMPARE(onlyText(page, "Memo2"), QStringLiteral("شماره : 7"));
    // Only the rows with goods, numbered from 1; quotes in a name print as typed.
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "2", "3"}));
    QCOMPARE(page.textsOf("Field1").first(), QStringLiteral("دفتر \"40\" برگ"));
    QCOMPARE(page.textsOf("Field3").first(), QStringLiteral("12,500"));
    QCOMPARE(page.textsOf("Field4").first(), QStringLiteral("25,000"));
    QCOMPARE(onlyText(page, "Memo12"), QStringLiteral("6"));
    QCOMPARE(onlyText(page, "Memo13"), QStringLiteral("108,000"));
    QCOMPARE(onlyText(page, "Memo16"), QStringLiteral("پرداخت شده: 50,000"));
    QCOMPARE(onlyText(page, "Memo19"), QStringLiteral("مانده: 58,000"));
    QCOMPARE(onlyText(page, "Memo18"), QStringLiteral("از خريد شما سپاسگزاريم"));
    QCOMPARE(onlyText(page, "Memo17"), QStringLiteral("تهران، خيابان آزادي، تلفن 66001122"));
    QCOMPARE(onlyText(page, "Memo21"), QStringLiteral("Sait:www.noor-shop.ir Email:info@noor-shop.ir SMS:30001234"));
    QVERIFY(page.textsOf("Memo22").contains(SalePrintTexts::CustomerSignature));
}

// The date has two possible places. With a name it stands in Memo5 and the buyer in Memo10;
// without one Memo5 is empty and the date takes Memo10. The family name is set in both rows, so
// the second also shows that a family name alone prints no buyer line.
void SaleInvoicePrintTest::buyerLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("buyerLine");
    QTest::newRow("with a name") << "علي"
                                 << "تاريخ : 1405/09/24"
                                 << "نام خريدار: رضايي علي";
    QTest::newRow("without a name") << ""
                                    << ""
                                    << "تاريخ : 1405/09/24";
}

void SaleInvoicePrintTest::buyerLine()
{
    QFETCH(QString, name);
    QFETCH(QString, dateLine);
    QFETCH(QString, buyerLine);
    const ReportPage page = salePages(saleOf(2, name), shop(), {}, {}).first();
    QCOMPARE(onlyText(page, "Memo5"), dateLine);
    QCOMPARE(onlyText(page, "Memo10"), buyerLine);
}

// The flag chooses the label, percent or amount, while the discount itself is text that prints as
// it was given, with its separator.
void SaleInvoicePrintTest::discountFollowsTheSetting()
{
    SalePrint sale = saleOf(1);
    QCOMPARE(onlyText(salePages(sale, shop(), {}, {}).first(), "Memo15"), QStringLiteral("%درصد تخفيف: 10"));
    sale.discountIsAmount = true;
    sale.header.discount = QStringLiteral("5,000");
    QCOMPARE(onlyText(salePages(sale, shop(), {}, {}).first(), "Memo15"), QStringLiteral("مبلغ تخفيف: 5,000"));
}

// A picture needs both the setting and an image, so each is tried without the other before the two
// together.
void SaleInvoicePrintTest::signatureOnlyWhenGiven()
{
    QImage signature(120, 60, QImage::Format_RGB32);
    signature.fill(Qt::darkBlue);
    ShopSettings signing = shop();
    signing.signaturePrinted = 1;
    QVERIFY(salePages(saleOf(2), signing, {}, {}).first().pictures.isEmpty());
    QVERIFY(salePages(saleOf(2), shop(), signature, {}).first().pictures.isEmpty()); // V_Emza 0
    const QList<ReportPicture> pictures = salePages(saleOf(2), signing, signature, {}).first().pictures;
    QCOMPARE(pictures.size(), 1);
    // The page holds the image at its own 120 by 60 pixels; fitting it into the box is left to the
    // painting.
    QCOMPARE(pictures.first().image.size(), signature.size());
}

// The roll's length follows the sale: 70 for 3 lines and 80 for 6. The second row leaves the
// shop's site empty, so the last line falls back to the site passed to salePages.
void SaleInvoicePrintTest::receipt_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("site");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("6 lines") << 6 << "www.noor-shop.ir" << 80.0 << "www.noor-shop.ir";
    QTest::newRow("3 lines, no site") << 3 << "" << 70.0 << "www.bazarnova.ir";
}

void SaleInvoicePrintTest::receipt()
{
    QFETCH(int, lines);
    QFETCH(QString, site);
    QFETCH(double, height);
    QFETCH(QString, lastLine);
    ShopSettings settings = shop(1);
    settings.webSite = site;
    // The spaces around the fallback site check that it is trimmed like the settings are.
    const QList<ReportPage> pages = salePages(saleOf(lines), settings, {}, QStringLiteral(" www.bazarnova.ir "));
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(page.paper, QSizeF(57, height));
    QCOMPARE(onlyText(page, "Memo3"), QStringLiteral("فاكتور فروش"));
    QCOMPARE(onlyText(page, "Memo4"), QStringLiteral("فروشگاه نور"));
    QCOMPARE(page.textsOf("Heading0"), QStringList{"كالا"});
    // One entry for each line sold. The line total is Field2 here, while the full page has it in
    // Field4.
    QCOMPARE(page.textsOf("Field2").size(), lines);
    QCOMPARE(page.textsOf("Field2").first(), QStringLiteral("25,000"));
    QCOMPARE(onlyText(page, "Memo13"), QStringLiteral("108,000"));
    QCOMPARE(onlyText(page, "Memo6"), lastLine);
    // Everything fits on the roll: nothing below the page.
    for (const PlacedText &text : page.texts)
        QVERIFY2(text.rect.bottom() <= height, qPrintable(text.name));
}

void SaleInvoicePrintTest::pdfsToLookAt()
{
    QImage signature(200, 90, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before the strokes are drawn.
    signature.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on, so that nothing is still
        // painting on it.
        QPainter pen(&signature);
        pen.setPen(QPen(Qt::darkBlue, 4));
        pen.drawLine(10, 70, 80, 15);
        pen.drawLine(80, 15, 120, 75);
        pen.drawLine(120, 75, 190, 20);
    }
    ShopSettings signing = shop();
    signing.signaturePrinted = 1;
    QVERIFY(writePdfToLookAt(salePages(saleOf(6), signing, signature, {}), QStringLiteral("sale-a5")));
    QVERIFY(writePdfToLookAt(salePages(saleOf(6), shop(1), {}, {}), QStringLiteral("sale-receipt")));
    // A long sale runs over pages: headings and the web line on each, the totals once at the end.
    SalePrint longSale = saleOf(7);
    // Replaces the grid with one whose 30 rows are all filled, enough for a second page. The
    // header keeps the figures of saleOf(7), which does not matter here, as only the places of the
    // texts are checked.
    longSale.grid = LineGrid(InvoiceKind::Sale, 30);
    for (int row = 0; row < 30; ++row)
        longSale.grid.row(row) =
            GridLine(lineFromTexts(QStringLiteral("کالاي %1").arg(row + 1), {}, "1,000", "1", "1,000"));
    const QList<ReportPage> pages = salePages(longSale, shop(), {}, {});
    QCOMPARE(pages.size(), 2);
    // The numbering runs on across the break, so the last row of the second page is 30 and does
    // not start again from 1.
    QCOMPARE(pages.last().textsOf("Field0").last(), QStringLiteral("30"));
    QCOMPARE(pages.last().textsOf("Heading0"), QStringList{"رديف"});
    QVERIFY(pages.first().textsOf("Memo13").isEmpty());
    QCOMPARE(pages.first().textsOf("Memo21").size(), 1);
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("sale-a5-long")));
}

QTEST_MAIN(SaleInvoicePrintTest)
#include "tst_sale_invoice_print.moc"
