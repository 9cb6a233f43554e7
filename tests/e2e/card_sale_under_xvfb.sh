#!/usr/bin/env bash
# Card payments at the till, on the real program under Xvfb with the fake terminal on a
# loopback port: a sale paid half in cash and half by card, and a sale paid all by card,
# by keys, the key presses from the sales register to the stored invoice counted (the
# scans aside; each typed digit counts). The year file must then hold both sales with
# their card payments, each tied to the terminal's approval, and the terminal must have
# seen each amount once.
# Usage: card_sale_under_xvfb.sh <bazarnova executable> <screenshot folder>
# From the environment: FAKE_TERMINAL, the fake terminal program.
extra_tools=sqlite3
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

presses=0
counted() { presses=$((presses + $#)); key "$@"; }
counted_typing() { presses=$((presses + ${#1})); typed "$1"; }
scan() { xdotool type --delay 12 "$1"; xdotool key Return; sleep 0.4; }
measure() {
  local what=$1 most=$2
  echo "$what: $presses key presses besides the scans (at most $most)"
  [ "$presses" -le "$most" ] || { echo "too many key presses for $what"; exit 1; }
  presses=0
}

"$FAKE_TERMINAL" --tcp 0 --mode approve --delay 300 > "$work/terminal.log" 2>&1 &
terminal_pid=$!
trap 'kill $terminal_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q '^PORT ' "$work/terminal.log" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^PORT //p' "$work/terminal.log")
[ -n "$port" ] || { echo "the fake terminal did not start"; exit 1; }
printf '[Terminal]\nDriver=tcp\nEndpoint=127.0.0.1:%s\nTimeout=20\n' "$port" >> "$work/config/Bazarnova/Bazarnova.conf"

start_program
log_in card-1-login
leave card-2-exit-question card-3-backup-question
sqlite3 "$year_file" "
  INSERT INTO Group_Anbar (Name) VALUES ('نوشت افزار');
  INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, Barcode) VALUES
    (1, 1, 'دفتر', 'نوشت افزار', 10, 10, 20000, '20,000', 15000, '6260000000011'),
    (2, 2, 'قلم', 'نوشت افزار', 10, 10, 10000, '10,000', 7500, '6260000000028'),
    (3, 3, 'مداد', 'نوشت افزار', 10, 10, 30000, '30,000', 22500, '6260000000035');"

start_program
log_in card-4-login-again
to_sales_register

# Half in cash, half by card: F4 starts the sale on the first goods; F6 the tender, whose
# cash box proposes the whole total; 30000 typed over it, Enter proposes the rest for the
# card, Enter sends it to the terminal, whose approval stores the sale.
counted F4
window "افزودن فاكتورفروش"
for barcode in 6260000000011 6260000000028 6260000000035; do scan "$barcode"; done
counted F6
window "پرداخت"
counted_typing 30000
counted Return
shot card-5-tender-card-proposed
counted Return
info_box                        # stored
shot card-6-stored
counted Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
measure "a sale half in cash, half by card" 10

# All by card: F6, then F7 sends the whole total to the terminal.
counted F4
window "افزودن فاكتورفروش"
for barcode in 6260000000011 6260000000028; do scan "$barcode"; done
counted F6
window "پرداخت"
counted F7
info_box
counted Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
shot card-7-register
measure "a sale all by card (the quick cash sale takes 3)" 5

key Escape
window invoiceMenu
key End Return
window mainMenu
leave card-8-exit-question card-9-backup-question

expect "the two sales" \
  "SELECT group_concat(Code || ':' || SumP || ':' || PP || ':' || Rem, ' ') FROM (SELECT * FROM Data_FactKh1 WHERE Type = 3 ORDER BY Code)" \
  "1:60000:30000:0 2:30000:0:0"
expect "their card payments" \
  "SELECT group_concat(Code || ':' || TypeDP || ':' || Priced, ' ') FROM (SELECT * FROM Tasvehesab ORDER BY Code)" \
  "1:كارتخوان:30000 2:كارتخوان:30000"
expect "each tied to its approval" \
  "SELECT group_concat(R || ':' || TpState || ':' || Code || ':' || TpPay || ':' || TpAmount, ' ') FROM TerminalPayments" \
  "1:2:1:1:30000 2:2:2:1:30000"
requests=$(grep -c '^SALE ' "$work/terminal.log" || true)
[ "$requests" = 2 ] || { echo "the terminal saw $requests amounts, not 2"; exit 1; }
echo "two sales paid by card through the terminal; screenshots in $shots"
