// The rows of a query, every field by name, as a report binds them.
#include "printing/QueryRows.h"

#include <QSqlRecord>

namespace bazarnova {

ReportRows reportRowsOf(QSqlQuery &query)
{
    ReportRows rows;
    const QSqlRecord record = query.record();
    for (int field = 0; field < record.count(); ++field)
        rows.fields << record.fieldName(field);
    if (!query.isActive() || !query.isSelect())
        return rows;
    while (query.next()) {
        QVariantList values;
        values.reserve(record.count());
        for (int field = 0; field < record.count(); ++field)
            values << query.value(field);
        rows.rows << values;
    }
    return rows;
}

} // namespace bazarnova
