#!/usr/bin/env bash
# Two tills on one set of books: two copies of the real program on one X server (Xvfb,
# with a window manager), each with its own home and configuration naming the same
# PostgreSQL server, driven by the keyboard alone. Till A starts first on a server
# without books, so it asks for the first account's password as a new installation
# does; it makes a group and two goods and buys 10 and 5 of them in, and keeps its stock
# list open. Till B starts beside it, logs in with the password A set, sells 3 and 2 at
# the till and sees 7 and 3 in its stock list; A's open list still shows what it read,
# and shows 7 and 3 once opened again. The server's year schema must then hold that
# stock and both invoices, and neither till may have made a year file.
# Usage: two_tills_under_xvfb.sh <bazarnova executable> <screenshot folder>
# From the environment: BAZARNOVA_TEST_POSTGRES, the state folder of the running test
# cluster (tests/postgres/cluster.sh); the run makes a database of its own there and
# drops it at the end.
window_manager=openbox
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

source "$(dirname "$0")/on_test_server.sh"
database=two_tills_$$

source "$(dirname "$0")/two_tills_on_server.sh"
end_run() {
  local status=$?
  stop_tills "$status"
  on_server bazarnova "DROP DATABASE IF EXISTS $database WITH (FORCE)" || true
}
trap end_run EXIT
on_server bazarnova "CREATE DATABASE $database"

# From the main menu: the stock list ("موجودي انبار"), left open.
open_stock() {
  key Home Down Return
  window "موجودي انبار"
  shot "$1"
}

# Till A: a new installation on the server.
start_first_till two-tills-a
make_catalogue two-tills-a
buy_in two-tills-a
key End Return
window mainMenu
open_stock two-tills-a-5-stock-after-purchase

schema=$(on_server "$database" "SELECT nspname FROM pg_namespace WHERE nspname ~ '^y[0-9]+\$'")
[[ $schema =~ ^y1[0-9]{3}$ ]] || { echo "one year schema expected on the server, found [$schema]"; exit 1; }
books() { on_server "$database" "SET search_path TO $schema; $1"; }
stock="SELECT string_agg(Name || ':' || NumberK, ' ' ORDER BY Code) FROM Data_Anbar"
expect "the stock after A's purchase" "$stock" "دفتر:10.000 سیب 100%:5.000"

# Till B, while A runs: the login A's password set, a cash sale of 3 دفتر and 2 سیب 100%
# (F4 in the sales register starts it on its first goods, F4 stores it), the stock list.
start_till b
log_in two-tills-b-1-login
to_sales_register
key F4
window "افزودن فاكتورفروش"
sell_two_lines two-tills-b-2-sale
key F4
info_box
key Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
shot two-tills-b-3-sales
key Escape
window invoiceMenu
key End Return
window mainMenu
open_stock two-tills-b-4-stock-after-sale
expect "the stock after B's sale" "$stock" "دفتر:7.000 سیب 100%:3.000"

# Till A: its open list is what it read before the sale; opened again, the stock both made.
till a
window "موجودي انبار"
shot two-tills-a-6-stock-still-open
key Escape
window mainMenu
open_stock two-tills-a-7-stock-opened-again
key Escape
window mainMenu

# Both leave; neither made a year file of its own.
quit_program two-tills-a-8-exit-question two-tills-a-9-backup-question
till b
key Escape
window mainMenu
quit_program two-tills-b-5-exit-question two-tills-b-6-backup-question
local_files=$(find "$work"/till-a "$work"/till-b -name '*.sqlite')
[ -z "$local_files" ] || { echo "a till made a year file: $local_files"; exit 1; }

expect "the stock" "$stock" "دفتر:7.000 سیب 100%:3.000"
expect "the purchase and the sale: kind, code, name, total, paid, remainder" \
  "SELECT string_agg(Type || ':' || Code || ':' || NameF || FamilyF || ':' || SumP || ':' || PP || ':' || Rem, ' ' ORDER BY Type, Code) FROM Data_FactKh1" \
  "1:1:علیرضایی:187500:187500:0 3:1::80000:80000:0"
expect "the goods' prices the purchase set" \
  "SELECT string_agg(PKH || ':' || PriceView, ' ' ORDER BY Code) FROM Data_Anbar" "15000:20,000 7500:10,000"
echo "till A bought in, till B sold, both saw the stock on the server's $schema; screenshots in $shots"
