/*
 * Makes the settings and the sale that print tests lay out, and helps to check the resulting pages
 * by the text of a named box or by eye in a PDF. The samples are fixed values that need no
 * database, so the same arguments give the same sale each time.
 */
#include "support/PrintedPages.h"

#include "printing/ReportPainter.h"
#include "support/YearFileFixtures.h"
#include "values/Amount.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace bazarnova::test {

ShopSettings sampleShop(int typePrint, int roll)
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

SalePrint sampleSale(int lines)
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
        // Each amount differs, so a printed line can be told from its neighbours. Two lines give
        // 25,001 and 25,002: a total of 50,003, a count of 4, 49,003 paid and 1,000 remaining.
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

QString onlyText(const ReportPage &page, const QString &box)
{
    const QStringList texts = page.textsOf(box);
    // A missing box gives "<0 boxes>", so a comparison fails with the count in its output and
    // first() is not called on an empty list.
    return texts.size() == 1 ? texts.first() : QStringLiteral("<%1 boxes>").arg(texts.size());
}

bool writePdfToLookAt(const QList<ReportPage> &pages, const QString &name)
{
    const QString pdf = outputPath(name + QStringLiteral(".pdf"));
    // A file of 1,000 bytes or less counts as not written, even when the painter reports success.
    if (!ReportPainter::writePdf(pages, pdf).ok() || QFile(pdf).size() <= 1000)
        return false;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Without pdftoppm the PDF alone is enough. When it is there, it must also end with exit code
    // 0, so a failed conversion gives false as well.
    return pdftoppm.isEmpty()
           || QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                                           outputPath(name)})
                  == 0;
}

} // namespace bazarnova::test
