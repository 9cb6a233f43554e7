#include "invoices/ui/EntryDescription.h"

namespace bazarnova {

namespace {

const QString Received = QStringLiteral("مبلغ دريافت شده:");
const QString Paid = QStringLiteral("مبلغ پرداخت شده:");
const QString Creditor = QStringLiteral("بستانكار:");
const QString Debtor = QStringLiteral("بدهكار:");
const QString Remove = QStringLiteral("حذف");
const QString Number = QStringLiteral("شماره فاكتور:");
const QString LookUp = QStringLiteral("جستجو براي كد فاكتور:");

QList<GridColumn> columnsWithPrices(const QList<GridColumn> &prices)
{
    QList<GridColumn> columns{{GridField::Row, QStringLiteral("رديف"), 50},
                              {GridField::Name, QStringLiteral("نام كالا(براي ادامه اينتربزنيد)"), 0},
                              {GridField::Count, QStringLiteral("تعداد/کيلو"), 90}};
    columns += prices;
    columns += GridColumn{GridField::Total, QStringLiteral("قيمت كل(ريال)"), 140};
    return columns;
}

// A line of one price: name, count, price, then the next row; Ctrl back from the name
// to the line total of the row above.
LineGridPolicy onePriceGrid(GridField price)
{
    LineGridPolicy grid;
    grid.columns = columnsWithPrices({{price, QStringLiteral("مبلغ"), 120}});
    return grid;
}

// A purchase line: the count and both prices are typed. Enter passes over a filled count
// and a filled purchase price (a price of 0 completes the line at once when the sale
// price is there); the last row keeps the cursor. Ctrl goes back to the row number, and
// from there to the sale price of the row above.
LineGridPolicy purchaseGrid()
{
    LineGridPolicy grid;
    grid.columns = columnsWithPrices({{GridField::PurchasePrice, QStringLiteral("قيمت خريد"), 110},
                                      {GridField::SalePrice, QStringLiteral("قيمت فروش"), 110}});
    grid.passedWhenFilled = {GridField::Count, GridField::PurchasePrice};
    grid.zeroPassesOn = GridField::PurchasePrice;
    grid.staysOnLastRow = true;
    grid.firstColumnBack = GridField::Row;
    grid.backIntoRowAbove = GridField::SalePrice;
    return grid;
}

// A purchase return line: name, count, unit price (the goods' purchase price). Its count
// is checked against the stock when the line is completed, finished lines too, and a
// count set back leaves the cursor on the price. Ctrl goes back as on a purchase.
LineGridPolicy purchaseReturnGrid()
{
    LineGridPolicy grid = onePriceGrid(GridField::PurchasePrice);
    grid.firstColumnBack = GridField::Row;
    grid.backIntoRowAbove = GridField::PurchasePrice;
    grid.stockCheckedOnCount = false;
    grid.afterStockRefusal = GridField::PurchasePrice;
    return grid;
}

} // namespace

const EntryDescription &entryDescriptionOf(InvoiceKind kind)
{
    static const EntryDescription sale{.kind = InvoiceKind::Sale,
                                       .addTitle = QStringLiteral("افزودن فاكتورفروش"),
                                       .changeTitle = QStringLiteral("اصلاح فاكتور فروش"),
                                       .viewTitle = QStringLiteral("مشاهده فاكتورفروش"),
                                       .paidCaption = Received,
                                       .remainderCaption = Creditor,
                                       .removeCommand = Remove,
                                       .numberCaption = Number,
                                       .grid = onePriceGrid(GridField::SalePrice),
                                       .offersPrint = true,
                                       .storesCashSale = true};
    static const EntryDescription saleReturn{.kind = InvoiceKind::SaleReturn,
                                             .addTitle = QStringLiteral("افزودن فاكتور  برگشت ازفروش"),
                                             .changeTitle = QStringLiteral("اصلاح فاكتور  برگشت ازفروش"),
                                             .viewTitle = QStringLiteral("مشاهده فاكتور برگشت ازفروش"),
                                             .paidCaption = Paid,
                                             .remainderCaption = Debtor,
                                             .removeCommand = Remove,
                                             .numberCaption = LookUp,
                                             .looksUpInChange = true,
                                             .grid = onePriceGrid(GridField::SalePrice),
                                             .plainDate = true};
    static const EntryDescription purchase{.kind = InvoiceKind::Purchase,
                                           .addTitle = QStringLiteral("افزودن فاكتور خريد"),
                                           .changeTitle = QStringLiteral("اصلاح فاكتور خريد"),
                                           .viewTitle = QStringLiteral("مشاهده فاكتور خريد"),
                                           .paidCaption = Paid,
                                           .remainderCaption = Debtor,
                                           .removeCommand = QStringLiteral("حذف جزئيات فاكتور"),
                                           .numberCaption = Number,
                                           .grid = purchaseGrid(),
                                           .plainDate = true,
                                           .typesFarsi = true,
                                           .keepsUnknownGoods = true};
    static const EntryDescription purchaseReturn{.kind = InvoiceKind::PurchaseReturn,
                                                 .addTitle = QStringLiteral("افزودن فاكتور برگشت از خريد"),
                                                 .changeTitle = QStringLiteral("اصلاح فاكتور برگشت ازخريد"),
                                                 .viewTitle = QStringLiteral("مشاهده فاكتوربرگشت ازخريد"),
                                                 .paidCaption = QStringLiteral("مبلغ دريافتي:"),
                                                 .remainderCaption = Creditor,
                                                 .removeCommand = Remove,
                                                 .numberCaption = LookUp,
                                                 .grid = purchaseReturnGrid(),
                                                 .plainDate = true};
    return byKind(kind, purchase, purchaseReturn, sale, saleReturn);
}

LineGridPolicy gridPolicyOf(InvoiceKind kind, bool namesTyped)
{
    LineGridPolicy grid = entryDescriptionOf(kind).grid;
    grid.namesTyped = namesTyped;
    return grid;
}

} // namespace bazarnova
