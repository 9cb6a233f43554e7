// The till the shift kill test kills: cash sales in the till's shift, a Z close after every few, one after another.
// Usage: bazarnova_shift_worker <year file> <seed>
#include "data/YearDatabase.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TenderStore.h"
#include "money/Shifts.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

using namespace bazarnova;

// Works one till without end on the year file named first, with the random choices drawn from the
// seed named second. Each round makes sure a shift is open, then either closes it with a counted
// Z, or sometimes moves cash in or out and goes on to one sale. The loop has no normal way out:
// the process is killed, or returns a code from 2 to 6 telling which step failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2)
        return 2;
    YearDatabase database(QStringLiteral("shift-worker"));
    if (database.open(arguments[0]) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok)
        return 2;
    const QSqlDatabase db = database.connection();
    const QString till = QStringLiteral("1");
    InvoiceStore invoices(db);
    TenderStore tenders(db);
    tenders.keepShiftsOf(till);
    Shifts shifts(db);
    QRandomGenerator dice(arguments[1].toUInt());
    // The test starts its random delay only after this word, so the kill lands in the work below
    // and not in the opening. Output to a pipe is buffered, and the loop prints nothing more to
    // push the word out, so it must be flushed here.
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) {
        // A shift left open by a killed run is carried on; only without one is a new shift opened,
        // with a float of 0 to 99,000.
        if (!shifts.openShift(till)
            && !shifts.open(till, QStringLiteral("مريم"), QStringLiteral("1405/09/24"), QStringLiteral("s"),
                            qint64(dice.bounded(0, 100)) * 1000))
            return 3;
        if (dice.bounded(6) == 0) {
            const ShiftFigures figures = shifts.current(till).value();
            // The upper bound is excluded, so the count is 500 short, exact or 500 over. With 200
            // expected, a short count would be -300 and is held at 0.
            const qint64 counted = std::max<qint64>(0, figures.expectedCash + qint64(dice.bounded(-1, 2)) * 500);
            if (!shifts.close(till, ZCount{counted, {}, 0, QStringLiteral("شمارش")}, QStringLiteral("s")))
                return 4;
            continue;
        }
        if (dice.bounded(5) == 0) {
            const bool inward = dice.bounded(2) == 0;
            const qint64 amount = qint64(dice.bounded(1, 50)) * 100;
            // Cash out is never more than the drawer holds: the rules refuse it.
            const bool beyond = !inward && amount > shifts.current(till).value().expectedCash;
            if (!beyond && !shifts.move(till, inward, amount, QStringLiteral("بانك"), QStringLiteral("s")))
                return 5;
        }
        LoadedInvoice sale = invoices.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
        const int goods = int(dice.bounded(1, 13));
        GridLine &line = sale.grid.row(0);
        line.goods = QStringLiteral("کالا %1").arg(goods);
        line.setText(LineCell::SalePrice, QString::number(1000 * goods + 500));
        line.setText(LineCell::Count, QStringLiteral("0.1"));
        sale.grid.computeLineTotal(0);
        InvoiceHeader &header = sale.header;
        header.name = QStringLiteral("مشتري");
        header.count = sale.grid.totals().value().count;
        header.total = sale.grid.totals().value().price;
        Status stored = tenders.storeNew(header, sale.grid, header.total, {});
        if (!stored && stored.problem() == Problem::OverStock) {
            // Out of stock: bought in again (a purchase is no part of the shift).
            LoadedInvoice purchase = invoices.prepareNew(InvoiceKind::Purchase, 3, QStringLiteral("1405/09/24"));
            GridLine &bought = purchase.grid.row(0);
            bought.goods = line.goods;
            bought.setText(LineCell::PurchasePrice, QStringLiteral("1000"));
            bought.setText(LineCell::SalePrice, QString::number(1000 * goods + 500));
            bought.setText(LineCell::Count, QStringLiteral("10"));
            purchase.grid.computeLineTotal(0);
            purchase.header.name = QStringLiteral("فروشنده");
            purchase.header.count = purchase.grid.totals().value().count;
            purchase.header.total = purchase.grid.totals().value().price;
            // Nothing is paid on the purchase, so the drawer's cash stays as it was.
            purchase.header.remainder = purchase.header.total;
            // Takes the place of the refused sale's result, so a restock that worked lets the loop
            // go on. That sale is not tried again.
            stored = invoices.storeNew(purchase.header, purchase.grid);
        }
        if (!stored) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.error()));
            return 6;
        }
    }
}
