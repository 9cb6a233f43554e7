// What the till does around a stored sale: the receipt to the thermal printer, the drawer, the reprint.
#pragma once

#include "printing/ReportLayout.h"
#include "till/TillSettings.h"

#include <optional>

namespace bazarnova {

class Session;

namespace TillTexts {
inline const QString ReprintMark = QStringLiteral("چاپ مجدد");
inline const QString NoRight = QStringLiteral("اجازه %1 به اين کاربر داده نشده است");
inline const QString ReprintRight = QStringLiteral("چاپ مجدد رسيد");
inline const QString DrawerRight = QStringLiteral("باز کردن کشوي پول");
inline const QString NoDrawer = QStringLiteral("کشوي پول در تنظيمات اين صندوق تعيين نشده است");
inline const QString NoLastReceipt = QStringLiteral("در اين نوبت کار هنوز رسيدي چاپ نشده است");
inline const QString StoredNotPrinted =
    QStringLiteral("فاكتور %1 ثبت شد ولي رسيد آن چاپ نشد؛ از «چاپ مجدد» دوباره چاپ کنيد.\n%2");
} // namespace TillTexts

// What the user may do at the till. Every check goes through tillAllows so that the
// session's rights plug in here alone.
enum class TillRight { Reprint, OpenDrawer };
bool tillAllows(const Session &session, TillRight right);

// The bytes of a receipt for this till: the raster of the pages, the cut, and the pulse
// when the drawer opens with it.
QByteArray receiptBytes(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer,
                        bool reprint = false);

// Sends the receipt (and pulse) to the till's printer.
Status printReceipt(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint = false);
// The pulse alone, on a key.
Status openDrawer(const TillSettings &till);

} // namespace bazarnova
