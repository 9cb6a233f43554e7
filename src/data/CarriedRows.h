// What a new year carries from the year it is made from, the same on a year file and on a server.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace bazarnova {

// Which year is made, from which year, and where that year is kept (its file, or its
// schema on the server): what the new year records of where it came from.
struct CarriedYearOrigin {
    int year = 0;
    int lastYear = 0;
    QString lastYearSource;
};

// Last year as the new year's connection reads it while the new year is made. Last year is
// read through that one connection, inside the new year's transaction, so that every row
// carried comes from one state of last year although another program may be writing it: a
// year file is attached to it read-only (its read lock held until the commit), a server's
// year is the schema beside the new one, its tables locked against writes until the commit.
class CarryingYear {
public:
    // How copyTable() copies a table whose columns are last year's own.
    enum class Copy {
        Stored,   // as SQLite stores its rows and index entries, not worked out again
        RowByRow, // each row inserted and indexed anew (index entries of last year's that
                  // disagree with their rows then stay behind)
    };

    using Origin = CarriedYearOrigin;


    CarryingYear(QSqlDatabase newYear, QString lastYearSchema, Copy copy = Copy::Stored, Origin origin = {});

    // Inside the new year's transaction; bare table names are the new year's tables.
    const QSqlDatabase &newYear() const { return m_newYear; }
    const Origin &origin() const { return m_origin; }
    // Last year's table as SQL on the new year's connection names it.
    QString lastYears(const QString &table) const;
    bool lastYearHas(const QString &table) const;
    // The columns, quoted, that last year's table and the new year's both have (a file of an
    // older installation has fewer; the upgrade fills what they lack afterwards).
    QStringList sharedColumns(const QString &table) const;
    // Every row of last year's table into the new year's, by the shared columns; a table
    // last year did not have yet carries nothing.
    bool copyTable(const QString &table) const;

private:
    QSqlDatabase m_newYear;
    QString m_lastYearSchema;
    Copy m_copy;
    Origin m_origin;
};

// One step of the carrying: it reads last year and writes the new year, inside the new
// year's transaction. A step that fails fails the rollover, which then leaves no new year.
using CarriedRowsStep = std::function<bool(const CarryingYear &)>;

// The steps of every rollover, in order (see CarriedRows.cpp): the carried tables
// (Schema::carriedTables) copied, their key counters carried on, then what the new year
// does not keep of them removed (Schema::carriedRowsKept). To carry more into a new year
// (balances, say), add a step at the end of this list; its statements name their tables
// in books/, last year's through CarryingYear::lastYears().
const QList<CarriedRowsStep> &carriedRowsSteps();

// The new year's tables made on its empty year file or schema, its carried rows written
// by every step, then the upgrade's rows (party codes given out, goods' groups) for a
// last year of an older installation.
bool makeCarriedYear(const CarryingYear &year, const QList<CarriedRowsStep> &steps = carriedRowsSteps());

} // namespace bazarnova
