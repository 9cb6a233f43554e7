# Shared by the end-to-end scripts that keep a shop by the keyboard: sourced after
# xvfb_session.sh, whose window, key, typed and shot they use. Each names its
# screenshots after the prefix it is given.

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

# In a group's goods list: a new goods at the proposed code, its name typed by the
# command given, at this sale price. Usage: add_goods <price> <command...>
add_goods() {
  local price=$1
  shift
  key Insert
  window "افزودن"
  key Return                      # the proposed code
  "$@"
  key Return Return Return        # the name, no barcode, no minimum stock
  typed "$price"
  key Return                      # stored
  gone "افزودن"
  window "كد گذاري كالا"
}
# "سیب 100%": Persian letters, then Latin after Alt+Shift for the digits and %.
apple_name() {
  typed "sdf "
  key alt+shift
  typed "100%"
  shot "$1-1a-goods-name"
}

# From the main menu and back to it: the group "انبار" and the goods "دفتر" (20,000) and
# "سیب 100%" (10,000); names typed on the Persian layout (h k f h v, n t j v, s d f),
# "100%" after Alt+Shift.
make_catalogue() {
  local prefix=$1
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
  add_goods 20000 typed "ntjv"
  add_goods 10000 apple_name "$prefix"
  shot "$prefix-2-goods"
  key Escape
  window "گروه بندي کالا"
  key Escape
  window facilitiesMenu
  key End Return
  window mainMenu
}

# From the main menu to the sales register.
to_sales_register() {
  key Home Return                 # فاکتور
  window invoiceMenu
  key Home Down Down Return       # فروش
  window "فاكتورهاي فروش"
}

# From the main menu to the invoice menu: a purchase of 10 دفتر (or as many as given) at
# 15,000 to sell at 20,000 and 5 سیب 100% at 7,500 to sell at 10,000, from the seller
# "علی رضایی" typed by hand (u g d, v q h d d), paid in full.
# Usage: buy_in <screenshot prefix> [count of دفتر]
buy_in() {
  local prefix=$1 notebooks=${2:-10}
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
  typed "$notebooks"; key Return; typed "15000"; key Return; typed "20000"; key Return
  key Return
  pick_goods 2
  window "افزودن فاكتور خريد"
  typed "5"; key Return; typed "7500"; key Return; typed "10000"; key Return
  shot "$prefix-3-purchase"
  key F2                          # to the discount
  key Return Return               # the whole total proposed as paid; stored
  info_box
  key Return
  gone "افزودن فاكتور خريد"
  window "فاكتورهاي خريد"
  shot "$prefix-4-purchases"
  key Escape
  window invoiceMenu
}

# On a sale's first goods name: 3 دفتر and 2 سیب 100% at the prices the purchase set,
# shot as the given name before the sale is stored.
sell_two_lines() {
  key Return                      # an empty goods name: the picker
  pick_goods 1
  window "افزودن فاكتورفروش"
  typed "3"; key Return; key Return
  key Return
  pick_goods 2
  window "افزودن فاكتورفروش"
  typed "2"; key Return; key Return
  shot "$1"
}
