#!/usr/bin/env bash
# The first day of a shop, on the real program under Xvfb with a window manager, by the
# keyboard alone: a new installation asks for its first password (typed after Alt+Shift
# switched the keyboard to Persian: it must still be stored in Latin letters, or the
# login after it fails), gets a goods group and two goods (one named with Persian and
# Latin keys, "سیب 100%"), buys them in from a seller typed by hand, records an expense
# whose date is typed with its slashes, sells some of both to a customer "O'Brien" made
# from the sale (the family name pasted from the clipboard), previews the invoice and
# saves it as PDF, then sells 20 scanned goods at scanner speed into a grid of 15 rows,
# and leaves. The year file must then hold the stock, the prices, the expense and both
# sales as made, and the PDF the names exactly as typed.
# Usage: first_day_under_xvfb.sh <bazarnova executable> <screenshot folder>
extra_tools="sqlite3 xclip pdftotext uconv"
initial_password=                 # asked for at the first start
window_manager=openbox
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

rm -f "$shots/first-day-sale.pdf"   # a PDF of an earlier run would make the save dialog ask
start_program
window "نصب برنامه"
key alt+shift                   # the keyboard to Persian: a password box types Latin all the same
typed "secret"
key Return
typed "secret"
shot first-day-0-first-password
key Return
gone "نصب برنامه"
log_in first-day-1-login

# The catalogue: a group and two goods; then 30 and 5 of them bought in from a seller
# typed by hand, paid in full.
make_catalogue first-day
buy_in first-day 30
key End Return                  # back to the main menu
window mainMenu

# An expense of 250,000 on the last day of Azar, its date typed whole with its slashes.
key Home Down Down Return       # چک و هزينه
window chequeExpenseMenu
key Home Down Return            # هزينه
window "هزينه ها"
key Insert
window "افزودن"
typed "1405/09/30"
key Return
typed "250000"
key Return
typed "fvr"                     # برق, on the Persian layout of the description box
shot first-day-4a-expense
key Return                      # stored
gone "افزودن"
window "هزينه ها"
key Escape
window chequeExpenseMenu
key End Return
window mainMenu
key Home Return                 # فاکتور
window invoiceMenu

# The sale: 3 دفتر and 2 سیب 100% at the prices the purchase set, to a customer "O'Brien
# Smith" added from the sale's customer list; the family name comes from the clipboard.
printf 'Smith' | xclip -selection clipboard
key Home Down Down Return       # فروش
window "فاكتورهاي فروش"
key Insert
window "افزودن فاكتورفروش"
key Return Return               # number, date
key Return                      # an empty name: the customers
window "مشتري"
key Insert
window "افزودن"
key alt+shift                   # the name box switched to Persian: to Latin
typed "O'Brien"
key Return
key ctrl+v                      # the family name from the clipboard
shot first-day-5a-customer
key Return Return Return Return Return   # family, mobile, telephone, bank, address: stored
gone "افزودن"
window "مشتري"
key Return                      # the new customer picked
gone "مشتري"
window "افزودن فاكتورفروش"
key Return                      # the description: on to the grid
sell_two_lines first-day-5-sale
key F2
key Return Return
info_box
key Return
window "اخطار"                  # print it?
key Return                      # yes: the A5 invoice in the preview
window "پيش نمايش"
sleep 1
shot first-day-5b-preview
key ctrl+s                      # save as PDF
window "ذخيره به صورت PDF"
sleep 2                         # the folder view fills in
shot first-day-5c-save-dialog
typed "$shots/first-day-sale.pdf"
key Return
gone "ذخيره به صورت PDF"
window "پيش نمايش"
key Escape
gone "پيش نمايش"
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"

# A cash sale at the till: F4 starts it on the first goods, 20 scans of the goods code 1
# at a scanner's speed (5 ms a character, then Enter) fill the 15 rows and add five more,
# and F4 stores it received in full.
key F4
window "افزودن فاكتورفروش"
for _ in $(seq 20); do xdotool type --delay 5 "1"; xdotool key Return; sleep 0.3; done
shot first-day-5d-scanned
key F4
info_box
key Return
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"
key Escape
window invoiceMenu
key End Return
window mainMenu
leave first-day-6-exit-question first-day-7-backup-question

# What the day left in the year file.
expect "goods: stock, purchase price, sale price" \
  "SELECT group_concat(Name || ':' || NumberK || ':' || PKH || ':' || PriceView, ' ') FROM (SELECT * FROM Data_Anbar ORDER BY Code)" \
  "دفتر:7.0:15000:20,000 سیب 100%:3.0:7500:10,000"
expect "the purchase" "SELECT NameF || ' ' || FamilyF || ':' || SumP || ':' || PP || ':' || Rem FROM Data_FactKh1 WHERE Type = 1" \
  "علی رضایی:487500:487500:0"
expect "the expense" "SELECT DDate || ':' || Price || ':' || Sharh FROM Hazeneh" "1405/09/30:250000:برق"
expect "the sale" "SELECT NameF || ' ' || FamilyF || ':' || SumP || ':' || MainSum FROM Data_FactKh1 WHERE Type = 3 ORDER BY Code LIMIT 1" \
  "O'Brien Smith:80000:60000"
expect "the scanned sale: every scan a line of one دفتر, no discount" \
  "SELECT H.SumP || ':' || H.PP || ':' || (H.DT + 0) || ':' || count(*) || ':' || sum(L.N1 = 'دفتر' AND L.N4 + 0 = 1) FROM Data_FactKh1 H JOIN Data_FactKh2 L ON L.Type = H.Type AND L.Code = H.Code WHERE L.N1 <> '' AND H.Type = 3 AND H.Code = (SELECT max(Code) FROM Data_FactKh1 WHERE Type = 3)" \
  "400000:400000:0:20:20"
# The saved invoice, as pdftotext reads it back: the letters' shaped forms normalised
# (NFKC) and its direction marks dropped. Runs of one direction read back exactly; a
# line that mixes directions comes back with its neutrals and numbers reordered
# ("سیب %100"), so such a text is checked as its runs on one line.
[ -s "$shots/first-day-sale.pdf" ] || { echo "no PDF saved"; exit 1; }
pdftotext -layout "$shots/first-day-sale.pdf" - | uconv -x '::NFKC; [:Bidi_Control:] > ;' > "$shots/first-day-sale.txt"
in_pdf() {
  local line
  line=$(grep -F -- "$1" "$shots/first-day-sale.txt") || { echo "the PDF lacks [$1]:"; cat "$shots/first-day-sale.txt"; exit 1; }
  shift
  for run in "$@"; do
    grep -qF -- "$run" <<< "$line" || { echo "the PDF's line [$line] lacks [$run]"; exit 1; }
  done
}
in_pdf "Smith O'Brien" "نام خريدار"
in_pdf "دفتر" "60,000" "20,000"
in_pdf "سیب" "100" "%" "10,000"
in_pdf "80,000" ":جمع"
echo "a group and two goods made, bought in and one sold; screenshots in $shots"
