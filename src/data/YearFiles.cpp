#include "data/YearFiles.h"

#include "data/BoundStatement.h"
#include "data/OpenFailure.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/Transaction.h"
#include "data/WriteFailure.h"
#include "data/YearDatabase.h"
#include "data/YearFileCheck.h"
#include "data/YearTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace bazarnova {

namespace {

bool runAll(const QSqlDatabase &db, const QList<BoundStatement> &statements)
{
    return std::all_of(statements.begin(), statements.end(),
                       [&db](const BoundStatement &statement) { return !statement.run(db).lastError().isValid(); });
}

} // namespace

namespace {

// SQLite keeps recent writes of a file in "<file>-wal" until the next checkpoint.
QString walOf(const QString &path)
{
    return path + QLatin1String("-wal");
}

// Puts a finished working file in place of the year file (the rename is atomic).
bool publish(const QString &working, const QString &target)
{
    if (QFile::exists(target))
        return false;
    if (QFile::exists(walOf(working)) && !QFile::rename(walOf(working), walOf(target)))
        return false;
    return QFile::rename(working, target);
}

// What making a new year's file takes on the disk at most (its tables and indexes).
constexpr qint64 kFreshYearBytes = 1024 * 1024;

// A year's file could not be made: the message, with what stood in the way of the file.
Status makingFailed(const QString &message, const QString &filePath, int sqliteCode, qint64 bytesNeeded)
{
    return failed(withOpenFailure(message, openFailureOf(filePath, sqliteCode, bytesNeeded)));
}

QString uniqueConnectionName()
{
    return QLatin1String("yearfile-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

void removeWithCompanions(const QString &path)
{
    // The journal files first: a journal never outlives its file.
    QFile::remove(walOf(path));
    QFile::remove(path + QLatin1String("-shm"));
    QFile::remove(path);
}

QString restoringPathOf(const QString &yearFile)
{
    return yearFile + QLatin1String(".restore");
}

void restrictToOwner(const QString &filePath)
{
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

YearFiles::YearFiles(QString folder) : m_folder(QDir::cleanPath(std::move(folder))) {}

QString YearFiles::pathFor(int year) const
{
    return QDir(m_folder).filePath(QString::number(year) + QLatin1String(".sqlite"));
}

QString YearFiles::workingPath(int year) const
{
    return pathFor(year) + QLatin1String(".part");
}

bool YearFiles::exists(int year) const
{
    return QFileInfo(pathFor(year)).isFile();
}

std::optional<int> nearestHeldYear(int year, const std::function<bool(int)> &isHeld)
{
    for (int other = year - 1; other >= year - YearFiles::kSearchYears; --other)
        if (isHeld(other))
            return other;
    for (int other = year + 1; other <= year + YearFiles::kSearchYears; ++other)
        if (isHeld(other))
            return other;
    return std::nullopt;
}

std::optional<int> YearFiles::findSourceYear(int year) const
{
    return nearestHeldYear(year, [this](int other) { return exists(other); });
}

namespace {

// The schema name under which the new year's connection reads last year's file.
const QString kLastYear = QStringLiteral("lastyear");

// Last year's file opened so that SQLite never writes it: not even its journal is
// checkpointed into it when the connection closes.
QString readOnly(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QLatin1String("?mode=ro");
}

// SQLITE_BUSY and SQLITE_LOCKED: another program holds the file.
bool isLockError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
           || error.text().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

struct Making {
    bool made = false;
    bool lastYearInUse = false;
    int sqliteCode = 0; // of the failure, for its cause
};

// The new year made in the (empty) working file: its tables, with the rows carried from
// last year's file read through the same connection, in one transaction.
Making makeFromLastYear(const QString &working, const QString &lastYear, const QList<CarriedRowsStep> &steps,
                        CarryingYear::Copy copy, const CarryingYear::Origin &origin)
{
    Making making;
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(working);
        // URIs, so that last year's file can be attached read-only. A program that holds
        // it exclusively keeps it for its whole run: waiting longer would not help.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlQuery query(db);
        const auto failedOn = [&](const QSqlError &error) {
            making.lastYearInUse = isLockError(error);
            making.sqliteCode = sqliteCodeOf(error);
        };
        if (!db.open()) {
            failedOn(db.lastError());
        } else if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
                   // Nothing of the new year counts until it takes its name, and the whole
                   // file is flushed to the disk once before that (stands for every sync).
                   || !query.exec(QStringLiteral("PRAGMA synchronous=OFF"))) {
            failedOn(query.lastError());
        } else {
            // Attaching reads last year's schema: a program holding the file exclusively
            // turns it away here, and a damaged or foreign file fails here.
            query.prepare(QStringLiteral("ATTACH DATABASE :P0 AS %1").arg(kLastYear));
            query.bindValue(QStringLiteral(":P0"), readOnly(lastYear));
            if (!query.exec()) {
                failedOn(query.lastError());
            } else {
                Transaction transaction(db);
                making.made = transaction.isActive()
                              && makeCarriedYear(CarryingYear(db, kLastYear, copy, origin), steps)
                              && transaction.commit();
                if (!making.made)
                    failedOn(db.lastError());
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return making;
}

// Reading a year file read-only leaves its journal files behind (empty, as SQLite makes
// them for any reader). Where last year had none, a plain connection's close removes
// them as SQLite does when the last connection to a file closes; while another program
// has the file open they stay, as that program uses them.
void tidyAfterReading(const QString &lastYear)
{
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(lastYear);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open() && QFileInfo(walOf(lastYear)).size() == 0)
            QSqlQuery(db).exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// An empty working file, readable and writable by its owner only, in place of any other.
bool emptyWorkingFile(const QString &working)
{
    removeWithCompanions(working);
    QFile file(working);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    restrictToOwner(working);
    return true;
}

bool flushedToDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

// Whether a made file may take the year's name: it opens as a year file, every table
// reads, and it passes the check of a year file's structure (on that one connection: the
// file is small, a second one would cost more than it saves).
bool isSoundYearFile(const QString &path)
{
    YearDatabase made(uniqueConnectionName());
    return made.open(path) == YearDatabase::OpenStatus::Opened
           && SchemaUpgrade(made.connection()).firstUnreadableTable().isEmpty()
           && YearFileCheck::passes(made.connection());
}

} // namespace

Status YearFiles::rollOverYear(int year, const QList<CarriedRowsStep> &steps) const
{
    const std::optional<int> source = findSourceYear(year);
    if (!source)
        return failed(YearFileTexts::NoSourceYear);

    const QString working = workingPath(year);
    const QString sourcePath = pathFor(*source);
    if (!emptyWorkingFile(working))
        return makingFailed(YearFileTexts::CopyFailed, sourcePath, 0, kFreshYearBytes);

    const bool lastYearHadJournal = QFile::exists(walOf(sourcePath));
    const CarryingYear::Origin origin{year, *source, sourcePath};
    Making making = makeFromLastYear(working, sourcePath, steps, CarryingYear::Copy::Stored, origin);
    bool sound = making.made && isSoundYearFile(working);
    // Last year's index entries may disagree with its rows (a damaged file that still
    // reads): made again with every row indexed anew.
    if (making.made && !sound && emptyWorkingFile(working)) {
        making = makeFromLastYear(working, sourcePath, steps, CarryingYear::Copy::RowByRow, origin);
        sound = making.made && isSoundYearFile(working);
    }
    if (!lastYearHadJournal)
        tidyAfterReading(sourcePath);
    if (making.lastYearInUse) {
        removeWithCompanions(working);
        return failed(YearFileTexts::LastYearInUse.arg(*source));
    }
    if (!sound || !flushedToDisk(working) || !publish(working, pathFor(year))) {
        removeWithCompanions(working);
        // A last year that does not read as a year file is named as the cause.
        return makingFailed(YearFileTexts::CopyFailed, sourcePath, making.sqliteCode, kFreshYearBytes);
    }
    return succeeded();
}

void YearFiles::removeLeftovers(int year) const
{
    removeWithCompanions(restoringPathOf(pathFor(year)));
    removeWithCompanions(workingPath(year));
    // A journal whose file never took its name would be applied to the next one that does.
    if (!exists(year))
        removeWithCompanions(pathFor(year));
}

Status YearFiles::createFresh(int year, const QString &userName, const QString &storedPassword) const
{
    const QString working = workingPath(year);
    removeWithCompanions(working);
    if (!QDir().mkpath(m_folder))
        return makingFailed(YearFileTexts::CreateFailed, pathFor(year), 0, kFreshYearBytes);

    bool made = false;
    {
        QFile file(working);
        if (!file.open(QIODevice::WriteOnly))
            return makingFailed(YearFileTexts::CreateFailed, pathFor(year), 0, kFreshYearBytes);
        file.close();
        restrictToOwner(working);

        YearDatabase fresh(uniqueConnectionName());
        if (fresh.open(working) == YearDatabase::OpenStatus::Opened) {
            Transaction transaction(fresh.connection());
            made = transaction.isActive() && makeFreshYear(fresh.connection(), userName, storedPassword)
                   && transaction.commit();
        }
    }
    if (!made || !publish(working, pathFor(year))) {
        removeWithCompanions(working);
        return makingFailed(YearFileTexts::CreateFailed, pathFor(year), 0, kFreshYearBytes);
    }
    return succeeded();
}

bool makeFreshYear(const QSqlDatabase &db, const QString &userName, const QString &storedPassword)
{
    if (!YearTables::make(db))
        return false;
    // What the upgrade records in a file (the party codes given out so far) is
    // there from the start, so that the first opening finds nothing to write.
    SchemaUpgrade(db).run();
    return runAll(db, Schema::freshYearRows(userName, storedPassword));
}

bool openYearFileShared(YearDatabase &database, const QString &folder, int year, const QList<CarriedRowsStep> &steps)
{
    database.closeDatabase();
    const YearFiles files(folder);
    if (!files.exists(year) && !files.rollOverYear(year, steps))
        return false;
    return database.open(files.pathFor(year), YearDatabase::Access::Shared) == YearDatabase::OpenStatus::Opened;
}

} // namespace bazarnova
