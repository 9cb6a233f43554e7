/*
 * Finds the mounted volumes a backup can go to and words them for the screen. drives() asks the
 * system anew on each call, drops what holdsFiles() refuses and puts removable volumes first.
 * Nothing is kept between calls, so a disk mounted meanwhile shows up in the next list.
 */
#include "data/Drives.h"

#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace bazarnova {

namespace {

bool holdsFiles(const QStorageInfo &volume)
{
    // A type not named here passes, network mounts included.
    static const QSet<QByteArray> kernelOwn{"proc",     "sysfs",  "devtmpfs", "devpts",   "tmpfs",       "cgroup",
                                            "cgroup2",  "mqueue", "debugfs",  "tracefs",  "securityfs",  "pstore",
                                            "efivarfs", "autofs", "fusectl",  "configfs", "binfmt_misc", "hugetlbfs",
                                            "nsfs",     "ramfs",  "squashfs", "bpf",      "rpc_pipefs"};
    return volume.isValid() && volume.isReady() && !kernelOwn.contains(volume.fileSystemType());
}

// Goes by the mount folder, not the hardware: "/media/usb" counts, "/media" itself does not.
bool isRemovable(const QString &rootPath)
{
    // Desktop sessions mount disks the user plugs in under these folders.
    return rootPath.startsWith(QLatin1String("/media/")) || rootPath.startsWith(QLatin1String("/run/media/"))
           || rootPath.startsWith(QLatin1String("/mnt/"));
}

} // namespace

QString Drive::caption() const
{
    // The folder reads left to right inside the right-to-left screen (else "/media/usb"
    // shows as "media/usb/"): isolated between U+2066 and U+2069.
    const QString folder = QStringLiteral("\u2066%1\u2069").arg(rootPath);
    // Qt gives the root path as the display name of an unnamed volume; this avoids showing it
    // twice.
    if (label.isEmpty() || label == rootPath)
        return folder;
    return QStringLiteral("%1 (%2)").arg(label, folder);
}

QList<Drive> MountedDrives::drives() const
{
    QList<Drive> drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!holdsFiles(volume))
            continue;
        drives.append({volume.rootPath(), volume.displayName(), isRemovable(volume.rootPath())});
    }
    // Stable, so each group keeps the system's order.
    std::stable_sort(drives.begin(), drives.end(),
                     [](const Drive &a, const Drive &b) { return a.removable && !b.removable; });
    return drives;
}

// Gives -1 when the path is on no valid volume.
qint64 MountedDrives::bytesAvailable(const QString &rootPath) const
{
    return QStorageInfo(rootPath).bytesAvailable();
}

} // namespace bazarnova
