/*
 * Shows a display-only window with two centred lines: the session's financial year in large type
 * and today's date beneath it. Both texts are read from the session once, while the window is
 * being built, so a window already open does not follow a later change of year or date.
 */
#include "shell/ui/MainWindow.h"

#include "shell/Session.h"
#include "widgets/ScreenColours.h"

#include <QLabel>
#include <QVBoxLayout>

namespace bazarnova {

MainWindow::MainWindow(const Session &session, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("بازارنوا"));
    auto *central = new QWidget(this);
    paintScreenColour(central);
    auto *layout = new QVBoxLayout(central);
    auto *year = new QLabel(QStringLiteral("سال مالي %1").arg(session.currentYear()), central);
    year->setObjectName(QStringLiteral("yearLabel"));
    QFont big = year->font();
    big.setPointSize(18);
    year->setFont(big);
    year->setAlignment(Qt::AlignCenter);
    auto *today = new QLabel(QStringLiteral("امروز: %1").arg(session.today()), central);
    today->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(year);
    layout->addWidget(today);
    layout->addStretch();
    setCentralWidget(central);
    resize(800, 560);
}

} // namespace bazarnova
