#pragma once

#include "data/Drives.h"

#include <QDate>
#include <QHash>

namespace bazarnova::test {

// Today for screen tests: 2026-12-15, which is 1405/09/24.
QDate testToday();

// Folders of their own as drives, with free space a test may set.
class FolderDrives : public DriveList {
public:
    void add(const QString &rootPath, const QString &label, bool removable = true);
    void setBytesAvailable(const QString &rootPath, qint64 bytes) { m_available.insert(rootPath, bytes); }
    QList<Drive> drives() const override { return m_drives; }
    qint64 bytesAvailable(const QString &rootPath) const override;

private:
    QList<Drive> m_drives;
    QHash<QString, qint64> m_available;
};

} // namespace bazarnova::test
