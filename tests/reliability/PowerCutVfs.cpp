// The power-cut file layer over SQLite's unix layer.
// Every write and truncation of a file is remembered with what it replaced until the file's
// next sync, so that a cut can undo it.
#include "reliability/PowerCutVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace bazarnova::test::PowerCut {

namespace {

// A disk writes whole sectors: a write cut short keeps a prefix of its sectors.
constexpr sqlite3_int64 kSector = 512;

// A change of a file since its last sync, with what it replaced.
struct Change {
    bool truncation = false;
    sqlite3_int64 offset = 0; // a write's first byte, or a truncation's new size
    std::string bytes;        // what a write wrote
    sqlite3_int64 sizeBefore = 0;
    std::string replaced; // what a write overwrote, or what a truncation cut off
};

// One file, by its path: the handles of every connection on it share its unsynced changes,
// as they share the system's cache of it, and a sync through any of them syncs them all.
struct Tracked {
    dev_t device = 0;
    ino_t inode = 0; // 0 once the file is deleted: nothing of it survives
    int handles = 0;
    std::vector<Change> unsynced;
};

struct State {
    sqlite3_vfs *base = nullptr;
    sqlite3_vfs vfs{};
    long long cutAt = 0;
    long long events = 0;
    std::mt19937 dice;
    std::map<std::string, Tracked> files; // a node's address stays while it is in the map
    // Backups and checks work on several threads: the records and the cut are taken under it.
    std::mutex lock;
};

State &state()
{
    static State s;
    return s;
}

struct CutFile {
    sqlite3_file file;
    sqlite3_file *real;
    Tracked *tracked; // none for a temporary file, which no cut can make matter
};

CutFile *cutOf(sqlite3_file *file)
{
    return reinterpret_cast<CutFile *>(file);
}

sqlite3_file *realOf(sqlite3_file *file)
{
    return cutOf(file)->real;
}

bool writeAll(int fd, const char *data, size_t size, sqlite3_int64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
        offset += written;
    }
    return true;
}

// The file as it was before the change.
void undo(int fd, const Change &change)
{
    if (change.truncation) {
        if (::ftruncate(fd, change.sizeBefore) == 0 && !change.replaced.empty())
            writeAll(fd, change.replaced.data(), change.replaced.size(), change.offset);
        return;
    }
    if (!change.replaced.empty())
        writeAll(fd, change.replaced.data(), change.replaced.size(), change.offset);
    if (change.offset + sqlite3_int64(change.bytes.size()) > change.sizeBefore)
        (void)::ftruncate(fd, change.sizeBefore);
}

// What of the change reached the disk before the power went: all of it, none, or (a write
// over more than one sector) its first sectors.
void redoSome(int fd, const Change &change, std::mt19937 &dice)
{
    const int roll = std::uniform_int_distribution<int>(1, 6)(dice);
    if (roll <= 2)
        return;
    if (change.truncation) {
        (void)::ftruncate(fd, change.offset);
        return;
    }
    sqlite3_int64 length = sqlite3_int64(change.bytes.size());
    const sqlite3_int64 firstBoundary = (change.offset / kSector + 1) * kSector;
    const sqlite3_int64 end = change.offset + length;
    if (roll == 6 && firstBoundary < end) {
        const sqlite3_int64 boundaries = (end - 1 - firstBoundary) / kSector + 1;
        const sqlite3_int64 kept =
            firstBoundary + kSector * std::uniform_int_distribution<sqlite3_int64>(0, boundaries - 1)(dice);
        length = kept - change.offset;
    }
    writeAll(fd, change.bytes.data(), size_t(length), change.offset);
}

// The power goes. Kept changes go down in the order they were made: a later write that
// survives where an earlier one is lost is the disk writing them out of order.
[[noreturn]] void powerGoes()
{
    State &s = state();
    for (auto &[path, tracked] : s.files) {
        if (tracked.unsynced.empty() || tracked.inode == 0)
            continue;
        const int fd = ::open(path.c_str(), O_RDWR);
        struct stat now {};
        if (fd < 0 || ::fstat(fd, &now) != 0 || now.st_ino != tracked.inode || now.st_dev != tracked.device)
            continue; // replaced by another file since: what was unsynced went with the old one
        for (auto change = tracked.unsynced.rbegin(); change != tracked.unsynced.rend(); ++change)
            undo(fd, *change);
        for (const Change &change : tracked.unsynced)
            redoSome(fd, change, s.dice);
    }
    ::_exit(kCutExitCode);
}

// Counts a write, sync or truncation; true when it is the one the power goes at.
// The caller holds the lock.
bool isTheCut()
{
    State &s = state();
    return ++s.events == s.cutAt;
}

int cutClose(sqlite3_file *file)
{
    const std::lock_guard<std::mutex> held(state().lock);
    CutFile *cut = cutOf(file);
    if (cut->tracked)
        --cut->tracked->handles;
    return cut->real->pMethods->xClose(cut->real);
}

int cutRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

// A write or truncation of a tracked file made, remembered with what it replaces (a
// write's overwritten bytes, a truncation's cut-off end); the power goes if it is the one.
int changeRemembered(CutFile *cut, Change change, const std::function<int()> &make)
{
    sqlite3_file *real = cut->real;
    if (const int rc = real->pMethods->xFileSize(real, &change.sizeBefore); rc != SQLITE_OK)
        return rc;
    sqlite3_int64 replaced = change.sizeBefore - change.offset;
    if (!change.truncation)
        replaced = std::min<sqlite3_int64>(replaced, sqlite3_int64(change.bytes.size()));
    if (replaced > 0) {
        change.replaced.resize(size_t(replaced));
        if (const int rc = real->pMethods->xRead(real, change.replaced.data(), int(replaced), change.offset);
            rc != SQLITE_OK)
            return rc;
    }
    const int rc = make();
    if (rc == SQLITE_OK)
        cut->tracked->unsynced.push_back(std::move(change));
    if (isTheCut())
        powerGoes();
    return rc;
}

int cutWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    const std::lock_guard<std::mutex> held(state().lock);
    CutFile *cut = cutOf(file);
    sqlite3_file *real = cut->real;
    const auto write = [&] { return real->pMethods->xWrite(real, buffer, amount, offset); };
    if (!cut->tracked)
        return write();
    Change change;
    change.offset = offset;
    change.bytes.assign(static_cast<const char *>(buffer), size_t(amount));
    return changeRemembered(cut, std::move(change), write);
}

int cutTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    const std::lock_guard<std::mutex> held(state().lock);
    CutFile *cut = cutOf(file);
    sqlite3_file *real = cut->real;
    const auto truncate = [&] { return real->pMethods->xTruncate(real, size); };
    if (!cut->tracked)
        return truncate();
    Change change;
    change.truncation = true;
    change.offset = size;
    return changeRemembered(cut, std::move(change), truncate);
}

int cutSync(sqlite3_file *file, int flags)
{
    const std::lock_guard<std::mutex> held(state().lock);
    CutFile *cut = cutOf(file);
    if (!cut->tracked)
        return cut->real->pMethods->xSync(cut->real, flags);
    if (isTheCut())
        powerGoes(); // the power goes while the sync waits for the disk
    // The disk itself is not asked: the power cut is this layer's and the system stays up,
    // so the next process reads what the system holds; without the wait the cuts come fast.
    cut->tracked->unsynced.clear();
    return SQLITE_OK;
}

int cutFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int cutLock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xLock(realOf(file), lock);
}

int cutUnlock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), lock);
}

int cutCheckReservedLock(sqlite3_file *file, int *out)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}

int cutFileControl(sqlite3_file *file, int op, void *argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int cutSectorSize(sqlite3_file *file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int cutDeviceCharacteristics(sqlite3_file *file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// The wal-index in "-shm" is rebuilt from the WAL after a crash: it needs no tracking.
int cutShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **mapped)
{
    return realOf(file)->pMethods->xShmMap(realOf(file), page, pageSize, extend, mapped);
}

int cutShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}

void cutShmBarrier(sqlite3_file *file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int cutShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

int cutFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pages)
{
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pages);
}

int cutUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    cutClose,
    cutRead,
    cutWrite,
    cutTruncate,
    cutSync,
    cutFileSize,
    cutLock,
    cutUnlock,
    cutCheckReservedLock,
    cutFileControl,
    cutSectorSize,
    cutDeviceCharacteristics,
    cutShmMap,
    cutShmLock,
    cutShmBarrier,
    cutShmUnmap,
    cutFetch,
    cutUnfetch,
};

int cutOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    State &s = state();
    const std::lock_guard<std::mutex> held(s.lock);
    CutFile *cut = cutOf(file);
    cut->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + sizeof(CutFile));
    cut->tracked = nullptr;
    file->pMethods = nullptr;
    const int rc = s.base->xOpen(s.base, name, cut->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (cut->real->pMethods)
            cut->real->pMethods->xClose(cut->real);
        return rc;
    }
    struct stat now {};
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE) && ::stat(name, &now) == 0) {
        Tracked &tracked = s.files[name];
        if (tracked.inode != now.st_ino || tracked.device != now.st_dev) {
            tracked = Tracked{}; // a new file at the path: its content so far is on the disk
            tracked.device = now.st_dev;
            tracked.inode = now.st_ino;
        }
        ++tracked.handles;
        cut->tracked = &tracked;
    }
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

// A delete is taken as durable the moment it returns, whatever its directory-sync flag:
// the program's files keep their journal as a WAL, which SQLite deletes only after a
// checkpoint has synced the main file, so the WAL coming back would be harmless anyway.
int cutDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    State &s = state();
    const std::lock_guard<std::mutex> held(s.lock);
    const int rc = s.base->xDelete(s.base, name, syncDirectory);
    if (const auto found = s.files.find(name); found != s.files.end()) {
        found->second.unsynced.clear();
        found->second.inode = 0;
        if (found->second.handles == 0)
            s.files.erase(found);
    }
    return rc;
}

int cutAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return state().base->xAccess(state().base, name, flags, out);
}

int cutFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return state().base->xFullPathname(state().base, name, size, out);
}

void *cutDlOpen(sqlite3_vfs *, const char *name)
{
    return state().base->xDlOpen(state().base, name);
}

void cutDlError(sqlite3_vfs *, int size, char *out)
{
    state().base->xDlError(state().base, size, out);
}

void (*cutDlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    return state().base->xDlSym(state().base, library, symbol);
}

void cutDlClose(sqlite3_vfs *, void *library)
{
    state().base->xDlClose(state().base, library);
}

// SQLite's random() (and its temporary files' names) from the seed, so that a worker's
// run, and where in it the cut falls, comes again with the same seed.
int cutRandomness(sqlite3_vfs *, int size, char *out)
{
    const std::lock_guard<std::mutex> held(state().lock);
    std::mt19937 bytes(state().dice());
    for (int i = 0; i < size; ++i)
        out[i] = char(bytes());
    return size;
}

int cutSleep(sqlite3_vfs *, int microseconds)
{
    return state().base->xSleep(state().base, microseconds);
}

int cutCurrentTime(sqlite3_vfs *, double *now)
{
    return state().base->xCurrentTime(state().base, now);
}

int cutGetLastError(sqlite3_vfs *, int size, char *out)
{
    return state().base->xGetLastError(state().base, size, out);
}

int cutCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return state().base->xCurrentTimeInt64(state().base, now);
}

} // namespace

bool install(long long cutAt, unsigned seed)
{
    State &s = state();
    s.base = sqlite3_vfs_find("unix");
    if (!s.base)
        return false;
    s.cutAt = cutAt;
    s.dice.seed(seed);
    s.vfs.iVersion = 2;
    s.vfs.szOsFile = int(sizeof(CutFile)) + s.base->szOsFile;
    s.vfs.mxPathname = s.base->mxPathname;
    s.vfs.zName = "powercut";
    s.vfs.xOpen = cutOpen;
    s.vfs.xDelete = cutDelete;
    s.vfs.xAccess = cutAccess;
    s.vfs.xFullPathname = cutFullPathname;
    s.vfs.xDlOpen = cutDlOpen;
    s.vfs.xDlError = cutDlError;
    s.vfs.xDlSym = cutDlSym;
    s.vfs.xDlClose = cutDlClose;
    s.vfs.xRandomness = cutRandomness;
    s.vfs.xSleep = cutSleep;
    s.vfs.xCurrentTime = cutCurrentTime;
    s.vfs.xGetLastError = cutGetLastError;
    s.vfs.xCurrentTimeInt64 = cutCurrentTimeInt64;
    return sqlite3_vfs_register(&s.vfs, 1) == SQLITE_OK;
}

long long eventCount()
{
    const std::lock_guard<std::mutex> held(state().lock);
    return state().events;
}

} // namespace bazarnova::test::PowerCut
