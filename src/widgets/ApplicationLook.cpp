#include "widgets/ApplicationLook.h"

#include "widgets/DisplayTexts.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/Screen.h"
#include "widgets/ScreenColours.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace bazarnova {

void applyApplicationLook(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    installDisplayTexts(app);
    // Chosen by name: left to fontconfig, Persian text falls to a font that shapes it poorly.
    QFont font(QStringLiteral("Noto Sans Arabic"), 10);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // Found and loaded here, once, with its fallbacks for Persian and Latin text: else the
    // first screen to measure a text pays for it while it opens. The bold face is the one
    // of list headings and group captions.
    for (const bool bold : {false, true}) {
        QFont face = font;
        face.setBold(bold);
        QFontMetrics(face).horizontalAdvance(QStringLiteral("بازارنوا 1405/09/30 ABC"));
    }
    app.installEventFilter(new FocusHighlighter(&app));
    installWindowPlacement(app);
    KeyboardLayout::install(app);
}

bool loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

} // namespace bazarnova
