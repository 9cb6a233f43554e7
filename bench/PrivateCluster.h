// A private PostgreSQL cluster of this machine for a benchmark: started in a temporary folder
// with the tests' script (tests/postgres/cluster.sh) and stopped at the end, even when killed.
#pragma once

#include "data/ServerLocation.h"

#include <QString>
#include <QTemporaryDir>

namespace bazarnova::bench {

// The private cluster, running while the benchmark does.
class PrivateCluster {
public:
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster &) = delete;
    PrivateCluster &operator=(const PrivateCluster &) = delete;

    ServerLocation server() const { return m_server; }
    // BAZARNOVA_PG_FSYNC: the server's flushes to disk, on (the default, as a shop's server
    // runs) or off (as the tests' cluster runs).
    static QString fsync();

private:
    void stop();

    QTemporaryDir m_state;
    ServerLocation m_server;
};

} // namespace bazarnova::bench
