// One till of the concurrency test: stores sales of the same ten goods as fast as it can
// on a year schema of the server that other tills store into at the same time.
//   bazarnova_till_worker <server socket folder> <schema> <sales> <lines per sale>
// Goods "G1" … "G10"; line i of a sale sells goods G(i mod 10 + 1), (i mod 3) + 1 of them,
// at 1,000 rials. Prints each store's time in microseconds, one a line.
#include "data/YearDatabase.h"
#include "invoices/InvoiceStore.h"
#include "values/Amount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace bazarnova;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 64;
    const ServerLocation server{args[1], 5432, QStringLiteral("bazarnova"), QStringLiteral("bazarnova")};
    YearDatabase database(QStringLiteral("till"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (database.openOnServer(server, args[2]) != YearDatabase::OpenStatus::Opened) {
        err << "the year schema did not open\n";
        return 2;
    }
    InvoiceStore store(database.connection());
    const int sales = args[3].toInt();
    const int lines = args[4].toInt();
    for (int sale = 0; sale < sales; ++sale) {
        QElapsedTimer timer;
        timer.start();
        LoadedInvoice invoice = store.prepareNew(InvoiceKind::Sale, lines, QStringLiteral("1405/09/24"));
        for (int row = 0; row < lines; ++row) {
            GridLine &line = invoice.grid.row(row);
            line.goods = QStringLiteral("G%1").arg(row % 10 + 1);
            line.count = Quantity::fromWhole(row % 3 + 1);
            line.salePrice = 1000;
            invoice.grid.computeLineTotal(row);
        }
        InvoiceHeader &header = invoice.header;
        header.name = QStringLiteral("صندوق");
        header.family = args[2];
        const LineGrid::Totals totals = invoice.grid.totals().value();
        header.count = totals.count;
        header.total = totals.price;
        header.paid = totals.price;
        header.remainder = 0;
        if (const Status stored = store.storeNew(header, invoice.grid); !stored) {
            err << "sale " << sale << " not stored: " << stored.error() << '\n';
            return 3;
        }
        out << timer.nsecsElapsed() / 1000 << '\n';
    }
    return 0;
}
