#pragma once

#include "data/YearDatabase.h"
#include "data/YearFiles.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace bazarnova::test {

// A plain connection of its own to a file, closed (its journal checkpointed) at the end.
class ScratchConnection {
public:
    explicit ScratchConnection(const QString &path);
    ~ScratchConnection();
    ScratchConnection(const ScratchConnection &) = delete;
    ScratchConnection &operator=(const ScratchConnection &) = delete;
    QSqlDatabase db() const;

private:
    QString m_name;
};

// A database folder of its own for one test.
class TempYearFolder {
public:
    TempYearFolder();
    QString path() const { return m_dir.path(); }
    YearFiles files() const { return YearFiles(m_dir.path()); }
    QString pathFor(int year) const { return files().pathFor(year); }

private:
    QTemporaryDir m_dir;
};

// A year file as the current program makes it, holding one goods item, one customer,
// one sale with two lines, one cheque, one settlement row and one expense.
void makeYearFileWithBusiness(const YearFiles &files, int year);

// Last year's business beyond makeYearFileWithBusiness's: cheques in every state with
// their steps, expenses, a phone-book entry, a deleted customer's code, work table rows.
void addMoreBusiness(const QString &yearFile);

// Every table of a year file, its columns in the schema's order (a file of an older
// installation has them in another), its rows sorted, and its key counters, one text
// each, by table.
QMap<QString, QString> everyRow(const QString &yearFile);

// A year file as an installation from before the upgrade statements wrote it: no
// display columns, no goods groups, older column types, and some rows in it.
void makeLegacyYearFile(const QString &path);

// Damage that only SQLite's full integrity check sees (quick_check passes): the index on
// goods names says it indexes codes, so its entries no longer match the rows.
void makeGoodsNameIndexDisagree(const QString &yearFile);

// Runs one statement on a file through a connection of its own and returns the first
// column of the first row (an invalid value when there is none or it fails).
QVariant scalar(const QString &filePath, const QString &sql);
// Same on a connection the caller already holds.
QVariant scalar(const QSqlDatabase &db, const QString &sql);
void execOrFail(const QSqlDatabase &db, const QString &sql);
// Every row of a table, one line each ("~" marks a null), ordered by all of its columns:
// to compare a table before and after, on either engine.
QString tableRows(const QSqlDatabase &db, const QString &table);

// Bytes compressed as a backup holds them: one zlib stream at level 1.
QByteArray zlibLevel1(const QByteArray &bytes);

// The whole content of a file (empty when it cannot be read).
QByteArray fileBytes(const QString &path);

// Where a test writes what a person should look at (screenshots, PDF pages).
QString outputPath(const QString &fileName);

} // namespace bazarnova::test
