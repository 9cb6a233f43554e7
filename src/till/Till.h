// What the till does around a stored sale: the receipt to the thermal printer, the drawer, the reprint.
#pragma once

#include "printing/ReportLayout.h"
#include "till/TillSettings.h"
#include "values/Rights.h"

#include <optional>

namespace bazarnova {

namespace TillTexts {
inline const QString ReprintMark = QStringLiteral("چاپ مجدد");
inline const QString NoRight = QStringLiteral("اجازه %1 به اين کاربر داده نشده است");
inline const QString DrawerRight = QStringLiteral("باز کردن کشوي پول");
inline const QString NoDrawer = QStringLiteral("کشوي پول در تنظيمات اين صندوق تعيين نشده است");
inline const QString NoLastReceipt =
    QStringLiteral("اين صندوق هنوز فاكتور فروشي ثبت نكرده است تا رسيدش دوباره چاپ شود");
inline const QString ReprintLast = QStringLiteral("چاپ مجدد رسيد آخر");
inline const QString StoredNotPrinted =
    QStringLiteral("فاكتور %1 ثبت شد ولي رسيد آن چاپ نشد؛ از «چاپ مجدد» دوباره چاپ کنيد.\n%2");
} // namespace TillTexts

// What the user may do at the till, and the right each needs: a reprint through access/ui's
// allow (a supervisor may allow it on the spot), the drawer's key only for who holds it.
enum class TillRight { Reprint, OpenDrawer };
Right tillRight(TillRight right);

// The bytes of a receipt for this till: the raster of the pages, the cut, and the pulse
// when the drawer opens with it.
QByteArray receiptBytes(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer,
                        bool reprint = false);

// Whether the till prints its receipts raw on a thermal printer, not the usual way.
bool printsRaw(const TillSettings &till);

// Sends the receipt (and pulse) to the till's printer.
Status printReceipt(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint = false);
// A page made elsewhere (a shift's Z close, an X report, laid out at the roll's width) on
// the till's receipt printer: cut as a receipt, never with the drawer.
Status printOnReceiptPrinter(const QList<ReportPage> &pages, const TillSettings &till);
// A reprint the usual printing prints says so too: on a roll the page grows by a boxed
// strip above it; on a sheet the mark takes the first page's top left corner.
QList<ReportPage> markedAsReprint(QList<ReportPage> pages);
// The pulse alone, on a key.
Status openDrawer(const TillSettings &till);

} // namespace bazarnova
