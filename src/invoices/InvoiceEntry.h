#pragma once

#include "books/OpeningBalanceRows.h"
#include "catalogue/Goods.h"
#include "invoices/InvoiceStore.h"

#include <QString>

#include <optional>

namespace bazarnova {

// What a register opens its entry screen for (and, while the settlement of one of its
// invoices is open, Settling).
enum class EntryMode { None = 0, Add = 1, View = 2, Change = 3, Settling = 4 };

namespace EntryTexts {
inline const QString NoParty = QStringLiteral("لطفا اطلاعات بطور کامل وارد نماييد");
inline const QString Incomplete = QStringLiteral("لطفا اطلاعات را بطور كامل پر نماييد");
inline const QString AskCancel = QStringLiteral("آيا از ادامه كار منصرف شده ايد؟");
inline const QString AskPrint = QStringLiteral("آيا ميخواهيد اين اطلاعات را چاپ نماييد؟");
inline const QString AskRemoveLine = MessageTexts::AskDelete;
// A line removed from an invoice that has settlement payments: they are dropped (and
// their cheques go back to the cheque book) when the change is stored.
inline const QString AskDropPayments =
    QStringLiteral("پرداختهاي ثبت شده اين فاكتور با ثبت اين تغيير حذف ميشوند. آيا ادامه ميدهيد؟");
// A return's invoice code that names no invoice of the kind it returns.
inline const QString NoSuchInvoice = QStringLiteral("اين شماره فاكتور معتبر نميباشد");
// The same in a year carried from another: an invoice of that year is returned in its
// own year file (%1 the kind, %2 the code, %3 that year, %4 its file).
inline const QString NotOfThisYear = QStringLiteral(
    "فاكتور %1 با كد %2 در اين سال ثبت نشده است. اگر فاكتور سال %3 است، برگشت آن را در بانک اطلاعاتي همان سال "
    "(%4) ثبت نماييد");
// A goods name typed by hand that the catalogue does not know.
inline const QString UnknownGoods = QStringLiteral("كالايي با اين نام در انبار ثبت نشده است");
// Digits scanned or typed into an empty goods name that are no goods' barcode or code.
inline const QString StoreCashSale = QStringLiteral("ثبت فروش نقدي");
inline const QString UnknownBarcode = QStringLiteral("كالايي با اين بارکد يا کد در انبار ثبت نشده است");
// A scan with every row of the invoice filled and no row more allowed (%1 the rows, %2 the goods).
inline const QString NoRowForScan =
    QStringLiteral("همه %1 رديف فاكتور پر است و رديف ديگري افزوده نميشود؛ كالاي «%2» ثبت نشد");
// A scanner's digits and Enter in the discount box: taken back, nothing discounted.
inline const QString ScanInDiscount =
    QStringLiteral("بارکد در جعبه تخفيف پذيرفته نميشود؛ براي افزودن كالا به جدول برگرديد");
} // namespace EntryTexts

// A real Solar Hijri date, written in full (yyyy/mm/dd), of this year: what the date box
// and Save accept. 1405/12/30 (a common year), 1405/07/31 and 1405/13/45 are refused.
bool isDateOfYear(const QString &date, int year);
// The refusal of a date written in full (no blanks left) that the calendar does not have,
// naming it: 1405/12/30 of a common year, 1405/07/31. Nothing for any other date.
std::optional<QString> impossibleDateText(const QString &date);

// The picked goods on a grid row: its name and the kind's price as the catalogue shows
// them, and its stock on hand for the count check. A purchase takes only the name
// (its prices are typed).
void placeGoods(LineGrid &grid, int row, const GoodsItem &goods);

// Goods scanned (or their code typed) into the empty goods name of a row: where they
// went. With goods not repeated on the invoice, goods already on another row add the
// count to that row; otherwise the row takes them as a pick does, with the count. The
// stock on hand bounds the count of the outgoing kinds as it bounds a typed one: the
// count then becomes the stock (overStock), and goods with nothing in stock take no row.
// A row of -1 is none free: the goods are only counted on a row of their own, if any.
struct ScanPlacement {
    int row = -1;            // the row that took the goods; -1: none did
    bool addedToRow = false; // counted on an earlier row of the same goods
    bool overStock = false;  // the kind's stock message is due
};
ScanPlacement placeScannedGoods(LineGrid &grid, int row, const GoodsItem &goods, Quantity count, bool goodsRepeatable);

// The amount boxes of an open invoice, as numbers: the screen only shows them.
class InvoiceAmounts {
public:
    InvoiceAmounts() = default;
    explicit InvoiceAmounts(const InvoiceHeader &header);

    Quantity count() const { return m_count; }
    qint64 total() const { return m_total; }
    qint64 paid() const { return m_paid; }
    qint64 remainder() const { return m_remainder; }

    // After a line was completed or removed: the count and the plain sum of the line
    // totals. The rows left out because a value is not a number are returned, so that
    // the screen can say so once a row.
    Outcome<QList<int>> sumLines(const LineGrid &grid);
    // The discount step (an empty discount counts 0): the total after discount.
    Status applyDiscount(const LineGrid &grid, const QString &discount, bool discountIsAmount);
    // The total after discount with the VAT the store adds to it (when the shop keeps VAT
    // and its prices are without it); the remainder follows.
    void setTotalWithVat(qint64 total);
    // The paid (or received) amount; the remainder follows when the total covers it,
    // otherwise it keeps what it showed.
    void setPaid(qint64 paid);
    // Payments recorded since the invoice was entered also lower its remainder.
    void setSettled(qint64 settled);
    qint64 settled() const { return m_settled; }

private:
    void updateRemainder();

    Quantity m_count;
    qint64 m_total = 0;
    qint64 m_paid = 0;
    qint64 m_settled = 0;
    qint64 m_remainder = 0;
};

// The boxes Save reads, as typed.
struct SaveFields {
    QString name;
    QString family;
    QString date;
    QString paid;
    QString discount;
};

// What Save finds wrong, in the order it checks; nothing when the invoice may be stored.
// The total is the total after discount; a paid amount that is not a number or lies
// beyond the stored range is refused with the amount's own message. The paid amount and
// the payments recorded since (settled) may not pass the total: no remainder below 0.
// A cash sale received in full leaves nothing owed: it needs no party (partyRequired false).
enum class SaveProblem { NoParty, Incomplete, BadAmount, OverPayment };
std::optional<SaveProblem> checkSave(const SaveFields &fields, qint64 total, int currentYear, qint64 settled = 0,
                                     bool partyRequired = true);
QString saveProblemText(InvoiceKind kind, SaveProblem problem, const SaveFields &fields);

// What a return says when the code it was given names no invoice of the kind it returns
// (returned) in this year; from: the year this one was carried from, if any.
QString noSuchOriginalText(InvoiceKind returned, const QString &code, const std::optional<CarriedFromRow> &from);

} // namespace bazarnova
