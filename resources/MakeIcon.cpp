// Draws the program's icon (a shop front: an awning over a window with a rising bar
// chart) at the sizes a desktop's icon theme asks for, as
// <output folder>/<size>x<size>/apps/<name>.png. It runs while the program is built.
// Usage: MakeIcon <output folder> <name> <size>...
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The icon on a 256-unit square, whatever the pixel size.
void drawIcon(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The shop's wall: a rounded square with a little room around it, as theme icons have.
    QLinearGradient wall(0, 8, 0, 248);
    wall.setColorAt(0, QColor(0x26, 0xa6, 0x9a));
    wall.setColorAt(1, QColor(0x00, 0x69, 0x5c));
    painter.setBrush(wall);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // The awning: five stripes, white and orange, each ending in a scallop.
    constexpr double left = 28;
    constexpr double stripe = 40;
    constexpr double top = 40;
    constexpr double depth = 52;
    for (int index = 0; index < 5; ++index) {
        const double x = left + index * stripe;
        QPainterPath path;
        path.moveTo(x, top);
        path.lineTo(x + stripe, top);
        path.lineTo(x + stripe, top + depth);
        path.arcTo(QRectF(x, top + depth - stripe / 2, stripe, stripe), 0, -180);
        path.closeSubpath();
        painter.setBrush(index % 2 == 0 ? QColor(0xff, 0x70, 0x43) : QColor(Qt::white));
        painter.drawPath(path);
    }

    // The window, and in it the bars of a chart that rises.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(48, 126, 160, 96), 14, 14);
    painter.setBrush(QColor(0x00, 0x69, 0x5c));
    const double heights[] = {28, 48, 68};
    for (int index = 0; index < 3; ++index)
        painter.drawRect(QRectF(70 + index * 44, 208 - heights[index], 28, heights[index]));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int index = 3; index < argc; ++index) {
        const int size = QString::fromLocal8Bit(argv[index]).toInt();
        if (size <= 0)
            return 2;
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.scale(size / 256.0, size / 256.0);
        drawIcon(painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!QDir().mkpath(output.filePath(folder))
            || !icon.save(output.filePath(folder + QLatin1Char('/') + name + QLatin1String(".png"))))
            return 1;
    }
    return 0;
}
