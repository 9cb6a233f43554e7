#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/BoundStatement.h"
#include "data/SqlDialect.h"

#include <variant>

namespace bazarnova {

// The year file's tables, in the order the program opens them.
struct Column {
    QString name;
    QString type; // SQLite declared type: INTEGER, REAL, TEXT, VARCHAR(n), BLOB
};

struct TableDefinition {
    QString name;
    QList<Column> columns;
    // The key column: an INTEGER one numbers the table's own rows, any other is a plain key.
    QString primaryKey;
};

namespace Schema {

const QList<TableDefinition> &tables();
QStringList tableNames();

// The table that keeps, for each party table, the highest code ever given out in it,
// so that a deleted party's code is never given again (invoices name parties by code).
QString issuedCodesTable();

// Tables of the program's own that older installations did not have: a new year file
// is made with them, an older one gets them from the upgrade. They are not among
// tables(), which a restore checks, so a backup made before them still restores.
const QList<TableDefinition> &ownTables();
QString createTableSql(const TableDefinition &table, const SqlDialect &dialect = SqlDialect());
// Indexes for the keys, registers, searches and date filters (each CREATE ... IF NOT EXISTS).
const QStringList &indexStatements();
// The goods the upgrade's passes look for, as conditions on the goods table. Each is also the
// condition of a partial index that holds just those goods (usually none), so that a pass
// is a seek, not a read of every goods; a statement names the condition as it is written
// here, or the index is not used.
QString untrimmedGoods();        // names with blanks around them
QString goodsWithoutPriceView(); // a price but no display copy of it
QString grouplessGoods();        // no group

// The rows a new installation's year starts with: the default settings and one account.
QList<BoundStatement> freshYearRows(const QString &userName, const QString &storedPassword);
// The tables whose rows a new year carries from the year it is made from (see
// CarriedRows.h): all but last year's invoices and their settlement rows.
QStringList carriedTables();
// Run on the new year once the carried tables are in: of last year's cheques, every one
// not yet cleared or paid stays, with its steps, tied to no invoice.
QList<BoundStatement> carriedRowsKept();

// An identifier as SQL refers to it: in lower case, as PostgreSQL folds a bare name, so
// that a quoted and a bare reference name the same table or column on both engines
// (SQLite matches names in any case). Keywords ("add", "Desc") are column names here
// and are always written quoted, so they keep the case they are written in.
QString folded(const QString &identifier);
// That reference quoted for SQL.
QString quoted(const QString &identifier);
// An identifier quoted with its case kept, as a year file declares its tables and columns.
QString declared(const QString &identifier);

// The form of a name column that searches compare, folded as normalizeForSearch folds
// the typed text. Indexes are built on exactly this expression, so a search must use it
// as it stands (and a change of it renames those indexes, in indexes()).
QString searchKey(const QString &column);

// The steps that bring a file of an older installation up to the current tables.
struct AddColumns {
    QString table;
    QList<Column> columns; // added all together or not at all
};
struct ChangeColumnType {
    QString table;
    Column column;
};
struct CreateTable {
    QString table;
};
// Records in the table of issued codes the highest code of a party table, when nothing is recorded yet.
struct RecordIssuedCodes {
    QString table;
};
// Goods names lose the blanks around them, unless the trimmed name is empty or another
// goods already has it: that one keeps its name and a warning is logged.
struct TrimGoodsNames {};
// Goods of an older file whose sale price has no display copy get it (lists and invoice
// lines show the copy).
struct FillGoodsPriceViews {};
// Goods of no group get the group NoGroup, and every group a goods names is made where it
// is missing: the goods list shows one group's goods, so goods of a group that is not
// there could never be picked.
struct GroupEveryGoods {};
inline const QString NoGroup = QStringLiteral("بدون گروه");
using UpgradeStep = std::variant<AddColumns, ChangeColumnType, CreateTable, RecordIssuedCodes, TrimGoodsNames,
                                 FillGoodsPriceViews, GroupEveryGoods>;
const QList<UpgradeStep> &upgradeSteps();

} // namespace Schema
} // namespace bazarnova
