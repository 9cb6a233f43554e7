#pragma once

#include "data/CarriedRows.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace bazarnova {

namespace YearFileTexts {
inline const QString NoSourceYear = QStringLiteral("فايل هيچ سالي در پوشه بانک اطلاعاتي نيست");
inline const QString CopyFailed = QStringLiteral("ساختن بانک اطلاعاتي سال جديد ممکن نشد");
inline const QString OpenFailed = QStringLiteral("بانک اطلاعاتي باز نشد");
inline const QString CreateFailed = QStringLiteral("ساختن بانک اطلاعاتي ممکن نشد");
inline const QString LastYearInUse = QStringLiteral(
    "بانک اطلاعاتي سال %1 در برنامه ديگري باز است و سال جديد از روي آن ساخته نشد. ابتدا آن برنامه را ببنديد و "
    "دوباره امتحان کنيد");
inline const QString InUse =
    QStringLiteral("بانک اطلاعاتي اين سال در برنامه ديگري باز است. ابتدا آن برنامه را ببنديد و دوباره امتحان کنيد");
} // namespace YearFileTexts

// The year files of one database folder: one SQLite file per Solar Hijri year.
class YearFiles {
public:
    static constexpr int kSearchYears = 200;

    explicit YearFiles(QString folder);

    QString folder() const { return m_folder; }
    QString pathFor(int year) const;
    bool exists(int year) const;

    // The nearest other year with a file: back up to 200 years first, then forward up to 200.
    std::optional<int> findSourceYear(int year) const;

    // RollOverYear: the year's file made afresh from the schema with the rows carried from
    // the nearest other year's file (see CarriedRows.h): all but its invoices and their
    // settlement rows; every cheque not yet cleared or paid comes along with its state and
    // steps as a cheque of the register, tied to no invoice, and the others stay behind.
    // The other year's file is only read, in one read transaction, so a program writing it
    // meanwhile does not matter; one holding it exclusively makes the rollover refused. The
    // new file is checked before it takes the year's name: it appears sound or not at all.
    Status rollOverYear(int year) const { return rollOverYear(year, carriedRowsSteps()); }
    // The same with the given steps carrying last year's rows (see makeCarriedYear).
    Status rollOverYear(int year, const QList<CarriedRowsStep> &steps) const;

    // What a killed restore or rollover leaves beside the year's file (the half-written
    // file with its journal files) is removed; the start does it before it opens the year.
    void removeLeftovers(int year) const;

    // A new installation: the year's file made from the schema with one row of default
    // settings and one account holding the given stored password.
    Status createFresh(int year, const QString &userName, const QString &storedPassword) const;

private:
    QString workingPath(int year) const;
    QString m_folder;
};

// The nearest year near `year` that isHeld(): back up to 200 years first, then forward up
// to 200. Years of files and years of a server's schemas are looked for alike.
std::optional<int> nearestHeldYear(int year, const std::function<bool(int)> &isHeld);

// Year files and their companions are readable and writable by their owner only.
void restrictToOwner(const QString &filePath);
// A SQLite file with its "-wal" and "-shm" companions.
void removeWithCompanions(const QString &path);
// Where a restore unpacks a backup before it puts it in the year file's place.
QString restoringPathOf(const QString &yearFile);

class YearDatabase;

// A new installation's tables, indexes, default settings and one account, made on the
// connection inside the caller's transaction (a year file's, or a year schema's).
bool makeFreshYear(const QSqlDatabase &db, const QString &userName, const QString &storedPassword);

// OpenYearFileShared: the folder's year file (made from the nearest other year's file
// when missing) is opened shared, so that other programs may open it too. The caller
// makes the folder the database folder for the rest of the run.
bool openYearFileShared(YearDatabase &database, const QString &folder, int year,
                        const QList<CarriedRowsStep> &steps = carriedRowsSteps());

} // namespace bazarnova
