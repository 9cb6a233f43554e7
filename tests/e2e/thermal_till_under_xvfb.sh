#!/usr/bin/env bash
# A cash sale by scans on the real program under Xvfb, with the till's thermal printer
# captured by socat on a loopback port 9100: the receipt must arrive as ESC/POS raster
# 384 dots wide, cut, and followed by the drawer's pulse; the year file holds the sale.
# Usage: thermal_till_under_xvfb.sh <bazarnova executable> <screenshot folder>
extra_tools="sqlite3 socat python3"
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

scan() { xdotool type --delay 12 "$1"; xdotool key Return; sleep 0.4; }

start_program
log_in thermal-1-login
leave thermal-2-exit-question thermal-3-backup-question
# The quick sale prints its receipt without asking.
sqlite3 "$year_file" "
  INSERT INTO Group_Anbar (Name) VALUES ('نوشت افزار');
  INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, Barcode) VALUES
    (1, 1, 'دفتر', 'نوشت افزار', 10, 10, 20000, '20,000', 15000, '6260000000011'),
    (2, 2, 'قلم', 'نوشت افزار', 10, 10, 10000, '10,000', 7500, '6260000000028');
  UPDATE Settings SET QuickPrint = 1;"

# The printer: one connection's bytes into a file.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
captured=$work/captured.bin
socat -u TCP-LISTEN:"$port",bind=127.0.0.1,reuseaddr OPEN:"$captured",creat,trunc &
printer_pid=$!
printf '[Till]\nPrinter=tcp://127.0.0.1:%s\nRollWidth=58\nCut=true\nDrawer=true\n' "$port" \
  >> "$work/config/Bazarnova/Bazarnova.conf"

start_program
log_in thermal-4-login-again
to_sales_register
key F4
window "افزودن فاكتورفروش"
for barcode in 6260000000011 6260000000028 6260000000011; do scan "$barcode"; done
shot thermal-5-scanned
key F4
info_box # stored
key Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
key Escape
window invoiceMenu
key End Return
window mainMenu
leave thermal-6-exit-question thermal-7-backup-question
for _ in $(seq 50); do kill -0 "$printer_pid" 2>/dev/null || break; sleep 0.1; done

expect "the cash sale" \
  "SELECT group_concat(Code || ':' || SumP || ':' || PP, ' ') FROM Data_FactKh1 WHERE Type = 3" "1:50000:50000"
python3 - "$captured" "$shots/thermal-8-receipt.pgm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
assert data.startswith(b'\x1b\x40'), 'no ESC @ at the start'
at, rows, width = 2, [], None
while data[at:at + 4] == b'\x1d\x76\x30\x00':
    w = data[at + 4] | data[at + 5] << 8
    h = data[at + 6] | data[at + 7] << 8
    width = w
    at += 8
    for y in range(h):
        rows.append(data[at + y * w:at + (y + 1) * w])
    at += w * h
tail = data[at:]
assert width == 48, 'raster %s bytes wide, not 48 (384 dots)' % width
assert tail == b'\x1d\x56\x42\x40' + b'\x1b\x70\x00\x19\xfa', 'after the raster: %r' % tail
black = sum(bin(b).count('1') for r in rows for b in r)
assert black > len(rows) * 384 // 100, 'a blank receipt'
with open(sys.argv[2], 'wb') as out:
    out.write(b'P4\n384 %d\n' % len(rows))
    out.write(b''.join(rows))
print('receipt: %d dot rows, %d black dots, cut, drawer pulse' % (len(rows), black))
PY
pnmtopng "$shots/thermal-8-receipt.pgm" > "$shots/thermal-8-receipt.png" && rm "$shots/thermal-8-receipt.pgm"
echo "a cash sale printed on the captured thermal printer and opened the drawer; screenshots in $shots"
