// Checking the audit trail of a year of invoices: the whole chain on demand, and the
// start-up's check of the entries written since the last one.
//   BAZARNOVA_BENCH_TRAIL_ENTRIES  entries of the generated year (one per invoice); default 1,000,000
// References: the whole check of 1,000,000 entries within 2 s, the start-up's within 20 ms.
#include "BulkYearFile.h"

#include "audit/AuditTrail.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "kernel/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace bazarnova;

namespace {

// A five-line sale as the trail keeps it.
AuditEntry saleEntry(qint64 number)
{
    // Entry 13 is dated 1405/02/14 10:13:00: month 1 + 13 % 12, day 1 + 13 % 29, minute 13. Days
    // stop at 29, which every month has. The same number gives the same entry each time; before
    // and hash are left unset.
    AuditEntry entry;
    entry.number = number;
    entry.at = QStringLiteral("1405/%1/%2 10:%3:00")
                   .arg(1 + number % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + number % 29, 2, 10, QLatin1Char('0'))
                   .arg(number % 60, 2, 10, QLatin1Char('0'));
    entry.till = QStringLiteral("till-1");
    entry.user = QStringLiteral("صندوقدار");
    entry.change = int(Change::InvoiceStored);
    entry.subject = QStringLiteral("فروش · %1").arg(number);
    QStringList lines{QStringLiteral("%1 · 1405/09/24 · علي · رضايي · 0 · 250000 · 250000 · 0").arg(number)};
    // Goods numbers run from number % 5000 + 1 to number % 5000 + 5, so entry 5001 names goods 2
    // to 6.
    for (int line = 1; line <= 5; ++line)
        lines << QStringLiteral("کالاي شماره %1 · 2 · 20,000 · 25,000 · 50,000").arg(number % 5000 + line);
    entry.after = lines.join(QLatin1Char('\n'));
    return entry;
}

// Gives the benchmarks one shared database, made or opened on the first call. The object is never
// deleted, so its connection is not torn down by static destructors after main has ended.
YearDatabase &year()
{
    static YearDatabase *database = [] {
        const int entries = bench::sizeFromEnvironment("BAZARNOVA_BENCH_TRAIL_ENTRIES", 1'000'000);
        const YearFiles files(QDir(bench::benchDataFolder()).filePath(QStringLiteral("trail-%1").arg(entries)));
        auto *opened = new YearDatabase(QStringLiteral("bench-trail"));
        if (!files.exists(1405)) {
            QDir().mkpath(files.folder());
            if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("unused")))
                throw std::runtime_error("year file not made");
            opened->open(files.pathFor(1405));
            opened->setDurableWrites(false);
            QSqlDatabase db = opened->connection();
            // One transaction for the whole fill spares a commit for each insert. Durable writes
            // are off only for this fill and are switched on again before the close.
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(
                QStringLiteral("INSERT INTO AuditEntries (R, At, TillName, UserName, Kind, Subject, OldRows, "
                               "NewRows, Hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            QString previous;
            for (qint64 number = 1; number <= entries; ++number) {
                AuditEntry entry = saleEntry(number);
                // Each hash takes in the previous one, so entries must be made in number order and
                // with their other fields already set. The first starts from an empty previous
                // hash.
                entry.hash = chainHash(previous, entry);
                previous = entry.hash;
                // The order must match the column list above, since the values are bound by
                // position.
                for (const QVariant &value : QVariantList{entry.number, entry.at, entry.till, entry.user, entry.change,
                                                          entry.subject, entry.before, entry.after, entry.hash})
                    insert.addBindValue(value);
                if (!insert.exec())
                    throw std::runtime_error("entry not written");
            }
            QSqlQuery head(db);
            // The head holds the number and hash of the last entry and is committed together with
            // the entries.
            head.prepare(QStringLiteral("UPDATE Settings SET AuditHeadR = ?, AuditHeadHash = ?"));
            head.addBindValue(entries);
            head.addBindValue(previous);
            head.exec();
            db.commit();
            opened->setDurableWrites(true);
            opened->closeDatabase();
        }
        if (opened->open(files.pathFor(1405)) != YearDatabase::OpenStatus::Opened || !opened->upgradeSchema().ok)
            throw std::runtime_error("year file did not open");
        return opened;
    }();
    return *database;
}

} // namespace

static void VerifyWholeTrail(benchmark::State &state)
{
    const QSqlDatabase db = year().connection();
    qint64 checked = 0;
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        timer.start();
        const ChainCheck check = verifyChain(db, ChainScope::Whole);
        seconds += timer.nsecsElapsed() / 1e9;
        if (!check.intact()) {
            state.SkipWithError("the chain is broken");
            break;
        }
        checked = check.checked;
    }
    // The reference: 2 s for a million entries.
    const double reference = 2.0 * double(checked) / 1e6;
    // The reference grows with the entries checked: 250,000 get 0.5 s. A ratio of 1 is a check
    // exactly at the reference; with no entry checked the ratio is 0 instead of a division by
    // zero.
    state.counters["entries"] = double(checked);
    state.counters["reference_s"] = reference;
    state.counters["ratio"] = reference > 0 ? seconds / double(state.iterations()) / reference : 0;
}

// The reading alone, without a hash: what the check's threads cannot share.
static void ReadWholeTrail(benchmark::State &state)
{
    const AuditRows rows(year().connection());
    for (auto _ : state) {
        qint64 read = 0;
        rows.forEachAfter(0, [&read](AuditEntryBytes &&) { return ++read > 0; });
        benchmark::DoNotOptimize(read);
    }
}

// The start-up's check after a day's sales: the entries written since the last check.
static void VerifySinceLastCheck(benchmark::State &state)
{
    const QSqlDatabase db = year().connection();
    const FixedClock clock(QDate(2026, 12, 15));
    Session session(QDir::tempPath(), QDir::tempPath(), clock);
    session.setCurrentUser(QStringLiteral("صندوقدار"));
    AuditJournal journal(session);
    // Held until the function ends, so it outlives the recordEvent calls; declared after the
    // journal, it is destroyed before it.
    const std::unique_ptr<AttachedJournal> attached = attachTo(db, &journal);
    // Run once untimed, so that the first timed check does not have to go through the generated
    // year.
    verifyChain(db, ChainScope::SinceVerified);
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Writing the sales is preparation, kept out of both the benchmark's own time and the
        // separate timer below.
        for (int sale = 0; sale < state.range(0); ++sale)
            recordEvent(db, {Change::InvoiceStored, QStringLiteral("فروش"), {}, saleEntry(sale).after});
        state.ResumeTiming();
        timer.start();
        const bool intact = verifyChain(db, ChainScope::SinceVerified).intact();
        seconds += timer.nsecsElapsed() / 1e9;
        if (!intact) {
            state.SkipWithError("the chain is broken");
            break;
        }
    }
    state.counters["reference_ms"] = 20;
    // Five checks taking 0.05 s together are 50 / 5 = 10 ms each, a ratio of 0.5.
    state.counters["ratio"] = seconds * 1000 / double(state.iterations()) / 20;
}

// Each repetition is a single pass over the trail, and only the aggregates of the three are
// reported.
BENCHMARK(VerifyWholeTrail)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ReadWholeTrail)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(VerifySinceLastCheck)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);
