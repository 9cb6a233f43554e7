// Draws the menu pictures from the colour emoji font into PNG files and lists them in
// a resource file. It runs while the program is built, so the program itself only
// loads pictures.  Usage: MakePictures <pictures.txt> <output folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(output.path());

    constexpr int size = 128;
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(size * 4 / 5);
    QString resources = QStringLiteral("<RCC><qresource prefix=\"/pictures\">\n");
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const QString emoji = line.section(QLatin1Char(' '), 1).trimmed();
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, emoji);
        painter.end();
        if (!picture.save(output.filePath(name + QLatin1String(".png"))))
            return 1;
        resources += QStringLiteral("  <file>%1.png</file>\n").arg(name);
    }
    resources += QStringLiteral("</qresource></RCC>\n");
    QFile qrc(output.filePath(QStringLiteral("pictures.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    qrc.write(resources.toUtf8());
    return 0;
}
