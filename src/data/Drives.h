#pragma once

#include <QList>
#include <QString>

namespace bazarnova {

struct Drive {
    QString rootPath;
    QString label;
    bool removable = false;
    // How the drive list shows it: the label, then the root folder.
    QString caption() const;
};

// The drives a backup can go to. The program lists the computer's mounted volumes;
// tests list folders of their own.
class DriveList {
public:
    virtual ~DriveList() = default;
    virtual QList<Drive> drives() const = 0;
    virtual qint64 bytesAvailable(const QString &rootPath) const = 0;
};

// The computer's mounted volumes that hold files (not the kernel's own file systems),
// removable media first.
class MountedDrives : public DriveList {
public:
    QList<Drive> drives() const override;
    qint64 bytesAvailable(const QString &rootPath) const override;
};

} // namespace bazarnova
