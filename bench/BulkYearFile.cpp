/*
 * Generates SQLite year files for benchmarks and measures the time and memory of the work done on
 * them. bulkYearFile returns the kept file of a size or has makeBulkYear fill a new one in a side
 * folder, which a rename then puts in place, so a file found there counts as complete.
 * besideReference alternates two timed callbacks and turns their times into counters on the
 * benchmark state. resetPeakMemory belongs before the measured work, because peakMemoryMiB reports
 * the highest mark since that reset.
 */
#include "BulkYearFile.h"

#include "data/YearDatabase.h"
#include "data/YearFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bazarnova::bench {

namespace {
void makeBulkYear(const YearFiles &files, int year, int invoices, int goods);
} // namespace

QString benchDataFolder()
{
    QString folder = qEnvironmentVariable("BAZARNOVA_BENCH_DATA");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("bazarnova-bench"));
    QDir().mkpath(folder);
    return folder;
}

void resetPeakMemory()
{
    // Writing 5 here makes Linux lower the VmHWM mark to the memory resident now, so an earlier,
    // larger peak no longer hides the one to be measured.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The kernel gives the mark in kB: for "VmHWM:  204800 kB" stod skips the blanks, stops at the
    // unit and gives 204800, which is 200 MiB. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void besideReference(benchmark::State &state, const char *mineName, const char *referenceName,
                     const std::function<bool()> &mine, const std::function<void()> &reference,
                     const std::function<void()> &prepare)
{
    double mineSeconds = 0;
    double referenceSeconds = 0;
    std::vector<double> mineTimes;
    std::vector<double> referenceTimes;
    QElapsedTimer timer;
    for (auto _ : state) {
        if (prepare)
            prepare();
        timer.start();
        // A failed turn leaves before either list grows, so both hold the same number of times.
        if (!mine()) {
            state.SkipWithError((std::string(mineName) + " failed").c_str());
            break;
        }
        const double mineTime = timer.nsecsElapsed() / 1e9;
        timer.start();
        reference();
        referenceTimes.push_back(timer.nsecsElapsed() / 1e9);
        referenceSeconds += referenceTimes.back();
        mineTimes.push_back(mineTime);
        mineSeconds += mineTime;
        state.SetIterationTime(mineTime);
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters[std::string(mineName) + "_ms"] = mineSeconds * 1000 / iterations;
    state.counters[std::string(referenceName) + "_ms"] = referenceSeconds * 1000 / iterations;
    state.counters["ratio"] = referenceSeconds > 0 ? mineSeconds / referenceSeconds : 0;
    // The medians' ratio: on a loaded machine a few turns that waited for the processor
    // weigh on the sums' ratio, not on this one.
    const auto median = [](std::vector<double> times) {
        // Nothing was timed when the very first turn failed, and there is then no middle element
        // to read.
        if (times.empty())
            return 0.0;
        // Only the middle element needs its sorted place; of four times this is index 2, the third
        // smallest, with no averaging. The list comes by value, so the caller's order stays.
        std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double mineMedian = median(mineTimes);
    const double referenceMedian = median(referenceTimes);
    state.counters[std::string(mineName) + "_median_ms"] = mineMedian * 1000;
    state.counters[std::string(referenceName) + "_median_ms"] = referenceMedian * 1000;
    state.counters["median_ratio"] = referenceMedian > 0 ? mineMedian / referenceMedian : 0;
}

int sizeFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // Text that is not a whole number, such as "100k", gives the fallback too, as do zero and
    // negative numbers.
    return ok && value > 0 ? value : fallback;
}

QString bulkYearFile(const QString &folder, int invoices, int goods)
{
    // The default 2000 goods go unnamed: 100000 invoices give bulk-100000, and with 500 goods
    // bulk-100000-500. Changing what makeBulkYear writes does not change these names, so files
    // kept from before would still be used.
    const QString sizeFolder =
        QDir(folder).filePath(goods == 2000 ? QStringLiteral("bulk-%1").arg(invoices)
                                            : QStringLiteral("bulk-%1-%2").arg(invoices).arg(goods));
    const YearFiles files(sizeFolder);
    constexpr int year = 1405;
    if (files.exists(year))
        return files.pathFor(year);
    // Made in a folder of this process's own and moved into place whole: benchmarks of the
    // suite run beside each other, and one must never open a file another is still making.
    const QString making = sizeFolder + QStringLiteral(".making-%1").arg(QCoreApplication::applicationPid());
    // A process id can come round again, so a folder left by an interrupted run may carry this
    // name.
    QDir(making).removeRecursively();
    QDir().mkpath(making);
    makeBulkYear(YearFiles(making), year, invoices, goods);
    // The rename fails when another process has put its folder there first; its file then serves
    // as well as this one, and only a missing file is an error.
    if (!QDir().rename(making, sizeFolder)) {
        QDir(making).removeRecursively();
        if (!files.exists(year))
            throw std::runtime_error("bulk year file not moved into place");
    }
    return files.pathFor(year);
}

namespace {
void makeBulkYear(const YearFiles &files, int year, int invoices, int goods)
{
    if (!files.createFresh(year, QStringLiteral("مدير"), QStringLiteral("unused")))
        throw std::runtime_error("bulk year file not made");

    YearDatabase database(QStringLiteral("bulk-maker"));
    if (database.open(files.pathFor(year)) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("bulk year file did not open");
    // Headers and lines are made by separate statements whose arithmetic must agree. Invoice 7
    // gets Code 7 / 4 + 1 = 2 and Type 1 + 7 % 4 = 4; line rows 35 to 39 get Code 35 / 20 + 1 = 2
    // and Type 1 + (35 / 5) % 4 = 4, with R from 1 to 5. Five lines of 50,000 also add up to the
    // header's 250,000.
    QSqlQuery query(database.connection());
    const QString count = QString::number(invoices);
    // Indexes are dropped for the load and rebuilt by the schema upgrade afterwards.
    const QStringList statements{
        "DROP INDEX IF EXISTS Data_FactKh1_Key",
        "DROP INDEX IF EXISTS Data_FactKh1_Date",
        "DROP INDEX IF EXISTS Data_FactKh1_Party",
        "DROP INDEX IF EXISTS Data_FactKh2_Key",
        "DROP INDEX IF EXISTS Data_FactKh2_Goods",
        "BEGIN",
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                       "INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                       "SELECT x, x, 'کالاي ' || x, 'گروه ' || (x % 40), 100 + x % 17, 100 + x % 17, "
                       "10000 + (x % 500) * 1000, '', 9000 + (x % 500) * 900 FROM n")
            .arg(goods),
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
        "INSERT INTO Data_cust (R, Code, Name, Family, mob) SELECT x, x, 'مشتري', 'شماره ' || x, '0912' || x FROM n",
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300) "
        "INSERT INTO Data_Person (R, Code, Name, Family) SELECT x, x, 'فروشنده', 'شماره ' || x FROM n",
        // Invoice x is of kind 1 + x % 4, numbered within its kind, dated over the twelve months.
        QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1 - 1) "
            "INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, DS, Mah, Roz, Sh_F, ShF, DT, "
            "SumT, SumP, SumPView, PP, PPView, Rem, RemView, MainSum) "
            "SELECT x / 4 + 1, x / 4 + 1, 1 + x % 4, 1 + x % 300, 'نام', 'خانوادگي', "
            "printf('1405/%02d/%02d', 1 + (x * 12 / %1), 1 + x % 29), "
            "14050000 + (1 + (x * 12 / %1)) * 100 + 1 + x % 29, 1 + (x * 12 / %1), 1 + x % 29, x, '', '0', "
            "5, 250000, '250,000', 250000, '250,000', 0, '0', 200000 FROM n")
            .arg(count),
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1 * 5 - 1) "
                       "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, N6) "
                       "SELECT x / 20 + 1, 1 + (x / 5) % 4, 1 + x % 5, 1, 1 + ((x / 5) * 12 / %1), 1 + (x / 5) % 29, "
                       "'کالاي ' || (1 + x % %2), '45,000', '50,000', '1', '50,000', 50000 FROM n")
            .arg(count)
            .arg(goods),
        "COMMIT",
    };
    for (const QString &statement : statements)
        if (!query.exec(statement))
            throw std::runtime_error(("bulk statement failed: " + query.lastError().text()).toStdString());
    query.finish();
    if (!database.upgradeSchema().ok)
        throw std::runtime_error("bulk year file does not read back");
}
} // namespace

} // namespace bazarnova::bench
