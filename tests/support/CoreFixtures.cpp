/*
 * Supplies the fixed day and the pretend drives of screen tests.
 */
#include "support/CoreFixtures.h"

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
    // Unless a test set a figure: 1 << 40, or 1,099,511,627,776 bytes.
    return m_available.value(rootPath, qint64(1) << 40);
}

} // namespace bazarnova::test
