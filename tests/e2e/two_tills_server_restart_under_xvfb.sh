#!/usr/bin/env bash
# Two tills through a server that goes away during the day: two copies of the real program
# on one X server (Xvfb, with a window manager) and a PostgreSQL cluster of the run's own,
# which the run stops and starts under them. Till A starts on a server without books, makes
# the goods, buys them in and keeps its sales register open. Till B logs in and has a sale
# of 3 and 2 open when the server stops: its store (F4) says the server cannot be reached
# and leaves the sale as typed, twice, the line tried again each time; once the server is
# back the same F4 stores it. Then, with a sale open on till A, the server restarts, and
# A's F4 stores it at once. The server's year must hold both sales and the stock left.
# Usage: two_tills_server_restart_under_xvfb.sh <bazarnova executable> <screenshot folder>
# Needs postgresql-15 (tests/postgres/cluster.sh); nothing of the tests' own cluster is used.
window_manager=openbox
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

cluster_script=$(cd "$(dirname "$0")/../postgres" && pwd)/cluster.sh
export BAZARNOVA_TEST_POSTGRES=$work/pg
cluster() { "$cluster_script" "$1" "$BAZARNOVA_TEST_POSTGRES" >/dev/null; }
cluster start
source "$(dirname "$0")/on_test_server.sh"
database=restart_$$

source "$(dirname "$0")/two_tills_on_server.sh"
end_run() {
  local status=$?
  stop_tills "$status"
  cluster stop || true
}
trap end_run EXIT
on_server bazarnova "CREATE DATABASE $database"

# How often a till's log says the server stayed away when it tried the line again.
times_away() {
  local times
  times=$(grep -c "is still away" "$work/till-$1/db/bazarnova.log" 2>/dev/null) || true
  echo "${times:-0}"
}
# F4 on the open sale while the server is away: the message, and the sale still open.
store_while_away() {
  local before
  before=$(times_away b)
  key F4
  info_box
  sleep 0.6 # painted
  shot "$1"
  key Return
  window "افزودن فاكتورفروش"
  [ "$(times_away b)" -gt "$before" ] || { echo "till B did not try the line again at $1"; exit 1; }
  sleep 1.2 # the user's next step: a till tries the line again a moment after it failed
}
# F4 on the open sale: the stored message, and back in the sales register.
store_sale() {
  key F4
  info_box
  shot "$1"
  key Return
  gone "افزودن فاكتورفروش"
  window "فاكتورهاي فروش"
}

# Till A: a new installation on the server; goods bought in; its sales register left open.
start_first_till restart-a
make_catalogue restart-a
buy_in restart-a
key Home Down Down Return # فروش
window "فاكتورهاي فروش"

schema=$(on_server "$database" "SELECT nspname FROM pg_namespace WHERE nspname ~ '^y[0-9]+\$'")
[[ $schema =~ ^y1[0-9]{3}$ ]] || { echo "one year schema expected on the server, found [$schema]"; exit 1; }
books() { on_server "$database" "SET search_path TO $schema; $1"; }
stock="SELECT string_agg(Name || ':' || NumberK, ' ' ORDER BY Code) FROM Data_Anbar"
sales="SELECT string_agg(Code || ':' || SumP, ' ' ORDER BY Code) FROM Data_FactKh1 WHERE Type = 3"

# Till B: a cash sale open (F4 in the sales register starts it on its first goods).
start_till b
log_in restart-b-1-login
to_sales_register
key F4
window "افزودن فاكتورفروش"
sell_two_lines restart-b-2-sale-open

# The server stops with the sale open: F4 says so (twice), and the sale stays as typed.
cluster down
store_while_away restart-b-3-server-away
store_while_away restart-b-4-server-still-away
cluster up
store_sale restart-b-5-stored-after-the-server-came-back
shot restart-b-6-register
expect "the sale B stored once the server was back" "$sales" "1:80000"
expect "the stock after B's sale" "$stock" "دفتر:7.000 سیب 100%:3.000"

# Till A: a sale open from the register kept through the stop; the server restarts under it.
till a
window "فاكتورهاي فروش"
key F4
window "افزودن فاكتورفروش"
sell_two_lines restart-a-6-sale-open
cluster down
cluster up
store_sale restart-a-7-stored-after-the-restart
expect "both sales" "$sales" "1:80000 2:80000"
expect "the stock after both sales" "$stock" "دفتر:4.000 سیب 100%:1.000"

key Escape
window invoiceMenu
key End Return
window mainMenu
quit_program restart-a-8-exit-question restart-a-9-backup-question
till b
key Escape
window invoiceMenu
key End Return
window mainMenu
quit_program restart-b-7-exit-question restart-b-8-backup-question
echo "till B's sale was stored once the server came back, till A's after a restart; screenshots in $shots"
