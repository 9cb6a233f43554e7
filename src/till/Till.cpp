#include "till/Till.h"

#include "till/EscPos.h"
#include "till/PrinterLine.h"

namespace bazarnova {

Right tillRight(TillRight right)
{
    // The drawer opens on a key for whoever may count it at the shift's close.
    return right == TillRight::Reprint ? Right::Reprint : Right::CloseShift;
}

QByteArray receiptBytes(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint)
{
    QByteArray bytes =
        EscPos::receipt(EscPos::receiptImage(pages, till.dots(), reprint ? TillTexts::ReprintMark : QString()),
                        till.cut);
    if (openDrawer && till.drawer)
        bytes += EscPos::drawerPulse();
    return bytes;
}

Status printReceipt(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint)
{
    const Outcome<PrinterPath> path = PrinterPath::parse(till.printer);
    if (!path)
        return Status::failure(path);
    return sendToPrinter(path.value(), receiptBytes(pages, till, openDrawer, reprint));
}

bool printsRaw(const TillSettings &till)
{
    return !till.printer.trimmed().isEmpty();
}

Status printOnReceiptPrinter(const QList<ReportPage> &pages, const TillSettings &till)
{
    return printReceipt(pages, till, false);
}

QList<ReportPage> markedAsReprint(QList<ReportPage> pages)
{
    if (pages.isEmpty())
        return pages;
    ReportPage &first = pages.first();
    constexpr double kStrip = 9; // mm
    const bool roll = first.paper.width() <= 80;
    if (roll) {
        const auto down = [&](QRectF &rect) { rect.translate(0, kStrip); };
        for (PlacedText &text : first.texts)
            down(text.rect);
        for (QRectF &line : first.lines)
            down(line);
        for (ReportShade &shade : first.shades)
            down(shade.rect);
        for (ReportPicture &picture : first.pictures)
            down(picture.rect);
        for (PlacedChart &chart : first.charts)
            down(chart.chart.rect);
        first.paper.setHeight(first.paper.height() + kStrip);
    }
    const QRectF box = roll ? QRectF(first.paper.width() * 0.2, 1.5, first.paper.width() * 0.6, kStrip - 3)
                            : QRectF(4, 3, 32, kStrip - 3);
    first.texts.prepend(PlacedText{QStringLiteral("ReprintMark"), box, TillTexts::ReprintMark, Qt::AlignCenter,
                                   roll ? 11.0 : 10.0, true, true});
    return pages;
}

Status openDrawer(const TillSettings &till)
{
    if (!till.drawer)
        return failed(TillTexts::NoDrawer);
    const Outcome<PrinterPath> path = PrinterPath::parse(till.printer);
    if (!path)
        return Status::failure(path);
    return sendToPrinter(path.value(), EscPos::drawerPulse());
}

} // namespace bazarnova
