// Goods labels: name, price and barcode (EAN-13 or Code 128, drawn by libzint) on A4 sticker sheets.
#pragma once

#include "catalogue/Goods.h"
#include "values/Outcome.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

namespace bazarnova {

namespace LabelTexts {
inline const QString SheetTooSmall = QStringLiteral(
    "برچسب ها در برگ A4 جا نمي شوند: %1 ستون و %2 رديف با حاشيه ها و فاصله ها، برچسبي %3 × %4 ميليمتر مي دهد");
inline const QString BadSheet = QStringLiteral("تعداد رديف و ستون برگ برچسب بايد دست کم 1 باشد");
inline const QString NoLabels = QStringLiteral("هيچ برچسبي براي چاپ انتخاب نشده است");
inline const QString BarcodeFailed = QStringLiteral("بارکد «%1» کالاي %2 کشيده نشد: %3");
inline const QString BadShopPrefix =
    QStringLiteral("پيشوند بارکد فروشگاه بايد 1 تا 6 رقم باشد تا بارکد کالاهاي بي بارکد ساخته شود");
inline const QString PdfFailed = QStringLiteral("فايل برچسب ها ساخته نشد: %1");
} // namespace LabelTexts

// The A4 sheet of stickers, in millimetres: the labels fill what the margins leave, less the gaps.
struct LabelSheet {
    int rows = 8;
    int columns = 3;
    double marginTop = 10, marginBottom = 10, marginLeft = 8, marginRight = 8;
    double gapX = 2, gapY = 0;

    static constexpr QSizeF kPaper{210, 297};
    // Refused when the sheet leaves a label too small for a barcode (about 30 × 15 mm).
    Outcome<QSizeF> labelSize() const;
};

struct LabelGoods {
    QString name;
    qint64 price = 0;
    QString barcode; // digits or any text Code 128 takes
    int count = 1;   // how many labels
};

// The barcode as libzint draws it, black on white: EAN-13 for 12 or 13 digits, Code 128 otherwise.
Outcome<QImage> barcodeImage(const QString &barcode);
// A QR code of the text, as libzint draws it (the receipt's code of its tax number).
Outcome<QImage> qrCodeImage(const QString &text);

// Every label, sheet after sheet, into a PDF (the same file a sticker printer through CUPS takes).
Status writeLabelsPdf(const QList<LabelGoods> &goods, const LabelSheet &sheet, const QString &path);

// The barcode of goods that have none: the shop's prefix, the goods' code padded to twelve
// digits, the check digit; another goods already holding it takes the next free code after.
// Stored on the goods.
Outcome<QString> giveBarcode(GoodsCatalogue &catalogue, const GoodsItem &goods, const QString &shopPrefix);

} // namespace bazarnova
