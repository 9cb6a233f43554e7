/*
 * Turns goods into printable barcode labels, either many to an A4 sheet or one to each page of a
 * roll. Both routes check the label size first, then expand the goods into drawn labels, then lay
 * out every label with the same placing function, so the two differ only in where the boxes stand.
 * The PDF writers wrap the page builders, and printing on a roll writes a temporary PDF and hands
 * it to lp. A failure at one stage is returned to the caller and stops the later ones. Giving
 * goods a barcode is a separate step that changes the catalogue.
 */
#include "till/Labels.h"

#include "catalogue/ScaleBarcode.h"
#include "printing/ReportPainter.h"
#include "values/Amount.h"
#include "values/NumericInput.h"

#include <QProcess>
#include <QTemporaryDir>

#include <zint.h>

#include <memory>

namespace bazarnova {

namespace {

// Both limits are in millimetres and serve sheets and rolls alike. The text RollTooSmall spells
// out 30 × 15 itself, so a change here needs a change there.
constexpr double kSmallestWidth = 30;
constexpr double kSmallestHeight = 15;

// Name on top, price under it, the barcode in what is left: placed as a report page
// places its boxes, so that the labels print as every page of the program does.
void placeLabel(ReportPage &page, const QRectF &box, const LabelGoods &goods, const QImage &barcode)
{
    // A quarter of the height, capped at 5 mm, so name and price together never take more than
    // half of the label. A 30 mm label gets 5 mm lines, a 15 mm one 3.75 mm.
    const double line = qMin(5.0, box.height() / 4);
    // Millimetres become points through 72 / 25.4, and 0.55 keeps the letters well inside the
    // line: 5 mm gives about 7.8 points.
    const double fontSize = line * 72 / 25.4 * 0.55; // points, to fit the line
    const QRectF nameBox(box.left() + 1, box.top() + 0.5, box.width() - 2, line);
    const QRectF priceBox(nameBox.left(), nameBox.bottom(), nameBox.width(), line);
    page.texts << PlacedText{QStringLiteral("LabelName"), nameBox, goods.name, Qt::AlignCenter, fontSize, true, false}
               << PlacedText{QStringLiteral("LabelPrice"),
                             priceBox,
                             amountText(goods.price) + QStringLiteral(" ريال"),
                             Qt::AlignCenter,
                             fontSize,
                             false,
                             false};
    // On a 50 × 30 label the price ends at 10.5 mm, so the barcode gets 47 × 18.5 mm, from 11 mm
    // down to half a millimetre above the lower edge.
    const QRectF room(box.left() + 1.5, priceBox.bottom() + 0.5, box.width() - 3, box.bottom() - priceBox.bottom() - 1);
    // Scaled by one factor both ways, so the symbol keeps its proportions. What room is left over
    // falls at the sides or below, since the picture is centred across but starts at the top.
    const QSizeF drawn = QSizeF(barcode.size()).scaled(room.size(), Qt::KeepAspectRatio);
    page.pictures << ReportPicture{
        QStringLiteral("LabelBarcode"),
        QRectF(room.center().x() - drawn.width() / 2, room.top(), drawn.width(), drawn.height()), barcode};
}

} // namespace

// There is one gap fewer than there are labels in a row or column. The default sheet gives (210 -
// 8 - 8 - 2 × 2) / 3 = 63.3 mm by (297 - 10 - 10) / 8 = 34.6 mm.
Outcome<QSizeF> LabelSheet::labelSize() const
{
    // Must come before the divisions below. It also keeps the labels per sheet above zero for
    // labelSheetPages, which divides by that number.
    if (rows < 1 || columns < 1)
        return Outcome<QSizeF>::failure(LabelTexts::BadSheet);
    const double width = (kPaper.width() - marginLeft - marginRight - gapX * (columns - 1)) / columns;
    const double height = (kPaper.height() - marginTop - marginBottom - gapY * (rows - 1)) / rows;
    // Margins and gaps larger than the paper make a size negative; the message then shows 0.0
    // instead.
    if (width < kSmallestWidth || height < kSmallestHeight)
        return Outcome<QSizeF>::failure(LabelTexts::SheetTooSmall.arg(columns)
                                            .arg(rows)
                                            .arg(QString::number(qMax(width, 0.0), 'f', 1))
                                            .arg(QString::number(qMax(height, 0.0), 'f', 1)));
    return Outcome<QSizeF>::success(QSizeF(width, height));
}

namespace {

// A symbol of the data as libzint draws it, black on white.
Outcome<QImage> symbolImage(int symbology, const QString &data, float scale)
{
    // The deleter frees the symbol on every return, and its bitmap with it, so the pixels and the
    // error text are copied out before that.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->scale = scale;
    const QByteArray bytes = data.toUtf8();
    const int result =
        ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                   int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol has still been drawn and is used.
    if (result >= ZINT_ERROR)
        return Outcome<QImage>::failure(QString::fromUtf8(symbol->errtxt));
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB888);
    // Copied row by row because zint packs its rows tightly while QImage pads each to a multiple
    // of four bytes: a row 101 pixels wide is 303 bytes in one and 304 in the other.
    for (int y = 0; y < symbol->bitmap_height; ++y)
        memcpy(image.scanLine(y), symbol->bitmap + qsizetype(y) * symbol->bitmap_width * 3,
               size_t(symbol->bitmap_width) * 3);
    return Outcome<QImage>::success(image);
}

} // namespace

Outcome<QImage> barcodeImage(const QString &barcode)
{
    // Digits of any length but 12 or 13, such as an eight-digit code, go out as Code 128. A
    // thirteenth digit is dropped below and computed anew.
    const QString data = barcode.trimmed();
    // zint takes the twelve digits and adds the check digit itself.
    if (onlyLatinDigits(data) && (data.size() == 12 || data.size() == 13))
        return symbolImage(BARCODE_EANX, data.left(12), 2);
    return symbolImage(BARCODE_CODE128, data, 2);
}

Outcome<QImage> qrCodeImage(const QString &text)
{
    return symbolImage(BARCODE_QRCODE, text.trimmed(), 4);
}

namespace {

using DrawnLabel = std::pair<const LabelGoods *, QImage>;

// Each label as many times as its count, with its barcode drawn once a goods.
Outcome<QList<DrawnLabel>> drawnLabels(const QList<LabelGoods> &goods)
{
    // Each entry points into the caller's goods, so that list must outlive the result. The copies
    // of one goods share the pixels of a single QImage.
    QList<DrawnLabel> labels;
    for (const LabelGoods &item : goods) {
        const Outcome<QImage> barcode = barcodeImage(item.barcode);
        // One barcode that cannot be drawn fails the whole run, even when its count is zero,
        // because the drawing comes before the copies are counted.
        if (!barcode)
            return Outcome<QList<DrawnLabel>>::failure(LabelTexts::BarcodeFailed.arg(item.barcode, item.name,
                                                                                     barcode.error()));
        for (int copy = 0; copy < item.count; ++copy)
            labels.append({&item, barcode.value()});
    }
    // Reached with no goods or with no count above zero. A successful result therefore holds at
    // least one label, and the page builders never return an empty document.
    if (labels.isEmpty())
        return Outcome<QList<DrawnLabel>>::failure(LabelTexts::NoLabels);
    return Outcome<QList<DrawnLabel>>::success(labels);
}

Status writePages(const QList<ReportPage> &pages, const QString &path)
{
    if (const Status written = ReportPainter::writePdf(pages, path); !written)
        return failed(LabelTexts::PdfFailed.arg(written.error()), Problem::Failed);
    return succeeded();
}

// The limits themselves are allowed: a label of exactly 30 × 15 mm passes.
bool fitsABarcode(const QSizeF &size)
{
    return size.width() >= kSmallestWidth && size.height() >= kSmallestHeight;
}

} // namespace

Outcome<QList<ReportPage>> labelSheetPages(const QList<LabelGoods> &goods, const LabelSheet &sheet)
{
    const Outcome<QSizeF> size = sheet.labelSize();
    if (!size)
        return Outcome<QList<ReportPage>>::failure(size);
    const Outcome<QList<DrawnLabel>> labels = drawnLabels(goods);
    if (!labels)
        return Outcome<QList<ReportPage>>::failure(labels);
    const int perSheet = sheet.rows * sheet.columns;
    QList<ReportPage> pages;
    for (qsizetype index = 0; index < labels.value().size(); ++index) {
        // Opens a new page at each multiple of the sheet's places: with 8 × 3 labels, at index 0,
        // 24, 48 and so on.
        if (index % perSheet == 0)
            pages.append(ReportPage{LabelSheet::kPaper, {}, {}, {}, {}, {}});
        const int place = int(index % perSheet);
        // The first label at the top right, as a Persian page reads.
        const int row = place / sheet.columns;
        const int column = place % sheet.columns;
        // Columns count leftwards from the right margin. On the default sheet their right edges
        // lie at 202, 136.7 and 71.3 mm, and the last label ends at the left margin of 8 mm.
        const double right =
            LabelSheet::kPaper.width() - sheet.marginRight - column * (size.value().width() + sheet.gapX);
        const QRectF box(right - size.value().width(), sheet.marginTop + row * (size.value().height() + sheet.gapY),
                         size.value().width(), size.value().height());
        placeLabel(pages.last(), box, *labels.value()[index].first, labels.value()[index].second);
    }
    return Outcome<QList<ReportPage>>::success(pages);
}

Status writeLabelsPdf(const QList<LabelGoods> &goods, const LabelSheet &sheet, const QString &path)
{
    const Outcome<QList<ReportPage>> pages = labelSheetPages(goods, sheet);
    return pages ? writePages(pages.value(), path) : Status::failure(pages);
}

Status LabelRoll::check() const
{
    if (!fitsABarcode(QSizeF(width, height)))
        return failed(LabelTexts::RollTooSmall.arg(QString::number(width, 'f', 1), QString::number(height, 'f', 1)));
    return succeeded();
}

Outcome<QList<ReportPage>> labelRollPages(const QList<LabelGoods> &goods, const LabelRoll &roll)
{
    // Checked before anything is drawn, so a roll that is too small is reported ahead of a bad
    // barcode.
    if (const Status fits = roll.check(); !fits)
        return Outcome<QList<ReportPage>>::failure(fits);
    const Outcome<QList<DrawnLabel>> labels = drawnLabels(goods);
    if (!labels)
        return Outcome<QList<ReportPage>>::failure(labels);
    QList<ReportPage> pages;
    for (const DrawnLabel &label : labels.value()) {
        pages.append(ReportPage{QSizeF(roll.width, roll.height), {}, {}, {}, {}, {}});
        // The box is the whole page, as a roll has no margins or gaps of its own; the only
        // clearance is what placeLabel leaves inside the box.
        placeLabel(pages.last(), QRectF(QPointF(0, 0), pages.last().paper), *label.first, label.second);
    }
    return Outcome<QList<ReportPage>>::success(pages);
}

Status writeLabelRollPdf(const QList<LabelGoods> &goods, const LabelRoll &roll, const QString &path)
{
    const Outcome<QList<ReportPage>> pages = labelRollPages(goods, roll);
    return pages ? writePages(pages.value(), path) : Status::failure(pages);
}

Status printLabelsOnRoll(const QList<LabelGoods> &goods, const LabelRoll &roll)
{
    // The folder and the PDF in it are deleted when this function returns, so waiting for lp has
    // to stay inside it.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
    if (const Status written = writeLabelRollPdf(goods, roll, pdf); !written)
        return written;
    // The page is the label: the queue is told its size, so it neither scales nor centres it on A4.
    QStringList arguments{QStringLiteral("-o"),
                          QStringLiteral("PageSize=Custom.%1x%2mm").arg(roll.width).arg(roll.height),
                          QStringLiteral("-o"), QStringLiteral("fit-to-page=false"), pdf};
    // A blank queue leaves out -d, and lp then picks the system's default printer.
    if (!roll.queue.trimmed().isEmpty())
        arguments = QStringList{QStringLiteral("-d"), roll.queue.trimmed()} + arguments;
    QProcess lp;
    lp.start(QStringLiteral("lp"), arguments);
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // When lp could not be started it has written nothing to its error output, so the reason
        // comes from QProcess instead.
        const QString reason = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return failed(LabelTexts::RollRefused.arg(roll.queue.trimmed().isEmpty() ? LabelTexts::DefaultPrinter
                                                                                 : roll.queue.trimmed(),
                                                  reason.isEmpty() ? lp.errorString() : reason),
                      Problem::Failed);
    }
    // Success means that lp took the job, not that the labels have come out of the printer.
    return succeeded();
}

Outcome<QString> giveBarcode(GoodsCatalogue &catalogue, const GoodsItem &goods, const QString &shopPrefix)
{
    const QString prefix = shopPrefix.trimmed();
    // One to six digits of prefix leave eleven to six digits for the goods' code.
    if (prefix.isEmpty() || !onlyLatinDigits(prefix) || prefix.size() > 6)
        return Outcome<QString>::failure(LabelTexts::BadShopPrefix);
    // Prefix 20 and code 57 give 200000000057, and the check digit 2 completes it. If that is
    // taken, 58 is tried next, so a barcode need not contain its goods' own code.
    for (qint64 code = goods.code;; ++code) {
        const QString number = QString::number(code).rightJustified(12 - prefix.size(), QLatin1Char('0'));
        // rightJustified pads but does not cut, so a code too long for its room shows here. This
        // is also what ends the search when no free code is found.
        if (number.size() > 12 - prefix.size())
            return Outcome<QString>::failure(LabelTexts::BadShopPrefix);
        QString barcode = prefix + number;
        barcode += QChar(u'0' + ean13CheckDigit(barcode));
        if (catalogue.scanned(barcode))
            continue;
        // Key, name and price are passed on as the caller's item holds them; only the barcode is
        // new. That item itself stays as it was, and the caller gets the barcode as the result.
        const Status stored = catalogue.change(goods.key, goods.name, QString::number(goods.price), barcode);
        if (!stored)
            return Outcome<QString>::failure(stored);
        return Outcome<QString>::success(barcode);
    }
}

} // namespace bazarnova
