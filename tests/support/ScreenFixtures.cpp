#include "support/ScreenFixtures.h"

#include "widgets/ListGrid.h"

#include <QApplication>
#include <QTest>

namespace bazarnova::test {

QDate testToday()
{
    return QDate(2026, 12, 15);
}

void FolderDrives::add(const QString &rootPath, const QString &label, bool removable)
{
    m_drives.append({rootPath, label, removable});
}

qint64 FolderDrives::bytesAvailable(const QString &rootPath) const
{
    return m_available.value(rootPath, qint64(1) << 40);
}

bool showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    return QTest::qWaitForWindowActive(screen);
}

QStringList gridColumn(const QWidget *screen, int column)
{
    QStringList texts;
    const auto *grid = screen->findChild<ListGrid *>(QStringLiteral("grid"));
    for (int row = 0; grid && row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

} // namespace bazarnova::test
