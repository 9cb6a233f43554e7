#!/usr/bin/env bash
# Starts the real program on a real X server (Xvfb) as a new installation, logs in as
# "مدير" by typing on the keyboard, walks the menus, opens the sales register and a new
# sale, the settings and users screens, takes a screenshot of each, and leaves through
# the exit entry.
# Usage: login_under_xvfb.sh <bazarnova executable> <screenshot folder>
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_start "$@"
e2e_run_program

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

e2e_expect_exit
[ -n "$(ls "$E2E_DATABASE_FOLDER" | grep -m1 '\.sqlite$')" ] || { echo "no year file made in $E2E_DATABASE_FOLDER"; exit 1; }
echo "logged in, walked the menus and left; screenshots in $E2E_SHOTS"
