// Backup and restore of the year file: packed, checked whole (structure and books), put in place or refused.
#include "shell/Backup.h"

#include "books/BooksCheck.h"
#include "data/ParallelDeflate.h"
#include "data/SchemaUpgrade.h"
#include "data/YearFileCheck.h"
#include "data/YearFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>
#include <QUuid>

#include <zlib.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace bazarnova::Backup {

namespace {

constexpr qint64 kBlockSize = 4 << 20; // large blocks halve the system calls of a 500 MB file

// Maps done out of total onto the range from..to: with 10..90 and 250 of 500 bytes it gives 10 +
// 80 * 250 / 500 = 50. A total of 0 counts as finished and gives to, which also avoids dividing by
// zero.
void report(const Progress &progress, int from, int to, qint64 done, qint64 total)
{
    if (progress)
        progress(from + static_cast<int>(total > 0 ? (to - from) * done / total : to - from));
}

// Bytes written reach the disk before the file takes its final name.
bool flushToDisk(QFileDevice &file)
{
    // flush() only hands Qt's own buffer to the system; fsync then waits until the system has put
    // it on the disk.
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Removes a file (with its SQLite journal files) on every path out of a scope unless it was kept.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(QString path) : m_path(std::move(path)) {}
    ~RemoveUnlessKept()
    {
        if (!m_kept)
            removeWithCompanions(m_path);
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Unlike QFile::rename, this replaces an existing target in one step, so the old file stays whole
// until the new one has its name. Both paths must be on the same file system, which is why callers
// put the temporary file beside its target.
bool replaceFile(const QString &source, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(source.toStdString(), target.toStdString(), error);
    return !error;
}

// Connection names are shared by the whole process, and adding one under a name in use would
// replace the connection already there.
QString uniqueConnectionName(const char *purpose)
{
    return QLatin1String(purpose) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// 5 and 6 are SQLite's SQLITE_BUSY and SQLITE_LOCKED: another connection has the file, which says
// nothing about its condition.
bool isBusy(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

QString objectWord(const QString &type)
{
    if (type == QLatin1String("index"))
        return BackupTexts::IndexWord;
    if (type == QLatin1String("view"))
        return BackupTexts::ViewWord;
    if (type == QLatin1String("trigger"))
        return BackupTexts::TriggerWord;
    return BackupTexts::TableWord;
}

// What is wrong with the contents of a sound file, for a backup and a restore.
struct ContentFault {
    std::optional<YearFileCheck::ForeignObject> foreign;
    QStringList books;
    bool unreadable = false;
    bool any() const { return unreadable || foreign || !books.isEmpty(); }
};

// Each test runs only if the one before it found nothing, so at most one kind of fault is ever
// set. The books are not examined while a table is unreadable or a foreign object is present.
ContentFault contentFault(const QSqlDatabase &db)
{
    ContentFault fault;
    fault.unreadable = !SchemaUpgrade(db).firstUnreadableTable().isEmpty();
    if (!fault.unreadable)
        fault.foreign = YearFileCheck::foreignObject(db);
    if (!fault.unreadable && !fault.foreign)
        fault.books = BooksCheck::faults(db);
    return fault;
}

// Holds the closed year file exclusively on a thread of its own for the whole backup:
// its last writes are checkpointed into the file first, then nothing can change it
// while it is read, and SQLite checks it meanwhile on that thread.
class HeldYearFile {
public:
    // Only Held can lead to a sound backup. Busy makes backUp stop, while Unreadable lets it go on
    // and keep the bytes under the damaged name.
    enum class Hold { Held, Busy, Unreadable };

    explicit HeldYearFile(QString path) : m_path(std::move(path)), m_thread([this] { work(); }) {}
    // Lets work() pass its final wait and close the connection. The join also waits for checks
    // still running, so a backup that fails early returns only when they are done.
    ~HeldYearFile()
    {
        m_release.set_value();
        m_thread.join();
    }
    HeldYearFile(const HeldYearFile &) = delete;
    HeldYearFile &operator=(const HeldYearFile &) = delete;

    // hold(), sound() and content() can each be called once: a second get_future() on the same
    // promise throws. Each blocks until work() has reached that answer.
    Hold hold() { return m_held.get_future().get(); }
    bool sound() { return m_sound.get_future().get(); }
    // Of a sound file only.
    ContentFault content() { return m_content.get_future().get(); }

private:
    void work()
    {
        const QString name = uniqueConnectionName("backup-check-");
        {
            // A Qt connection may be used only on the thread that made it, so opening, checking
            // and closing all happen here. The inner scope ends the life of db and query before
            // removeDatabase, which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            // With no timeout a file in use is reported at once instead of after a wait.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            Hold hold = Hold::Unreadable;
            if (db.open()) {
                QSqlQuery query(db);
                // In exclusive locking mode the lock taken by BEGIN EXCLUSIVE outlives the COMMIT,
                // and the COMMIT is needed because a checkpoint cannot run inside a transaction.
                // The checkpoint moves the write-ahead log into the main file, so copying that
                // file alone is enough; 0 in its first column means it was not blocked.
                const bool held = query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
                                  && query.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                                  && query.exec(QStringLiteral("COMMIT"))
                                  && query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next()
                                  && query.value(0).toInt() == 0;
                hold = held ? Hold::Held : isBusy(query.lastError()) ? Hold::Busy : Hold::Unreadable;
                query.finish();
            }
            // Answered before the long check starts, so that packing can run beside it. All three
            // promises must be set on every path, or the matching getter would wait forever.
            m_held.set_value(hold);
            const bool sound = hold == Hold::Held && YearFileCheck::passes(db);
            m_sound.set_value(sound);
            m_content.set_value(sound ? contentFault(db) : ContentFault{});
            // The open connection is what keeps the lock, so it stays open until the destructor
            // gives the signal.
            m_release.get_future().wait();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_path;
    std::promise<Hold> m_held;
    std::promise<bool> m_sound;
    std::promise<ContentFault> m_content;
    std::promise<void> m_release;
    // Must stay the last member: the thread starts as soon as it is constructed and uses the path
    // and the promises above it.
    std::thread m_thread;
};

// The compressed stream goes to its final places under temporary names.
class BackupTargets {
public:
    // The two guards take their paths from m_drive and m_working, so those must be declared before
    // them. Until publish() keeps them, every way out removes both temporary files.
    BackupTargets(QString drivePart, QString workingPart, qint64 room)
        : m_drive(std::move(drivePart))
        , m_working(std::move(workingPart))
        , m_room(room)
        , m_dropDrive(m_drive.fileName())
        , m_dropWorking(m_working.fileName())
    {
    }
    bool open()
    {
        // Unbuffered, so a write error shows in the write() call that caused it. A working copy
        // that cannot be opened fails the backup, although one that falls short later does not.
        const bool opened = m_drive.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
                            && m_working.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        restrictToOwner(m_drive.fileName());
        restrictToOwner(m_working.fileName());
        return opened;
    }
    bool write(const char *bytes, qint64 size)
    {
        // Refuses the block before writing any of it: with room for 1000 bytes and 900 written,
        // 100 more fit but 200 do not.
        if (m_written + size > m_room) {
            m_noRoom = true;
            return false;
        }
        if (m_drive.write(bytes, size) != size) {
            // errno must be read directly after the failed write, before another call can change
            // it. A full disk or a spent quota gets the message about room; other errors get the
            // general one.
            m_noRoom = errno == ENOSPC || errno == EDQUOT;
            return false;
        }
        m_written += size;
        // The working copy is a convenience beside the drive's copy: it may fall short.
        m_workingOk = m_workingOk && m_working.write(bytes, size) == size;
        return true;
    }
    bool noRoom() const { return m_noRoom; }
    // The drive's copy reaches the disk before it takes its name; the working copy is
    // only renamed.
    bool publish(const QString &driveName, const QString &workingName)
    {
        if (!flushToDisk(m_drive))
            return false;
        m_drive.close();
        m_working.close();
        if (!replaceFile(m_drive.fileName(), driveName))
            return false;
        m_dropDrive.keep();
        // A working copy that is incomplete or cannot be renamed does not change the result; its
        // guard removes the temporary file.
        if (m_workingOk && replaceFile(m_working.fileName(), workingName))
            m_dropWorking.keep();
        return true;
    }

private:
    QFile m_drive;
    QFile m_working;
    qint64 m_room;
    RemoveUnlessKept m_dropDrive;
    RemoveUnlessKept m_dropWorking;
    qint64 m_written = 0;
    bool m_noRoom = false;
    bool m_workingOk = true;
};

} // namespace

QString backupFileName(int year)
{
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

QString damagedBackupFileName(int year)
{
    return QStringLiteral("BackupShop_%1_Damaged.Zip").arg(year);
}

// On failure a partly written target stays behind, and removing it is the caller's job; restore()
// has a guard for that.
Status decompressFile(const QString &source, const QString &target, const Progress &progress, int from, int to)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(BackupTexts::Failed, Problem::Failed);
    restrictToOwner(target);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return failed(BackupTexts::Failed, Problem::Failed);
    // Frees zlib's internal state on every return below.
    const std::unique_ptr<z_stream, int (*)(z_stream *)> guard(&stream, inflateEnd);

    const qint64 total = in.size();
    std::vector<unsigned char> input(kBlockSize);
    std::vector<unsigned char> output(kBlockSize);
    qint64 done = 0;
    int status = Z_OK;
    // The outer loop feeds one block of input and the inner one empties it into output blocks.
    // Input that unpacks to 10 MiB is written as 4, 4 and 2 MiB; the space left in the third block
    // shows that zlib needs more input.
    while (status != Z_STREAM_END) {
        const qint64 read = in.read(reinterpret_cast<char *>(input.data()), kBlockSize);
        if (read <= 0)
            return failed(BackupTexts::Failed, Problem::Failed); // the stream ends before its trailer
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(read);
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means that no progress was possible. It comes up when the last
            // output block was filled exactly and no input is left; nothing is produced then, and
            // the outer loop reads on.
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

// Works on the file itself and may change it, since the schema upgrade runs on it, so it should be
// given a copy such as the one restore() unpacks.
Status checkYearFile(const QString &path)
{
    if (!YearFileCheck::fileIsSound(path))
        return failed(BackupTexts::Failed, Problem::Failed);
    const QString name = uniqueConnectionName("restore-check-");
    ContentFault fault;
    // Starts as unreadable, so a file that does not open, or on which runNothingForeign fails, is
    // refused without further handling.
    fault.unreadable = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open() && YearFileCheck::runNothingForeign(db)) {
            SchemaUpgrade(db).run();
            fault = contentFault(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (fault.unreadable)
        return failed(BackupTexts::Failed, Problem::Failed);
    if (fault.foreign)
        return failed(BackupTexts::ForeignObject.arg(objectWord(fault.foreign->type), fault.foreign->name));
    if (!fault.books.isEmpty())
        return failed(BackupTexts::BooksDisagree.arg(fault.books.join(QLatin1Char('\n'))));
    return succeeded();
}

Outcome<QString> backUp(const BackupRequest &request, const Progress &progress)
{
    using Result = Outcome<QString>;
    // SQLite would make an empty file where the year file is missing.
    if (!QFileInfo(request.yearFile).isFile() || !QDir().mkpath(request.workingFolder)
        || !QDir(request.driveRoot).exists())
        return Result::failure(BackupTexts::Failed, Problem::Failed);
    // Must come before the file is read: hold() returns only after the log has been moved into the
    // file and the lock taken or refused.
    HeldYearFile held(request.yearFile);
    const HeldYearFile::Hold hold = held.hold();
    if (hold == HeldYearFile::Hold::Busy)
        return Result::failure(BackupTexts::Failed, Problem::Failed);

    // Stays open until the function returns. SQLite's usual locks on Unix belong to the process
    // and are dropped when any descriptor of the file is closed, so closing this one early would
    // end the hold during the check.
    QFile in(request.yearFile);
    if (!in.open(QIODevice::ReadOnly))
        return Result::failure(BackupTexts::Failed, Problem::Failed);
    const qint64 room = request.bytesAvailable ? request.bytesAvailable(request.driveRoot)
                                               : QStorageInfo(request.driveRoot).bytesAvailable();
    const QString sound = backupPath(request.driveRoot, request.year);
    const QString working = workingCopyPath(request.workingFolder, request.year);
    BackupTargets targets(sound + QLatin1String(".part"), working + QLatin1String(".part"), room);
    if (!targets.open())
        return Result::failure(BackupTexts::Failed, Problem::Failed);

    const qint64 total = in.size();
    qint64 done = 0;
    const bool packed = ParallelDeflate(QThread::idealThreadCount())
                            .run(
                                [&](char *buffer, qint64 size) {
                                    const qint64 read = in.read(buffer, size);
                                    // A read error is -1 and must not lower the count; it is still
                                    // returned as it is. Progress stops at 95 here, because the
                                    // wait for the check and the renaming are still to come.
                                    done += std::max<qint64>(read, 0);
                                    report(progress, 0, 95, done, total);
                                    return read;
                                },
                                [&](const char *bytes, qint64 size) { return targets.write(bytes, size); });
    if (!packed)
        return targets.noRoom() ? Result::failure(BackupTexts::NoRoom)
                                : Result::failure(BackupTexts::Failed, Problem::Failed);

    // A damaged file's backup is kept, but never in place of the last sound one; nor is
    // one of a file holding something foreign or books that disagree.
    const bool unsound = !held.sound();
    // sound() has waited for the integrity check by now, so nothing takes its final name before
    // the verdict. An unsound file gets an empty ContentFault and, further down, the general
    // message about damage.
    const ContentFault content = unsound ? ContentFault{} : held.content();
    const bool damaged = unsound || content.any();
    const QString damagedName = damagedBackupFileName(request.year);
    if (!targets.publish(damaged ? QDir(request.driveRoot).filePath(damagedName) : sound,
                         damaged ? QDir(request.workingFolder).filePath(damagedName) : working))
        return Result::failure(BackupTexts::Failed, Problem::Failed);
    if (progress)
        progress(100);
    // Still a success, because a backup was kept; the text tells what is wrong and under which
    // name it lies. An unreadable table has no text of its own and ends in the damaged message
    // below.
    if (content.foreign)
        return Result::success(BackupTexts::BackupOfForeignObject.arg(objectWord(content.foreign->type),
                                                                      content.foreign->name, damagedName));
    if (!content.books.isEmpty())
        return Result::success(BackupTexts::BackupOfDisagreeingBooks.arg(content.books.join(QLatin1Char('\n')),
                                                                         damagedName));
    return Result::success(damaged ? BackupTexts::BackupOfDamagedFile.arg(damagedName) : BackupTexts::BackupDone);
}

Status restore(const RestoreRequest &request, const Progress &progress)
{
    const QString backup = backupPath(request.driveRoot, request.year);
    if (!QFileInfo(backup).isFile())
        return failed(BackupTexts::NoBackupFile);
    if (progress)
        progress(10);

    const QString restored = restoringPathOf(request.yearFile);
    // Set up before unpacking, so a failed unpacking, a failed check or a failed rename all remove
    // the temporary file and leave the year file in place.
    RemoveUnlessKept cleanUp(restored);
    if (Status unpacked = decompressFile(backup, restored, progress, 10, 90); !unpacked)
        return unpacked;
    // The restored bytes go to the disk while SQLite checks them; both must succeed.
    std::future<bool> onDisk = std::async(std::launch::async, [restored] {
        QFile file(restored);
        return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
    });
    const Status checked = checkYearFile(restored);
    // Waits for the other thread before either result is acted on; a failed write to the disk is
    // reported ahead of whatever the check found.
    if (!onDisk.get())
        return failed(BackupTexts::Failed, Problem::Failed);
    if (!checked)
        return checked;
    // Leftover journal files of the old year file must not be applied to the restored one.
    QFile::remove(request.yearFile + QLatin1String("-wal"));
    QFile::remove(request.yearFile + QLatin1String("-shm"));
    if (!replaceFile(restored, request.yearFile))
        return failed(BackupTexts::Failed, Problem::Failed);
    cleanUp.keep();
    if (progress)
        progress(100);
    return succeeded();
}

} // namespace bazarnova::Backup
