// One till of the tills benchmark (bench_tills): a process of its own, as a shop's till is,
// storing sales of 98 different goods on a year's schema of the server while other tills
// may store into it too. Each sale is stored as the sales entry screen stores it: a store
// of its own (the screen's), a new invoice prepared, its grid filled, storeNew().
//   bazarnova_bench_till <server socket folder> <schema> <sales>
// It opens the year and stores one sale untimed (statements prepared, caches warm), says
// "ready" and waits for a line on its input, so that every till starts at the same moment;
// then prints each store's time in microseconds, one a line.
#include "TillSale.h"

#include "data/YearDatabase.h"
#include "invoices/InvoiceStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

using namespace bazarnova;

namespace {

LoadedInvoice fullSale(const InvoiceStore &store)
{
    LoadedInvoice invoice = store.prepareNew(InvoiceKind::Sale, bench::kTillSaleLines, QStringLiteral("1405/09/24"));
    for (int row = 0; row < bench::kTillSaleLines; ++row) {
        GridLine &line = invoice.grid.row(row);
        line.goods = bench::tillGoodsName(row + 1);
        line.count = Quantity::fromWhole(row % 3 + 1);
        line.salePrice = bench::tillGoodsPrice(row + 1);
        invoice.grid.computeLineTotal(row);
    }
    InvoiceHeader &header = invoice.header;
    header.name = QStringLiteral("مشتري");
    header.family = QStringLiteral("نقدي");
    const LineGrid::Totals totals = invoice.grid.totals().value();
    header.count = totals.count;
    header.total = totals.price;
    header.paid = totals.price;
    header.remainder = 0;
    return invoice;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 64;
    QTextStream err(stderr);
    const ServerLocation server{args[1], 5432, QStringLiteral("bazarnova"), QStringLiteral("bazarnova")};
    YearDatabase database(QStringLiteral("till"));
    if (database.openOnServer(server, args[2]) != YearDatabase::OpenStatus::Opened) {
        err << "the year schema did not open\n";
        return 2;
    }
    const auto storeOne = [&database, &err](qint64 *micros) {
        InvoiceStore store(database.connection());
        LoadedInvoice sale = fullSale(store);
        QElapsedTimer timer;
        timer.start();
        const Status stored = store.storeNew(sale.header, sale.grid);
        if (micros)
            *micros = timer.nsecsElapsed() / 1000;
        if (!stored)
            err << "sale not stored: " << stored.error() << '\n';
        return stored.ok();
    };
    if (!storeOne(nullptr))
        return 3;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 4;
    const int sales = args[3].toInt();
    std::vector<qint64> times;
    times.reserve(sales);
    for (int sale = 0; sale < sales; ++sale) {
        qint64 micros = 0;
        if (!storeOne(&micros))
            return 3;
        times.push_back(micros);
    }
    for (const qint64 micros : times)
        std::printf("%lld\n", static_cast<long long>(micros));
    return 0;
}
