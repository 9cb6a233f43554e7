#include "data/SchemaUpgrade.h"

#include "data/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

using Schema::quoted;

void SchemaUpgrade::run()
{
    for (const Schema::UpgradeStep &step : Schema::upgradeSteps())
        std::visit([this](const auto &s) { apply(s); }, step);
    QSqlQuery query(m_db);
    for (const QString &statement : Schema::indexStatements())
        query.exec(statement); // an old file whose rows break a key keeps working without it
}

QHash<QString, QString> SchemaUpgrade::columnTypes(const QString &table) const
{
    QHash<QString, QString> types;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return types;
    while (query.next())
        types.insert(query.value(1).toString().toLower(), query.value(2).toString());
    return types;
}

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
        if (!query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(quoted(step.table), quoted(column.name), column.type)))
            return false;
    }
    return transaction.commit();
}

bool SchemaUpgrade::apply(const Schema::ChangeColumnType &step)
{
    const QHash<QString, QString> existing = columnTypes(step.table);
    const auto found = existing.constFind(step.column.name.toLower());
    if (found == existing.constEnd())
        return false;
    if (found->compare(step.column.type, Qt::CaseInsensitive) == 0)
        return true;
    return rebuildWithColumnType(step.table, step.column);
}

bool SchemaUpgrade::apply(const Schema::CreateTable &step)
{
    if (!columnTypes(step.table).isEmpty())
        return true;
    for (const TableDefinition &table : Schema::tables()) {
        if (table.name.compare(step.table, Qt::CaseInsensitive) == 0) {
            QSqlQuery query(m_db);
            return query.exec(Schema::createTableSql(table));
        }
    }
    return false;
}

// SQLite cannot change a column's type in place: the table is copied into a new one
// with the changed declaration, then takes the old one's name and indexes.
bool SchemaUpgrade::rebuildWithColumnType(const QString &table, const Column &changed)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(m_db);

    QStringList definitions;
    QStringList names;
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return false;
    while (query.next()) {
        const QString name = query.value(1).toString();
        QString type = query.value(2).toString();
        if (name.compare(changed.name, Qt::CaseInsensitive) == 0)
            type = changed.type;
        QString definition = quoted(name) + QLatin1Char(' ') + type;
        if (query.value(3).toInt() != 0)
            definition += QLatin1String(" NOT NULL");
        if (!query.value(4).isNull())
            definition += QLatin1String(" DEFAULT ") + query.value(4).toString();
        if (query.value(5).toInt() == 1)
            definition += QLatin1String(" PRIMARY KEY");
        definitions << definition;
        names << quoted(name);
    }
    query.finish();

    QStringList indexes;
    query.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=:P0 COLLATE NOCASE AND sql IS NOT NULL"));
    query.bindValue(QStringLiteral(":P0"), table);
    if (!query.exec())
        return false;
    while (query.next())
        indexes << query.value(0).toString();
    query.finish();

    const QString rebuilt = table + QLatin1String("__rebuild");
    const QString columnList = names.join(QLatin1String(", "));
    const QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(rebuilt), definitions.join(QLatin1String(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(rebuilt), columnList, quoted(table)),
        QStringLiteral("DROP TABLE %1").arg(quoted(table)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(rebuilt), quoted(table)),
    };
    for (const QString &statement : statements + indexes)
        if (!query.exec(statement))
            return false;
    return transaction.commit();
}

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
