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
#include "values/Amount.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

ShopSettings shop(int typePrint = 0, int roll = 58)
{
    ShopSettings settings;
    settings.invoiceHeading = QStringLiteral("فاكتور فروش");
    settings.shopName = QStringLiteral("فروشگاه لوازم التحرير نور");
    // A 60-character message: wrapped on the roll, never cut.
    settings.invoiceMessage = QStringLiteral("از خريد شما سپاسگزاريم؛ كالاي سالم با فاكتور تا هفت روز پس گرفته مي شود");
    settings.addressAndPhone = QStringLiteral("تهران، خيابان آزادي، پلاك 12، تلفن 66001122");
    settings.webSite = QStringLiteral("www.noor-shop.ir");
    settings.printPaper = typePrint;
    settings.receiptRoll = roll;
    return settings;
}

// A sale of `lines` goods, each 2 × 12,500 but the line number in rials more.
SalePrint saleOf(int lines)
{
    SalePrint sale;
    sale.header.code = 1207;
    sale.header.date = QStringLiteral("1405/09/24");
    sale.header.name = QStringLiteral("علي");
    sale.header.family = QStringLiteral("رضايي");
    sale.buyerAddress = QStringLiteral("تهران، خيابان انقلاب");
    sale.buyerPhone = QStringLiteral("09121234567");
    sale.cashier = QStringLiteral("مريم");
    sale.time = QStringLiteral("14:35");
    sale.header.discount = QStringLiteral("0");
    sale.grid = LineGrid(InvoiceKind::Sale, lines);
    qint64 total = 0;
    for (int line = 0; line < lines; ++line) {
        const qint64 amount = 25'000 + line + 1;
        sale.grid.row(line) = GridLine(lineFromTexts(QStringLiteral("دفتر مشق %1 برگ").arg(40 + line), {},
                                                     amountText(12'500), "2", amountText(amount)));
        total += amount;
    }
    sale.header.count = Quantity::fromWhole(2 * lines);
    sale.header.total = total;
    sale.header.paid = total - 1'000;
    sale.header.remainder = 1'000;
    return sale;
}

qint64 amountOf(const QString &text)
{
    return parseAmount(text).value();
}

// A text as long as a shop's fill most of a column (two thirds of its width): a name of
// words, or digits in a column too narrow for a word.
QString sampleText(const ReportText &box, int row)
{
    const QStringList words{"دفتر", "مشق", "صد", "برگ", "جلد", "سخت", "آبي", "كلاسيك"};
    QString text = QString::number(10 + row % 80);
    for (int word = 0;; ++word) {
        const QString longer = text + QLatin1Char(' ') + words[word % words.size()];
        if (ReportPainter::textExtent(longer, 1000, box.fontSize, box.bold).width() > box.rect.width() * 2 / 3)
            return text;
        text = longer;
    }
}

// Rows for a template: every field its row band reads, with values as long as a shop's
// (names filling most of their column, amounts of nine digits, counts with decimals).
ReportRows sampleRows(const ReportTemplate &t, int count)
{
    static const QRegularExpression field(QStringLiteral("\\[\\w+\\.\"(\\w+)\"\\]"));
    ReportRows rows;
    QList<const ReportText *> boxes;
    for (const ReportText &box : t.masterData.texts)
        for (auto it = field.globalMatch(box.content); it.hasNext();) {
            rows.fields << it.next().captured(1);
            boxes << &box;
        }
    for (int row = 0; row < count; ++row) {
        QVariantList values;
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

QString unfitting(const QList<ReportPage> &pages)
{
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const PlacedText &text : pages[page].texts)
            if (!ReportPainter::fits(text))
                return QStringLiteral("page %1, %2: \"%3\"").arg(page + 1).arg(text.name, text.text);
    return {};
}

} // namespace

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
};

void PrintedPagesTest::saleCarriesItsTotalAcrossPages()
{
    SalePrint sale = saleOf(98);
    sale.logo = QImage(80, 60, QImage::Format_RGB32);
    sale.logo.fill(Qt::darkGreen);
    const QList<ReportPage> pages = salePages(sale, shop(), {}, {});
    QCOMPARE(pages.size(), 5);
    qint64 carried = 0;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const ReportPage &page = pages[index];
        const bool last = index == pages.size() - 1;
        QCOMPARE(page.textsOf("CarriedIn").size(), index == 0 ? 0 : 1);
        if (index > 0)
            QCOMPARE(amountOf(onlyText(page, "CarriedIn")), carried);
        for (const QString &total : page.textsOf("Field4"))
            carried += amountOf(total);
        QCOMPARE(page.textsOf("CarriedOut").size(), last ? 0 : 1);
        if (!last)
            QCOMPARE(amountOf(onlyText(page, "CarriedOut")), carried);
        QCOMPARE(page.textsOf("Memo13").size(), last ? 1 : 0);
        // The shop and the invoice on every page.
        QCOMPARE(onlyText(page, "ShopName"), QStringLiteral("فروشگاه لوازم التحرير نور"));
        QCOMPARE(onlyText(page, "Memo2"), QStringLiteral("شماره : 1207"));
        QCOMPARE(page.pictures.size(), 1); // the logo; no signature is set
        QCOMPARE(page.pictures.first().name, QStringLiteral("ShopLogo"));
    }
    QCOMPARE(carried, sale.header.total);
    QCOMPARE(onlyText(pages.last(), "InWords"),
             QStringLiteral("مبلغ به حروف: دو ميليون و چهارصد و پنجاه و چهار هزار و هشتصد و پنجاه و يك ريال"));
    QCOMPARE(onlyText(pages.first(), "BuyerContact"),
             QStringLiteral("نشاني: تهران، خيابان انقلاب   تلفن: 09121234567"));
    // Only the contacts set, each with its value.
    QCOMPARE(onlyText(pages.first(), "Memo21"), QStringLiteral("Sait:www.noor-shop.ir"));
}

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
    SalePrint sale = saleOf(12);
    sale.tendered = sale.header.paid + 5'000;
    const QList<ReportPage> pages = salePages(sale, shop(1, roll), {}, {});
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
    QCOMPARE(onlyText(page, "Memo8"), shop().invoiceMessage);
    // Everything inside what the printer prints, and the roll as long as its content.
    const double margin = (paper - printed) / 2;
    double lowest = 0;
    for (const PlacedText &text : page.texts) {
        QVERIFY2(text.rect.left() >= margin - 1e-6 && text.rect.right() <= paper - margin + 1e-6,
                 qPrintable(text.name));
        lowest = std::max(lowest, text.rect.bottom());
    }
    QVERIFY(lowest <= page.paper.height());
    QVERIFY(page.paper.height() - lowest < 5);
    QCOMPARE(unfitting(pages), QString());
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("look-receipt-%1").arg(roll)));
}

void PrintedPagesTest::everyTextFitsItsBox_data()
{
    QTest::addColumn<QList<ReportPage>>("pages");
    QTest::addColumn<QString>("name");
    QTest::newRow("A5 sale, 1 page") << salePages(saleOf(6), shop(), {}, {}) << "a5-sale-1-page";
    QTest::newRow("A5 sale, 5 pages") << salePages(saleOf(98), shop(), {}, {}) << "a5-sale-5-pages";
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
    QVERIFY(lazy.count() >= 3);
    for (int page : {lazy.count() - 1, 0, 1}) {
        QCOMPARE(lazy.page(page).textsOf("Footer2_4"), whole[page].textsOf("Footer2_4"));
        QCOMPARE(lazy.page(page).textsOf("Memo5"), QStringList{QStringLiteral("صفحه:%1").arg(page + 1)});
        QCOMPARE(lazy.page(page).textsOf("PageCount"), QStringList{QStringLiteral("از %1").arg(lazy.count())});
    }
}

QTEST_MAIN(PrintedPagesTest)
#include "tst_printed_pages.moc"
