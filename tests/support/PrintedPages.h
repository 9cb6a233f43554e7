#pragma once

#include "invoices/SaleInvoicePrint.h"
#include "kernel/ShopSettings.h"
#include "printing/ReportLayout.h"

namespace bazarnova::test {

// The text of the one box of this name on a page, or "<n boxes>" when there are n of them.
QString onlyText(const ReportPage &page, const QString &box);

// Writes pages as a PDF under the test output folder, and its pages as PNGs beside it
// when pdftoppm is there, for a person to look at. False when the PDF was not written.
bool writePdfToLookAt(const QList<ReportPage> &pages, const QString &name);

// A stationery shop's settings for its printed sales: the A5 page (typePrint 0) or the receipt roll.
ShopSettings sampleShop(int typePrint = 0, int roll = 58);
// A sale of `lines` goods, each 2 × 12,500 but the line number in rials more.
SalePrint sampleSale(int lines);

} // namespace bazarnova::test
