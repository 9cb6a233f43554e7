#pragma once

#include "invoices/InvoiceStore.h"
#include "kernel/ShopSettings.h"
#include "printing/ReportLayout.h"

#include <QImage>

#include <optional>

namespace bazarnova {

// What a sale prints of its tax when the shop keeps VAT.
struct SaleTaxPrint {
    QString shopIdentity;  // the shop's economic code, national ID or code, postal code
    QString buyerIdentity; // the buyer's, when identified
    QList<qint64> lineVat; // the VAT of each goods line, in the grid's order
    qint64 vat = 0;        // the invoice's VAT, in its total
    QString taxNumber;     // the tax invoice's number, when it has one
    QImage taxNumberCode;  // the tax number's QR code, for the receipt
};

// What a printed sale shows: its header and amounts (the total after discount) and its
// lines, as the books hold them once it is stored.
struct SalePrint {
    InvoiceHeader header;
    bool discountIsAmount = false;
    LineGrid grid{InvoiceKind::Sale, 0};
    // The buyer's address and telephone when the buyer is a known customer.
    QString buyerAddress;
    QString buyerPhone;
    // Who sold, and when the sale was printed ("14:35").
    QString cashier;
    QString time;
    // The cash the buyer handed over when the till knows it (0: not known): the receipt
    // prints it and the change.
    qint64 tendered = 0;
    // The change given back, as the tender counted it; without it, what was handed less
    // the paid (a card's or transfer's share of the paid is no cash to give change from).
    std::optional<qint64> change;
    // What the tender's card and transfer payments paid: the books keep the cash as the
    // invoice's paid amount, and the print shows all that was paid.
    qint64 paidOtherwise = 0;
    // The shop's logo, printed in the shop block when set.
    QImage logo;
    // Only when VAT is on.
    std::optional<SaleTaxPrint> tax;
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
inline const QString CarriedIn = QStringLiteral("نقل از صفحه قبل:");
inline const QString CarriedOut = QStringLiteral("نقل به صفحه بعد:");
inline const QString InWords = QStringLiteral("مبلغ به حروف: ");
inline const QString Rials = QStringLiteral(" ريال");
inline const QString BuyerAddress = QStringLiteral("نشاني: ");
inline const QString BuyerPhone = QStringLiteral("تلفن: ");
inline const QString Time = QStringLiteral("ساعت: ");
inline const QString Cashier = QStringLiteral("صندوقدار: ");
inline const QString Tendered = QStringLiteral("دريافتي: ");
inline const QString Change = QStringLiteral("باقي پول: ");
inline const QString Vat = QStringLiteral("ماليات بر ارزش افزوده: ");
inline const QString TotalWithVat = QStringLiteral("جمع با ماليات بر ارزش افزوده: ");
inline const QString VatHeading = QStringLiteral("ماليات");
inline const QString TaxNumber = QStringLiteral("شماره منحصر به فرد مالياتي: ");
inline const QString SellerIdentity = QStringLiteral("فروشنده - ");
inline const QString BuyerIdentity = QStringLiteral("خريدار - ");
inline const QString EconomicCode = QStringLiteral("كد اقتصادي: ");
inline const QString NationalId = QStringLiteral("شناسه/كد ملي: ");
inline const QString PostalCode = QStringLiteral("كد پستي: ");
} // namespace SalePrintTexts

// The receipt rolls a till prints on, by their nominal width, and the width a thermal
// printer prints on each.
enum class ReceiptRoll { Mm58 = 58, Mm80 = 80 };
double receiptPaperWidth(ReceiptRoll roll);   // 57 and 80 mm: a "58 mm" roll is 57 wide
double receiptPrintedWidth(ReceiptRoll roll); // 48 and 72 mm

// The A5 invoice (148 × 210 mm): the shop block and the buyer on every page, and on
// every page but the last the lines' total carried to the next, which starts with it.
// With VAT: the shop's and buyer's tax identities and the tax number in the header, and
// a column of each line's VAT with its total.
ReportTemplate saleInvoiceTemplate(bool vat = false);

// What the receipt's boxes hold, in their order down the roll.
struct ReceiptContent {
    QStringList goods; // the names of the lines, for the height of the line rows
    QString shopAddress, message, webLine;
    bool timeOrCashier = false; // the line of the time and the cashier
    bool tendered = false;      // the lines of the cash handed over and the change
    bool owes = false;          // the line of the remainder owed
    bool vat = false;           // the line of the VAT
    QString taxNumber;          // the tax number and its QR code, when the sale has one
};
// The receipt roll (a continuous roll: one page as long as its content) of a sale.
ReportTemplate saleReceiptTemplate(const ReceiptContent &content, ReceiptRoll roll);

// A tax identity as the printed sale shows it: only the codes given.
QString taxIdentityText(const QString &economicCode, const QString &nationalId, const QString &postalCode);

// The laid-out pages of a sale in the paper the settings choose (TypePrint): only the
// rows with goods, numbered again from 1. The signature picture prints on the A5 invoice
// only under V_Emza = 1; the tax prints only when sale.tax is set; an empty web site prints the default address on the
// receipt, and on the A5 invoice the foot names only the web site, e-mail and SMS number set.
QList<ReportPage> salePages(const SalePrint &sale, const ShopSettings &settings, const QImage &signature,
                            const QString &defaultWebAddress);
// The preview zoom of each paper.
double salePreviewZoom(const ShopSettings &settings);

} // namespace bazarnova
