#pragma once

#include "invoices/InvoiceStore.h"
#include "kernel/ShopSettings.h"
#include "printing/ReportLayout.h"

#include <QImage>

namespace bazarnova {

// What a printed sale shows: its header and amounts (the total after discount) and its
// lines, as the books hold them once it is stored.
struct SalePrint {
    InvoiceHeader header;
    bool discountIsAmount = false;
    LineGrid grid{InvoiceKind::Sale, 0};
};

namespace SalePrintTexts {
inline const QString Number = QStringLiteral("شماره : ");
inline const QString Date = QStringLiteral("تاريخ : ");
inline const QString Buyer = QStringLiteral("نام خريدار: ");
inline const QString Sum = QStringLiteral(":جمع");
inline const QString AmountDiscount = QStringLiteral("مبلغ تخفيف: ");
inline const QString PercentDiscount = QStringLiteral("%درصد تخفيف: ");
inline const QString Paid = QStringLiteral("پرداخت شده: ");
inline const QString Remainder = QStringLiteral("مانده: ");
inline const QString CustomerSignature = QStringLiteral("امضاء مشتري");
inline const QString SellerSignature = QStringLiteral("امضاء فروشنده");
inline const QString ReceiptTotal = QStringLiteral(":جمع خريد با تخفيف");
} // namespace SalePrintTexts

// The A5 invoice (148 × 210 mm) and the 57 mm receipt roll, as templates.
ReportTemplate saleInvoiceTemplate();
ReportTemplate saleReceiptTemplate(int lines);

// The laid-out pages of a sale in the paper the settings choose (TypePrint): only the
// rows with goods, numbered again from 1. The signature picture prints on the A5 invoice
// only under V_Emza = 1; an empty web site prints the default address.
QList<ReportPage> salePages(const SalePrint &sale, const ShopSettings &settings, const QImage &signature,
                            const QString &defaultWebAddress);
// The preview zoom of each paper.
double salePreviewZoom(const ShopSettings &settings);

} // namespace bazarnova
