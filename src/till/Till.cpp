/*
 * Turns laid-out receipt pages into printer bytes and sends them, with or without the drawer
 * pulse, to the path named in the till's settings. The path is parsed first, so a setting that
 * does not read comes back as the failure before a receipt is rasterised or sent.
 */
#include "till/Till.h"

#include "kernel/Session.h"

#include "till/EscPos.h"
#include "till/PrinterLine.h"

namespace bazarnova {

bool tillAllows(const Session &session, TillRight right)
{
    // The drawer opens on a key for whoever may count it at the shift's close.
    return session.rights().has(right == TillRight::Reprint ? Right::Reprint : Right::CloseShift);
}

QByteArray receiptBytes(const QList<ReportPage> &pages, const TillSettings &till, bool openDrawer, bool reprint)
{
    QByteArray bytes =
        EscPos::receipt(EscPos::receiptImage(pages, till.dots(), reprint ? TillTexts::ReprintMark : QString()),
                        till.cut);
    // The pulse is appended, so paper and drawer share one send. A till without a drawer skips it
    // silently here, while openDrawer() reports NoDrawer.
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
