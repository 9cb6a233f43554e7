// A screen that reads a stored column by its name, names a table and takes the raw connection: the house check must
// name this file.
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
