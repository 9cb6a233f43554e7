/*
 * Backs up a year file to a drive as a compressed stream and restores it from there. backUp()
 * compresses into a working folder, checks the room on the drive and copies the result over.
 * restore() unpacks beside the year file, checks the result as a database and only then renames it
 * over the year file. Each step returns a Status that stops the sequence on failure, and the steps
 * share one progress scale from 0 to 100.
 */
#include "data/Backup.h"

#include "data/Schema.h"
#include "data/YearFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>

#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <vector>

namespace bazarnova::Backup {

namespace {

constexpr qint64 kBlockSize = 4 << 20; // large blocks halve the system calls of a 500 MB file

// Maps the bytes done onto this step's share of the whole scale. With from 0, to 60 and 4 of 16 MB
// done it reports 60 * 4 / 16 = 15. An empty file has a total of 0 and reports the end of the
// share at once, which also avoids dividing by zero.
void report(const Progress &progress, int from, int to, qint64 done, qint64 total)
{
    if (progress)
        progress(from + static_cast<int>(total > 0 ? (to - from) * done / total : to - from));
}

// Bytes written reach the disk before the file takes its final name.
bool flushToDisk(QFileDevice &file)
{
    // The order matters: flush() hands Qt's buffer to the system, and fsync() then makes the
    // system write it to the disk. The other way round, the buffered bytes would be missed.
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Removes a file on every path out of a scope unless it was kept.
class RemoveUnlessKept {
public:
    // Takes over the removal of the path, whether or not the file exists yet, so it can be set up
    // before the file is written.
    explicit RemoveUnlessKept(QString path) : m_path(std::move(path)) {}
    ~RemoveUnlessKept()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// The rename swaps the file in one step, so the target is either the old file or the new one. It
// does not work across file systems, so source and target have to be on the same one.
bool replaceFile(const QString &source, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(source.toStdString(), target.toStdString(), error);
    return !error;
}

// Writes through QSaveFile, which puts the data in a temporary file and gives it the target's name
// only at commit(). Every earlier return leaves an existing target as it was.
Status copyFileSafely(const QString &source, const QString &target, const Progress &progress, int from, int to)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return failed(BackupTexts::Failed, Problem::Failed);
    const qint64 total = in.size();
    std::vector<char> block(kBlockSize);
    qint64 done = 0;
    while (true) {
        const qint64 read = in.read(block.data(), kBlockSize);
        if (read < 0)
            return failed(BackupTexts::Failed, Problem::Failed);
        if (read == 0)
            break;
        if (out.write(block.data(), read) != read)
            return failed(BackupTexts::Failed, Problem::Failed); // QSaveFile drops its temporary file
        done += read;
        report(progress, from, to, done, total);
    }
    // The data is forced to the disk before commit() renames it, so that a power cut cannot leave
    // the final name on a half-written file.
    if (!flushToDisk(out) || !out.commit())
        return failed(BackupTexts::Failed, Problem::Failed);
    restrictToOwner(target);
    return succeeded();
}

} // namespace

QString backupFileName(int year)
{
    // The year is the only variable part: 1402 gives BackupShop_1402.Zip. backUp() and restore()
    // both get the name from here, so a change would hide existing backups from restore().
    return QStringLiteral("BackupShop_%1.Zip").arg(year);
}

QString backupPath(const QString &driveRoot, int year)
{
    return QDir(driveRoot).filePath(backupFileName(year));
}

QString workingCopyPath(const QString &workingFolder, int year)
{
    return QDir(workingFolder).filePath(QStringLiteral("%1.Zip").arg(year));
}

// Compresses block by block, so memory use does not grow with the file. The result is a bare zlib
// stream, not a ZIP archive with entries, in spite of its name; decompressFile() is its
// counterpart.
Status compressFile(const QString &source, const QString &target, const Progress &progress, int from, int to)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return failed(BackupTexts::Failed, Problem::Failed);

    z_stream stream{};
    // Level 1 is zlib's fastest, trading some size for time.
    if (deflateInit(&stream, 1) != Z_OK)
        return failed(BackupTexts::Failed, Problem::Failed);
    // Releases zlib's state on every return below. It is set up only after deflateInit() has
    // succeeded.
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&stream, deflateEnd);

    const qint64 total = in.size();
    std::vector<unsigned char> input(kBlockSize);
    std::vector<unsigned char> output(kBlockSize);
    qint64 done = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const qint64 read = in.read(reinterpret_cast<char *>(input.data()), kBlockSize);
        if (read < 0)
            return failed(BackupTexts::Failed, Problem::Failed);
        // The last block has to be passed with Z_FINISH so that zlib writes its closing checksum.
        // An empty source reads 0 bytes and comes here too, giving a valid empty stream.
        flush = in.atEnd() || read == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(read);
        // A completely filled output block means zlib may hold more, so it is called again until
        // it leaves some room.
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                return failed(BackupTexts::Failed, Problem::Failed);
            const qint64 produced = static_cast<qint64>(output.size() - stream.avail_out);
            if (out.write(reinterpret_cast<const char *>(output.data()), produced) != produced)
                return failed(BackupTexts::Failed, Problem::Failed);
        } while (stream.avail_out == 0);
        done += read;
        report(progress, from, to, done, total);
    }
    if (!flushToDisk(out) || !out.commit())
        return failed(BackupTexts::Failed, Problem::Failed);
    restrictToOwner(target);
    return succeeded();
}

// Unpacks straight into the target, not through a temporary file, so a failure can leave a partial
// file behind. restore() passes a side file and removes it in that case.
Status decompressFile(const QString &source, const QString &target, const Progress &progress, int from, int to)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(BackupTexts::Failed, Problem::Failed);
    // Done while the file is still empty, before any of the year's data is in it.
    restrictToOwner(target);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return failed(BackupTexts::Failed, Problem::Failed);
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&stream, inflateEnd);

    const qint64 total = in.size();
    std::vector<unsigned char> input(kBlockSize);
    std::vector<unsigned char> output(kBlockSize);
    qint64 done = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const qint64 read = in.read(reinterpret_cast<char *>(input.data()), kBlockSize);
        // Running out of input before Z_STREAM_END means the backup was cut short, so a read of 0
        // bytes is an error here, unlike in compressFile().
        if (read <= 0)
            return failed(BackupTexts::Failed, Problem::Failed); // the stream ends before its trailer
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(read);
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is no damage: it comes when the previous round filled the output exactly
            // and no input is left. The outer loop then reads the next block.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return failed(BackupTexts::Failed, Problem::Failed); // damaged data or a wrong Adler-32 sum
            const qint64 produced = static_cast<qint64>(output.size() - stream.avail_out);
            if (out.write(reinterpret_cast<const char *>(output.data()), produced) != produced)
                return failed(BackupTexts::Failed, Problem::Failed);
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
        done += read;
        report(progress, from, to, done, total);
    }
    // Anything after the stream's end is not part of a backup.
    if (stream.avail_in != 0 || !in.atEnd() || !out.flush())
        return failed(BackupTexts::Failed, Problem::Failed);
    return succeeded();
}

// Accepts a file only if SQLite's quick check answers "ok" and every table of the schema can be
// read. The second test turns down a sound database that is not a year file.
Status checkYearFile(const QString &path)
{
    // A unique connection name keeps this check apart from the connections the program already has
    // open.
    const QString name = QLatin1String("restore-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool sound = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            sound = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next()
                    && query.value(0).toString() == QLatin1String("ok");
            for (const QString &table : Schema::tableNames()) {
                if (!sound)
                    break;
                sound = query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(Schema::quoted(table)));
            }
            query.finish();
            db.close();
        }
    }
    // The inner scope above has destroyed the query and the database object by now; Qt requires
    // that before a connection is removed.
    QSqlDatabase::removeDatabase(name);
    return sound ? succeeded() : failed(BackupTexts::Failed, Problem::Failed);
}

Status backUp(const BackupRequest &request, const Progress &progress)
{
    if (!QDir().mkpath(request.workingFolder))
        return failed(BackupTexts::Failed, Problem::Failed);
    const QString workingCopy = workingCopyPath(request.workingFolder, request.year);
    // Compression takes 0 to 60 of the scale and the copy 60 to 100.
    if (Status compressed = compressFile(request.yearFile, workingCopy, progress, 0, 60); !compressed)
        return compressed;

    // The full size is needed even when an older backup is there, because the new copy is written
    // beside it before replacing it.
    const qint64 needed = QFileInfo(workingCopy).size();
    // The request can supply its own measure of free space; otherwise the drive is asked.
    const qint64 available = request.bytesAvailable ? request.bytesAvailable(request.driveRoot)
                                                    : QStorageInfo(request.driveRoot).bytesAvailable();
    if (available < needed)
        return failed(BackupTexts::NoRoom);
    return copyFileSafely(workingCopy, backupPath(request.driveRoot, request.year), progress, 60, 100);
}

Status restore(const RestoreRequest &request, const Progress &progress)
{
    const QString backup = backupPath(request.driveRoot, request.year);
    if (!QFileInfo(backup).isFile())
        return failed(BackupTexts::NoBackupFile);
    if (progress)
        progress(10);

    // Kept in the year file's own folder, so that the final rename stays within one file system.
    const QString restored = request.yearFile + QLatin1String(".restore");
    RemoveUnlessKept cleanUp(restored);
    if (Status unpacked = decompressFile(backup, restored, progress, 10, 90); !unpacked)
        return unpacked;
    // The restored bytes go to the disk while SQLite checks them; both must succeed.
    std::future<bool> onDisk = std::async(std::launch::async, [restored] {
        QFile file(restored);
        return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
    });
    // Runs while the other thread syncs, which works because neither changes the file. The sync's
    // result is collected before either outcome is acted on.
    const Status checked = checkYearFile(restored);
    if (!onDisk.get())
        return failed(BackupTexts::Failed, Problem::Failed);
    if (!checked)
        return checked;
    // Leftover journal files of the old year file must not be applied to the restored one.
    QFile::remove(request.yearFile + QLatin1String("-wal"));
    QFile::remove(request.yearFile + QLatin1String("-shm"));
    if (!replaceFile(restored, request.yearFile))
        return failed(BackupTexts::Failed, Problem::Failed);
    // The side file now bears the year file's name, so there is nothing left to remove.
    cleanUp.keep();
    if (progress)
        progress(100);
    return succeeded();
}

} // namespace bazarnova::Backup
