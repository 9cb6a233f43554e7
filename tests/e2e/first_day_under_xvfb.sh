#!/usr/bin/env bash
# The first day of a shop, on the real program under Xvfb, by the keyboard alone: a new
# installation gets a goods group and two goods, buys them in from a seller typed by
# hand, sells some of one, and leaves. The year file must then hold the stock and the
# prices that the purchase and the sale made.
# Usage: first_day_under_xvfb.sh <bazarnova executable> <screenshot folder>
extra_tools=sqlite3
source "$(dirname "$0")/xvfb_session.sh"

# The goods picker of an invoice line: the group, then the goods found by its code.
pick_goods() {
  window "گروه بندي کالا"
  key Return                    # the one group
  window "كد گذاري كالا"
  typed "$1"                    # into the code search box
  key Return Return             # to the list, and picked: both lists close
  gone "كد گذاري كالا"
  gone "گروه بندي کالا"
}

start_program
log_in first-day-1-login

# The catalogue: group "انبار" and goods "دفتر" (20,000) and "قلم" (10,000); names typed
# on the Persian layout (h k f h v, n t j v, r g l).
key Home Down Down Down Down Down Return   # ساير امکانات
window facilitiesMenu
key Home Down Return            # کد گذاري کالا
window "گروه بندي کالا"
key Insert
window "افزودن"
typed "hkfhv"
key Return
gone "افزودن"
window "گروه بندي کالا"
key Return                      # the new group's goods
window "كد گذاري كالا"
for goods in "ntjv 20000" "rgl 10000"; do
  set -- $goods
  key Insert
  window "افزودن"
  key Return                    # the proposed code
  typed "$1"
  key Return Return             # the name, no barcode
  typed "$2"
  key Return                    # stored
  gone "افزودن"
  window "كد گذاري كالا"
done
shot first-day-2-goods
key Escape
window "گروه بندي کالا"
key Escape
window facilitiesMenu
key End Return
window mainMenu

# The purchase: 10 دفتر at 15,000 to sell at 20,000, 5 قلم at 7,500 to sell at 10,000,
# from the seller "علی رضایی" typed by hand (u g d, v q h d d), paid in full.
key Home Return                 # فاکتور
window invoiceMenu
key Home Return                 # خريد
window "فاكتورهاي خريد"
key Insert
window "افزودن فاكتور خريد"
key Return Return               # number, date
typed "ugd"
key Return
typed "vqhdd"
key Return Return               # family, description: on to the grid
key Return                      # an empty goods name: the picker
pick_goods 1
window "افزودن فاكتور خريد"
typed "10"; key Return; typed "15000"; key Return; typed "20000"; key Return
key Return
pick_goods 2
window "افزودن فاكتور خريد"
typed "5"; key Return; typed "7500"; key Return; typed "10000"; key Return
shot first-day-3-purchase
key F2                          # to the discount
key Return Return               # the whole total proposed as paid; stored
info_box
key Return
gone "افزودن فاكتور خريد"
window "فاكتورهاي خريد"
shot first-day-4-purchases
key Escape
window invoiceMenu

# The sale: 3 دفتر at the price the purchase set, to a customer typed by hand.
key Home Down Down Return       # فروش
window "فاكتورهاي فروش"
key Insert
window "افزودن فاكتورفروش"
key Return Return
key alt+shift                   # the program's layout is Persian since the seller: to Latin
typed "Ali"
key Return
typed "Rezaei"
key Return Return
key Return
pick_goods 1
window "افزودن فاكتورفروش"
typed "3"; key Return; key Return
shot first-day-5-sale
key F2
key Return Return
info_box
key Return
window "اخطار"                  # print it?
key Escape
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
  "دفتر:7.0:15000:20,000 قلم:5.0:7500:10,000"
expect "the purchase" "SELECT NameF || ' ' || FamilyF || ':' || SumP || ':' || PP || ':' || Rem FROM Data_FactKh1 WHERE Type = 1" \
  "علی رضایی:187500:187500:0"
expect "the sale" "SELECT NameF || ' ' || FamilyF || ':' || SumP || ':' || MainSum FROM Data_FactKh1 WHERE Type = 3" \
  "Ali Rezaei:60000:45000"
echo "a group and two goods made, bought in and one sold; screenshots in $shots"
