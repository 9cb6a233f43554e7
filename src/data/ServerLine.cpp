#include "data/ServerLine.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

struct pg_conn; // libpq's connection, as Qt's PostgreSQL driver hands it out

namespace bazarnova {

bool serverLineLost(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    const char *type = handle.typeName();
    if (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0)
        return false;
    // Closed by the program, the driver holds no connection; a lost one it keeps, and
    // reads its bad state as not open.
    return *static_cast<pg_conn *const *>(handle.constData()) != nullptr && !db.isOpen();
}

} // namespace bazarnova
