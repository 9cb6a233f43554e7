/*
 * Brings a screen to the front for keyboard input and reads the displayed texts of its list.
 */
#include "support/ScreenFixtures.h"

#include "widgets/ListGrid.h"

#include <QApplication>
#include <QTest>

namespace bazarnova::test {

bool showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    // False means that the window did not become active within Qt's default waiting time.
    return QTest::qWaitForWindowActive(screen);
}

QStringList gridColumn(const QWidget *screen, int column)
{
    QStringList texts;
    const auto *grid = screen->findChild<ListGrid *>(QStringLiteral("grid"));
    // A screen without such a grid gives an empty list.
    for (int row = 0; grid && row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

} // namespace bazarnova::test
