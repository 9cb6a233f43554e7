#include "support/ScreenFixtures.h"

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

} // namespace bazarnova::test
