// Storing invoices on a realistic year: a new 98-line sale (lines, stock moves, header,
// one commit to disk with synchronous=FULL), a change of such a sale, and preparing a
// stored sale for change. Beside the store, in the same run and on the same connection,
// a plain SQLite program does the same reads and writes in one transaction: the ratio
// of the two is the figure to watch, since this machine's absolute times drift. The
// store with the audit trail's entry is timed beside the store without it, in turns.
//   BAZARNOVA_BENCH_YEAR_INVOICES  invoices of the generated year; default 100,000
//   BAZARNOVA_BENCH_YEAR_GOODS     goods; default 5,000
#include "BulkYearFile.h"

#include "audit/AuditTrail.h"
#include "kernel/Session.h"

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "demo/DemoYear.h"
#include "invoices/InvoiceStore.h"
#include "values/Amount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

using namespace bazarnova;

namespace {

// Times 98-row sales through InvoiceStore on a generated year file, which the first benchmark to
// need it opens and the others then share, connection included. Each benchmark fills one grid and
// derives its headers from it, with code and number fetched from the store. The comparison
// benchmark also passes the same grid and header to hand-written SQLite statements, under a code
// of their own. Stored sales stay in the file, so the year grows as benchmarks run, and a setting
// made on the connection holds for whatever runs after it.
constexpr int kRows = 98;

YearDatabase &year()
{
    static YearDatabase *database = [] {
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_YEAR_INVOICES", 100'000);
        const int goods = bench::sizeFromEnvironment("BAZARNOVA_BENCH_YEAR_GOODS", 5'000);
        const YearFiles files(
            QDir(bench::benchDataFolder()).filePath(QStringLiteral("year-%1-%2").arg(invoices).arg(goods)));
        if (!files.exists(1405)) {
            QDir().mkpath(files.folder());
            if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("unused")))
                throw std::runtime_error("year file not made");
            YearDatabase maker(QStringLiteral("year-maker"));
            maker.open(files.pathFor(1405));
            QSqlQuery(maker.connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
            DemoYearSize size;
            size.invoices = invoices;
            size.goods = goods;
            size.customers = 2000;
            size.sellers = 100;
            if (!fillDemoYear(maker.connection(), 1405, size))
                throw std::runtime_error("year not generated");
        }
        auto *opened = new YearDatabase(QStringLiteral("bench-year"));
        if (opened->open(files.pathFor(1405)) != YearDatabase::OpenStatus::Opened || !opened->upgradeSchema().ok)
            throw std::runtime_error("year file did not open");
        // Plenty of stock, so that the benchmark's sales never run a goods out.
        QSqlQuery(opened->connection())
            .exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = 1000000, BNumberK = 1000000"));
        return opened;
    }();
    return *database;
}

// A sale of 98 different goods.
LineGrid fullSale()
{
    LineGrid grid(InvoiceKind::Sale, kRows);
    QSqlQuery goods(year().connection());
    goods.exec(QStringLiteral("SELECT Name, PriceView FROM Data_Anbar ORDER BY R LIMIT %1").arg(kRows));
    for (int row = 0; goods.next(); ++row) {
        GridLine &line = grid.row(row);
        line.goods = goods.value(0).toString();
        line.setText(LineCell::SalePrice, goods.value(1).toString());
        line.count = Quantity::fromWhole(2);
        grid.computeLineTotal(row);
    }
    return grid;
}

// The code and number are those the store gives at the moment of the call, so a header serves one
// new sale and must be made afresh before the next storeNew.
InvoiceHeader saleHeader(InvoiceStore &store, const LineGrid &grid)
{
    InvoiceHeader header;
    header.kind = InvoiceKind::Sale;
    header.code = store.nextCode(InvoiceKind::Sale);
    header.number = store.nextNumber(InvoiceKind::Sale);
    // RawSqliteSale has this same day written into its SQL as 9, 24 and 14050924; change them
    // together, or the two programs store different dates.
    header.date = QStringLiteral("1405/09/24");
    header.name = QStringLiteral("علي");
    header.family = QStringLiteral("رضايي");
    header.party = 1;
    header.discount = QStringLiteral("0");
    const LineGrid::Totals totals = grid.totals().value();
    header.total = totals.price;
    // Paid in full, which leaves nothing over; the raw header statement matches this with a
    // literal 0 for Rem and '0' for RemView.
    header.paid = header.total;
    header.remainder = 0;
    header.count = totals.count;
    return header;
}

// The same sale written by hand through SQLite's own interface: each goods read once for
// its stock and cost, every row inserted, each goods' stock written, the header inserted,
// one commit. Statements are prepared once, values bound by position.
class RawSqliteSale {
public:
    // kind 3 is a sale; 4 a sale return, which first reads what its sale holds and what the
    // sale's other returns took back (by the sale's code in Sh_F), and puts stock back.
    explicit RawSqliteSale(const QSqlDatabase &db, int kind = 3) : m_kind(kind)
    {
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw std::runtime_error("not an SQLite connection");
        m_db = *static_cast<sqlite3 *const *>(handle.constData());
        m_goods = prepare("SELECT NumberK, PKH FROM Data_Anbar WHERE Name = ?");
        const QByteArray type = QByteArray::number(kind);
        m_line = prepare(QByteArray("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, "
                                    "N6) VALUES (?, ")
                         + type + ", ?, 1, 9, 24, ?, '', ?, ?, ?, ?)");
        m_stock = prepare("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ? WHERE Name = ?");
        m_header =
            prepare(QByteArray("INSERT INTO Data_FactKh1 (R, Type, Code, Sh_F, DateS, DS, NameF, FamilyF, DT, "
                               "ShF, PP, Rem, SumP, PPView, RemView, SumPView, SumT, MainSum, Mah, Roz, "
                               "CodeF) VALUES (?, ")
                    + type + ", ?, ?, '1405/09/24', 14050924, ?, ?, '0', '', ?, 0, ?, ?, '0', ?, ?, ?, 9, 24, 1)");
        m_sold = prepare("SELECT N1, N4 FROM Data_FactKh2 WHERE Type = 3 AND Code = ? AND N1 <> ''");
        // CROSS JOIN: the returns' headers first, found by the sale's code, then their lines.
        m_returned = prepare("SELECT l.N1, l.N4 FROM Data_FactKh1 h CROSS JOIN Data_FactKh2 l ON l.Type = h.Type AND "
                             "l.Code = h.Code WHERE h.Type = 4 AND h.Sh_F = ? AND l.N1 <> ''");
    }
    ~RawSqliteSale()
    {
        for (sqlite3_stmt *statement : {m_goods, m_line, m_stock, m_header, m_sold, m_returned})
            sqlite3_finalize(statement);
    }

    void store(qint64 code, const LineGrid &grid, const InvoiceHeader &header)
    {
        run("BEGIN");
        if (m_kind == 4) {
            QHash<QByteArray, double> left;
            sqlite3_bind_int64(m_sold, 1, qint64(header.number));
            while (sqlite3_step(m_sold) == SQLITE_ROW)
                left[columnText(m_sold, 0)] += sqlite3_column_double(m_sold, 1);
            sqlite3_reset(m_sold);
            sqlite3_bind_double(m_returned, 1, header.number);
            while (sqlite3_step(m_returned) == SQLITE_ROW)
                left[columnText(m_returned, 0)] -= sqlite3_column_double(m_returned, 1);
            sqlite3_reset(m_returned);
            benchmark::DoNotOptimize(left.size());
        }
        QHash<QByteArray, std::pair<double, qint64>> goods; // stock on hand, purchase price
        qint64 cost = 0;
        for (int row = 0, stored = 0; row < grid.rowCount(); ++row) {
            const GridLine &line = grid.row(row);
            const QByteArray name = line.goods.toUtf8();
            if (name.isEmpty())
                continue; // an empty row of the grid is not stored
            if (!name.isEmpty() && !goods.contains(name)) {
                bindText(m_goods, 1, name);
                if (sqlite3_step(m_goods) == SQLITE_ROW)
                    goods.insert(name, {sqlite3_column_double(m_goods, 0), sqlite3_column_int64(m_goods, 1)});
                sqlite3_reset(m_goods);
            }
            cost += goods.value(name).second * line.text(LineCell::Count).toLongLong();
            sqlite3_bind_int64(m_line, 1, code);
            sqlite3_bind_int(m_line, 2, ++stored);
            bindText(m_line, 3, name);
            bindText(m_line, 4, line.text(LineCell::SalePrice).toUtf8());
            bindText(m_line, 5, line.text(LineCell::Count).toUtf8());
            bindText(m_line, 6, line.text(LineCell::Total).toUtf8());
            sqlite3_bind_double(m_line, 7, StripThousands(line.text(LineCell::Total)).toDouble());
            step(m_line);
        }
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QByteArray name = grid.row(row).goods.toUtf8();
            if (name.isEmpty())
                continue;
            const double moved = grid.row(row).text(LineCell::Count).toDouble();
            const double left = goods.value(name).first + (m_kind == 4 ? moved : -moved);
            sqlite3_bind_double(m_stock, 1, left);
            sqlite3_bind_double(m_stock, 2, left);
            bindText(m_stock, 3, name);
            step(m_stock);
        }
        sqlite3_bind_int64(m_header, 1, code);
        sqlite3_bind_int64(m_header, 2, code);
        sqlite3_bind_double(m_header, 3, header.number);
        bindText(m_header, 4, header.name.toUtf8());
        bindText(m_header, 5, header.family.toUtf8());
        sqlite3_bind_int64(m_header, 6, header.paid);
        sqlite3_bind_int64(m_header, 7, header.total);
        bindText(m_header, 8, amountText(header.paid).toUtf8());
        bindText(m_header, 9, amountText(header.total).toUtf8());
        sqlite3_bind_double(m_header, 10, header.count.toStored());
        sqlite3_bind_int64(m_header, 11, cost);
        step(m_header);
        run("COMMIT");
    }

private:
    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return statement;
    }
    static QByteArray columnText(sqlite3_stmt *statement, int column)
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                          sqlite3_column_bytes(statement, column));
    }
    static void bindText(sqlite3_stmt *statement, int position, const QByteArray &text)
    {
        sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt *statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(statement);
    }
    void run(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    int m_kind = 3;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_sold = nullptr;
    sqlite3_stmt *m_returned = nullptr;
    sqlite3_stmt *m_goods = nullptr;
    sqlite3_stmt *m_line = nullptr;
    sqlite3_stmt *m_stock = nullptr;
    sqlite3_stmt *m_header = nullptr;
};

// Takes the value at index size * 99 / 100 of the sorted times: for 200 times that is index 198,
// the second largest. The list must not be empty.
double percentile99(const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

} // namespace

static void StoreNewSale98(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    for (auto _ : state) {
        // Fetching the next code and number is kept out of the measured time.
        state.PauseTiming();
        const InvoiceHeader header = saleHeader(store, grid);
        state.ResumeTiming();
        if (!store.storeNew(header, grid)) {
            state.SkipWithError("store failed");
            break;
        }
    }
}

// Argument 1 of a benchmark commits to disk as the program does (synchronous=FULL), 0
// leaves the flush out; the program's setting comes back with the guard.
static auto flushedAsAsked(const benchmark::State &state)
{
    QSqlQuery(year().connection())
        .exec(state.range(0) == 1 ? QStringLiteral("PRAGMA synchronous=FULL")
                                  : QStringLiteral("PRAGMA synchronous=OFF"));
    return qScopeGuard([] { QSqlQuery(year().connection()).exec(QStringLiteral("PRAGMA synchronous=FULL")); });
}

// The store and the raw reference in turns, each timed on its own; the ratio is the
// store's time over the reference's. Argument 1 commits as the program does
// (synchronous=FULL: the disk's flush is most of the time); 0 leaves the flush out,
// so that what is left is the work of the two programs themselves.
static void StoreNewSale98_BesideRawSqlite(benchmark::State &state)
{
    const auto restore = flushedAsAsked(state);
    InvoiceStore store(year().connection());
    RawSqliteSale raw(year().connection());
    const LineGrid grid = fullSale();
    // The raw program takes the code after the store's.
    InvoiceHeader header;
    bench::besideReference(
        state, "store", "raw_sqlite", [&] { return store.storeNew(header, grid).ok(); },
        [&] { raw.store(header.code + 1, grid, header); }, [&] { header = saleHeader(store, grid); });
}

// A sale return of 5 lines (in a grid of 15) against a sale stored just before it, beside
// the raw program doing the same reads and writes: what the sale holds and its other
// returns took back, the lines, the stocks, the header, one commit (synchronous=OFF: the
// work without the disk's flush).
static void StoreSaleReturn_BesideRawSqlite(benchmark::State &state)
{
    QSqlQuery(year().connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    const auto restore =
        qScopeGuard([] { QSqlQuery(year().connection()).exec(QStringLiteral("PRAGMA synchronous=FULL")); });
    InvoiceStore store(year().connection());
    RawSqliteSale raw(year().connection(), int(InvoiceKind::SaleReturn));
    const LineGrid sale = fullSale();
    LineGrid returned(InvoiceKind::SaleReturn, 15);
    for (int row = 0; row < 5; ++row) {
        GridLine &line = returned.row(row);
        line.goods = sale.row(row * 7).goods;
        line.salePrice = sale.row(row * 7).salePrice;
        line.count = Quantity::fromWhole(1);
        returned.computeLineTotal(row);
    }
    InvoiceHeader header;
    bench::besideReference(
        state, "store", "raw_sqlite", [&] { return store.storeNew(header, returned).ok(); },
        [&] { raw.store(header.code + 1, returned, header); },
        [&] {
            const InvoiceHeader sold = saleHeader(store, sale);
            if (!store.storeNew(sold, sale))
                throw std::runtime_error("sale not stored");
            header = sold;
            header.kind = InvoiceKind::SaleReturn;
            header.code = store.nextCode(InvoiceKind::SaleReturn);
            header.number = double(sold.code);
            header.total = header.paid = returned.totals().value().price;
            header.count = returned.totals().value().count;
        });
}

// The store with the audit trail and without it, in turns on the same year; the ratio is
// the store with its entry over the store alone (reference: at most 1.1). Argument 1
// commits to disk as the program does, 0 leaves the flush out.
static void StoreNewSale98_WithAndWithoutTrail(benchmark::State &state)
{
    const auto restore = flushedAsAsked(state);
    const FixedClock clock(QDate(2026, 12, 15));
    Session session(QDir::tempPath(), QDir::tempPath(), clock);
    session.setCurrentUser(QStringLiteral("صندوقدار"));
    AuditJournal journal(session);
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    double withSeconds = 0;
    double withoutSeconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        double iteration = 0;
        for (const bool trail : {true, false}) {
            const InvoiceHeader header = saleHeader(store, grid);
            std::unique_ptr<AttachedJournal> attached = trail ? attachTo(year().connection(), &journal) : nullptr;
            timer.start();
            if (!store.storeNew(header, grid)) {
                state.SkipWithError("store failed");
                return;
            }
            const double seconds = timer.nsecsElapsed() / 1e9;
            (trail ? withSeconds : withoutSeconds) += seconds;
            if (trail)
                iteration = seconds;
        }
        state.SetIterationTime(iteration);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["with_trail_ms"] = withSeconds * 1000 / iterations;
    state.counters["without_ms"] = withoutSeconds * 1000 / iterations;
    state.counters["ratio"] = withoutSeconds > 0 ? withSeconds / withoutSeconds : 0;
}

static void StoreChangedSale98(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    const InvoiceHeader header = saleHeader(store, grid);
    store.storeNew(header, grid);
    for (auto _ : state) {
        state.PauseTiming();
        LoadedInvoice loaded = store.load(InvoiceKind::Sale, header.code, kRows).value();
        loaded.grid.row(0).count = Quantity::fromWhole(loaded.grid.row(0).count == Quantity::fromWhole(2) ? 3 : 2);
        loaded.grid.computeLineTotal(0);
        state.ResumeTiming();
        if (!store.storeChange(loaded.header, loaded.grid, loaded)) {
            state.SkipWithError("change failed");
            break;
        }
    }
}

// The sale is stored once before the loop, so only loading it is timed.
static void PrepareSale98ForChange(benchmark::State &state)
{
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    const InvoiceHeader header = saleHeader(store, grid);
    store.storeNew(header, grid);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load(InvoiceKind::Sale, header.code, kRows).ok());
}

// The store with the shop keeping VAT and registering its sales (each line taxed, the VAT
// row and a tax invoice with its packet written) beside the same store without: the ratio
// is the first's time over the second's.
static void StoreNewSale98_WithTaxBesideWithout(benchmark::State &state)
{
    const auto taxed = [](bool on) {
        QSqlQuery(year().connection())
            .exec(on ? QStringLiteral("UPDATE Settings SET VatOn = 1, MemoryId = 'A11T1X'")
                     : QStringLiteral("UPDATE Settings SET VatOn = 0, MemoryId = ''"));
    };
    const auto restore = qScopeGuard([&] { taxed(false); });
    InvoiceStore store(year().connection());
    const LineGrid grid = fullSale();
    double taxSeconds = 0;
    double plainSeconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        double taxedNow = 0;
        for (const bool on : {false, true}) {
            taxed(on);
            const InvoiceHeader header = saleHeader(store, grid);
            timer.start();
            if (!store.storeNew(header, grid)) {
                state.SkipWithError("store failed");
                return;
            }
            const double seconds = timer.nsecsElapsed() / 1e9;
            (on ? taxSeconds : plainSeconds) += seconds;
            taxedNow = seconds;
        }
        state.SetIterationTime(taxedNow);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["with_tax_ms"] = taxSeconds * 1000 / iterations;
    state.counters["without_ms"] = plainSeconds * 1000 / iterations;
    state.counters["ratio"] = plainSeconds > 0 ? taxSeconds / plainSeconds : 0;
}

BENCHMARK(StoreNewSale98)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", percentile99);
BENCHMARK(StoreNewSale98_BesideRawSqlite)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseManualTime();
BENCHMARK(StoreSaleReturn_BesideRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();
BENCHMARK(StoreNewSale98_WithAndWithoutTrail)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseManualTime();
BENCHMARK(StoreNewSale98_WithTaxBesideWithout)->Unit(benchmark::kMillisecond)->Iterations(50)->UseManualTime();
BENCHMARK(StoreChangedSale98)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PrepareSale98ForChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
