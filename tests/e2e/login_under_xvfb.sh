#!/usr/bin/env bash
# Starts the real program on a real X server (Xvfb) as a new installation, logs in as
# "مدير" by typing on the keyboard, walks the menus, opens the sales register and a new
# sale, the settings and users screens, takes a screenshot of each, and leaves through
# the exit entry.
# Usage: login_under_xvfb.sh <bazarnova executable> <screenshot folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  program=$1
  shots=$2
  for tool in xvfb-run xdotool xwd xwdtopnm pnmtopng; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/config/Bazarnova" "$shots"
  # The installer's setting: the first account's password.
  printf '[Install]\nInitialPassword=secret\n' > "$work/config/Bazarnova/Bazarnova.conf"
  export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  unset QT_QPA_PLATFORM
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside "$program" "$shots" "$work"
fi

program=$2
shots=$3
work=$4

shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png"; }
# Waits until a window of that name is visible, then gives it the keyboard.
window() {
  local id=""
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window named $1"; exit 1; }
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.4
}
key() { xdotool key --delay 60 "$@"; sleep 0.3; }

"$program" --database-folder "$work/db" > "$work/program.log" 2>&1 &
pid=$!

window "ورود به برنامه"
shot e2e-1-login
# The user name box types Persian whatever the keyboard: l n D v are م د ي ر.
xdotool type --delay 80 "lnDv"
key Return
xdotool type --delay 80 "secret"
key Return

window mainMenu
shot e2e-2-main-menu
key Return                      # فاکتور
window invoiceMenu
shot e2e-3-invoice-menu
key Home Down Down Return       # فروش
window "فاكتورهاي فروش"
shot e2e-3a-sales-register
key Insert                      # a new sale
window "افزودن فاكتورفروش"
key Return Return               # number, date
xdotool type --delay 80 "Ali"
key Return
xdotool type --delay 80 "Rezaei"
shot e2e-3b-sales-entry
key Escape                      # give up the new sale?
window "اخطار"
key Return                      # yes
window "فاكتورهاي فروش"
key Escape
window invoiceMenu
key End Return                  # بازگشت
window mainMenu
key Home Down Down Down Down Down Return   # ساير امکانات
window facilitiesMenu
shot e2e-4-facilities-menu
key Return                      # تنظيمات
window "تنظيمات"
shot e2e-5-settings
key Escape
window facilitiesMenu
key Home Down Down Down Return  # رمز گذاري
window "رمز گذاري"
shot e2e-6-users
key Escape
window facilitiesMenu
key End Return
window mainMenu
key End Return                  # خروج
window "اخطار"
shot e2e-7-exit-question
key Return                      # yes, leave
sleep 1                         # the same box comes back with the backup question
window "اخطار"
shot e2e-8-backup-question
key Escape                      # no backup

for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end"; cat "$work/program.log"; kill "$pid"; exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "the program ended with $status"; cat "$work/program.log"; exit 1; }
[ -f "$work/db/$(ls "$work/db" | grep -m1 '\.sqlite$')" ] || { echo "no year file made"; exit 1; }
echo "logged in, walked the menus and left; screenshots in $shots"
