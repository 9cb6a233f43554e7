// The checks of a year's books beyond SQLite's structure, run by a backup and a restore.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bazarnova {

// How a cheque names the kind of invoice it settles (CheckBank.Type_Fact), by the
// invoice's Type; empty for a Type that is no kind.
QString storedKindName(int type);

// Each names the invoice, cheque or goods on a line of its own, then what is wrong on
// short lines: the message box does not wrap.
namespace BooksCheckTexts {
inline const QString Unreadable = QStringLiteral("دفاتر خوانده نشد");
inline const QString Invoice = QStringLiteral("فاكتور %1 شماره %2");
inline const QString LinesCount = QStringLiteral("%1: جمع تعداد سطرها %2 است و تعداد فاكتور %3");
inline const QString LinesTotal = QStringLiteral("%1: جمع سطرها %2 است و با مبلغ فاكتور %3 و تخفيف «%4» نمي خواند");
inline const QString UnreadableCount = QStringLiteral("%1: تعداد سطر %2 («%3») عدد نيست");
inline const QString UnreadableTotal = QStringLiteral("%1: مبلغ سطر %2 («%3») عدد نيست");
inline const QString LinesWithoutInvoice = QStringLiteral("%1: سطرهاي آن بدون خود فاكتور مانده است");
inline const QString Remainder =
    QStringLiteral("%1: مانده %2 است و بايد %3 باشد (مبلغ %4، پرداخت نقدي %5، تسويه ها %6)");
inline const QString PaymentsUnreadable = QStringLiteral("%1: تسويه هاي آن خوانده نشد");
inline const QString ChequeMissing = QStringLiteral("%1: چك %2 تسويه رديف %3 در دفتر چك ها نيست");
inline const QString ChequeNotTied = QStringLiteral("%1: چك %2 (شماره %3) تسويه رديف %4 به اين فاكتور بسته نيست");
inline const QString ChequeWithoutPayment = QStringLiteral("چك %1 (شماره %2): به %3 بسته است ولي در تسويه هاي آن نيست");
inline const QString StockNotANumber = QStringLiteral("كالا %1 «%2»: موجودي آن عدد نيست");
inline const QString StockNotAQuantity = QStringLiteral("كالا %1 «%2»: موجودي آن (%3) مقدار درستي نيست");
inline const QString StockBeyondLimit = QStringLiteral("كالا %1 «%2»: موجودي آن (%3) از حد مجاز بيرون است");
} // namespace BooksCheckTexts

namespace BooksCheck {

// On a year file (the checks read SQLite's storage classes), brought up to the current
// tables. What disagrees in the books, one line each naming the invoice, cheque or goods, at
// most `limit` of them; empty when they agree with themselves:
// - the goods lines of every invoice add up to its count (SumT) and, less its discount
//   (DT, read as an amount or a percentage, as the settings may have said), its total;
// - every remainder is the total less the amount paid on entry and the payments that
//   count (PaymentRows::counted);
// - the cheque of every settlement row is tied to that invoice (or was passed on to the
//   purchase it pays), and every cheque tied to an invoice is in one of its rows;
// - every goods' stock is a number within the limit of a quantity, and a quantity (a
//   whole number of thousandths), as the count of every invoice is.
QStringList faults(const QSqlDatabase &db, int limit = 5);

} // namespace BooksCheck
} // namespace bazarnova
