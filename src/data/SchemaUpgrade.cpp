/*
 * Brings an older year file up to the current tables by running a fixed list of steps over one
 * database connection. A step first looks at what the file already holds, so a repeated run finds
 * finished work and leaves it alone. Steps that change several things read what needs changing
 * first, then open a transaction and commit it once every statement has succeeded. The index
 * statements run both before and after the steps. A separate check, which changes nothing, tells
 * whether the program's tables can be read at all.
 */
#include "data/SchemaUpgrade.h"

#include "data/BoundStatement.h"
#include "data/ProgramLog.h"
#include "data/Transaction.h"
#include "values/Amount.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

using Schema::quoted;


void SchemaUpgrade::run()
{
    QSqlQuery query(m_db);
    const auto makeIndexes = [&query] {
        for (const QString &statement : Schema::indexStatements())
            query.exec(statement); // an old file whose rows break a key keeps working without it
    };
    // The goods passes read their partial indexes: made first where the columns are there
    // already (a statement on a column an older file lacks fails here and runs afterwards).
    makeIndexes();
    // The overload of apply() is chosen by the step's type, so a new kind of step needs one of its
    // own to compile. The results are dropped here: a step that returns false does not keep the
    // later ones from running.
    for (const Schema::UpgradeStep &step : Schema::upgradeSteps())
        std::visit([this](const auto &s) { apply(s); }, step);
    makeIndexes();
}

// The callers look names up here in lower case and take an empty result to mean that the table is
// not there.
QHash<QString, QString> SchemaUpgrade::columnTypes(const QString &table) const
{
    return SqlDialect::of(m_db).columnTypes(m_db, table);
}

// A table that is not there gives false, as there is nothing to add to. Of the step's columns only
// the missing ones are added: with A present and B absent, just B is altered in, since adding A
// again would be an error.
bool SchemaUpgrade::apply(const Schema::AddColumns &step)
{
    const QHash<QString, QString> existing = columnTypes(step.table);
    if (existing.isEmpty())
        return false;
    QList<Column> missing;
    for (const Column &column : step.columns)
        if (!existing.contains(column.name.toLower()))
            missing << column;
    if (missing.isEmpty())
        return true;

    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(m_db);
    for (const Column &column : missing) {
        if (!query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(quoted(step.table), SqlDialect::of(m_db).columnDefinition(step.table, column, false))))
            return false;
    }
    return transaction.commit();
}

// The declared types are compared without regard to case, so "integer" against INTEGER costs no
// rebuild, while VARCHAR(50) against VARCHAR(100) copies the whole table. A missing table or
// column gives false.
bool SchemaUpgrade::apply(const Schema::ChangeColumnType &step)
{
    if (SqlDialect::of(m_db).isPostgreSQL())
        return true; // a year on the server is made with the current types
    const QHash<QString, QString> existing = columnTypes(step.table);
    const auto found = existing.constFind(step.column.name.toLower());
    if (found == existing.constEnd())
        return false;
    if (found->compare(step.column.type, Qt::CaseInsensitive) == 0)
        return true;
    return rebuildWithColumnType(step.table, step.column);
}

// A table that is already there counts as done whatever its columns are. The definition is looked
// up by name in both lists, and a name in neither gives false.
bool SchemaUpgrade::apply(const Schema::CreateTable &step)
{
    if (!columnTypes(step.table).isEmpty())
        return true;
    for (const TableDefinition &table : Schema::tables() + Schema::ownTables()) {
        if (table.name.compare(step.table, Qt::CaseInsensitive) == 0) {
            QSqlQuery query(m_db);
            return query.exec(Schema::createTableSql(table, SqlDialect::of(m_db)));
        }
    }
    return false;
}

// The test and the insert are one statement, so a table with a record keeps it and nothing is
// added. Codes are compared as numbers: as text "9" would rank above "10", and the cast makes 10
// the highest. A party table without rows records 0.
bool SchemaUpgrade::apply(const Schema::RecordIssuedCodes &step)
{
    // Codes given out before the record was kept: at least the highest one still there.
    BoundStatement record(
        QStringLiteral("INSERT INTO %1 (TableName, Highest)").arg(quoted(Schema::issuedCodesTable())));
    const QString name = record.bind(step.table);
    const QString recorded = record.bind(step.table);
    record.append(QStringLiteral("SELECT %1, (SELECT COALESCE(MAX(CAST(Code AS INTEGER)), 0) FROM %2) "
                                 "WHERE NOT EXISTS (SELECT 1 FROM %3 WHERE TableName = %4)")
                      .arg(name, quoted(step.table), quoted(Schema::issuedCodesTable()), recorded));
    return !record.run(m_db).lastError().isValid();
}

bool SchemaUpgrade::apply(const Schema::TrimGoodsNames &)
{
    // The names with blanks around them, from their index; a file without any is left
    // without a write.
    BoundStatement untrimmed(QStringLiteral("SELECT R, Code, Name FROM Data_Anbar"));
    untrimmed.where(Schema::untrimmedGoods());
    untrimmed.append(QStringLiteral("ORDER BY Code, R"));
    QSqlQuery found = untrimmed.run(m_db);
    struct Untrimmed {
        qint64 r;
        qint64 code;
        QString name;
    };
    QList<Untrimmed> names;
    // The rows are copied out and the query finished before any rename, because a rename changes
    // the very index this query reads from.
    while (found.next())
        names.append({found.value(0).toLongLong(), found.value(1).toLongLong(), found.value(2).toString()});
    found.finish();
    if (names.isEmpty())
        return !found.lastError().isValid();

    // Where two would trim to one name, the lower code takes it.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (const auto &[r, code, name] : names) {
        const QString trimmed = name.trimmed();
        QString reason;
        if (trimmed.isEmpty()) {
            reason = QStringLiteral("it is blanks only");
        } else {
            // Asked afresh for each goods, so it sees the renames made earlier in this loop. With
            // code 5 named " Rice" and code 8 named "Rice ", 5 becomes "Rice", and 8 then finds
            // that name taken and keeps its own.
            BoundStatement taken(QStringLiteral("SELECT Code FROM Data_Anbar"));
            taken.where(QStringLiteral("Name = %1").arg(taken.bind(trimmed)));
            QSqlQuery other = taken.run(m_db);
            if (other.next())
                reason =
                    QStringLiteral("goods %1 is named \"%2\" already").arg(other.value(0).toLongLong()).arg(trimmed);
        }
        if (!reason.isEmpty()) {
            qCWarning(upgradeLog).noquote()
                << QStringLiteral("goods %1 keeps its name \"%2\" with the blanks around it: %3")
                       .arg(code)
                       .arg(name, reason);
            // A goods left as it is does not fail the pass. It still meets the condition, so the
            // next run looks at it and warns again.
            continue;
        }
        BoundStatement rename(QStringLiteral("UPDATE Data_Anbar SET"));
        rename.append(QStringLiteral("Name = %1").arg(rename.bind(trimmed)));
        rename.where(QStringLiteral("R = %1").arg(rename.bind(r)));
        // The old name is part of the condition, so a row whose name is no longer the one read
        // above is left as it is.
        rename.where(QStringLiteral("Name = %1").arg(rename.bind(name)));
        if (rename.run(m_db).lastError().isValid())
            return false;
    }
    return transaction.commit();
}

// The copy is made from the parsed amount, not from the stored price text. Goods whose price
// cannot be parsed are passed over without an error and come up again on the next run.
bool SchemaUpgrade::apply(const Schema::FillGoodsPriceViews &)
{
    const QString withoutView = Schema::goodsWithoutPriceView();
    QSqlQuery found(m_db);
    if (!found.exec(QStringLiteral("SELECT R, Price FROM Data_Anbar WHERE %1").arg(withoutView)))
        return false;
    QList<std::pair<qint64, qint64>> prices;
    while (found.next()) {
        // A price that does not read as an amount gets no copy: it would show a wrong one.
        if (const Outcome<qint64> price = parseAmount(found.value(1).toString()))
            prices.append({found.value(0).toLongLong(), price.value()});
    }
    found.finish();
    if (prices.isEmpty())
        return true;

    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (const auto &[r, price] : prices) {
        BoundStatement fill(QStringLiteral("UPDATE Data_Anbar SET"));
        fill.append(QStringLiteral("PriceView = %1").arg(fill.bind(amountText(price))));
        fill.where(QStringLiteral("R = %1").arg(fill.bind(r)));
        // Repeating the condition keeps a display copy that is already there from being
        // overwritten.
        fill.where(withoutView);
        if (fill.run(m_db).lastError().isValid())
            return false;
    }
    return transaction.commit();
}

// Goods without a group are moved first and missing groups made second. With goods in A, A and no
// group, and only A among the groups, the third goods gets NoGroup, and then NoGroup alone is
// inserted.
bool SchemaUpgrade::apply(const Schema::GroupEveryGoods &)
{
    const QString groupless = Schema::grouplessGoods();
    // The nulls are filtered out because NOT IN over a list holding a null is never true, which
    // would hide every missing group.
    const QString ungrouped = QStringLiteral("GroupK NOT IN (SELECT Name FROM Group_Anbar WHERE Name IS NOT NULL)");
    // A file with every goods in a group that is there is left without a write. The
    // groupless goods come from their index; each group the goods name, one seek along
    // the goods' group index (Data_Anbar_Group), is looked up among the groups there.
    QSqlQuery check(m_db);
    // The recursive part starts at the lowest group name and steps to the next higher one, so
    // goods in A, A and C yield A, C and then a null that ends it. With no goods, that null is the
    // only row, and the outer test skips it.
    if (!check.exec(QStringLiteral("WITH RECURSIVE named(k) AS (SELECT MIN(GroupK) FROM Data_Anbar UNION ALL "
                                   "SELECT (SELECT MIN(GroupK) FROM Data_Anbar WHERE GroupK > named.k) FROM named "
                                   "WHERE named.k IS NOT NULL) "
                                   "SELECT EXISTS (SELECT 1 FROM Data_Anbar WHERE %1) OR EXISTS (SELECT 1 FROM named "
                                   "WHERE named.k IS NOT NULL AND named.k NOT IN (SELECT Name FROM Group_Anbar WHERE "
                                   "Name IS NOT NULL))")
                        .arg(groupless))
        || !check.next())
        return false;
    const bool needed = check.value(0).toBool();
    check.finish();
    if (!needed)
        return true;

    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    BoundStatement toNoGroup(QStringLiteral("UPDATE Data_Anbar SET"));
    toNoGroup.append(QStringLiteral("GroupK = %1").arg(toNoGroup.bind(Schema::NoGroup)));
    toNoGroup.where(groupless);
    const BoundStatement makeGroups(
        QStringLiteral("INSERT INTO Group_Anbar (Name) SELECT DISTINCT GroupK FROM Data_Anbar WHERE %1")
            .arg(ungrouped));
    // The order matters: the insert must already see NoGroup on the goods to make that group when
    // it is missing. DISTINCT gives one new row per name, however many goods share it.
    for (const BoundStatement *statement : std::initializer_list<const BoundStatement *>{&toNoGroup, &makeGroups})
        if (statement->run(m_db).lastError().isValid())
            return false;
    return transaction.commit();
}

// SQLite cannot change a column's type in place: the table is copied into a new one
// with the changed declaration, then takes the old one's name and indexes.
bool SchemaUpgrade::rebuildWithColumnType(const QString &table, const Column &changed)
{
    // SQLite's table changes take part in transactions, so the copy, the drop and the rename are
    // committed together.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(m_db);

    QStringList definitions;
    QStringList names;
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return false;
    // The definitions come from the file's own table, not from Schema, so columns the program does
    // not list are carried over too. The values read are name, type, not-null flag, default and
    // place in the key.
    while (query.next()) {
        const QString name = query.value(1).toString();
        QString type = query.value(2).toString();
        if (name.compare(changed.name, Qt::CaseInsensitive) == 0)
            type = changed.type;
        QString definition = Schema::declared(name) + QLatin1Char(' ') + type;
        if (query.value(3).toInt() != 0)
            definition += QLatin1String(" NOT NULL");
        // SQLite reports a default as SQL text, quotes included, so it is appended as it stands;
        // null means the column has none.
        if (!query.value(4).isNull())
            definition += QLatin1String(" DEFAULT ") + query.value(4).toString();
        if (query.value(5).toInt() == 1)
            definition += QLatin1String(" PRIMARY KEY");
        definitions << definition;
        names << Schema::declared(name);
    }
    query.finish();

    // Dropping a table drops its indexes, so their statements are saved beforehand. The indexes
    // SQLite makes itself for keys have no SQL and come back with the new table's definition.
    QStringList indexes;
    query.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=:P0 COLLATE NOCASE AND sql IS NOT NULL"));
    query.bindValue(QStringLiteral(":P0"), table);
    if (!query.exec())
        return false;
    while (query.next())
        indexes << query.value(0).toString();
    // An unfinished read can keep SQLite from dropping a table, so the query is closed before the
    // statements below.
    query.finish();

    const QString rebuilt = table + QLatin1String("__rebuild");
    const QString columnList = names.join(QLatin1String(", "));
    // The rows are copied before the old table goes, and the drop frees the name for the rename.
    // The saved index statements name the original table, so they run last.
    const QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Schema::declared(rebuilt), definitions.join(QLatin1String(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
            .arg(Schema::declared(rebuilt), columnList, quoted(table)),
        QStringLiteral("DROP TABLE %1").arg(quoted(table)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Schema::declared(rebuilt), Schema::declared(table)),
    };
    for (const QString &statement : statements + indexes)
        if (!query.exec(statement))
            return false;
    return transaction.commit();
}

// Reading at most one row shows that a table is there and can be queried; one without rows passes
// too. The result is the first failing name in the order of tableNames(), or an empty string when
// none fails.
QString SchemaUpgrade::firstUnreadableTable() const
{
    QSqlQuery query(m_db);
    for (const QString &table : Schema::tableNames()) {
        if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(quoted(table))))
            return table;
        query.next();
        query.finish();
    }
    return {};
}

} // namespace bazarnova
