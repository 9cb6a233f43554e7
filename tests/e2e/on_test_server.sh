# Shared by the end-to-end runs on the PostgreSQL test cluster that CTest starts
# (tests/postgres/cluster.sh): sourced with BAZARNOVA_TEST_POSTGRES naming its state
# folder; gives the cluster's socket folder and on_server.
state=${BAZARNOVA_TEST_POSTGRES:?the state folder of the PostgreSQL test cluster}
socket=$(cat "$state/socket" 2>/dev/null) ||
  { echo "no PostgreSQL test cluster runs (see the output of postgres/cluster_start)"; exit 1; }
psql_program=${BAZARNOVA_PG_BIN:-/usr/lib/postgresql/15/bin}/psql
# One statement on the server, as the cluster's superuser; rows come as a|b lines.
# Usage: on_server <database> <statement>
on_server() { "$psql_program" -X -A -t -q -v ON_ERROR_STOP=1 -h "$socket" -U bazarnova -d "$1" -c "$2"; }
