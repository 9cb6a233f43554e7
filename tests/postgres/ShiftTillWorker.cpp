// One till of the two-till shift test: opens its shift, sells on the server's books, then closes its Z.
//   bazarnova_shift_till_worker <server socket folder> <schema> <till> <sales> <price> <float>
// Opens the till's shift, says "ready" and waits for a line on its input, so that both tills
// start at once; stores that many cash sales of goods "G1" at the price through the tender
// store, then closes the Z with the drawer counted as expected (a close refused because the
// other till is storing that moment is made again, as a cashier would), and prints "z <number>".
#include "data/YearDatabase.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TenderStore.h"
#include "money/Shifts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <cstdio>

using namespace bazarnova;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 64;
    const ServerLocation server{args[1], 5432, QStringLiteral("bazarnova"), QStringLiteral("bazarnova")};
    const QString till = args[3];
    const int sales = args[4].toInt();
    const qint64 price = args[5].toLongLong();
    const qint64 openingFloat = args[6].toLongLong();
    const QString day = QStringLiteral("1405/09/24");
    QTextStream err(stderr);
    YearDatabase database(QStringLiteral("till"));
    if (database.openOnServer(server, args[2]) != YearDatabase::OpenStatus::Opened) {
        err << "the year schema did not open\n";
        return 2;
    }
    const QSqlDatabase db = database.connection();
    const auto now = [] { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); };
    Shifts shifts(db);
    if (const Outcome<qint64> opened = shifts.open(till, QStringLiteral("صندوقدار ") + till, day, now(), openingFloat);
        !opened) {
        err << "the shift did not open: " << opened.error() << '\n';
        return 3;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 4;
    for (int sale = 0; sale < sales; ++sale) {
        const InvoiceStore store(db);
        LoadedInvoice invoice = store.prepareNew(InvoiceKind::Sale, 1, day);
        GridLine &line = invoice.grid.row(0);
        line.goods = QStringLiteral("G1");
        line.count = Quantity::fromWhole(1);
        line.salePrice = price;
        invoice.grid.computeLineTotal(0);
        InvoiceHeader &header = invoice.header;
        header.name = QStringLiteral("صندوق");
        header.family = till;
        const LineGrid::Totals totals = invoice.grid.totals().value();
        header.count = totals.count;
        header.total = totals.price;
        TenderStore tender(db);
        tender.keepShiftsOf(till);
        if (const Status stored = tender.storeNew(header, invoice.grid, totals.price, {}); !stored) {
            err << "sale " << sale << " not stored: " << stored.error() << '\n';
            return 5;
        }
    }
    const ZCount count{openingFloat + sales * price, {}, 0, {}};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Outcome<qint64> closed = shifts.close(till, count, now());
        if (closed) {
            std::printf("z %lld\n", static_cast<long long>(closed.value()));
            return 0;
        }
        if (closed.error() != ShiftTexts::StoreUnderway.arg(till)) {
            err << "the Z did not close: " << closed.error() << '\n';
            return 6;
        }
    }
    err << "the Z was refused 20 times\n";
    return 7;
}
