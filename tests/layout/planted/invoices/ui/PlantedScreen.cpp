// A screen reading a stored column by name, naming a table, taking the raw connection: the check names it.
#include <QSqlRecord>

qint64 paidOf(const QSqlRecord &record)
{
    return record.value(QStringLiteral("PPView")).toLongLong();
}

// Its payments come from Tasvehesab.

// And it reaches the year's connection itself instead of asking the books for a store.
QSqlDatabase yearOf(const AppContext &context)
{
    return context.database.connection();
}
