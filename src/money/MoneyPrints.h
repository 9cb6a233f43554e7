#pragma once

#include "money/Settlements.h"
#include "printing/ReportLayout.h"

namespace bazarnova {

namespace SettlementPrintTexts {
inline const QString Title = QStringLiteral("وضعيت تسويه حساب");
inline const QString Date = QStringLiteral("تاريخ صدور: ");
inline const QString Party = QStringLiteral("نام و فاميلي : ");
inline const QString Sum = QStringLiteral(":جمع");
inline const QString Paid = QStringLiteral("پيش پرداخت: ");
inline const QString Remainder = QStringLiteral("مانده: ");
inline const QString Received = QStringLiteral("مبلغ دريافتي: ");
inline const QString Total = QStringLiteral("کل مبلغ: ");
} // namespace SettlementPrintTexts

namespace ChequeListTexts {
inline const QString Title = QStringLiteral(" ليست ");
inline const QString Date = QStringLiteral("تاريخ: ");
inline const QString ReceivedTotal = QStringLiteral("جمع چك هاي دريافتي (وارده): ");
inline const QString IssuedTotal = QStringLiteral("جمع چك هاي پرداختي (صادره): ");
} // namespace ChequeListTexts

// The settlement statement (A4): title, date and party on every page, one line a
// payment, and in a frame after the last the sum of the payments with the invoice's
// prepayment, received amount, remainder and total.
ReportTemplate settlementStatementTemplate();
// The statement of an invoice's payments (the rows of Settlements::payments), as of today.
QList<ReportPage> settlementStatementPages(QSqlQuery &payments, const SettledInvoice &invoice,
                                           const SettlementFigures &figures, const QString &today);

// The cheque list (210 × 280 mm), each cheque with its state, with the list reports'
// page totals of the amounts.
ReportTemplate chequeListTemplate();
// The cheques a register lists (the rows of ChequeBook's listings), titled with the
// register's caption.
QList<ReportPage> chequeListPages(QSqlQuery &cheques, const QString &shopName, const QString &caption,
                                  const QString &today);

} // namespace bazarnova
