// The end-to-end runs' screenshot: the X screen as it shows, saved as a PNG.
//
// xwd -root reads each window of its own colormap apart, and on Xvfb it returns a window
// that lies inside another (a dialog over its screen) as black although the screen shows
// it; Qt's own grab reads the root window as one image.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
