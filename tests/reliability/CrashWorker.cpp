// The process the kill tests kill: it works on a year file through the program's own
// stores, as fast as it can and for ever, until it is killed with SIGKILL.
//   bazarnova_crash_worker invoices <year file> <seed> [shared]   new invoices, changes, deletions,
//       payments ("shared": the file held as a second program holds it, not exclusively)
//   bazarnova_crash_worker cheques <year file> <seed>   the same, and cheques taken and moved on
//   bazarnova_crash_worker backup <year file> <working folder> <drive> <seed>   backups and restores
//   bazarnova_crash_worker books-and-backups <year file> <working folder> <drive> <seed>
//       a few invoices, the year file closed, a backup or a restore, and again
//   bazarnova_crash_worker rollover <database folder> <year>   the year's file made once
//   bazarnova_crash_worker durability <file> <synchronous>   51 rows stored one a commit in a
//       plain SQLite file under the synchronous setting; "committed <events>" after the 50th
// It prints "ready" once the work is about to start. Before the mode, "cut <n> <seed>"
// makes it the power-cut tests' worker: its SQLite files go through PowerCutVfs, and the
// power goes at their n-th write, sync or truncation; a rollover that ends first prints
// "events <how many it made>".
#include "audit/AuditTrail.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "invoices/InvoiceStore.h"
#include "kernel/Session.h"
#include "money/ChequeStates.h"
#include "money/Cheques.h"
#include "money/Settlements.h"
#include "reliability/PowerCutVfs.h"
#include "shell/Backup.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <random>
#include <utility>

using namespace bazarnova;

namespace {

// Random choices drawn from one seeded engine, so the seed on the command line fixes the sequence
// of draws.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // Both ends are included, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool oneIn(int n) { return between(1, n) == 1; }

private:
    std::mt19937 m_engine;
};

// Output to a pipe is buffered, so without the flush the word would stay in this process and the
// waiting test would never see it.
void ready()
{
    std::puts("ready");
    std::fflush(stdout);
}

// Invoices of every kind stored, changed (goods added and removed, counts changed),
// deleted and settled, each through the store the entry screens use.
class InvoiceWork {
public:
    InvoiceWork(const QSqlDatabase &db, unsigned seed, bool withCheques)
        : m_db(db), m_dice(seed), m_store(db), m_settlements(db), m_states(db), m_withCheques(withCheques)
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT Name, PKH, Price FROM Data_Anbar ORDER BY R"));
        while (query.next())
            m_goods.append({query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong()});
    }

    void step()
    {
        if (m_withCheques && m_dice.oneIn(3)) {
            chequeStep();
            return;
        }
        const int roll = m_dice.between(1, 100);
        if (roll <= 45)
            storeNew();
        else if (roll <= 70)
            change();
        else if (roll <= 82)
            remove();
        else
            pay();
    }

private:
    struct Goods {
        QString name;
        qint64 purchasePrice;
        qint64 salePrice;
    };

    InvoiceKind randomKind()
    {
        const int roll = m_dice.between(1, 10);
        return roll <= 3   ? InvoiceKind::Purchase
               : roll <= 4 ? InvoiceKind::PurchaseReturn
               : roll <= 9 ? InvoiceKind::Sale
                           : InvoiceKind::SaleReturn;
    }

    // A random stored invoice of the kind, when there is one.
    std::optional<qint64> storedCode(InvoiceKind kind)
    {
        // The number of the kind is what the Type column holds. A failed query and a kind with no
        // invoices both give nullopt, and the callers then skip their step.
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT Code FROM Data_FactKh1 WHERE Type = ? ORDER BY random() LIMIT 1"));
        query.addBindValue(int(kind));
        if (query.exec() && query.next())
            return query.value(0).toLongLong();
        return std::nullopt;
    }

    void fillLine(LineGrid &grid, int row, const Goods &goods, int count)
    {
        GridLine &line = grid.row(row);
        line.goods = goods.name;
        line.setText(LineCell::Count, m_dice.oneIn(4) ? QStringLiteral("%1.5").arg(count) : QString::number(count));
        const InvoiceKind kind = grid.kind();
        const bool withSeller = kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn;
        line.purchasePrice = withSeller ? std::optional(goods.purchasePrice) : std::nullopt;
        line.salePrice = kind == InvoiceKind::PurchaseReturn ? std::nullopt : std::optional(goods.salePrice);
        grid.computeLineTotal(row);
    }

    // Pays all of the total, or half of it one time in three, but never more than payments already
    // made leave open. With a total of 9,000 and 6,000 settled, either choice is cut to 3,000 and
    // the remainder is set to 6,000. If more is settled than the new total, paid becomes 0 rather
    // than negative. False means the grid gave no totals, and the header is then left as it was.
    bool fillTotals(InvoiceHeader &header, const LineGrid &grid, qint64 alreadySettled)
    {
        const Outcome<LineGrid::Totals> totals = grid.totals();
        if (!totals)
            return false;
        header.total = totals.value().price;
        header.count = totals.value().count;
        header.paid = std::min(header.total, m_dice.oneIn(3) ? header.total / 2 : header.total);
        header.paid = std::max<qint64>(0, std::min(header.paid, header.total - alreadySettled));
        header.remainder = header.total - header.paid;
        return true;
    }

    void storeNew()
    {
        const InvoiceKind kind = randomKind();
        LoadedInvoice invoice =
            m_store.prepareNew(kind, 8,
                               QStringLiteral("1405/0%1/1%2").arg(m_dice.between(1, 9)).arg(m_dice.between(0, 9)));
        InvoiceHeader &header = invoice.header;
        header.name = QStringLiteral("مشتري");
        header.family = QString::number(m_dice.between(1, 50));
        header.discount = QStringLiteral("0");
        if (const std::optional<InvoiceKind> against = rulesOf(kind).returnOf) {
            const std::optional<qint64> original = storedCode(*against);
            if (!original)
                return;
            header.number = double(*original);
        }
        const int lines = m_dice.between(1, 7);
        for (int row = 0; row < lines; ++row)
            fillLine(invoice.grid, row, m_goods[m_dice.between(0, int(m_goods.size()) - 1)], m_dice.between(1, 9));
        if (fillTotals(header, invoice.grid, 0))
            m_store.storeNew(header, invoice.grid); // a refusal (too little stock, too much returned) is fine
    }

    // Loads a stored invoice, edits a copy of its grid and hands storeChange the new header, the
    // edited grid and the loaded invoice together.
    void change()
    {
        const InvoiceKind kind = randomKind();
        const std::optional<qint64> code = storedCode(kind);
        if (!code)
            return;
        Outcome<LoadedInvoice> loaded = m_store.load(kind, *code, 8);
        if (!loaded)
            return;
        LoadedInvoice invoice = loaded.value();
        LineGrid grid = invoice.grid;
        QList<DeletedLine> log;
        // Goods taken off, goods put on, counts changed.
        if (m_dice.oneIn(2)) {
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (!grid.row(row).isEmpty() && m_dice.oneIn(2)) {
                    grid.removeLine(row, log);
                    // Taking a line off an invoice that has payments marks them to be dropped. The
                    // totals below then count nothing as settled, so this must be decided before
                    // fillTotals runs.
                    invoice.dropPayments = invoice.payments > 0;
                    break;
                }
            }
        }
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.row(row).isEmpty() && m_dice.oneIn(2)) {
                fillLine(grid, row, m_goods[m_dice.between(0, int(m_goods.size()) - 1)], m_dice.between(1, 9));
                break;
            }
        }
        // A refilled line may get other goods as well as another count, and the line put on just
        // above can be drawn again.
        for (int row = 0; row < grid.rowCount(); ++row)
            if (!grid.row(row).isEmpty() && m_dice.oneIn(3))
                fillLine(grid, row, m_goods[m_dice.between(0, int(m_goods.size()) - 1)], m_dice.between(1, 9));
        InvoiceHeader header = invoice.header;
        if (!grid.hasGoods() || !fillTotals(header, grid, invoice.dropPayments ? 0 : invoice.settled))
            return;
        m_store.storeChange(header, grid, invoice);
    }

    // Deletion takes the loaded invoice, not its code, so it is loaded first; one that does not
    // load is skipped.
    void remove()
    {
        const InvoiceKind kind = randomKind();
        if (const std::optional<qint64> code = storedCode(kind)) {
            if (Outcome<LoadedInvoice> loaded = m_store.load(kind, *code, 8))
                m_store.deleteLoaded(loaded.value());
        }
    }

    // A random stored invoice of the kind as its settlement shows it, when there is one.
    std::optional<std::pair<SettledInvoice, SettlementFigures>> storedSettlement(InvoiceKind kind)
    {
        const std::optional<qint64> code = storedCode(kind);
        if (!code)
            return std::nullopt;
        const Outcome<SettledInvoice> invoice = m_settlements.invoice(kind, *code);
        if (!invoice)
            return std::nullopt;
        const Outcome<SettlementFigures> figures = m_settlements.figures(invoice.value());
        if (!figures)
            return std::nullopt;
        return std::pair(invoice.value(), figures.value());
    }

    void pay()
    {
        const auto settled = storedSettlement(randomKind());
        if (!settled)
            return;
        const auto &[invoice, figures] = *settled;
        if (figures.rows > 0 && m_dice.oneIn(3)) {
            m_settlements.deletePayment(invoice, m_dice.between(1, figures.rows));
            return;
        }
        if (figures.remainder > 0)
            m_settlements.payCash(invoice, invoice.date, std::max<qint64>(1, figures.remainder / m_dice.between(1, 3)),
                                  QString());
    }

    // A cheque of the book taken into a settlement (received for a sale, issued for a
    // purchase), or a cheque's state moved on: deposited, cleared, bounced, passed on.
    void chequeStep()
    {
        if (m_dice.oneIn(3)) {
            takeCheque();
            return;
        }
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("SELECT R FROM CheckBank ORDER BY random() LIMIT 1")) || !query.next())
            return;
        const qint64 key = query.value(0).toLongLong();
        const QString date = QStringLiteral("1405/12/2%1").arg(m_dice.between(0, 9));
        const QString note = QStringLiteral("گام %1").arg(m_dice.between(1, 99));
        switch (m_dice.between(1, 4)) { // a refused change (the state does not allow it) is fine
        case 1:
            m_states.deposit(key, date, note);
            break;
        case 2:
            m_states.clear(key, date, note);
            break;
        case 3:
            m_states.bounce(key, date, note);
            break;
        default:
            if (const std::optional<qint64> purchase = storedCode(InvoiceKind::Purchase))
                m_states.passOn(key, *purchase, date, note);
        }
    }

    void takeCheque()
    {
        const InvoiceKind kind = m_dice.oneIn(2) ? InvoiceKind::Sale : InvoiceKind::Purchase;
        const auto settled = storedSettlement(kind);
        if (!settled || settled->second.remainder <= 0)
            return;
        const auto &[invoice, figures] = *settled;
        const qint64 amount = std::max<qint64>(1, figures.remainder / m_dice.between(1, 3));
        const Outcome<qint64> cheque = m_settlements.cheques().add(
            {kind == InvoiceKind::Sale ? ChequeTexts::Received : ChequeTexts::Issued, QStringLiteral("صاحب چک"),
             QStringLiteral("1405/11/1%1").arg(m_dice.between(0, 9)), QString::number(m_dice.between(100, 999)),
             QString::number(amount), QString()});
        if (cheque)
            m_settlements.payByCheque(invoice, cheque.value());
    }

    QSqlDatabase m_db;
    Dice m_dice;
    InvoiceStore m_store;
    Settlements m_settlements;
    ChequeStates m_states;
    bool m_withCheques;
    QList<Goods> m_goods;
};

int workOnInvoices(const QString &yearFile, unsigned seed, bool withCheques,
                   YearDatabase::Access access = YearDatabase::Access::Exclusive)
{
    YearDatabase database(QStringLiteral("crash-worker"));
    if (database.open(yearFile, access) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok)
        return 2;
    // Every change writes its audit entry too, in its transaction: a kill leaves both or neither.
    const FixedClock clock(QDate::currentDate());
    Session session(QDir::tempPath(), QDir::tempPath(), clock);
    session.setCurrentUser(QStringLiteral("مدير"));
    AuditJournal journal(session);
    const std::unique_ptr<AttachedJournal> attached = attachTo(database.connection(), &journal);
    InvoiceWork work(database.connection(), seed, withCheques);
    ready();
    while (true)
        work.step();
}

// Backups and restores take turns at random in one process, so they never overlap each other.
// Either can come first, so the drive should already hold a backup when the worker starts.
int workOnBackups(const QString &yearFile, const QString &workingFolder, const QString &drive, unsigned seed)
{
    Dice dice(seed);
    const int year = 1405;
    ready();
    while (true) {
        if (dice.oneIn(2))
            Backup::backUp({yearFile, year, workingFolder, drive, {}});
        else
            Backup::restore({yearFile, year, drive});
    }
}

int workOnBooksAndBackups(const QString &yearFile, const QString &workingFolder, const QString &drive, unsigned seed)
{
    Dice dice(seed);
    const int year = 1405;
    ready();
    while (true) {
        {
            YearDatabase database(QStringLiteral("crash-worker"));
            if (database.open(yearFile) != YearDatabase::OpenStatus::Opened)
                return 2;
            InvoiceWork work(database.connection(), dice.between(0, 1 << 30), true);
            for (int steps = dice.between(1, 8); steps > 0; --steps)
                work.step();
        }
        if (dice.oneIn(2))
            Backup::backUp({yearFile, year, workingFolder, drive, {}});
        else
            Backup::restore({yearFile, year, drive});
    }
}

// The year's file from an earlier run is removed before "ready", so each run makes the year anew
// and the time measured from "ready" covers the rollover alone. Exit code 0 means that the
// rollover succeeded.
int workOnRollover(const QString &folder, int year)
{
    const YearFiles files(folder);
    removeWithCompanions(files.pathFor(year));
    ready();
    return files.rollOverYear(year) ? 0 : 1;
}

// The power-cut layer's own test: what a cut keeps of commits that were, or were not, synced.
int workOnDurability(const QString &file, const QString &synchronous)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("durability"));
    db.setDatabaseName(file);
    QSqlQuery query(db);
    if (!db.open() || !query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous=") + synchronous)
        || !query.exec(QStringLiteral("CREATE TABLE Stored (N INTEGER)")))
        return 2;
    ready();
    for (int n = 1; n <= 51; ++n) {
        if (!query.exec(QStringLiteral("INSERT INTO Stored VALUES (%1)").arg(n)))
            return 1;
        if (n == 50) {
            std::printf("committed %lld\n", test::PowerCut::eventCount());
            std::fflush(stdout);
        }
    }
    return 0;
}

int work(const QStringList &arguments)
{
    const QString mode = arguments.value(0);
    if ((mode == QLatin1String("invoices") || mode == QLatin1String("cheques")) && arguments.size() == 3)
        return workOnInvoices(arguments[1], arguments[2].toUInt(), mode == QLatin1String("cheques"));
    if (mode == QLatin1String("invoices") && arguments.size() == 4 && arguments[3] == QLatin1String("shared"))
        return workOnInvoices(arguments[1], arguments[2].toUInt(), false, YearDatabase::Access::Shared);
    if (mode == QLatin1String("backup") && arguments.size() == 5)
        return workOnBackups(arguments[1], arguments[2], arguments[3], arguments[4].toUInt());
    if (mode == QLatin1String("books-and-backups") && arguments.size() == 5)
        return workOnBooksAndBackups(arguments[1], arguments[2], arguments[3], arguments[4].toUInt());
    if (mode == QLatin1String("rollover") && arguments.size() == 3)
        return workOnRollover(arguments[1], arguments[2].toInt());
    if (mode == QLatin1String("durability") && arguments.size() == 3)
        return workOnDurability(arguments[1], arguments[2]);
    std::fputs("usage: bazarnova_crash_worker [cut <n> <seed>] "
               "invoices|cheques|backup|books-and-backups|rollover|durability ...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) != QLatin1String("cut"))
        return work(arguments);
    if (arguments.size() < 3 || !test::PowerCut::install(arguments[1].toLongLong(), arguments[2].toUInt()))
        return 2;
    const int status = work(arguments.mid(3));
    std::printf("events %lld\n", test::PowerCut::eventCount());
    return status;
}
