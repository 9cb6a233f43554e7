#include "till/Till.h"

#include "till/EscPos.h"
#include "till/PrinterLine.h"

namespace bazarnova {

bool tillAllows(const Session &, TillRight)
{
    return true; // every user until the session holds rights of the till
}

bool paidInCash(const InvoiceHeader &header)
{
    // Card payments take their own tender once they exist; until then all money received is cash.
    return (header.kind == InvoiceKind::Sale || header.kind == InvoiceKind::SaleReturn) && header.paid > 0;
}

QByteArray receiptBytes(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint)
{
    QByteArray bytes =
        EscPos::receipt(EscPos::receiptImage(pages, till.dots(), reprint ? TillTexts::ReprintMark : QString()),
                        till.cut);
    if (openDrawer && till.drawer)
        bytes += EscPos::drawerPulse();
    return bytes;
}

Status printReceipt(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint)
{
    const Outcome<PrinterPath> path = PrinterPath::parse(till.printer);
    if (!path)
        return Status::failure(path);
    return sendToPrinter(path.value(), receiptBytes(pages, till, openDrawer, reprint));
}

Status openDrawer(const TillSettings &till)
{
    if (!till.drawer)
        return failed(TillTexts::NoDrawer);
    const Outcome<PrinterPath> path = PrinterPath::parse(till.printer);
    if (!path)
        return Status::failure(path);
    return sendToPrinter(path.value(), EscPos::drawerPulse());
}

} // namespace bazarnova
