#!/usr/bin/env bash
# A sale at the till, on the real program under Xvfb: the goods are scanned (xdotool
# types each barcode fast and Enter, as a scanner does), and the key presses from the
# sales register to the stored invoice are counted. A cash sale of three goods must take
# at most 6 of them besides the scans, the same sale to a customer picked from the list
# at most 12. The year file must then hold both sales.
# Usage: till_sale_under_xvfb.sh <bazarnova executable> <screenshot folder>
extra_tools=sqlite3
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

presses=0
# Key presses counted: each argument is one press.
counted() { presses=$((presses + $#)); key "$@"; }
# A scanner: the digits typed fast, then Enter.
scan() { xdotool type --delay 12 "$1"; xdotool key Return; sleep 0.4; }
measure() {
  local what=$1 most=$2
  echo "$what: $presses key presses besides the scans (at most $most)"
  [ "$presses" -le "$most" ] || { echo "too many key presses for $what"; exit 1; }
  presses=0
}

# A new installation's year file, then the shop's goods (with barcodes) and two customers.
start_program
log_in till-1-login
leave till-2-exit-question till-3-backup-question
sqlite3 "$year_file" "
  INSERT INTO Group_Anbar (Name) VALUES ('نوشت افزار');
  INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, Barcode) VALUES
    (1, 1, 'دفتر', 'نوشت افزار', 10, 10, 20000, '20,000', 15000, '6260000000011'),
    (2, 2, 'قلم', 'نوشت افزار', 10, 10, 10000, '10,000', 7500, '6260000000028'),
    (3, 3, 'مداد', 'نوشت افزار', 10, 10, 30000, '30,000', 22500, '6260000000035');
  INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علی', 'رضایی'), (2, 2, 'مریم', 'احمدی');"

start_program
log_in till-4-login-again
to_sales_register

# A cash sale: F4 starts it on the first goods, F4 stores it received in full.
counted F4
window "افزودن فاكتورفروش"
for barcode in 6260000000011 6260000000028 6260000000035; do scan "$barcode"; done
shot till-5-scanned
counted F4
info_box                        # stored
counted Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
measure "a cash sale of three goods" 6

# The same sale to the second customer of the list: back from the goods to the name
# (Ctrl three times), Enter opens the list in its family box, Enter to the list, Down to
# the second customer, Enter picks; Enter from the description to the goods.
counted F4
window "افزودن فاكتورفروش"
counted ctrl ctrl ctrl
counted Return
window "مشتري"
counted Return Down Return
gone "مشتري"
window "افزودن فاكتورفروش"
counted Return
# The family box of the list switched the keyboard to Persian: the scanner's digit keys
# now type Persian digits.
for barcode in 6260000000011 6260000000028 6260000000035; do scan "$barcode"; done
shot till-6-scanned-with-customer
counted F4
info_box
counted Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
shot till-7-register
measure "the same sale to a customer picked from the list" 12

key Escape
window invoiceMenu
key End Return
window mainMenu
leave till-8-exit-question till-9-backup-question

expect "the two sales" \
  "SELECT group_concat(Code || ':' || NameF || FamilyF || ':' || ifnull(CodeF, '') || ':' || SumP || ':' || PP || ':' || Rem, ' ') FROM (SELECT * FROM Data_FactKh1 WHERE Type = 3 ORDER BY Code)" \
  "1:::60000:60000:0 2:مریماحمدی:2:60000:60000:0"
expect "their lines" \
  "SELECT group_concat(Code || ':' || N1 || ':' || N4 || ':' || N5, ' ') FROM (SELECT * FROM Data_FactKh2 WHERE Type = 3 AND N1 <> '' ORDER BY Code, R)" \
  "1:دفتر:1:20,000 1:قلم:1:10,000 1:مداد:1:30,000 2:دفتر:1:20,000 2:قلم:1:10,000 2:مداد:1:30,000"
expect "the stock" "SELECT group_concat(NumberK, ' ') FROM (SELECT * FROM Data_Anbar ORDER BY Code)" "8.0 8.0 8.0"
echo "two sales at the till stored; screenshots in $shots"
