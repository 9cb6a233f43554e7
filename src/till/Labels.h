// Goods labels: name, price and barcode (EAN-13 or Code 128, drawn by libzint) on A4 sticker sheets or a label roll.
#pragma once

#include "catalogue/Goods.h"
#include "printing/ReportLayout.h"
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
inline const QString RollTooSmall =
    QStringLiteral("برچسب رول چاپگر برچسب %1 × %2 ميليمتر است؛ براي بارکد دست کم 30 × 15 ميليمتر لازم است");
inline const QString RollRefused = QStringLiteral("چاپگر برچسب %1 برچسب ها را نپذيرفت: %2");
inline const QString DefaultPrinter = QStringLiteral("پيش فرض");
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

// A label printer's roll: one label a page, of the label's size, through a CUPS queue.
struct LabelRoll {
    double width = 50, height = 30; // mm
    QString queue;                  // the CUPS queue; empty: the system's default printer
    Status check() const;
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

// Every label, sheet after sheet, as pages the program's preview and printing take.
Outcome<QList<ReportPage>> labelSheetPages(const QList<LabelGoods> &goods, const LabelSheet &sheet);
// Every label, sheet after sheet, into a PDF (the same file a sticker printer through CUPS takes).
Status writeLabelsPdf(const QList<LabelGoods> &goods, const LabelSheet &sheet, const QString &path);

// Every label on a page of its own, the roll's label size.
Outcome<QList<ReportPage>> labelRollPages(const QList<LabelGoods> &goods, const LabelRoll &roll);
Status writeLabelRollPdf(const QList<LabelGoods> &goods, const LabelRoll &roll, const QString &path);
// The roll's PDF to its CUPS queue (lp), with the label's size as the page size.
Status printLabelsOnRoll(const QList<LabelGoods> &goods, const LabelRoll &roll);

// The barcode of goods that have none: the shop's prefix, the goods' code padded to twelve
// digits, the check digit; another goods already holding it takes the next free code after.
// Stored on the goods.
Outcome<QString> giveBarcode(GoodsCatalogue &catalogue, const GoodsItem &goods, const QString &shopPrefix);

} // namespace bazarnova
