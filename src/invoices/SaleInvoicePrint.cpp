#include "invoices/SaleInvoicePrint.h"

#include "books/InvoiceRows.h"
#include "values/Amount.h"

namespace bazarnova {

namespace {

// A template's cell showing a field of the line.
QString lineField(const QString &field)
{
    return QStringLiteral("[D.\"%1\"]").arg(field);
}

struct Column {
    QString heading;
    QString content;
    double width;
    bool thousands;
};

// Headings in a shaded framed row of the page header and one framed cell a line, right to left.
void addColumns(ReportTemplate &t, const QList<Column> &columns, double headingTop, double rowHeight, double fontSize)
{
    double x = t.paper.width() - t.marginRight;
    int index = 0;
    for (const Column &column : columns) {
        x -= column.width;
        const QRectF heading(x, headingTop, column.width, rowHeight);
        t.pageHeader.shades << ReportShade{heading};
        ReportText title =
            textBox(QStringLiteral("Heading%1").arg(index), heading, column.heading, fontSize, true, Qt::AlignCenter);
        title.framed = true;
        t.pageHeader.texts << title;
        ReportText cell = textBox(QStringLiteral("Field%1").arg(index), QRectF(x, 0, column.width, rowHeight),
                                  column.content, fontSize, false, Qt::AlignCenter);
        cell.framed = true;
        cell.thousands = column.thousands;
        t.masterData.texts << cell;
        ++index;
    }
}

} // namespace

ReportTemplate saleInvoiceTemplate()
{
    ReportTemplate t;
    t.paper = QSizeF(148, 210);
    t.marginLeft = t.marginRight = 1;
    t.marginTop = t.marginBottom = 4;
    const double left = t.marginLeft + 1;
    const double width = t.paper.width() - t.marginLeft - t.marginRight - 2;
    const double half = width / 2;

    t.pageHeader.height = 36;
    t.pageHeader.texts << textBox(QStringLiteral("Memo3"), QRectF(left, 0, width, 10), {}, 15, true, Qt::AlignCenter)
                       << textBox(QStringLiteral("Memo2"), QRectF(left + half, 12, half, 7), {}, 10)
                       << textBox(QStringLiteral("Memo5"), QRectF(left, 12, half, 7), {}, 10, false,
                                  Qt::AlignLeft | Qt::AlignVCenter)
                       << textBox(QStringLiteral("Memo10"), QRectF(left + half / 2, 20, half * 1.5, 7), {}, 10);
    t.masterData.height = 7;
    addColumns(t,
               {{QStringLiteral("رديف"), QStringLiteral("[Line#]"), 11, false},
                {QStringLiteral("نام كالا"), lineField(InvoiceLineFields::Goods), 53, false},
                {QStringLiteral("مقدار"), lineField(InvoiceLineFields::Count), 18, false},
                {QStringLiteral("قيمت واحد"), lineField(InvoiceLineFields::SalePrice), 28, true},
                {QStringLiteral("قيمت كل"), lineField(InvoiceLineFields::Total), 36, true}},
               28, 7, 9);

    // The totals under their columns, then discount, paid and remainder, the messages and the signatures.
    ReportBand &s = t.summary;
    s.height = 78;
    const double right = t.paper.width() - t.marginRight;
    s.texts << textBox(QStringLiteral("Memo11"), QRectF(right - 64, 1, 64, 7), SalePrintTexts::Sum, 10, true)
            << textBox(QStringLiteral("Memo12"), QRectF(right - 82, 1, 18, 7), {}, 10, true, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo13"), QRectF(right - 146, 1, 36, 7), {}, 10, true, Qt::AlignCenter);
    s.texts.last().framed = true;
    s.lines << ReportLine{QRectF(right - 146, 0.5, 146, 0)};
    const double third = width / 3;
    s.texts << textBox(QStringLiteral("Memo15"), QRectF(left + 2 * third, 10, third, 7), {}, 10)
            << textBox(QStringLiteral("Memo16"), QRectF(left + third, 10, third, 7), {}, 10, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo19"), QRectF(left, 10, third, 7), {}, 10, false,
                       Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("Memo18"), QRectF(left, 19, width, 7), {}, 10, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo17"), QRectF(left, 27, width, 7), {}, 9, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo22"), QRectF(left + half, 37, half, 7), SalePrintTexts::CustomerSignature,
                       10, true, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo23"), QRectF(left, 37, half, 7), SalePrintTexts::SellerSignature, 10, true,
                       Qt::AlignCenter);
    s.pictures << ReportPicture{QStringLiteral("Picture1"), QRectF(left + half / 2 - 20, 45, 40, 30), {}};

    t.columnFooter.height = 7;
    t.columnFooter.texts << textBox(QStringLiteral("Memo21"), QRectF(left, 0, width, 6), {}, 8, false, Qt::AlignCenter);
    t.columnFooter.lines << ReportLine{QRectF(left, 0, width, 0)};
    return t;
}

ReportTemplate saleReceiptTemplate(int lines)
{
    ReportTemplate t;
    t.paper = QSizeF(57, receiptHeight(lines));
    t.marginLeft = t.marginRight = 1;
    t.marginTop = t.marginBottom = 1;
    const double left = t.marginLeft;
    const double width = t.paper.width() - t.marginLeft - t.marginRight;

    t.pageHeader.height = 19;
    t.pageHeader.texts << textBox(QStringLiteral("Memo3"), QRectF(left, 0, width, 6), {}, 10, true, Qt::AlignCenter)
                       << textBox(QStringLiteral("Memo4"), QRectF(left, 6, width, 6), {}, 9, false, Qt::AlignCenter);
    t.masterData.height = 5;
    addColumns(t,
               {{QStringLiteral("كالا"), lineField(InvoiceLineFields::Goods), 27, false},
                {QStringLiteral("ت/ک"), lineField(InvoiceLineFields::Count), 9, false},
                {QStringLiteral("قيمت"), lineField(InvoiceLineFields::Total), 19, true}},
               13, 5, 7);

    ReportBand &s = t.summary;
    s.height = 24;
    s.texts << textBox(QStringLiteral("Memo12"), QRectF(left + 24, 1, width - 24, 6), SalePrintTexts::ReceiptTotal, 8,
                       true)
            << textBox(QStringLiteral("Memo13"), QRectF(left, 1, 24, 6), {}, 8, true, Qt::AlignLeft | Qt::AlignVCenter)
            << textBox(QStringLiteral("Memo8"), QRectF(left, 7, width, 5), {}, 7, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo2"), QRectF(left, 12, width, 5), {}, 7, false, Qt::AlignCenter)
            << textBox(QStringLiteral("Memo6"), QRectF(left, 17, width, 5), {}, 7, false, Qt::AlignCenter);
    return t;
}

QList<ReportPage> salePages(const SalePrint &sale, const ShopSettings &settings, const QImage &signature,
                            const QString &defaultWebAddress)
{
    ReportRows rows;
    rows.fields = {InvoiceLineFields::Goods, InvoiceLineFields::SalePrice, InvoiceLineFields::Count,
                   InvoiceLineFields::Total};
    for (int index = 0; index < sale.grid.rowCount(); ++index) {
        const GridLine &line = sale.grid.row(index);
        if (!line.isEmpty())
            rows.rows.append({line.goods, line.text(LineCell::SalePrice), line.text(LineCell::Count),
                              line.text(LineCell::Total)});
    }
    const bool receipt = settings.printsOnReceipt();
    ReportLayout layout(receipt ? saleReceiptTemplate(int(rows.rows.size())) : saleInvoiceTemplate(), rows);
    const InvoiceHeader &header = sale.header;
    const QString name = header.name.trimmed();
    const QString date = header.date.trimmed();
    if (receipt) {
        layout.setText(QStringLiteral("Memo3"), settings.invoiceHeading.trimmed());
        layout.setText(QStringLiteral("Memo4"), settings.shopName.trimmed());
        layout.setText(QStringLiteral("Memo13"), amountText(header.total));
        layout.setText(QStringLiteral("Memo8"), settings.invoiceMessage.trimmed());
        layout.setText(QStringLiteral("Memo2"), settings.addressAndPhone.trimmed());
        const QString site = settings.webSite.trimmed();
        layout.setText(QStringLiteral("Memo6"), site.isEmpty() ? defaultWebAddress.trimmed() : site);
        return layout.pages();
    }
    layout.setText(QStringLiteral("Memo3"), settings.invoiceHeading.trimmed());
    layout.setText(QStringLiteral("Memo2"), SalePrintTexts::Number + QString::number(header.code));
    // Without a buyer's name the date takes the buyer line.
    layout.setText(QStringLiteral("Memo5"), name.isEmpty() ? QString() : SalePrintTexts::Date + date);
    layout.setText(QStringLiteral("Memo10"),
                   name.isEmpty() ? SalePrintTexts::Date + date
                                  : SalePrintTexts::Buyer + header.family.trimmed() + QLatin1Char(' ') + name);
    layout.setText(QStringLiteral("Memo12"), header.count.toText());
    layout.setText(QStringLiteral("Memo13"), amountText(header.total));
    layout.setText(QStringLiteral("Memo15"),
                   (sale.discountIsAmount ? SalePrintTexts::AmountDiscount : SalePrintTexts::PercentDiscount)
                       + header.discount.trimmed());
    layout.setText(QStringLiteral("Memo16"), SalePrintTexts::Paid + amountText(header.paid));
    layout.setText(QStringLiteral("Memo19"), SalePrintTexts::Remainder + amountText(header.remainder));
    layout.setText(QStringLiteral("Memo18"), settings.invoiceMessage.trimmed());
    layout.setText(QStringLiteral("Memo17"), settings.addressAndPhone.trimmed());
    layout.setText(QStringLiteral("Memo21"), QStringLiteral("Sait:") + settings.webSite.trimmed()
                                                 + QStringLiteral(" Email:") + settings.email.trimmed()
                                                 + QStringLiteral(" SMS:") + settings.smsNumber.trimmed());
    if (settings.printsSignature())
        layout.setPicture(QStringLiteral("Picture1"), signature);
    return layout.pages();
}

double salePreviewZoom(const ShopSettings &settings)
{
    return settings.printsOnReceipt() ? 2.0 : 1.25;
}

} // namespace bazarnova
