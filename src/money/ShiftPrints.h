// The X and Z reports of a till's shift as printed pages: on A4, A5 or the receipt roll.
#pragma once

#include "money/Shifts.h"
#include "printing/ReportLayout.h"

#include <optional>

namespace bazarnova {

namespace ShiftPrintTexts {
inline const QString XTitle = QStringLiteral("گزارش X (%1)، شيفت باز");
inline const QString ZTitle = QStringLiteral("گزارش Z شماره %1 (%2)");
inline const QString Heading = QStringLiteral("صندوقدار: %1  شيفت: %2");
inline const QString Item = QStringLiteral("شرح");
inline const QString Value = QStringLiteral("مبلغ (ريال)");
inline const QString Float = QStringLiteral("موجودي اول شيفت");
inline const QString CashReceived = QStringLiteral("دريافت نقدي");
inline const QString CashRefunded = QStringLiteral("برگشت نقدي");
inline const QString CashExpenses = QStringLiteral("هزينه از صندوق");
inline const QString CashIn = QStringLiteral("ورود وجه");
inline const QString CashOut = QStringLiteral("خروج وجه");
inline const QString Expected = QStringLiteral("نقد مورد انتظار");
inline const QString Card = QStringLiteral("كارتخوان (خالص)");
inline const QString Batch = QStringLiteral("جمع كارتخوان (از دستگاه)");
inline const QString Transfer = QStringLiteral("انتقال وجه %1");
inline const QString Cheque = QStringLiteral("چک %1");
inline const QString Counted = QStringLiteral("نقد شمرده شده");
// %1 the note, %2 how many were counted.
inline const QString NotesCounted = QStringLiteral("اسكناس %1 ريالي × %2");
inline const QString Difference = QStringLiteral("اختلاف");
inline const QString DifferenceWithReason = QStringLiteral("اختلاف (%1)");
inline const QString RegisterTitle = QStringLiteral("دفتر بستن شيفت‌ها (گزارش‌هاي Z)");
inline const QString RegisterPeriod = QStringLiteral("از %1 تا %2");
inline const QString Number = QStringLiteral("شماره");
inline const QString Day = QStringLiteral("روز");
inline const QString Till = QStringLiteral("صندوق");
inline const QString Cashier = QStringLiteral("صندوقدار");
inline const QString Reason = QStringLiteral("علت");
} // namespace ShiftPrintTexts

// The shift's figures as the X shows them on the screen and on paper: a text and an amount
// each, amounts paid out negative, the transfers and cheques one by one.
QList<std::pair<QString, qint64>> shiftFigureLines(const ShiftFigures &figures);

// The shift's figures line by line; with its Z, the notes counted, the count and the difference after them.
// paper: A4 (210 × 297), A5 (148 × 210), or the roll's width (80) for a receipt.
QList<ReportPage> shiftReportPages(const ShiftRow &shift, const ShiftFigures &figures,
                                   const std::optional<ZCloseRow> &z, const QString &shopName, double paperWidth);

// The register of the closes listed, on A4: number, day, till, cashier, expected, counted and
// difference (summed), and the reason of each.
QList<ReportPage> zRegisterPages(const QList<ZCloseRow> &closes, const QString &shopName, const QString &fromDay,
                                 const QString &toDay);

} // namespace bazarnova
