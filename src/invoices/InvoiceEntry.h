#pragma once

#include "catalogue/Goods.h"
#include "invoices/InvoiceStore.h"

#include <QString>

#include <optional>

namespace bazarnova {

// What a register opens its entry screen for (and, while the settlement of one of its
// invoices is open, Settling).
enum class EntryMode { None = 0, Add = 1, View = 2, Change = 3, Settling = 4 };

namespace SaleTexts {
inline const QString OverStock = QStringLiteral("شما نميتوانيد بيش ازموجودي انباركالا بفروشيد");
inline const QString NoParty = QStringLiteral("لطفا اطلاعات بطور کامل وارد نماييد");
inline const QString Incomplete = QStringLiteral("لطفا اطلاعات را بطور كامل پر نماييد");
inline const QString OverReceipt = QStringLiteral("شما بيش از مبلغ فاكتور نميتوانيد پول دريافت نماييد");
inline const QString AskCancel = QStringLiteral("آيا از ادامه كار منصرف شده ايد؟");
inline const QString AskPrint = QStringLiteral("آيا ميخواهيد اين اطلاعات را چاپ نماييد؟");
inline const QString AskRemoveLine = MessageTexts::AskDelete;
// A goods name typed by hand that the catalogue does not know.
inline const QString UnknownGoods = QStringLiteral("كالايي با اين نام در انبار ثبت نشده است");
} // namespace SaleTexts

// A full ten-character date whose year is this year (what the date box and Save accept).
bool isDateOfYear(const QString &date, int year);

// The remainder box after a total or a paid amount changed: total − paid when the total
// is at least the paid amount; otherwise (or when either is unreadable) it keeps its text.
QString remainderAfter(const QString &total, const QString &paid, const QString &shownRemainder);

// The picked goods on a grid row: its name and price as the catalogue shows them, and
// its stock on hand for the count check. Sales and sale returns take the sale price, a
// purchase return the purchase price; a purchase takes only the name (prices are typed).
void placeGoods(LineGrid &grid, int row, const GoodsItem &goods);

// What Save finds wrong with a sale's header, in the order it checks; nothing when it
// may be stored. The total is the total after discount; a paid amount beyond the stored
// range is refused with the amount message.
enum class SaleProblem { NoParty, Incomplete, BadAmount, OverReceipt };
std::optional<SaleProblem> checkSale(const InvoiceHeader &header, int currentYear);
QString saleProblemText(SaleProblem problem);

// The entry screens' grid totals and discount step, as the boxes show them.
struct GridSums {
    QString count;          // plain decimal
    QString price;          // with separators
    QList<int> unreadable;  // rows left out of the sums ("اشتباه در محاسبه" once each)
};
Outcome<GridSums> gridSums(const LineGrid &grid);
// The total after discount (an empty discount counts 0), with separators.
Outcome<QString> totalAfterDiscount(const LineGrid &grid, const QString &discount, bool discountIsAmount);

} // namespace bazarnova
