// The printed pages as laid out: carried totals, the receipt's fields, every text whole
// in its box, the paper of each list; and every page written out to look at.
#include "invoices/SaleInvoicePrint.h"
#include "money/Expenses.h"
#include "money/MoneyPrints.h"
#include "printing/ListReport.h"
#include "printing/ReportPainter.h"
#include "reports/AccountStatement.h"
#include "reports/InvoiceReports.h"
#include "reports/ProfitChart.h"
#include "reports/StockReport.h"
#include "support/PrintedPages.h"
#include "support/YearFileFixtures.h"
#include "till/Labels.h"
#include "values/Amount.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <numeric>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The sale with the shop keeping VAT at 10 %, its tax invoice numbered.
SalePrint taxedSaleOf(int lines)
{
    SalePrint sale = sampleSale(lines);
    SaleTaxPrint tax;
    tax.shopIdentity = taxIdentityText("411111111111", "0013542419", "1458763219");
    tax.buyerIdentity = taxIdentityText({}, "0067749828", "1136795411");
    for (int line = 0; line < lines; ++line)
        tax.lineVat << (25'000 + line + 1) / 10;
    // std::accumulate adds in the type of its start value, so qint64(0) makes the sum run in 64
    // bits. Six lines give 15,000.
    tax.vat = std::accumulate(tax.lineVat.begin(), tax.lineVat.end(), qint64(0));
    tax.taxNumber = QStringLiteral("A1B2C30004A7F000012D95");
    tax.taxNumberCode = qrCodeImage(tax.taxNumber).value();
    // From here the sale's total includes the VAT, so a check on the goods alone has to subtract
    // it again, as taxedSale() does.
    sale.header.total += tax.vat;
    sale.tax = tax;
    return sale;
}

// Turns a printed text back into its number, so totals can be added up and compared whatever their
// grouping.
qint64 amountOf(const QString &text)
{
    return parseAmount(text).value();
}

// A text as long as a shop's fill most of a column (two thirds of its width): a name of
// words, or digits in a column too narrow for a word.
QString sampleText(const ReportText &box, int row)
{
    const QStringList words{"دفتر", "مشق", "صد", "برگ", "جلد", "سخت", "آبي", "كلاسيك"};
    // The leading number runs from 10 to 89 and repeats every 80 rows: row 85 gives 15. It stands
    // alone when not even the first word fits.
    QString text = QString::number(10 + row % 80);
    for (int word = 0;; ++word) {
        const QString longer = text + QLatin1Char(' ') + words[word % words.size()];
        if (ReportPainter::textExtent(longer, 1000, box.fontSize, box.bold).width() > box.rect.width() * 2 / 3)
            return text;
        // Only a text that was measured and fits is kept, so the loop returns the last one within
        // the limit; a box 60 wide allows 40.
        text = longer;
    }
}

// Rows for a template: every field its row band reads, with values as long as a shop's
// (names filling most of their column, amounts of nine digits, counts with decimals).
ReportRows sampleRows(const ReportTemplate &t, int count)
{
    // Matches a field read such as [D."Price"] and captures Price. A built-in such as [Line#] has
    // no quoted name and is passed over.
    static const QRegularExpression field(QStringLiteral("\\[\\w+\\.\"(\\w+)\"\\]"));
    ReportRows rows;
    // Runs parallel to rows.fields: entry n is the box whose format decides the value of field n.
    // The pointers refer into the template, which must stay unchanged while they are in use.
    QList<const ReportText *> boxes;
    for (const ReportText &box : t.masterData.texts)
        for (auto it = field.globalMatch(box.content); it.hasNext();) {
            // A box that reads two fields enters both lists twice, once for each match, which
            // keeps the lists equally long.
            rows.fields << it.next().captured(1);
            boxes << &box;
        }
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        // thousands wins over quantity if a box has both. Amounts fall by one from row to row,
        // 987,654,321 and then 987,654,320, so they keep their nine digits.
        for (const ReportText *box : boxes)
            values << (box->thousands  ? QVariant(qint64(987'654'321) - row)
                       : box->quantity ? QVariant(QStringLiteral("1250.5"))
                                       : QVariant(sampleText(*box, row)));
        rows.rows << values;
    }
    return rows;
}

// A list laid out over sample rows with its header texts set as the screens set them.
QList<ReportPage> sampleList(const ReportTemplate &t, int rows)
{
    ReportLayout layout(t, sampleRows(t, rows));
    layout.setText(QStringLiteral("Memo1"), QStringLiteral("فروشگاه لوازم التحرير نور"));
    layout.setText(QStringLiteral("Memo3"),
                   InvoiceReportTexts::listTitle(InvoiceKind::SaleReturn, Settlement::Unsettled));
    layout.setText(QStringLiteral("Memo4"), QStringLiteral("تاريخ: 1405/09/24"));
    layout.setText(ListReportBoxes::Period, ListReportTexts::period("1405/01/01", "1405/12/29"));
    return layout.pages();
}

// Describes the first text that does not fit, with its page counted from 1, or returns an empty
// string when they all fit. Tests compare the result with an empty QString, so a failure names the
// page, the box and the text. Name and text go in by one arg() call, so a %3 inside the name is
// not taken for a place marker.
QString unfitting(const QList<ReportPage> &pages)
{
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const PlacedText &text : pages[page].texts)
            if (!ReportPainter::fits(text))
                return QStringLiteral("page %1, %2: \"%3\"").arg(page + 1).arg(text.name, text.text);
    return {};
}

} // namespace

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
// each row of it. Layouts are judged by box name and by position in millimetres; the written pages
// are for the eye, apart from the QR code that taxedSale() reads back.
class PrintedPagesTest : public QObject {
    Q_OBJECT
private slots:
    void saleCarriesItsTotalAcrossPages();
    void receiptFields_data();
    void receiptFields();
    void everyTextFitsItsBox_data();
    void everyTextFitsItsBox();
    void listPaper_data();
    void listPaper();
    void lazyPagesAreTheListsPages();
    void taxedSale_data();
    void taxedSale();
};

// Adds up the printed line totals page by page and compares the sum with the carried texts at both
// ends of each page. One variable serves both, because what a page carries out is what the next
// must carry in.
void PrintedPagesTest::saleCarriesItsTotalAcrossPages()
{
    SalePrint sale = sampleSale(98);
    sale.logo = QImage(80, 60, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so they get a colour before the logo is used.
    sale.logo.fill(Qt::darkGreen);
    const QList<ReportPage> pages = salePages(sale, sampleShop(), {}, {});
    // Five pages give the loop a first page, pages in between and a last one, the three cases it
    // tells apart.
    QCOMPARE(pages.size(), 5);
    qint64 carried = 0;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const ReportPage &page = pages[index];
        const bool last = index == pages.size() - 1;
        QCOMPARE(page.textsOf("CarriedIn").size(), index == 0 ? 0 : 1);
        if (index > 0)
            QCOMPARE(amountOf(onlyText(page, "CarriedIn")), carried);
        // This has to stay between the two comparisons: before it, carried covers the pages
        // already passed; after it, this page's lines too.
        for (const QString &total : page.textsOf("Field4"))
            carried += amountOf(total);
        QCOMPARE(page.textsOf("CarriedOut").size(), last ? 0 : 1);
        if (!last)
            QCOMPARE(amountOf(onlyText(page, "CarriedOut")), carried);
        // Memo13 takes the place of CarriedOut on the last page, so no page prints both.
        QCOMPARE(page.textsOf("Memo13").size(), last ? 1 : 0);
        // The shop and the invoice on every page.
        QCOMPARE(onlyText(page, "ShopName"), QStringLiteral("فروشگاه لوازم التحرير نور"));
        QCOMPARE(onlyText(page, "Memo2"), QStringLiteral("شماره : 1207"));
        QCOMPARE(page.pictures.size(), 1); // the logo; no signature is set
        QCOMPARE(page.pictures.first().name, QStringLiteral("ShopLogo"));
    }
    // The lines of all pages add up to the sale's total, so none was lost or printed twice at a
    // page break.
    QCOMPARE(carried, sale.header.total);
    // The words spell 2,454,851. Amounts of 25,001 to 25,098, the kind taxedSaleOf() takes its VAT
    // from, add up to that: 98 × 25,000 + 4,851.
    QCOMPARE(onlyText(pages.last(), "InWords"),
             QStringLiteral("مبلغ به حروف: دو ميليون و چهارصد و پنجاه و چهار هزار و هشتصد و پنجاه و يك ريال"));
    QCOMPARE(onlyText(pages.first(), "BuyerContact"),
             QStringLiteral("نشاني: تهران، خيابان انقلاب   تلفن: 09121234567"));
    // Only the contacts set, each with its value.
    QCOMPARE(onlyText(pages.first(), "Memo21"), QStringLiteral("Sait:www.noor-shop.ir"));
}

// paper and printed are widths in millimetres, kept apart from the roll's nominal size: the 58
// roll has paper of 57. The side margins follow from them, (57 - 48) / 2 = 4.5 and (80 - 72) / 2 =
// 4.
void PrintedPagesTest::receiptFields_data()
{
    QTest::addColumn<int>("roll");
    QTest::addColumn<double>("paper");
    QTest::addColumn<double>("printed");
    QTest::newRow("58 mm") << 58 << 57.0 << 48.0;
    QTest::newRow("80 mm") << 80 << 80.0 << 72.0;
}

void PrintedPagesTest::receiptFields()
{
    QFETCH(int, roll);
    QFETCH(double, paper);
    QFETCH(double, printed);
    SalePrint sale = sampleSale(12);
    // The extra 5,000 has to come back as change and leave the remainder at 1,000.
    sale.tendered = sale.header.paid + 5'000;
    const QList<ReportPage> pages = salePages(sale, sampleShop(1, roll), {}, {});
    // Twelve lines stay on one page, because the roll's length follows its content.
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(page.paper.width(), paper);
    QCOMPARE(onlyText(page, "ReceiptNumber"), QStringLiteral("شماره : 1207"));
    QCOMPARE(onlyText(page, "ReceiptDate"), QStringLiteral("تاريخ : 1405/09/24"));
    QCOMPARE(onlyText(page, "ReceiptTime"), QStringLiteral("ساعت: 14:35"));
    QCOMPARE(onlyText(page, "Cashier"), QStringLiteral("صندوقدار: مريم"));
    QCOMPARE(amountOf(onlyText(page, "Memo13")), sale.header.total);
    QCOMPARE(amountOf(onlyText(page, "ReceiptPaid")), sale.header.paid);
    QCOMPARE(amountOf(onlyText(page, "ReceiptChange")), 5'000);
    QCOMPARE(amountOf(onlyText(page, "ReceiptRemainder")), 1'000);
    QCOMPARE(onlyText(page, "Memo8"), sampleShop().invoiceMessage);
    // Everything inside what the printer prints, and the roll as long as its content.
    const double margin = (paper - printed) / 2;
    // Gathers the lowest bottom edge of the texts; the paper must reach it and end less than 5 mm
    // below it.
    double lowest = 0;
    for (const PlacedText &text : page.texts) {
        // The 1e-6 absorbs floating-point rounding. On the 58 roll a text may lie between 4.5 and
        // 52.5.
        QVERIFY2(text.rect.left() >= margin - 1e-6 && text.rect.right() <= paper - margin + 1e-6,
                 qPrintable(text.name));
        lowest = std::max(lowest, text.rect.bottom());
    }
    QVERIFY(lowest <= page.paper.height());
    QVERIFY(page.paper.height() - lowest < 5);
    QCOMPARE(unfitting(pages), QString());
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("look-receipt-%1").arg(roll)));
}

// The pages are laid out while the table is filled; the test only checks and writes them. name
// becomes part of the file name, so it must differ from row to row or a later row writes over an
// earlier file.
void PrintedPagesTest::everyTextFitsItsBox_data()
{
    QTest::addColumn<QList<ReportPage>>("pages");
    QTest::addColumn<QString>("name");
    QTest::newRow("A5 sale, 1 page") << salePages(sampleSale(6), sampleShop(), {}, {}) << "a5-sale-1-page";
    QTest::newRow("A5 sale, 5 pages") << salePages(sampleSale(98), sampleShop(), {}, {}) << "a5-sale-5-pages";
    QTest::newRow("stock") << sampleList(stockListTemplate(), 60) << "stock";
    QTest::newRow("purchase list") << sampleList(purchaseListTemplate(), 30) << "purchase-list";
    QTest::newRow("invoice list") << sampleList(invoiceListTemplate(), 60) << "invoice-list";
    QTest::newRow("invoice lines") << sampleList(invoiceLinesTemplate(), 60) << "invoice-lines";
    QTest::newRow("statement") << sampleList(statementTemplate(), 60) << "statement";
    QTest::newRow("cheques") << sampleList(chequeListTemplate(), 60) << "cheques";
    QTest::newRow("expenses") << sampleList(expenseListTemplate(), 60) << "expenses";
    QTest::newRow("settlement") << sampleList(settlementStatementTemplate(), 12) << "settlement";
}

void PrintedPagesTest::everyTextFitsItsBox()
{
    QFETCH(QList<ReportPage>, pages);
    QFETCH(QString, name);
    // A failed QCOMPARE returns from the test, so a PDF is written only for pages whose texts fit.
    QCOMPARE(unfitting(pages), QString());
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("look-") + name));
}

void PrintedPagesTest::listPaper_data()
{
    QTest::addColumn<ReportTemplate>("list");
    QTest::addColumn<QSizeF>("paper");
    // A4, but where the lists' own descriptions give the 210 × 280 mm sheet.
    QTest::newRow("stock") << stockListTemplate() << QSizeF(210, 297);
    QTest::newRow("purchase list") << purchaseListTemplate() << QSizeF(210, 297);
    QTest::newRow("settlement") << settlementStatementTemplate() << QSizeF(210, 297);
    QTest::newRow("invoice list") << invoiceListTemplate() << QSizeF(210, 280);
    QTest::newRow("invoice lines") << invoiceLinesTemplate() << QSizeF(210, 280);
    QTest::newRow("statement") << statementTemplate() << QSizeF(210, 280);
    QTest::newRow("cheques") << chequeListTemplate() << QSizeF(210, 280);
    QTest::newRow("expenses") << expenseListTemplate() << QSizeF(210, 280);
    QTest::newRow("A5 sale") << saleInvoiceTemplate() << QSizeF(148, 210);
}

void PrintedPagesTest::listPaper()
{
    QFETCH(ReportTemplate, list);
    QFETCH(QSizeF, paper);
    // Three rows are enough, as the paper and the side edges are read from the first page. On
    // paper 210 wide a text may lie from 4 to 206, on the A5 sheet from 4 to 144.
    const QList<ReportPage> pages = sampleList(list, 3);
    QCOMPARE(pages.first().paper, paper);
    // Inside what a printer prints: nothing nearer an edge than 4 mm.
    for (const PlacedText &text : pages.first().texts)
        QVERIFY2(text.rect.left() >= 4 && text.rect.right() <= paper.width() - 4, qPrintable(text.name));
}

// The pages laid out one at a time are those laid out at once, with "page n of N".
void PrintedPagesTest::lazyPagesAreTheListsPages()
{
    const ReportTemplate t = stockListTemplate();
    ReportLayout layout(t, sampleRows(t, 100));
    const QList<ReportPage> whole = layout.pages();
    const ReportPages lazy(layout);
    QCOMPARE(lazy.count(), int(whole.size()));
    // At least three pages keep the indexes tried below apart: with three they are 2, 0 and 1.
    QVERIFY(lazy.count() >= 3);
    // The last page is asked for first, so it cannot rely on an earlier call for the pages before
    // it. Footer2_4 is a running total, which comes out right only if those pages' rows are
    // counted.
    for (int page : {lazy.count() - 1, 0, 1}) {
        QCOMPARE(lazy.page(page).textsOf("Footer2_4"), whole[page].textsOf("Footer2_4"));
        QCOMPARE(lazy.page(page).textsOf("Memo5"), QStringList{QStringLiteral("صفحه:%1").arg(page + 1)});
        QCOMPARE(lazy.page(page).textsOf("PageCount"), QStringList{QStringLiteral("از %1").arg(lazy.count())});
    }
}


// typePrint 0 leads to the sheet's checks in taxedSale() and 1 to the receipt's. The fifty lines
// are there to spread the VAT over several pages.
void PrintedPagesTest::taxedSale_data()
{
    QTest::addColumn<int>("typePrint");
    QTest::addColumn<int>("roll");
    QTest::addColumn<int>("lines");
    QTest::newRow("A5, 1 page") << 0 << 58 << 6;
    QTest::newRow("A5, 3 pages") << 0 << 58 << 50;
    QTest::newRow("58 mm") << 1 << 58 << 6;
    QTest::newRow("80 mm") << 1 << 80 << 6;
}

// With VAT the identities, each line's VAT and its total, and the tax number print, every
// text whole in its box; the receipt's QR code reads back as the tax number.
void PrintedPagesTest::taxedSale()
{
    QFETCH(int, typePrint);
    QFETCH(int, roll);
    QFETCH(int, lines);
    const SalePrint sale = taxedSaleOf(lines);
    const QList<ReportPage> pages = salePages(sale, sampleShop(typePrint, roll), {}, {});
    const QString number = SalePrintTexts::TaxNumber + sale.tax->taxNumber;
    QCOMPARE(unfitting(pages), QString());
    const ReportPage &last = pages.last();
    if (typePrint == 0) {
        qint64 lineVat = 0;
        qint64 lineTotal = 0;
        for (const ReportPage &page : pages) {
            QCOMPARE(
                onlyText(page, "ShopIdentity"),
                QStringLiteral("فروشنده - كد اقتصادي: 411111111111   شناسه/كد ملي: 0013542419   كد پستي: 1458763219"));
            QCOMPARE(onlyText(page, "BuyerIdentity"),
                     QStringLiteral("خريدار - شناسه/كد ملي: 0067749828   كد پستي: 1136795411"));
            QCOMPARE(onlyText(page, "TaxNumber"), number);
            // With VAT the columns shift: Field4 holds a line's VAT and Field5 its total before
            // VAT, while in a sale without VAT Field4 is the line's total.
            for (const QString &vat : page.textsOf("Field4"))
                lineVat += amountOf(vat);
            for (const QString &total : page.textsOf("Field5"))
                lineTotal += amountOf(total);
            // No box runs past the sheet's printed area.
            for (const PlacedText &text : page.texts)
                QVERIFY2(QRectF(5, 5, 138, 200).contains(text.rect), qPrintable(text.name));
        }
        QCOMPARE(lineVat, sale.tax->vat);
        QCOMPARE(lineTotal, sale.header.total - sale.tax->vat);
        QCOMPARE(amountOf(onlyText(last, "VatTotal")), sale.tax->vat);
        // Memo13 is the sum before VAT here; the full amount stands in TotalWithVat.
        QCOMPARE(amountOf(onlyText(last, "Memo13")), sale.header.total - sale.tax->vat);
        QCOMPARE(onlyText(last, "TotalWithVat"), SalePrintTexts::TotalWithVat + amountText(sale.header.total));
    } else {
        QCOMPARE(pages.size(), 1);
        QCOMPARE(amountOf(onlyText(last, "ReceiptVat")), sale.tax->vat);
        QCOMPARE(onlyText(last, "ReceiptTaxNumber"), number);
        QCOMPARE(last.pictures.size(), 1);
        // The margin comes from the program's own roll widths here, where receiptFields() checks
        // against fixed numbers.
        const double margin = (receiptPaperWidth(ReceiptRoll(roll)) - receiptPrintedWidth(ReceiptRoll(roll))) / 2;
        const QRectF printed(margin, 0, last.paper.width() - 2 * margin, last.paper.height());
        QVERIFY(printed.contains(last.pictures.first().rect));
        for (const PlacedText &text : last.texts)
            QVERIFY2(printed.contains(text.rect), qPrintable(text.name));
    }
    // Makes a file name of the row's tag: "A5, 1 page" becomes look-taxed-A5-1-page.
    const QString name = QStringLiteral("look-taxed-%1")
                             .arg(QString::fromLatin1(QTest::currentDataTag()))
                             .replace(QLatin1Char(' '), QLatin1Char('-'))
                             .remove(QLatin1Char(','));
    QVERIFY(writePdfToLookAt(pages, name));
    // The code is read from the picture of page one, so this has to follow the writing of the
    // pages. Without zbarimg the row is skipped only here, after its other checks have run.
    if (typePrint == 1) {
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg is not installed");
        QProcess read;
        read.start(zbarimg,
                   {QStringLiteral("--raw"), QStringLiteral("-q"), outputPath(name + QStringLiteral("-1.png"))});
        QVERIFY(read.waitForFinished());
        // --raw leaves out the symbol type that zbarimg puts before the data, and trimmed() drops
        // the line end, so the bare number is compared.
        QCOMPARE(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), sale.tax->taxNumber);
    }
}

// Qt's fonts need a GUI application object, which QTEST_MAIN creates here and QTEST_GUILESS_MAIN
// would not.
QTEST_MAIN(PrintedPagesTest)
#include "tst_printed_pages.moc"
