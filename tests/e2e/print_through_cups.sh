#!/usr/bin/env bash
# Printing through CUPS as a shop's computer does it: a CUPS server of the test's own
# (its own folders and socket, so the machine's printers and default stay as they are)
# with a CUPS-PDF queue made the way Debian makes its "PDF" printer, set as the default.
# The driver prints a sale through the program's own printing and checks the PDF files
# the queue writes. Installs nothing; skips (77) when CUPS or CUPS-PDF is missing or
# the server cannot run here.
# Usage: print_through_cups.sh <print_through_cups driver> <output folder>
set -euo pipefail
driver=$1
shots=$2
skip() { echo "SKIPPED: $*"; exit 77; }

cupsd=/usr/sbin/cupsd
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for tool in "$cupsd" lpadmin lpstat pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
[ -e "$backend" ] && [ -e "$ppd" ] || skip "CUPS-PDF is not installed (printer-driver-cups-pdf)"
# CUPS runs CUPS-PDF as root only when the server itself is root.
[ "$(id -u)" -eq 0 ] || skip "the CUPS-PDF backend needs a CUPS server run by root"
# CUPS-PDF reads a queue's own settings only from /etc/cups; AppArmor's profile for it
# allows none but the machine's, so its output could not be sent to this test's folder.
if grep -qs '^/usr/lib/cups/backend/cups-pdf (enforce)' /sys/kernel/security/apparmor/profiles; then
  skip "AppArmor confines CUPS-PDF to its own settings and folders"
fi

work=$(mktemp -d)
chmod 755 "$work" # the filters run as lp and read the spooled files
queue=bazarnova-test-$$
settings=/etc/cups/cups-pdf-$queue.conf # what CUPS-PDF reads for a device cups-pdf:/$queue
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$settings"
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/server" "$work/log" "$work/printed" "$shots"
install -d -m 1770 -g lp "$work/tmp" # as CUPS keeps its own: the filters write there
cat > "$work/cups-files.conf" <<EOF
ServerRoot $work/server
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice No
EOF
cat > "$work/cupsd.conf" <<EOF
Listen $work/cups.sock
Browsing Off
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$settings" <<EOF
Out $work/printed
AnonDirName $work/printed
Spool $work/cups-pdf-spool
Log $work/log
Grp root
Label 1
EOF

if ! "$cupsd" -t -c "$work/cupsd.conf" -s "$work/cups-files.conf" > "$work/log/check" 2>&1; then
  cat "$work/log/check"; echo "the server's settings are refused"; exit 1
fi
export CUPS_SERVER=$work/cups.sock
"$cupsd" -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q 'is running' && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null || true
  skip "the test's own CUPS server did not start"
fi

# Clients ask this server only, and take its default: no user's or machine's lpoptions,
# client.conf, LPDEST or PRINTER choose another printer.
export CUPS_SERVERROOT=$work/server HOME=$work/home
unset LPDEST PRINTER
mkdir -p "$HOME"

# The queue as Debian's printer-driver-cups-pdf makes its "PDF" printer, then the default.
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" \
  -o pdftops-renderer-default=pdftocairo -o printer-is-shared=no -o PageSize=A4 2>/dev/null
lpadmin -d "$queue"
lpstat -d | grep -q "$queue" || { echo "the PDF queue is not the default"; exit 1; }

status=0
env BAZARNOVA_TEST_PRINTER="$queue" BAZARNOVA_PRINTED_FOLDER="$work/printed" BAZARNOVA_TEST_OUTPUT="$shots" \
  "$driver" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- CUPS log"; grep -v '^[ID] ' "$work/log/error_log" || true
  echo "--- CUPS-PDF log"; cat "$work"/log/cups-pdf-*_log 2>/dev/null | tail -n 20 || true
fi
exit "$status"
