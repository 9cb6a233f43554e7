#!/usr/bin/env bash
# A year's end on the real program under Xvfb, by the keyboard alone, its clock set by
# libfaketime: in Esfand 1405 a customer buys 80,000 on credit, pays 10,000 with the sale
# and a cheque of 30,000 in settlement, so that 40,000 and the cheque are still out; the
# program started in Farvardin 1406 makes that year's file from 1405's, carrying both;
# the carried cheque bounces, and the debtors' statement shows the customer owing
# 70,000. The 1406 file must hold the opening balance, the cheque bounced and that
# statement.
# Usage: year_end_under_xvfb.sh <bazarnova executable> <screenshot folder>
extra_tools="sqlite3 faketime"
window_manager=openbox
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/shop_by_keys.sh"

# The program's clock: a day of 1405's last month, then one of 1406's first.
clock="2027-03-10 10:00:00"      # 1405/12/19
# Qt's timers keep the real monotonic clock.
start_program() {
  FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$clock" "$program" "${folder_option[@]}" > "$program_log" 2>&1 &
  pid=$!
}

# A new installation's 1405 file, then the goods and the customer "علی رضایی".
start_program
log_in year-end-1-login
leave year-end-2-exit-question year-end-3-backup-question
year_file=$database_folder/1405.sqlite
sqlite3 "$year_file" "
  INSERT INTO Group_Anbar (Name) VALUES ('نوشت افزار');
  INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, Barcode) VALUES
    (1, 1, 'دفتر', 'نوشت افزار', 10, 10, 20000, '20,000', 15000, '6260000000011');
  INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علی', 'رضایی');"

# The sale of 4 دفتر (80,000) to the customer picked from the list, 10,000 of it paid.
start_program
log_in year-end-4-login
to_sales_register
key Insert
window "افزودن فاكتورفروش"
key Return Return               # number, date
key Return                      # an empty name: the customers
window "مشتري"
key Return Return               # from the family box to the list; the one customer picked
gone "مشتري"
window "افزودن فاكتورفروش"
key Return                      # the description: on to the grid
key Return                      # an empty goods name: the picker
pick_goods 1
window "افزودن فاكتورفروش"
typed "4"; key Return; key Return
key F2                          # to the discount
key Return                      # none: on to the amount received, the total proposed
typed "10000"
shot year-end-5-sale
key Return                      # stored
info_box
key Return
window "اخطار"                  # print it?
key Escape                      # no
gone "افزودن فاكتورفروش"
window "فاكتورهاي فروش"

# Its settlement: a cheque of 30,000 received from the customer, added in the cheque
# register the settlement opens and picked there.
key F5
window "تسويه حساب"
key Insert
window "دريافت براي تسويه حساب"
key Tab space                   # from cash to cheque
window "كل چك ها"
key Insert
window "افزودن"
key Down                        # issued to received
key Return
typed "ugd vqhdd"               # علی رضایی, on the owner box's Persian layout
key Return Return               # the date: today
typed "123456"
key Return
typed "30000"
key Return
shot year-end-6-cheque
key Return                      # no description: stored
gone "افزودن"
window "كل چك ها"
key Return                      # the new cheque picked
gone "كل چك ها"
window "تسويه حساب"
sleep 2                         # it paints late once the dialogs over it close
shot year-end-7-settlement
key Escape
gone "تسويه حساب"
window "فاكتورهاي فروش"
key Escape
window invoiceMenu
key End Return
window mainMenu
leave year-end-8-exit-question year-end-9-backup-question
year_file=$database_folder/1405.sqlite
expect "the sale in 1405: customer, day, total, paid, left" \
  "SELECT CodeF || ':' || DateS || ':' || SumP || ':' || PP || ':' || Rem FROM Data_FactKh1 WHERE Type = 3" \
  "1:1405/12/19:80000:10000:40000"
expect "the cheque in 1405: received, due, open, settling the sale" \
  "SELECT TypeCh || ':' || NumCh || ':' || DateChD || ':' || Priced || ':' || State || ':' || Code_Fact FROM CheckBank" \
  "وارده:123456:1405/12/19:30000:0:1"

# Farvardin 1406: the program makes the year's file from 1405's at its start.
clock="2027-03-25 10:00:00"      # 1406/01/05
start_program
log_in year-end-10-login-1406
leave year-end-11-exit-question year-end-12-backup-question
year_file=$database_folder/1406.sqlite
[ -f "$year_file" ] || { echo "no 1406 file made: $(ls "$database_folder")"; exit 1; }
expect "the customer's opening balance carried: party, total, paid, left, from the sale" \
  "SELECT Type || ':' || CodeF || ':' || NameF || ' ' || FamilyF || ':' || SumP || ':' || PP || ':' || Rem || ':' || Invoices FROM OpeningBalances" \
  "13:1:علی رضایی:40000:0:40000:3:1"
expect "the cheque carried, still open, tied to the opening balance" \
  "SELECT NumCh || ':' || Priced || ':' || State || ':' || C.Type || ':' || C.Sign FROM CheckBank JOIN CarriedCheques C ON C.Cheque = CheckBank.R" \
  "123456:30000:0:13:1"

start_program
log_in year-end-13-login-again

# The carried cheque bounces, on the day.
key Home Down Down Return       # چک و هزينه
window chequeExpenseMenu
key Home Return                 # چک
window "چك"
key Down Down Down Return       # كل چك ها
window "كل چك ها"
shot year-end-14-carried-cheque
key F7                          # برگشت خورد
window "برگشت خورد"
key Return Return               # today, no note: stored
gone "برگشت خورد"
window "كل چك ها"
shot year-end-15-bounced
key Escape
window "چك"
key Escape
window chequeExpenseMenu
key End Return
window mainMenu

# The debtors' statement.
key Home Down Down Down Return  # گزارش
window reportMenu
key Home Down Return            # حساب مشتري
window "وضعيت صورتحساب مشتريان"
key Return                      # بدهكارند
window "ليست مشترياني كه بدهكارند"
shot year-end-16-debtors
key Escape
window "وضعيت صورتحساب مشتريان"
key Escape
window reportMenu
key End Return
window mainMenu
leave year-end-17-exit-question year-end-18-backup-question
year_file=$database_folder/1406.sqlite

expect "the opening balance: what the bounced cheque left owed" "SELECT Rem FROM OpeningBalances" "70000"
expect "the carried cheque, bounced in 1406" \
  "SELECT NumCh || ':' || Priced || ':' || State || ':' || StateDate FROM CheckBank" "123456:30000:3:1406/01/05"
expect "the debtors' statement: the remainder and the bounced cheque" \
  "SELECT Code || ':' || Name || ' ' || Family || ':' || Rem FROM Sorathesab" "1:علی رضایی:70000"
echo "a debt and a cheque carried into 1406, the cheque bounced there and owed; screenshots in $shots"
