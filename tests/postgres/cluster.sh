#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: Debian's postgresql-15 server in a folder of
# its own under /tmp, reached only through a Unix socket in that folder (no TCP port), with
# the superuser "bazarnova", the database "bazarnova" and trust on the socket, which only its owner may open.
#   cluster.sh start <state-folder>   writes the socket folder into <state-folder>/socket
#   cluster.sh stop <state-folder>    stops it and removes its folder
#   cluster.sh down <state-folder>    stops the server alone, keeping its folder (as a shop's
#                                     server that is away); cluster.sh up starts it again
# Its log (server.log beside the socket folder) names the database on each line, so a test
# can find the statements the server refused in its own database.
# initdb refuses to run as root, so under root (CI) the server runs as "nobody".
# The tests need no flush to disk (fsync off); BAZARNOVA_PG_FSYNC=on keeps the server's
# flushes, as a shop's server makes them, for the tills benchmark.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}
bin=${BAZARNOVA_PG_BIN:-/usr/lib/postgresql/15/bin}
fsync=${BAZARNOVA_PG_FSYNC:-off}

fail() {
  echo "PostgreSQL test cluster: $*" >&2
  echo "The tests against PostgreSQL cannot run (install postgresql-15 with scripts/install-packages.sh)." >&2
  exit 1
}

as_server=()
if [ "$(id -u)" -eq 0 ]; then
  as_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

stop_cluster() {
  [ -f "$state/cluster" ] || return 0
  local folder
  folder=$(cat "$state/cluster")
  if [ -d "$folder/data" ]; then
    "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$folder" in /tmp/bazarnova-pg.*) rm -rf "$folder" ;; esac
  rm -f "$state/cluster" "$state/socket"
}

server_folder() {
  [ -f "$state/cluster" ] || fail "no cluster in $state"
  cat "$state/cluster"
}
start_server() {
  local folder=$1
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $folder/socket -c fsync=$fsync -c max_connections=60 -c log_line_prefix='%d '" start >/dev/null \
    || fail "the server did not start: $(tail -n 5 "$folder/server.log" 2>/dev/null)"
}

case "$action" in
start)
  case "$fsync" in on | off) ;; *) fail "BAZARNOVA_PG_FSYNC is on or off, not $fsync" ;; esac
  mkdir -p "$state"
  stop_cluster # one left by a run that was killed
  [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] || fail "$bin/initdb or $bin/pg_ctl is missing"
  folder=$(mktemp -d /tmp/bazarnova-pg.XXXXXXXX)
  echo "$folder" >"$state/cluster"
  mkdir -p "$folder/data" "$folder/socket"
  chmod 700 "$folder/socket"
  if ((${#as_server[@]})); then
    chown -R nobody:nogroup "$folder"
  fi
  "${as_server[@]}" "$bin/initdb" -D "$folder/data" -U bazarnova --auth=trust -E UTF8 --locale=C \
    >"$folder/initdb.log" 2>&1 || fail "initdb failed: $(tail -n 5 "$folder/initdb.log")"
  start_server "$folder"
  "${as_server[@]}" "$bin/createdb" -h "$folder/socket" -U bazarnova bazarnova \
    || fail "the database bazarnova was not made"
  echo "$folder/socket" >"$state/socket"
  echo "PostgreSQL test cluster running in $folder"
  ;;
stop)
  stop_cluster
  ;;
down)
  # A fast stop, as a restart makes one: the tills' lines are cut.
  "${as_server[@]}" "$bin/pg_ctl" -D "$(server_folder)/data" -m fast -w stop >/dev/null || fail "the server did not stop"
  ;;
up)
  start_server "$(server_folder)"
  ;;
*)
  fail "unknown action $action"
  ;;
esac
