// The restore stream: any bytes on the drive either restore a sound year file or are
// refused with the year file left byte for byte as it was. The first byte chooses what
// the rest is: the backup's own bytes; bit flips in a real backup; or bit flips in a real
// year file, compressed validly afterwards (only SQLite's full check can refuse those).
#include "FuzzCheck.h"

#include "data/YearFiles.h"
#include "shell/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

using namespace bazarnova;

namespace {

constexpr int kYear = 1405;

QByteArray compressed(const QByteArray &bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray packed(qsizetype(size), '\0');
    FUZZ_CHECK(compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                         reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), 1)
               == Z_OK);
    packed.resize(qsizetype(size));
    return packed;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Scene {
    QTemporaryDir drive;
    QTemporaryDir database;
    QByteArray original = QByteArrayLiteral("the year file as it was before the restore");
    QByteArray realYearFile;
    Scene()
    {
        QTemporaryDir made;
        const YearFiles files(made.path());
        FUZZ_CHECK(files.createFresh(kYear, QStringLiteral("مدير"), QStringLiteral("not-a-real-hash")).ok());
        realYearFile = read(files.pathFor(kYear));
    }
    QString yearFile() const { return YearFiles(database.path()).pathFor(kYear); }
};

// Flips the bits the input names: each four bytes are an offset (three) and a mask.
QByteArray flipped(QByteArray bytes, const uint8_t *data, size_t size)
{
    for (size_t at = 0; at + 4 <= size && !bytes.isEmpty(); at += 4) {
        const qsizetype offset = qsizetype((data[at] | data[at + 1] << 8 | data[at + 2] << 16) % bytes.size());
        bytes[offset] = char(bytes[offset] ^ data[at + 3]);
    }
    return bytes;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_restore";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    static Scene scene;
    write(scene.yearFile(), scene.original);
    QByteArray backup;
    switch (size == 0 ? 0 : data[0] % 3) {
    case 0:
        backup = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        break;
    case 1:
        backup = flipped(compressed(scene.realYearFile), data + 1, size - 1);
        break;
    default:
        backup = compressed(flipped(scene.realYearFile, data + 1, size - 1));
        break;
    }
    write(Backup::backupPath(scene.drive.path(), kYear), backup);

    if (Backup::restore({scene.yearFile(), kYear, scene.drive.path()}).ok())
        FUZZ_CHECK(Backup::checkYearFile(scene.yearFile()).ok());
    else
        FUZZ_CHECK(read(scene.yearFile()) == scene.original);
    // Nothing is left beside the year file either way.
    FUZZ_CHECK(QDir(scene.database.path()).entryList(QDir::Files) == QStringList{"1405.sqlite"});
    return 0;
}
