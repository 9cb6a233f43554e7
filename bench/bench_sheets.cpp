// Spreadsheets: the import of a shop's goods (read, dry run, commit with their opening stock)
// beside a plain SQLite program inserting the same rows; a long list written as XLSX and
// CSV beside a plain loop writing its texts to a file.
//   BAZARNOVA_BENCH_SHEET_GOODS  goods in the imported file; default 50,000
//   BAZARNOVA_BENCH_SHEET_ROWS   rows of the exported list; default 100,000
#include "BulkYearFile.h"

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "imports/SheetImport.h"
#include "sheets/SheetWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

using namespace bazarnova;

namespace {

QString dataPath(const QString &name)
{
    return QDir(bench::benchDataFolder()).filePath(name);
}

// A fresh year file, made once, that each run copies.
QString freshYear()
{
    // The static's initialiser runs on the first call, and later calls return the same path. If it
    // throws, the static stays unset and the next call tries again.
    static const QString path = [] {
        const QString folder = dataPath(QStringLiteral("sheets-fresh"));
        const YearFiles files(folder);
        // The file outlives the process, so a later run finds it here and skips the making.
        if (!files.exists(1405)) {
            QDir().mkpath(folder);
            if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("unused")))
                throw std::runtime_error("fresh year file not made");
        }
        return files.pathFor(1405);
    }();
    return path;
}

// A goods file as another program writes it: a group in ten, Persian digits in one row in
// five, every goods with an opening stock.
QString goodsFile()
{
    const int goods = bench::sizeFromEnvironment("BAZARNOVA_BENCH_SHEET_GOODS", 50'000);
    // The number of goods is part of the name, so runs of different sizes keep separate files. A
    // file already there is taken as it stands: after a change to the rows below, delete the old
    // one or it will still be used.
    const QString path = dataPath(QStringLiteral("sheet-goods-%1.csv").arg(goods));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("goods file not written");
        // The text opens with a byte order mark, and its column order is what referenceImport
        // relies on when it picks cells by position.
        QByteArray bytes =
            QStringLiteral("\xFEFFگروه,کد,نام کالا,بارکد,قيمت خريد,قيمت فروش,موجودي,حداقل موجودي\r\n").toUtf8();
        // Item 1 gives group 1, code 1, barcode 6260000000001, purchase price 1001, sale price
        // 1501 and stock 2.5, since 1 % 40 + 1 = 2 stands before the literal ".5". Stocks run from
        // 1.5 to 40.5.
        for (int item = 1; item <= goods; ++item) {
            QString row = QStringLiteral("گروه %1,%2,کالاي نمونه %2,%3,%4,%5,%6.5,2\r\n")
                              .arg(item % 10)
                              .arg(item)
                              .arg(6260000000000LL + item)
                              .arg(1000 + item % 900)
                              .arg(1500 + item % 900)
                              .arg(item % 40 + 1);
            // Just the digits 1 and 2 are swapped, so these rows mix both kinds of digit: in row 5
            // the price 1005 becomes a Persian one followed by 005.
            if (item % 5 == 0)
                row.replace(QLatin1Char('1'), QChar(0x6F1)).replace(QLatin1Char('2'), QChar(0x6F2));
            bytes += row.toUtf8();
        }
        file.write(bytes);
    }
    return path;
}

// QFile::copy refuses to overwrite, so the old file has to go first. Its -wal goes too, or SQLite
// could find a log beside the new copy that belongs to the old one.
QString copyOfFresh(const QString &name)
{
    const QString path = dataPath(name);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    if (!QFile::copy(freshYear(), path))
        throw std::runtime_error("year file not copied");
    return path;
}

// What any importer does at the least: the rows split, each goods and its one purchase
// line inserted by prepared statements in one transaction.
double referenceImport(const QString &csv, const QString &yearFile)
{
    // Started before the file is read, because the importer's time also includes its reading. The
    // result is in seconds and also takes in the opening, commit and close of the database.
    QElapsedTimer timer;
    timer.start();
    QFile file(csv);
    // A result of 0 makes the caller report a ratio of 0 instead of dividing by it.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    sqlite3 *db = nullptr;
    sqlite3_open(yearFile.toUtf8().constData(), &db);
    // Without this each insert would be a transaction of its own, and the time would be mostly
    // that of commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *goods = nullptr;
    sqlite3_stmt *line = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Data_Anbar (R, Code, Name, GroupK, Price, PriceView, PKH, NumberK, BNumberK, "
                       "Barcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &goods, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Data_FactKh2 (Code, Type, R, N1, N2, N4, N5) VALUES (?, 1, ?, ?, ?, ?, ?)", -1,
                       &line, nullptr);
    for (qsizetype index = 1; index < lines.size(); ++index) {
        // Trimming takes off the \r left by the split at \n. A bare split at commas is enough
        // because goodsFile writes no quoted cells and no commas inside them.
        const QList<QByteArray> cells = lines[index].trimmed().split(',');
        // The text after the last line break is an empty piece with a single cell, and it is
        // dropped here.
        if (cells.size() < 8)
            continue;
        const QByteArray code = QString::fromUtf8(cells[1]).toUtf8();
        sqlite3_bind_int64(goods, 1, qint64(index));
        sqlite3_bind_int64(goods, 2, qint64(index));
        // SQLITE_TRANSIENT has SQLite copy the bytes. Bindings survive sqlite3_reset, while cells
        // is gone at the end of each pass.
        sqlite3_bind_text(goods, 3, cells[2].constData(), int(cells[2].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(goods, 4, cells[0].constData(), int(cells[0].size()), SQLITE_TRANSIENT);
        // Price and PriceView both come from the sale price in cell 5, one as a number and one as
        // text. PKH gets the purchase price from cell 4.
        sqlite3_bind_int64(goods, 5, cells[5].toLongLong());
        sqlite3_bind_text(goods, 6, cells[5].constData(), int(cells[5].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(goods, 7, cells[4].toLongLong());
        sqlite3_bind_double(goods, 8, cells[6].toDouble());
        sqlite3_bind_double(goods, 9, cells[6].toDouble());
        sqlite3_bind_text(goods, 10, cells[3].constData(), int(cells[3].size()), SQLITE_TRANSIENT);
        sqlite3_step(goods);
        // A statement that has been stepped must be reset before it can be bound and run again.
        sqlite3_reset(goods);
        // Up to 98 lines share a Code, with R from 0 to 97: index 97 gives Code 1 and R 97, index
        // 98 gives Code 2 and R 0. The first Code has 97 lines because the index starts at 1.
        sqlite3_bind_int64(line, 1, qint64(index / 98 + 1));
        sqlite3_bind_int64(line, 2, qint64(index % 98));
        sqlite3_bind_text(line, 3, cells[2].constData(), int(cells[2].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 4, cells[4].constData(), int(cells[4].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 5, cells[6].constData(), int(cells[6].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 6, cells[5].constData(), int(cells[5].size()), SQLITE_TRANSIENT);
        sqlite3_step(line);
        sqlite3_reset(line);
        Q_UNUSED(code);
    }
    // Both statements are finalized before the close, since sqlite3_close refuses a connection
    // that still has open statements.
    sqlite3_finalize(goods);
    sqlite3_finalize(line);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

static void ImportGoods_BesideReference(benchmark::State &state)
{
    // Made before the loop, so writing a missing goods file counts in no time.
    const QString csv = goodsFile();
    double readMs = 0;
    double dryRunMs = 0;
    double commitMs = 0;
    double referenceSeconds = 0;
    double importSeconds = 0;
    int added = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        // Each pass starts from a new copy, so goods added by an earlier pass cannot turn up as
        // already present.
        const QString path = copyOfFresh(QStringLiteral("sheets-import.sqlite"));
        YearDatabase database(QStringLiteral("bench-sheets"));
        if (database.open(path) != YearDatabase::OpenStatus::Opened) {
            state.SkipWithError("year file not opened");
            break;
        }
        // The copy and the opening of the year file are done by now and stay out of the importer's
        // time.
        QElapsedTimer timer;
        timer.start();
        const Outcome<SheetTable> table = readSheetFile(csv);
        readMs += timer.nsecsElapsed() / 1e6;
        if (!table) {
            state.SkipWithError("goods file not read");
            break;
        }
        ImportOptions options;
        options.makeGroups = true;
        options.date = QStringLiteral("1405/01/01");
        SheetImport import(database.connection());
        // first() needs at least one row. The header that goodsFile writes provides it, and its
        // cells are what the mapping is guessed from.
        const ColumnMapping mapping = guessMapping(ImportTarget::Goods, table.value().rows.first().cells);
        // One timer runs through all the stages and the stages are differences of its readings. If
        // reading ends at 200 ms, the dry run at 500 and the commit at 900, they count 200, 300
        // and 400 ms, and the total is 0.9 s.
        const qint64 started = timer.nsecsElapsed();
        const Outcome<ImportPlan> plan = import.dryRun(ImportTarget::Goods, table.value(), mapping, options);
        const qint64 planned = timer.nsecsElapsed();
        dryRunMs += (planned - started) / 1e6;
        // The commit takes the plan the dry run returned, with the same options, so the two calls
        // must stay in this order.
        if (!plan || !import.commit(plan.value(), options)) {
            state.SkipWithError("goods not imported");
            break;
        }
        commitMs += (timer.nsecsElapsed() - planned) / 1e6;
        importSeconds += timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        added = plan.value().count(ImportAction::Added);
        database.closeDatabase();
        // The copy is an argument, so it is finished before referenceImport starts its own timer.
        // This time goes to the counters and not to the iteration time.
        referenceSeconds += referenceImport(csv, copyOfFresh(QStringLiteral("sheets-reference.sqlite")));
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["goods"] = added;
    state.counters["read_ms"] = readMs / iterations;
    state.counters["dry_run_ms"] = dryRunMs / iterations;
    state.counters["commit_ms"] = commitMs / iterations;
    state.counters["reference_ms"] = referenceSeconds * 1000 / iterations;
    state.counters["ratio"] = referenceSeconds > 0 ? importSeconds / referenceSeconds : 0;
    // Read after the loop, so the span since the reset includes the reference as well as the
    // importer.
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}

static void ExportList_BesideReference(benchmark::State &state)
{
    const bool xlsx = state.range(0) == 1;
    const int rows = bench::sizeFromEnvironment("BAZARNOVA_BENCH_SHEET_ROWS", 100'000);
    // The texts a register shows: a code, a date, names, grouped amounts, a count.
    auto texts = [](int row) {
        // Row 27 gets the date 1405/04/28: 27 % 12 + 1 = 4 and 27 % 28 + 1 = 28, each padded to
        // two digits. The eight texts stand in the order of the columns below.
        return QStringList{QString::number(row),
                           QStringLiteral("1405/%1/%2")
                               .arg(row % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(row % 28 + 1, 2, 10, QLatin1Char('0')),
                           QStringLiteral("علي"),
                           QStringLiteral("رضايي %1").arg(row % 300),
                           QStringLiteral("1,250,000"),
                           QStringLiteral("0"),
                           QStringLiteral("2.5"),
                           QStringLiteral("3,125,000")};
    };
    const QList<SheetColumn> columns{{"كد"},          {"تاريخ صدور"},  {"نام"},       {"فاميلي"}, {"پيش پرداخت", true},
                                     {"مانده", true}, {"تعداد", true}, {"قيمت", true}};
    double sheetSeconds = 0;
    double referenceSeconds = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The writer is chosen from the path alone, so the suffix decides between XLSX and CSV.
        const QString path = dataPath(xlsx ? QStringLiteral("sheets-list.xlsx") : QStringLiteral("sheets-list.csv"));
        std::unique_ptr<SheetWriter> writer = sheetWriterFor(path);
        if (!writer->begin({QStringLiteral("فروشگاه نور"), QStringLiteral("فروش"), QString()}, columns)) {
            state.SkipWithError("sheet not begun");
            break;
        }
        QList<SheetValue> values;
        for (int row = 0; row < rows; ++row) {
            values.clear();
            // The texts are built inside the timed loop here and in the reference, so their cost
            // is in both times.
            for (const QString &text : texts(row))
                values << sheetValueOfText(text);
            writer->writeRow(values);
        }
        if (!writer->finish()) {
            state.SkipWithError("sheet not written");
            break;
        }
        // Taken after finish(), so whatever the writer does to complete the file is counted.
        const double seconds = timer.nsecsElapsed() / 1e9;
        sheetSeconds += seconds;
        state.SetIterationTime(seconds);

        // Starting the timer again sets it back to zero, which keeps the sheet's time out of the
        // reference's.
        timer.start();
        QFile plain(dataPath(QStringLiteral("sheets-list-reference.txt")));
        if (plain.open(QIODevice::WriteOnly)) {
            QByteArray buffer;
            for (int row = 0; row < rows; ++row) {
                // Nothing is quoted, so an amount such as 1,250,000 adds commas of its own. The
                // result is a measure of plain writing, not a CSV file to read back.
                buffer += texts(row).join(QLatin1Char(',')).toUtf8() + "\r\n";
                // The buffer is written out once it passes 1 MiB (1 << 20 bytes), so its size does
                // not grow with the number of rows. The write after the loop takes the remainder.
                if (buffer.size() > (1 << 20)) {
                    plain.write(buffer);
                    buffer.clear();
                }
            }
            plain.write(buffer);
        }
        referenceSeconds += timer.nsecsElapsed() / 1e9;
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["rows"] = rows;
    state.counters["sheet_ms"] = sheetSeconds * 1000 / iterations;
    state.counters["reference_ms"] = referenceSeconds * 1000 / iterations;
    state.counters["ratio"] = referenceSeconds > 0 ? sheetSeconds / referenceSeconds : 0;
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
}

// With manual time the reported figure is what SetIterationTime was given. One iteration is fixed,
// so the averages above come from a single pass.
BENCHMARK(ImportGoods_BesideReference)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
// The argument is what state.range(0) returns: 1 runs the XLSX export, then 0 the CSV one.
BENCHMARK(ExportList_BesideReference)
    ->ArgName("xlsx")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
