#include "money/DueCheques.h"

#include "data/ProgramLog.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

int chequesDueOn(const QSqlDatabase &db, int dateKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM CheckBank WHERE Dc = :P1"));
    query.bindValue(QStringLiteral(":P1"), dateKey);
    if (!execLogged(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

} // namespace bazarnova
