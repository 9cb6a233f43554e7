#pragma once

#include "data/CarriedRows.h"
#include "data/ServerLocation.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The years of a shop's books on a PostgreSQL server: one schema of its database per
// Solar Hijri year, as a year file is one file of the database folder.
class YearSchemas {
public:
    explicit YearSchemas(ServerLocation server) : m_server(std::move(server)) {}

    // y1405 for 1405.
    static QString schemaFor(int year);

    // Whether the server answers at all (and lets the user in).
    bool reachable() const;
    bool exists(const QString &schema) const;
    bool exists(int year) const { return exists(schemaFor(year)); }
    // A new installation's year made as a year file is made, whole or not at all (the
    // server's DDL is transactional); refused when the schema is there already.
    Status createFresh(const QString &schema, const QString &userName, const QString &storedPassword) const;
    Status createFresh(int year, const QString &userName, const QString &storedPassword) const
    {
        return createFresh(schemaFor(year), userName, storedPassword);
    }

    // The nearest other year the server holds: back up to 200 years first, then forward.
    std::optional<int> findSourceYear(int year) const;
    // The year's schema made from the nearest other year's, as a year file is made from
    // the nearest year file (see YearFiles::rollOverYear), in one transaction, with the
    // other year's tables locked against writes meanwhile; a till's change that holds
    // them for more than a moment makes it refused. Tills that start the new year at once
    // make it once: the others find it made.
    Status rollOverYear(int year) const { return rollOverYear(year, carriedRowsSteps()); }
    Status rollOverYear(int year, const QList<CarriedRowsStep> &steps) const;

private:
    ServerLocation m_server;
};

} // namespace bazarnova
