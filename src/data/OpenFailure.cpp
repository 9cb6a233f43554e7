// Why a year file could not be made or opened: its folder, its permissions, its content, the disk.
#include "data/OpenFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bazarnova {

namespace {

// SQLite's primary result codes of a file that is not one of its databases.
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kNotADatabase = 26;

// Less room than this beside a file that did not open is taken for a full disk: SQLite
// needs a few pages of journal to open a file.
constexpr qint64 kRoomToOpen = 64 * 1024;

// A missing folder is made in the nearest one that is there.
bool folderWritable(const QString &folder)
{
    QDir made(folder);
    while (!made.exists() && !made.isRoot())
        made.setPath(QFileInfo(made.absolutePath()).absolutePath());
    // As the running program: root may write where the permission bits say no, but not
    // on a read-only file system.
    return QFileInfo(made.absolutePath()).isDir()
           && faccessat(AT_FDCWD, QFile::encodeName(made.absolutePath()).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The file cannot be opened for reading and writing because of its permissions: the
// owner's id, else -1.
qint64 refusingOwner(const QString &filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return -1;
    }
    if (errno != EACCES && errno != EPERM)
        return -1;
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 ? qint64(status.st_uid) : -1;
}

OpenFailure because(OpenFailure::Cause cause, const QString &text)
{
    return {cause, text};
}

} // namespace

OpenFailure openFailureOf(const QString &filePath, int sqliteCode, qint64 bytesNeeded)
{
    const QFileInfo file(filePath);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    using Cause = OpenFailure::Cause;
    if ((sqliteCode == kNotADatabase || sqliteCode == kCorrupt) && file.isFile())
        return because(Cause::NotAYearFile, OpenFailureTexts::NotAYearFile.arg(shown));
    if (!folderWritable(file.absolutePath()))
        return because(Cause::FolderNotWritable, OpenFailureTexts::FolderNotWritable.arg(folder));
    if (file.exists()) {
        if (const qint64 owner = refusingOwner(filePath); owner >= 0) {
            if (owner == qint64(geteuid()))
                return because(Cause::NotPermitted, OpenFailureTexts::NotPermitted.arg(shown));
            const QString name = file.owner().isEmpty() ? QString::number(owner) : file.owner();
            return because(Cause::OwnedByAnotherUser, OpenFailureTexts::OwnedByAnotherUser.arg(shown, name));
        }
    }
    const QStorageInfo disk(file.absolutePath());
    if (sqliteCode == kFull || (disk.isValid() && disk.bytesAvailable() < bytesNeeded + kRoomToOpen))
        return because(Cause::DiskFull, OpenFailureTexts::DiskFull.arg(folder));
    return {};
}

QString withOpenFailure(const QString &text, const OpenFailure &failure)
{
    return failure.text.isEmpty() ? text : text + QLatin1Char('\n') + failure.text;
}

} // namespace bazarnova
