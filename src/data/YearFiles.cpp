#include "data/YearFiles.h"

#include "books/OpeningBalanceRows.h"
#include "data/BoundStatement.h"
#include "data/OpenFailure.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/Transaction.h"
#include "data/YearDatabase.h"
#include "data/YearTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace bazarnova {

namespace {

bool runAll(const QSqlDatabase &db, const QList<BoundStatement> &statements)
{
    return std::all_of(statements.begin(), statements.end(),
                       [&db](const BoundStatement &statement) { return !statement.run(db).lastError().isValid(); });
}

} // namespace

bool emptyLastYearsBusiness(const QSqlDatabase &db)
{
    return runAll(db, Schema::newYearClearing());
}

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

Status YearFiles::rollOverYear(int year) const
{
    const std::optional<int> source = findSourceYear(year);
    if (!source)
        return failed(YearFileTexts::NoSourceYear);

    const QString working = workingPath(year);
    removeWithCompanions(working);
    const QString sourcePath = pathFor(*source);
    // The copy, its journal and room for the new year's first writes.
    const qint64 needed = QFileInfo(sourcePath).size() + QFileInfo(walOf(sourcePath)).size();
    if (!QFile::copy(sourcePath, working))
        return makingFailed(YearFileTexts::CopyFailed, sourcePath, 0, needed);
    // Writes of the source that were never checkpointed travel with it.
    if (QFile::exists(walOf(sourcePath)) && !QFile::copy(walOf(sourcePath), walOf(working))) {
        removeWithCompanions(working);
        return makingFailed(YearFileTexts::CopyFailed, sourcePath, 0, needed);
    }
    restrictToOwner(working);

    bool emptied = false;
    int openFailure = 0;
    {
        YearDatabase copy(uniqueConnectionName());
        if (copy.open(working) == YearDatabase::OpenStatus::Opened && copy.upgradeSchema().ok) {
            Transaction transaction(copy.connection());
            // The copy is last year's until it is emptied: what was left open is carried first.
            const QSqlDatabase db = copy.connection();
            emptied = transaction.isActive() && carryOpeningBalances(db, db, year)
                      && recordCarriedFrom(db, *source, sourcePath) && emptyLastYearsBusiness(db)
                      && transaction.commit();
        }
        openFailure = copy.openFailureCode();
    }
    if (!emptied || !publish(working, pathFor(year))) {
        removeWithCompanions(working);
        // A copy that does not open as a year file is the source's fault.
        return makingFailed(YearFileTexts::CopyFailed, sourcePath, openFailure, needed);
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

bool openYearFileShared(YearDatabase &database, const QString &folder, int year)
{
    database.closeDatabase();
    const YearFiles files(folder);
    if (!files.exists(year) && !files.rollOverYear(year))
        return false;
    return database.open(files.pathFor(year), YearDatabase::Access::Shared) == YearDatabase::OpenStatus::Opened;
}

} // namespace bazarnova
