#include "till/EscPos.h"

#include "printing/ReportPainter.h"

#include <QPainter>

namespace bazarnova::EscPos {

namespace {

// Printers keep a raster command in a small buffer: a tall receipt goes in bands.
constexpr int kBandRows = 256;

QImage markStrip(const QString &mark, int dots)
{
    QImage strip(dots, dots / 8, QImage::Format_Grayscale8);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    QFont font = painter.font();
    font.setPixelSize(strip.height() * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(strip.rect(), Qt::AlignCenter, mark);
    painter.drawRect(strip.rect().adjusted(2, 2, -3, -3));
    return strip;
}

} // namespace

QImage receiptImage(const QList<ReportPage> &pages, int dots, const QString &reprintMark)
{
    QList<QImage> parts;
    if (!reprintMark.isEmpty())
        parts << markStrip(reprintMark, dots);
    for (const ReportPage &page : pages) {
        const double dotsPerMm = dots / page.paper.width();
        QImage gray(dots, qCeil(page.paper.height() * dotsPerMm), QImage::Format_Grayscale8);
        gray.fill(Qt::white);
        QPainter painter(&gray);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(dotsPerMm, dotsPerMm);
        ReportPainter::paintPage(page, painter);
        painter.end();
        parts << gray;
    }
    int height = 0;
    for (const QImage &part : parts)
        height += part.height();
    // Thresholded at half grey, not dithered: dithering frays the thin strokes of Persian letters.
    QImage mono(dots, height, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    int top = 0;
    for (const QImage &part : parts) {
        for (int y = 0; y < part.height(); ++y) {
            const uchar *in = part.constScanLine(y);
            for (int x = 0; x < dots; ++x)
                if (in[x] < 128)
                    mono.setPixel(x, top + y, 1);
        }
        top += part.height();
    }
    return mono;
}

QByteArray receipt(const QImage &image, bool cut)
{
    QByteArray out("\x1b\x40", 2); // ESC @
    const int bytesPerRow = (image.width() + 7) / 8;
    for (int bandTop = 0; bandTop < image.height(); bandTop += kBandRows) {
        const int rows = qMin(kBandRows, image.height() - bandTop);
        out += QByteArray("\x1d\x76\x30\x00", 4); // GS v 0, normal size
        out += char(bytesPerRow & 0xff);
        out += char(bytesPerRow >> 8);
        out += char(rows & 0xff);
        out += char(rows >> 8);
        for (int y = bandTop; y < bandTop + rows; ++y) {
            QByteArray row(bytesPerRow, '\0');
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
            out += row;
        }
    }
    if (cut)
        out += QByteArray("\x1d\x56\x42\x40", 4); // GS V B: feed past the cutter, then cut
    else
        out += QByteArray("\x1b\x64\x05", 3); // ESC d: feed five lines to tear off
    return out;
}

QByteArray drawerPulse()
{
    return QByteArray("\x1b\x70\x00\x19\xfa", 5); // ESC p, pin 2, 50 ms on, 500 ms off
}

} // namespace bazarnova::EscPos
