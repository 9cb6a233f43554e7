// The sales register on a busy month: opening it (query, every row of the month read
// so that the last one is current, the screen laid out) and one search step (a key
// released in a search box: query and list refresh). The first opening in the process
// is measured on its own: it pays for what later openings find ready (the widgets'
// first set-up, the year file's pages, the memory the rows take). Each benchmark also
// reads, in the same run, the same statement row by row through a plain QSqlQuery
// (ref_ms) and prints the screen's time as a multiple of that (ratio).
//   BAZARNOVA_BENCH_INVOICES      invoices of the year (all four kinds); default 100,000
//   BAZARNOVA_BENCH_MONTH_SALES   sales in the benchmarked month (Azar); default 3,000
#include "BulkYearFile.h"
#include "QuietContext.h"

#include "books/Books.h"
#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "invoices/InvoiceList.h"
#include "invoices/ui/InvoiceRegister.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QCalendar>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

using namespace bazarnova;

namespace {

const QStringList kGiven{"علي", "محمد", "حسين", "رضا", "مهدي", "زهرا", "فاطمه", "مريم", "سارا", "نرگس"};
const QStringList kFamily{"رضايي", "کريمي", "احمدي", "محمدي", "حسيني", "موسوي", "جعفري", "صادقي", "نوري"};

// The bulk year with Azar's sales topped up to the month's size, with Persian buyers.
QString registerYearFile(int invoices, int monthSales)
{
    const QString folder =
        QDir(bench::benchDataFolder()).filePath(QStringLiteral("register-%1-%2").arg(invoices).arg(monthSales));
    const QString path = QDir(folder).filePath(QStringLiteral("1405.sqlite"));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    if (!QFile::copy(bench::bulkYearFile(bench::benchDataFolder(), invoices), path))
        throw std::runtime_error("register year file not copied");
    YearDatabase maker(QStringLiteral("register-maker"));
    if (maker.open(path) != YearDatabase::OpenStatus::Opened)
        throw std::runtime_error("register year file did not open");
    QSqlQuery query(maker.connection());
    query.exec("SELECT count(*), (SELECT max(Code) FROM Data_FactKh1 WHERE Type = 3) FROM Data_FactKh1 "
               "WHERE Type = 3 AND DS BETWEEN 14050901 AND 14050930");
    query.next();
    const int have = query.value(0).toInt();
    qint64 code = query.value(1).toLongLong();
    query.finish();
    query.exec("BEGIN");
    // A large year holds more sales in the month than asked for, all of the bulk year's one
    // buyer: they get Persian buyers too, or the name searches find nothing.
    QString given = QStringLiteral("CASE R % %1").arg(kGiven.size());
    for (int x = 0; x < kGiven.size(); ++x)
        given += QStringLiteral(" WHEN %1 THEN '%2'").arg(x).arg(kGiven[x]);
    QString family = QStringLiteral("CASE (R / 10) % %1").arg(kFamily.size());
    for (int x = 0; x < kFamily.size(); ++x)
        family += QStringLiteral(" WHEN %1 THEN '%2'").arg(x).arg(kFamily[x]);
    if (!query.exec(QStringLiteral("UPDATE Data_FactKh1 SET NameF = %1 END, FamilyF = %2 END "
                                   "WHERE Type = 3 AND DS BETWEEN 14050901 AND 14050930")
                        .arg(given, family)))
        throw std::runtime_error("month's buyers not named");
    query.prepare("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, DS, Mah, Roz, Sh_F, "
                  "ShF, DT, SumT, SumP, SumPView, PP, PPView, Rem, RemView, MainSum) "
                  "VALUES (:P0, :P0, 3, NULL, :P1, :P2, :P3, :P4, 9, :P5, :P0, '', '0', 3, 150000, '150,000', "
                  "150000, '150,000', 0, '0', 100000)");
    for (int x = have; x < monthSales; ++x) {
        const int day = 1 + x % 30;
        query.bindValue(":P0", ++code);
        query.bindValue(":P1", kGiven[x % kGiven.size()]);
        query.bindValue(":P2", kFamily[(x / 10) % kFamily.size()]);
        query.bindValue(":P3", QStringLiteral("1405/09/%1").arg(day, 2, 10, QLatin1Char('0')));
        query.bindValue(":P4", 14050900 + day);
        query.bindValue(":P5", day);
        if (!query.exec())
            throw std::runtime_error("month sale not written");
    }
    query.exec("COMMIT");
    return path;
}

struct RegisterWorld : bench::QuietContext {
    int monthSales;

    RegisterWorld(const QString &path, int sales)
        : QuietContext(QStringLiteral("bench-register"), path), monthSales(sales)
    {
    }
};

RegisterWorld &world()
{
    static RegisterWorld *made = [] {
        applyApplicationLook(*qApp); // as the program starts: the Persian font, the style
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 100'000);
        const int monthSales = bench::sizeFromEnvironment("BAZARNOVA_BENCH_MONTH_SALES", 3'000);
        return new RegisterWorld(registerYearFile(invoices, monthSales), monthSales);
    }();
    return *made;
}

// Azar, as the register lists it on its last day.
constexpr int kMonthFrom = 14050901;
constexpr int kMonthTo = 14050930;

// Registers opened so far in this process.
int registersOpened = 0;

// The milliseconds the statement takes, read row by row with every field (up to `limit`
// rows: as many as the screen read), the best of five: what any list of these rows costs
// at the least.
double plainReadMs(const std::function<QSqlQuery()> &statement, int limit = -1)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery rows = statement();
        const int fields = rows.record().count();
        int read = 0;
        for (; (limit < 0 || read < limit) && rows.next(); ++read)
            for (int field = 0; field < fields; ++field)
                benchmark::DoNotOptimize(rows.value(field));
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        if (read == 0)
            throw std::runtime_error("the plain read found nothing");
    }
    return best;
}

void openAndCheck(RegisterWorld &w, int &rows)
{
    InvoiceRegister screen(*w.context, InvoiceKind::Sale);
    screen.show();
    ++registersOpened;
    auto *grid = screen.findChild<ListGrid *>("grid");
    rows = grid->rowCountShown();
    if (grid->currentIndex().row() != rows - 1)
        throw std::runtime_error("the last row is not current");
    screen.hide();
}

void reportAgainstPlainRead(benchmark::State &state, RegisterWorld &w, int rows, double screenMs)
{
    if (rows < w.monthSales)
        throw std::runtime_error("the month's sales are not all listed");
    const InvoiceList list(w.database.connection(), InvoiceKind::Sale);
    const double referenceMs = plainReadMs([&] { return list.inRange(kMonthFrom, kMonthTo); });
    state.counters["rows"] = rows;
    state.counters["ref_ms"] = referenceMs;
    state.counters["ratio"] = screenMs / referenceMs;
}

// The first register of the process. Run alone (or first), once.
void BM_OpenSalesRegisterFirst(benchmark::State &state)
{
    RegisterWorld &w = world();
    if (registersOpened > 0) {
        state.SkipWithError("a register was opened before in this process");
        return;
    }
    int rows = 0;
    double screenMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        openAndCheck(w, rows);
        screenMs = timer.nsecsElapsed() / 1e6;
    }
    reportAgainstPlainRead(state, w, rows, screenMs);
}
BENCHMARK(BM_OpenSalesRegisterFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenSalesRegister(benchmark::State &state)
{
    RegisterWorld &w = world();
    int rows = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        openAndCheck(w, rows);
    reportAgainstPlainRead(state, w, rows, timer.nsecsElapsed() / 1e6 / double(state.iterations()));
}
BENCHMARK(BM_OpenSalesRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key released in a search box; the text typed so far alternates so that each step
// runs a real query. Without texts, prefixes of the month's first and last codes. The
// reference reads the search's statement whole.
void searchStep(benchmark::State &state, const char *box, QStringList texts,
                const std::function<QSqlQuery(const InvoiceList &, const QString &)> &statement)
{
    RegisterWorld &w = world();
    InvoiceRegister screen(*w.context, InvoiceKind::Sale);
    screen.show();
    ++registersOpened;
    auto *search = screen.findChild<QLineEdit *>(QString::fromLatin1(box));
    auto *grid = screen.findChild<ListGrid *>("grid");
    if (texts.isEmpty()) {
        const QString first = grid->model()->index(0, 0).data().toString();
        const QString last = grid->model()->index(grid->rowCountShown() - 1, 0).data().toString();
        texts = QStringList{first.left(1), first.left(2), last.left(1), last.left(2)};
    }
    int index = 0;
    int found = 0;
    QList<int> shown(texts.size(), 0); // the rows the screen read for each text
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const int text = index++ % int(texts.size());
        search->setText(texts[text]);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(search, &release);
        shown[text] = grid->rowCountShown();
        found += shown[text];
    }
    const double screenMs = timer.nsecsElapsed() / 1e6 / double(state.iterations());
    if (found == 0) { // the run goes on with the other benchmarks
        state.SkipWithError("the search found nothing");
        return;
    }
    const InvoiceList list(w.database.connection(), InvoiceKind::Sale);
    double referenceMs = 0;
    // The same rows as the screen read (a screenful, or more when it was scrolled), not the
    // whole result; a text the loop never reached counts a screenful's read of its rows.
    for (int text = 0; text < texts.size(); ++text)
        referenceMs += plainReadMs([&] { return statement(list, texts[text]); }, shown[text] > 0 ? shown[text] : -1)
                       / double(texts.size());
    state.counters["ref_ms"] = referenceMs;
    state.counters["ratio"] = screenMs / referenceMs;
}

// The register opened, then a range typed into its from-date box and Enter pressed: the
// whole year up to the month, read once (the typed date reads it, Enter finds it listed).
void BM_RegisterTypedRange(benchmark::State &state)
{
    RegisterWorld &w = world();
    InvoiceRegister screen(*w.context, InvoiceKind::Sale);
    screen.show();
    ++registersOpened;
    auto *from = screen.findChild<JalaliDateEdit *>("fromDate");
    auto *grid = screen.findChild<ListGrid *>("grid");
    int rows = 0;
    QElapsedTimer timer;
    double screenMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        from->setDateText(QStringLiteral("1405/09/01"));
        from->setFocus();
        state.ResumeTiming();
        timer.start();
        from->setDateText(QStringLiteral("1405/01/01"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(from, &enter);
        screenMs += timer.nsecsElapsed() / 1e6;
        rows = grid->rowCountShown();
    }
    const InvoiceList list(w.database.connection(), InvoiceKind::Sale);
    const double referenceMs = plainReadMs([&] { return list.inRange(14050101, kMonthTo); }, rows);
    screenMs /= double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["rows"] = rows;
    state.counters["ref_ms"] = referenceMs;
    state.counters["ratio"] = screenMs / referenceMs;
}
BENCHMARK(BM_RegisterTypedRange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RegisterCodeSearch(benchmark::State &state)
{
    searchStep(state, "codeSearch", {},
               [](const InvoiceList &list, const QString &text) { return list.byCode(kMonthFrom, kMonthTo, text); });
}
BENCHMARK(BM_RegisterCodeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterNameSearch(benchmark::State &state)
{
    searchStep(state, "nameSearch", {"ع", "علي", "م", "مريم"},
               [](const InvoiceList &list, const QString &text) { return list.byName(kMonthFrom, kMonthTo, text); });
}
BENCHMARK(BM_RegisterNameSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
