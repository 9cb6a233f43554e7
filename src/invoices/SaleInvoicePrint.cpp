// The printed sale: the A5 invoice and the receipt roll, laid out from the stored sale.
#include "invoices/SaleInvoicePrint.h"

#include "books/InvoiceRows.h"
#include "printing/ReportPainter.h"
#include "values/Amount.h"
#include "values/PersianWords.h"

#include <algorithm>
#include <numeric>

namespace bazarnova {

namespace {

// A template's cell showing a field of the line.
QString lineField(const QString &field)
{
    return QStringLiteral("[D.\"%1\"]").arg(field);
}

// One column of the lines' table. The content is the template expression of its cells, and
// addColumns takes the columns in right-to-left order.
struct Column {
    QString heading;
    QString content;
    double width;
    bool thousands;
};

// Headings in a shaded framed row of the page header and one framed cell a line, right
// to left from `right`.
void addColumns(ReportTemplate &t, const QList<Column> &columns, double right, double headingTop, double headingHeight,
                double rowHeight, double fontSize)
{
    // x is the left edge of the last column laid, so taking the next width off first gives the
    // next left edge. From 142 on the A5 sheet, the 10 mm column spans 132 to 142 and the 52 mm
    // one 80 to 132.
    double x = right;
    int index = 0;
    for (const Column &column : columns) {
        x -= column.width;
        const QRectF heading(x, headingTop, column.width, headingHeight);
        t.pageHeader.shades << ReportShade{heading};
        ReportText title =
            textBox(QStringLiteral("Heading%1").arg(index), heading, column.heading, fontSize, true, Qt::AlignCenter);
        title.framed = true;
        t.pageHeader.texts << title;
        // The cell's top is 0 because it lies in the line's band, while the heading's is measured
        // in the page header; the shared x and width keep the two in line.
        ReportText cell = textBox(QStringLiteral("Field%1").arg(index), QRectF(x, 0, column.width, rowHeight),
                                  column.content, fontSize, false, Qt::AlignCenter);
        cell.framed = true;
        cell.thousands = column.thousands;
        t.masterData.texts << cell;
        ++index;
    }
}

// The A5 sheet's margins: inside what an office printer prints (about 4 mm from each edge).
constexpr double kA5Margin = 6;
// The lines' columns on the A5 invoice, right to left, and where the total's column starts.
constexpr double kA5Widths[] = {10, 52, 17, 26, 31};
// With VAT: a column of each line's VAT before the total.
constexpr double kA5VatWidths[] = {10, 40, 15, 24, 20, 27};
// The rows' field of a line's VAT.
const QString kVatField = QStringLiteral("Vat");
// The header's rows of the tax identities and the tax number, with VAT.
constexpr double kA5TaxRows = 15;

} // namespace

// The receipt's side margins come from this and the printed width: (80 - 72) / 2 = 4 mm on the
// wide roll, (57 - 48) / 2 = 4.5 mm on the narrow one.
double receiptPaperWidth(ReceiptRoll roll)
{
    return roll == ReceiptRoll::Mm80 ? 80 : 57;
}

double receiptPrintedWidth(ReceiptRoll roll)
{
    return roll == ReceiptRoll::Mm80 ? 72 : 48;
}

// Builds the sheet from fixed millimetre positions, with empty texts that salePages fills by box
// name. With VAT the header grows by 15 mm and the summary by 7, and what lies below the added
// rows moves down by as much, so a new row needs its height added both to the band and to the tops
// under it.
ReportTemplate saleInvoiceTemplate(bool vat)
{
    // Both sets of widths add up to 136 mm, the sheet's 148 less two margins of 6, so the table
    // fills the space between the margins. Index 4 is the VAT's column in one set and the total's
    // in the other, which is why the total's width is read as the last entry.
    const QList<double> widths = vat ? QList<double>(std::begin(kA5VatWidths), std::end(kA5VatWidths))
                                     : QList<double>(std::begin(kA5Widths), std::end(kA5Widths));
    const double totalWidth = widths.last();
    const double extra = vat ? kA5TaxRows : 0;
    ReportTemplate t;
    t.paper = QSizeF(148, 210);
    t.marginLeft = t.marginRight = t.marginTop = t.marginBottom = kA5Margin;
    const double left = t.marginLeft;
    const double right = t.paper.width() - t.marginRight;
    const double width = right - left;
    const double half = width / 2;

    // The shop block: its name, the invoice's heading, its address and telephone, its logo.
    ReportBand &h = t.pageHeader;
    h.height = 52 + extra;
    h.texts << textBox(QStringLiteral("ShopName"), QRectF(left + 24, 0, width - 48, 8), {}, 14, true, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo3"), QRectF(left + 24, 8, width - 48, 7), {}, 12, true, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo17"), QRectF(left + 24, 15, width - 48, 6), {}, 8, false, Qt::AlignCenter);
    h.pictures << ReportPicture{QStringLiteral("ShopLogo"), QRectF(left, 0, 22, 20), {}};
    h.lines << ReportLine{QRectF(left, 22, width, 0)};
    // The invoice and its buyer.
    h.texts << textBox(QStringLiteral("Memo2"), QRectF(left + half, 23, half, 6), {}, 10)
            << textBox(QStringLiteral("Memo5"), QRectF(left, 23, half, 6), {}, 10, false,
                       Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("Memo10"), QRectF(left + half / 2, 29, half * 1.5, 6), {}, 10)
            << textBox(QStringLiteral("BuyerContact"), QRectF(left, 35, width, 5), {}, 8);
    // The three rows take the 15 mm from 40 to 55, where the carried-in row then starts (40 + 15).
    if (vat)
        h.texts << textBox(QStringLiteral("ShopIdentity"), QRectF(left, 40, width, 5), {}, 8)
                << textBox(QStringLiteral("BuyerIdentity"), QRectF(left, 45, width, 5), {}, 8)
                << textBox(QStringLiteral("TaxNumber"), QRectF(left, 50, width, 5), {}, 8, true);
    // The left edge of the total's column: 142 - 136 = 6, the left margin itself. The carried and
    // summed amounts are placed from it, so they stay under that column if the widths change.
    const double totalLeft = right - std::accumulate(widths.begin(), widths.end(), 0.0);
    ReportText carriedIn = textBox(QStringLiteral("CarriedInLabel"), QRectF(totalLeft + totalWidth, 40 + extra, 70, 6),
                                   SalePrintTexts::CarriedIn, 9, true, Qt::AlignLeft | Qt::AlignVCenter);
    carriedIn.pages = PrintedOn::AllButFirst;
    ReportText carriedInValue =
        textBox(QStringLiteral("CarriedIn"), QRectF(totalLeft, 40 + extra, totalWidth, 6),
                QStringLiteral("[Carried(<D.\"%1\">)]").arg(InvoiceLineFields::Total), 9, true, Qt::AlignCenter);
    carriedInValue.thousands = true;
    carriedInValue.pages = PrintedOn::AllButFirst;
    h.texts << carriedIn << carriedInValue;

    t.masterData.height = 6;
    QList<Column> columns{{QStringLiteral("رديف"), QStringLiteral("[Line#]"), widths[0], false},
                          {QStringLiteral("نام كالا"), lineField(InvoiceLineFields::Goods), widths[1], false},
                          {QStringLiteral("مقدار"), lineField(InvoiceLineFields::Count), widths[2], false},
                          {QStringLiteral("قيمت واحد"), lineField(InvoiceLineFields::SalePrice), widths[3], true}};
    if (vat)
        columns << Column{SalePrintTexts::VatHeading, lineField(kVatField), widths[4], true};
    columns << Column{QStringLiteral("قيمت كل"), lineField(InvoiceLineFields::Total), totalWidth, true};
    addColumns(t, columns, right, 46 + extra, 6, 6, 9);

    // The totals under their columns, then discount, paid and remainder, the total in
    // words, the message and the signatures.
    ReportBand &s = t.summary;
    // With VAT a row of the total with it under the totals.
    const double below = vat ? 7 : 0;
    s.height = 68 + below;
    // The right edge of the count's column: 142 - 10 - 52 = 80, or 92 with VAT. The sum's label
    // spans the two columns to the right of it, and the unit price's column gets no total.
    const double countRight = right - widths[0] - widths[1];
    s.texts << textBox(QStringLiteral("Memo11"), QRectF(countRight, 1, right - countRight, 7), SalePrintTexts::Sum, 10,
                       true)
            << textBox(QStringLiteral("Memo12"), QRectF(countRight - widths[2], 1, widths[2], 7), {}, 10, true,
                       Qt::AlignCenter)
            << textBox(QStringLiteral("Memo13"), QRectF(totalLeft, 1, totalWidth, 7), {}, 10, true, Qt::AlignCenter);
    // last() is the box just added, here Memo13; another box put in between would take the frame
    // instead.
    s.texts.last().framed = true;
    if (vat) {
        s.texts << textBox(QStringLiteral("VatTotal"), QRectF(totalLeft + totalWidth, 1, widths[4], 7), {}, 9, true,
                           Qt::AlignCenter);
        s.texts.last().framed = true;
        s.texts << textBox(QStringLiteral("TotalWithVat"), QRectF(left, 9, width, 6), {}, 10, true);
    }
    s.lines << ReportLine{QRectF(left, 0.5, width, 0)};
    const double third = width / 3;
    // With VAT these three boxes start at 17, clear of the row of the total with VAT, which ends
    // at 15.
    s.texts << textBox(QStringLiteral("Memo15"), QRectF(left + 2 * third, 10 + below, third, 7), {}, 10)
            << textBox(QStringLiteral("Memo16"), QRectF(left + third, 10 + below, third, 7), {}, 10, false,
                       Qt::AlignCenter)
            << textBox(QStringLiteral("Memo19"), QRectF(left, 10 + below, third, 7), {}, 10, false,
                       Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("InWords"), QRectF(left, 17 + below, width, 11), {}, 9, true)
            << textBox(QStringLiteral("Memo18"), QRectF(left, 29 + below, width, 7), {}, 10, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo22"), QRectF(left + half, 37 + below, half, 7),
                       SalePrintTexts::CustomerSignature, 10, true, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo23"), QRectF(left, 37 + below, half, 7), SalePrintTexts::SellerSignature, 10,
                       true, Qt::AlignCenter);
    // Centred in the left half, under the seller's signature label; 44 + 23 = 67 stays within the
    // band's 68 mm.
    s.pictures << ReportPicture{QStringLiteral("Picture1"), QRectF(left + half / 2 - 20, 44 + below, 40, 23), {}};

    // At the foot of every page but the last, the lines' total so far carried on; on
    // every page, the shop's web site, e-mail and SMS number.
    t.columnFooter.height = 14;
    ReportText carriedOut = textBox(QStringLiteral("CarriedOutLabel"), QRectF(totalLeft + totalWidth, 0, 70, 6),
                                    SalePrintTexts::CarriedOut, 9, true, Qt::AlignLeft | Qt::AlignVCenter);
    carriedOut.pages = PrintedOn::AllButLast;
    ReportText carriedOutValue =
        textBox(QStringLiteral("CarriedOut"), QRectF(totalLeft, 0, totalWidth, 6),
                QStringLiteral("[SUM(<D.\"%1\">,MasterData1,2)]").arg(InvoiceLineFields::Total), 9, true,
                Qt::AlignCenter);
    carriedOutValue.thousands = true;
    carriedOutValue.framed = true;
    carriedOutValue.pages = PrintedOn::AllButLast;
    t.columnFooter.texts << carriedOut << carriedOutValue
                         << textBox(QStringLiteral("Memo21"), QRectF(left, 8, width, 6), {}, 8, false, Qt::AlignCenter);
    t.columnFooter.lines << ReportLine{QRectF(left, 7.5, width, 0)};
    return t;
}

// Stacks the boxes down the roll with a running y, so each top depends on what was placed before
// it, and leaves out the rows that content does not ask for. Texts that may wrap are measured here
// but set later by salePages, which has to set the very strings measured or they would not match
// their boxes. The paper's height comes last, once every band's height is known.
ReportTemplate saleReceiptTemplate(const ReceiptContent &content, ReceiptRoll roll)
{
    ReportTemplate t;
    t.paper.setWidth(receiptPaperWidth(roll));
    const double width = receiptPrintedWidth(roll);
    t.marginLeft = t.marginRight = (t.paper.width() - width) / 2;
    t.marginTop = t.marginBottom = 1;
    const double left = t.marginLeft;
    const double half = width / 2;
    constexpr double kSmall = 6; // points: a thermal printer's small print
    // One line of small text, as high as the font's lines are (the Persian font's are tall).
    const double kLine = ReportPainter::textExtent(QStringLiteral("گ"), width, kSmall, false).height();
    // A box as high as its text wrapped in it: the roll is as long as what it holds.
    const auto heightOf = [&](const QString &text, double boxWidth, double size) {
        // Empty text takes no room, so a shop without an address or a message leaves no gap; other
        // text gets at least one line.
        return text.isEmpty() ? 0.0 : std::max(kLine, ReportPainter::textExtent(text, boxWidth, size, false).height());
    };

    ReportBand &h = t.pageHeader;
    double y = 0;
    // ReceiptContent holds neither the invoice's heading nor the shop's name, so one line is set
    // aside for each, measured from a single letter at its own size.
    const double title = heightOf(QStringLiteral("گ"), width, 9);
    h.texts << textBox(QStringLiteral("Memo3"), QRectF(left, y, width, title), {}, 9, true, Qt::AlignCenter);
    y += title;
    const double shop = heightOf(QStringLiteral("گ"), width, 8);
    h.texts << textBox(QStringLiteral("Memo4"), QRectF(left, y, width, shop), {}, 8, true, Qt::AlignCenter);
    y += shop;
    const double address = heightOf(content.shopAddress, width, kSmall);
    h.texts << textBox(QStringLiteral("Memo2"), QRectF(left, y, width, address), {}, kSmall, false, Qt::AlignCenter);
    y += address;
    h.lines << ReportLine{QRectF(left, y, width, 0)};
    h.texts << textBox(QStringLiteral("ReceiptNumber"), QRectF(left + half, y, half, kLine), {}, kSmall)
            << textBox(QStringLiteral("ReceiptDate"), QRectF(left, y, half, kLine), {}, kSmall, false,
                       Qt::AlignLeft | Qt::AlignVCenter);
    y += kLine;
    if (content.timeOrCashier) {
        h.texts << textBox(QStringLiteral("ReceiptTime"), QRectF(left + half, y, half, kLine), {}, kSmall)
                << textBox(QStringLiteral("Cashier"), QRectF(left, y, half, kLine), {}, kSmall, false,
                           Qt::AlignLeft | Qt::AlignVCenter);
        y += kLine;
    }

    // The goods column takes what the count and price leave; a long name wraps and
    // every line row is as high as the longest needs.
    const double countWidth = width >= 70 ? 12 : 8;
    const double priceWidth = width >= 70 ? 24 : 17;
    // On the wide roll 72 - 12 - 24 leaves 36 mm for the name, on the narrow one 48 - 8 - 17
    // leaves 23.
    const double goodsWidth = width - countWidth - priceWidth;
    double rowHeight = kLine;
    for (const QString &goods : content.goods)
        rowHeight = std::max(rowHeight, heightOf(goods, goodsWidth, kSmall));
    addColumns(t,
               {{QStringLiteral("كالا"), lineField(InvoiceLineFields::Goods), goodsWidth, false},
                {QStringLiteral("ت/ک"), lineField(InvoiceLineFields::Count), countWidth, false},
                {QStringLiteral("قيمت"), lineField(InvoiceLineFields::Total), priceWidth, true}},
               left + width, y, kLine, rowHeight, kSmall);
    // The column headings just added start at y and are kLine high, so they belong to the header's
    // height.
    h.height = y + kLine;
    t.masterData.height = rowHeight;

    ReportBand &s = t.summary;
    const double label = width - 24;
    y = 0;
    // Adds one row, the amount in the left 24 mm and its label in the rest, then moves y down. The
    // order of the calls is therefore the printed order, and a row left out leaves no gap.
    const auto amountLine = [&](const QString &labelName, const QString &valueName, const QString &labelText,
                                double size, bool bold) {
        s.texts << textBox(labelName, QRectF(left + 24, y, label, kLine), labelText, size, bold)
                << textBox(valueName, QRectF(left, y, 24, kLine), {}, size, bold, Qt::AlignLeft | Qt::AlignVCenter);
        y += kLine;
    };
    // The Memo names differ in use between the two papers: Memo12 is this label here but the
    // summed count on the A5 invoice, and Memo2 is the shop's address here but the invoice's
    // number there.
    amountLine(QStringLiteral("Memo12"), QStringLiteral("Memo13"), SalePrintTexts::ReceiptTotal, kSmall, true);
    if (content.vat)
        amountLine(QStringLiteral("VatLabel"), QStringLiteral("ReceiptVat"), SalePrintTexts::Vat, kSmall, false);
    amountLine(QStringLiteral("PaidLabel"), QStringLiteral("ReceiptPaid"), SalePrintTexts::Paid, kSmall, false);
    if (content.tendered) {
        amountLine(QStringLiteral("TenderedLabel"), QStringLiteral("ReceiptTendered"), SalePrintTexts::Tendered, kSmall,
                   false);
        amountLine(QStringLiteral("ChangeLabel"), QStringLiteral("ReceiptChange"), SalePrintTexts::Change, kSmall,
                   false);
    }
    if (content.owes)
        amountLine(QStringLiteral("RemainderLabel"), QStringLiteral("ReceiptRemainder"), SalePrintTexts::Remainder,
                   kSmall, false);
    s.lines << ReportLine{QRectF(left, 0, width, 0)};
    const double message = heightOf(content.message, width, kSmall);
    s.texts << textBox(QStringLiteral("Memo8"), QRectF(left, y, width, message), {}, kSmall, false, Qt::AlignCenter);
    y += message;
    const double web = heightOf(content.webLine, width, kSmall);
    s.texts << textBox(QStringLiteral("Memo6"), QRectF(left, y, width, web), {}, kSmall, false, Qt::AlignCenter);
    y += web;
    if (!content.taxNumber.isEmpty()) {
        // The tax number and under it its QR code, square and centred, for the buyer to look up.
        const double number = heightOf(SalePrintTexts::TaxNumber + content.taxNumber, width, kSmall);
        s.texts << textBox(QStringLiteral("ReceiptTaxNumber"), QRectF(left, y, width, number), {}, kSmall, false,
                           Qt::AlignCenter);
        y += number;
        constexpr double kCode = 22;
        // The code starts (72 - 22) / 2 = 25 mm from the printed area's left edge on the wide roll
        // and (48 - 22) / 2 = 13 mm on the narrow one; 1 mm is kept free under it.
        s.pictures << ReportPicture{
            QStringLiteral("TaxNumberCode"), QRectF(left + (width - kCode) / 2, y, kCode, kCode), {}};
        y += kCode + 1;
    }
    s.height = y;

    // A continuous roll: the page is as long as its content, and never shorter than the
    // receipt of old (70 mm for up to four lines, 5 mm more for each further line).
    const double contentHeight =
        t.marginTop + h.height + rowHeight * double(content.goods.size()) + s.height + t.marginBottom;
    t.paper.setHeight(std::max(contentHeight, receiptHeight(int(content.goods.size()))));
    return t;
}

// Each code is trimmed, and a blank one drops out together with its label. With only a national ID
// and a postal code, the result is those two with three spaces between them; with no code at all
// it is empty, and salePages tests the buyer's identity for that before it adds a label.
QString taxIdentityText(const QString &economicCode, const QString &nationalId, const QString &postalCode)
{
    QStringList parts;
    const std::pair<QString, QString> codes[] = {{SalePrintTexts::EconomicCode, economicCode.trimmed()},
                                                 {SalePrintTexts::NationalId, nationalId.trimmed()},
                                                 {SalePrintTexts::PostalCode, postalCode.trimmed()}};
    for (const auto &[label, value] : codes)
        if (!value.isEmpty())
            parts << label + value;
    return parts.join(QStringLiteral("   "));
}

// Goes from the stored sale to pages in three steps: the grid's filled lines become rows, the
// settings pick the template, and the named boxes get their texts. The receipt's branch returns by
// itself, so what follows it is for the A5 invoice alone, and a text meant for both papers has to
// be set in both places.
QList<ReportPage> salePages(const SalePrint &sale, const ShopSettings &settings, const QImage &signature,
                            const QString &defaultWebAddress)
{
    ReportRows rows;
    rows.fields = {InvoiceLineFields::Goods, InvoiceLineFields::SalePrice, InvoiceLineFields::Count,
                   InvoiceLineFields::Total};
    // Null stands for no VAT from here on. The one pointer decides the rows' VAT field, the
    // template's VAT rows and the tax texts, so these cannot disagree.
    const SaleTaxPrint *tax = sale.tax ? &*sale.tax : nullptr;
    if (tax)
        rows.fields << kVatField;
    QStringList goods;
    for (int index = 0; index < sale.grid.rowCount(); ++index) {
        const GridLine &line = sale.grid.row(index);
        if (!line.isEmpty()) {
            // The values stand in the order of rows.fields; a field added there needs its value at
            // the same place here.
            QVariantList values{line.goods, line.text(LineCell::SalePrice), line.text(LineCell::Count),
                                line.text(LineCell::Total)};
            // goods.size() counts the filled lines before this one, which is how lineVat is
            // indexed. With grid rows filled, blank and filled, the last has index 2 but reads
            // lineVat at 1. The line must therefore join goods only afterwards; past the end of
            // lineVat, value() gives 0.
            if (tax)
                values << QVariant(tax->lineVat.value(goods.size()));
            rows.rows.append(values);
            goods << line.goods;
        }
    }
    const InvoiceHeader &header = sale.header;
    const QString name = header.name.trimmed();
    const QString date = header.date.trimmed();
    if (settings.printsOnReceipt()) {
        const QString site = settings.webSite.trimmed();
        ReceiptContent content{goods, settings.addressAndPhone.trimmed(), settings.invoiceMessage.trimmed(),
                               site.isEmpty() ? defaultWebAddress.trimmed() : site};
        // These switches have to be set before the template is built from content, since they
        // decide which rows it has.
        content.timeOrCashier = !sale.time.trimmed().isEmpty() || !sale.cashier.trimmed().isEmpty();
        content.tendered = sale.tendered > 0;
        // A remainder of 0 or less gets no row.
        content.owes = header.remainder > 0;
        if (tax) {
            content.vat = true;
            content.taxNumber = tax->taxNumber;
        }
        // A setting other than 80 gets the narrow roll.
        const ReceiptRoll roll = settings.receiptRoll == 80 ? ReceiptRoll::Mm80 : ReceiptRoll::Mm58;
        ReportLayout layout(saleReceiptTemplate(content, roll), rows);
        layout.setText(QStringLiteral("Memo3"), settings.invoiceHeading.trimmed());
        layout.setText(QStringLiteral("Memo4"), settings.shopName.trimmed());
        layout.setText(QStringLiteral("Memo2"), content.shopAddress);
        layout.setText(QStringLiteral("ReceiptNumber"), SalePrintTexts::Number + QString::number(header.code));
        layout.setText(QStringLiteral("ReceiptDate"), SalePrintTexts::Date + date);
        layout.setText(QStringLiteral("ReceiptTime"),
                       sale.time.isEmpty() ? QString() : SalePrintTexts::Time + sale.time.trimmed());
        layout.setText(QStringLiteral("Cashier"),
                       sale.cashier.trimmed().isEmpty() ? QString() : SalePrintTexts::Cashier + sale.cashier.trimmed());
        layout.setText(QStringLiteral("Memo13"), amountText(header.total));
        // Cash and the other payments together: 300,000 in cash and 200,000 by card print as
        // 500,000.
        layout.setText(QStringLiteral("ReceiptPaid"), amountText(header.paid + sale.paidOtherwise));
        // What was handed over and the change from it, when the till knows it; what is owed.
        layout.setText(QStringLiteral("ReceiptTendered"), amountText(sale.tendered));
        // A counted change wins even when it is 0. Without one, 500,000 handed over against
        // 430,000 paid in cash gives 70,000, and max keeps the amount from going below 0 when less
        // was handed over than was paid.
        layout.setText(QStringLiteral("ReceiptChange"),
                       amountText(sale.change.value_or(std::max<qint64>(0, sale.tendered - header.paid))));
        layout.setText(QStringLiteral("ReceiptRemainder"), amountText(header.remainder));
        layout.setText(QStringLiteral("Memo8"), content.message);
        layout.setText(QStringLiteral("Memo6"), content.webLine);
        if (tax) {
            layout.setText(QStringLiteral("ReceiptVat"), amountText(tax->vat));
            layout.setText(QStringLiteral("ReceiptTaxNumber"), SalePrintTexts::TaxNumber + tax->taxNumber);
            layout.setPicture(QStringLiteral("TaxNumberCode"), tax->taxNumberCode);
        }
        return layout.pages();
    }
    ReportLayout layout(saleInvoiceTemplate(tax != nullptr), rows);
    if (tax) {
        layout.setText(QStringLiteral("ShopIdentity"), SalePrintTexts::SellerIdentity + tax->shopIdentity);
        // The labels of the buyer's identity and the tax number are set only with a value; without
        // one the row stays blank but keeps its place in the template.
        layout.setText(QStringLiteral("BuyerIdentity"),
                       tax->buyerIdentity.isEmpty() ? QString() : SalePrintTexts::BuyerIdentity + tax->buyerIdentity);
        layout.setText(QStringLiteral("TaxNumber"),
                       tax->taxNumber.isEmpty() ? QString() : SalePrintTexts::TaxNumber + tax->taxNumber);
        layout.setText(QStringLiteral("VatTotal"), amountText(tax->vat));
        layout.setText(QStringLiteral("TotalWithVat"), SalePrintTexts::TotalWithVat + amountText(header.total));
    }
    layout.setText(QStringLiteral("ShopName"), settings.shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), settings.invoiceHeading.trimmed());
    layout.setText(QStringLiteral("Memo17"), settings.addressAndPhone.trimmed());
    layout.setPicture(QStringLiteral("ShopLogo"), sale.logo);
    layout.setText(QStringLiteral("Memo2"), SalePrintTexts::Number + QString::number(header.code));
    // Without a buyer's name the date takes the buyer line.
    layout.setText(QStringLiteral("Memo5"), name.isEmpty() ? QString() : SalePrintTexts::Date + date);
    // A named buyer takes this box and the date goes to Memo5. Both boxes test the same name,
    // which keeps the date from printing twice or not at all.
    layout.setText(QStringLiteral("Memo10"),
                   name.isEmpty() ? SalePrintTexts::Date + date
                                  : SalePrintTexts::Buyer + header.family.trimmed() + QLatin1Char(' ') + name);
    QStringList contact;
    if (!sale.buyerAddress.trimmed().isEmpty())
        contact << SalePrintTexts::BuyerAddress + sale.buyerAddress.trimmed();
    if (!sale.buyerPhone.trimmed().isEmpty())
        contact << SalePrintTexts::BuyerPhone + sale.buyerPhone.trimmed();
    layout.setText(QStringLiteral("BuyerContact"), contact.join(QStringLiteral("   ")));
    layout.setText(QStringLiteral("Memo12"), header.count.toText());
    // With VAT the lines' column adds up without it; the total with it has its own row.
    layout.setText(QStringLiteral("Memo13"), amountText(tax ? header.total - tax->vat : header.total));
    // The discount is text and prints as the header holds it; only the flag tells a sum of money
    // from a percentage.
    layout.setText(QStringLiteral("Memo15"),
                   (sale.discountIsAmount ? SalePrintTexts::AmountDiscount : SalePrintTexts::PercentDiscount)
                       + header.discount.trimmed());
    layout.setText(QStringLiteral("Memo16"), SalePrintTexts::Paid + amountText(header.paid + sale.paidOtherwise));
    layout.setText(QStringLiteral("Memo19"), SalePrintTexts::Remainder + amountText(header.remainder));
    // The words spell header.total, so with VAT they match the TotalWithVat row and not the amount
    // under the total's column.
    layout.setText(QStringLiteral("InWords"),
                   SalePrintTexts::InWords + persianWords(header.total) + SalePrintTexts::Rials);
    layout.setText(QStringLiteral("Memo18"), settings.invoiceMessage.trimmed());
    // Only what the shop has set: no label stands without its value.
    QStringList foot;
    const std::pair<QString, QString> contacts[] = {{QStringLiteral("Sait:"), settings.webSite.trimmed()},
                                                    {QStringLiteral("Email:"), settings.email.trimmed()},
                                                    {QStringLiteral("SMS:"), settings.smsNumber.trimmed()}};
    for (const auto &[label, value] : contacts)
        if (!value.isEmpty())
            foot << label + value;
    layout.setText(QStringLiteral("Memo21"), foot.join(QLatin1Char(' ')));
    // Without this the box keeps the empty picture the template gave it.
    if (settings.printsSignature())
        layout.setPicture(QStringLiteral("Picture1"), signature);
    return layout.pages();
}

// Tests the same setting as salePages, so the zoom goes with the paper that was laid out.
double salePreviewZoom(const ShopSettings &settings)
{
    return settings.printsOnReceipt() ? 2.0 : 1.25;
}

} // namespace bazarnova
