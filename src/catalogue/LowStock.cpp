/*
 * Finds goods whose stock has come down to their minimum, with one SQL condition shared by the
 * count and the name lists. Around a store, the caller takes watch() first, which keeps the names
 * still above their minimum, and asks reached() afterwards, which runs the same query on those
 * names with the condition turned round. Goods already low before the store are therefore not
 * named again.
 */
#include "catalogue/LowStock.h"

#include "data/BoundStatement.h"
#include "data/ProgramLog.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

QString LowStockTexts::askToShowList(int count)
{
    return QStringLiteral("موجودي %1 کالا به حداقل رسيده است. آيا ميخواهيد ليست خريد را مشاهده نماييد؟").arg(count);
}

QString LowStock::condition()
{
    return QStringLiteral("(MinStock IS NOT NULL AND round(NumberK, 3) <= MinStock)");
}

int LowStock::count() const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Data_Anbar WHERE ") + condition());
    if (!execLogged(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QStringList LowStock::namesOf(const QSqlDatabase &db, const QStringList &goodsNames, bool low)
{
    BoundStatement statement(QStringLiteral("SELECT DISTINCT Name, Code FROM Data_Anbar"));
    QStringList names;
    for (const QString &name : goodsNames)
        if (!name.isEmpty())
            names << statement.bind(name);
    // No usable name is left, and IN () with nothing inside is not standard SQL, so no query is
    // run.
    if (names.isEmpty())
        return {};
    statement.where(QStringLiteral("Name IN (%1)").arg(names.join(QLatin1String(", "))));
    statement.where(QStringLiteral("MinStock IS NOT NULL"));
    statement.where(low ? condition() : QStringLiteral("NOT ") + condition());
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    QSqlQuery query = statement.run(db);
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    return found;
}

LowStock::Watch LowStock::watch(const QStringList &goodsNames) const
{
    return Watch(m_db, namesOf(m_db, goodsNames, false));
}

QStringList LowStock::Watch::reached() const
{
    return namesOf(m_db, m_names, true);
}

} // namespace bazarnova
