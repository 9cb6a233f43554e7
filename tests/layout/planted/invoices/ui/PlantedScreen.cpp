// A screen that reads a stored column by its name and names a table: the house check must name this file.
#include <QSqlRecord>

qint64 paidOf(const QSqlRecord &record)
{
    return record.value(QStringLiteral("PPView")).toLongLong();
}

// Its payments come from Tasvehesab.
