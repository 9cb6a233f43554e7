#include "widgets/ApplicationLook.h"

#include "widgets/ScreenColours.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QStyleFactory>

namespace bazarnova {

void applyApplicationLook(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    // Chosen by name: left to fontconfig, Persian text falls to a font that shapes it poorly.
    QFont font(QStringLiteral("Noto Sans Arabic"), 10);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    app.installEventFilter(new FocusHighlighter(&app));
}

} // namespace bazarnova
