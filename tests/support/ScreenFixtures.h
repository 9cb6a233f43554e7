#pragma once

#include "data/Drives.h"
#include "data/Outcome.h"
#include "kernel/Session.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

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

// Shows a screen as the active window so that it takes the keyboard focus.
bool showActive(QWidget *screen);

// The texts of a column of a screen's list (the ListGrid named "grid"), top to bottom.
QStringList gridColumn(const QWidget *screen, int column = 0);

} // namespace bazarnova::test
