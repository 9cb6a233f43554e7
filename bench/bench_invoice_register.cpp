// The sales register on a busy month: opening it (query, every row of the month fetched
// so that the last one is current, the screen laid out) and one search step (a key
// released in a search box: query and list refresh).
//   BAZARNOVA_BENCH_INVOICES      invoices of the year (all four kinds); default 100,000
//   BAZARNOVA_BENCH_MONTH_SALES   sales in the benchmarked month (Azar); default 3,000
#include "BulkYearFile.h"

#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "invoices/ui/InvoiceRegister.h"
#include "reports/ReportOutput.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/ListGrid.h"

#include <QCalendar>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace bazarnova;

namespace {

const QStringList kGiven{"علي", "محمد", "حسين", "رضا", "مهدي", "زهرا", "فاطمه", "مريم", "سارا", "نرگس"};
const QStringList kFamily{"رضايي", "کريمي", "احمدي", "محمدي", "حسيني", "موسوي", "جعفري", "صادقي", "نوري"};

// Nothing to ask or show while measuring.
struct SilentMessages : Messages {
    bool askYesNo(const QString &, Variant) override { return false; }
    void showInfo(const QString &) override {}
};
struct NoDrives : DriveList {
    QList<Drive> drives() const override { return {}; }
    qint64 bytesAvailable(const QString &) const override { return 0; }
};
struct NoFiles : FileChooser {
    QString chooseFileToOpen(const QString &, const QString &) override { return {}; }
};
struct NoReports : ReportOutput {
    void preview(const QList<ReportPage> &, double) override {}
    void print(const QList<ReportPage> &) override {}
};

// The bulk year with Azar's sales topped up to the month's size, with Persian buyers.
QString registerYearFile(int invoices, int monthSales)
{
    const QString folder = QDir(bench::benchDataFolder()).filePath(QStringLiteral("register-%1-%2").arg(invoices).arg(monthSales));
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

struct RegisterWorld {
    QTemporaryDir program;
    QTemporaryDir config;
    FixedClock clock{QDate(1405, 9, 30, QCalendar(QCalendar::System::Jalali))};
    std::unique_ptr<Session> session;
    YearDatabase database{QStringLiteral("bench-register")};
    SilentMessages messages;
    NoDrives drives;
    QSettings settings{config.filePath(QStringLiteral("Bazarnova.conf")), QSettings::IniFormat};
    NoFiles files;
    NoReports reports;
    std::unique_ptr<AppContext> context;
    int monthSales = 0;

    RegisterWorld()
    {
        const int invoices = bench::sizeFromEnvironment("BAZARNOVA_BENCH_INVOICES", 100'000);
        monthSales = bench::sizeFromEnvironment("BAZARNOVA_BENCH_MONTH_SALES", 3'000);
        const QString path = registerYearFile(invoices, monthSales);
        session = std::make_unique<Session>(program.path(), QFileInfo(path).absolutePath(), clock);
        if (database.open(path) != YearDatabase::OpenStatus::Opened)
            throw std::runtime_error("register year file did not open");
        context.reset(new AppContext{*session, database, messages, drives, settings, files, reports, 5});
    }
};

RegisterWorld &world()
{
    static RegisterWorld *made = new RegisterWorld;
    return *made;
}

void BM_OpenSalesRegister(benchmark::State &state)
{
    RegisterWorld &w = world();
    int rows = 0;
    for (auto _ : state) {
        InvoiceRegister screen(*w.context, InvoiceKind::Sale);
        screen.show();
        auto *grid = screen.findChild<ListGrid *>("grid");
        rows = grid->rowCountShown();
        if (grid->currentIndex().row() != rows - 1)
            throw std::runtime_error("the last row is not current");
        screen.hide();
    }
    if (rows < w.monthSales)
        throw std::runtime_error("the month's sales are not all listed");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenSalesRegister)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key released in a search box; the text typed so far alternates so that each step
// runs a real query. Without texts, prefixes of the month's first and last codes.
void searchStep(benchmark::State &state, const char *box, QStringList texts)
{
    RegisterWorld &w = world();
    InvoiceRegister screen(*w.context, InvoiceKind::Sale);
    screen.show();
    auto *search = screen.findChild<QLineEdit *>(QString::fromLatin1(box));
    auto *grid = screen.findChild<ListGrid *>("grid");
    if (texts.isEmpty()) {
        const QString first = grid->model()->index(0, 0).data().toString();
        const QString last = grid->model()->index(grid->rowCountShown() - 1, 0).data().toString();
        texts = QStringList{first.left(1), first.left(2), last.left(1), last.left(2)};
    }
    int index = 0;
    int found = 0;
    for (auto _ : state) {
        search->setText(texts[index++ % texts.size()]);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(search, &release);
        found += grid->rowCountShown();
    }
    if (found == 0)
        throw std::runtime_error("the search found nothing");
}

void BM_RegisterCodeSearch(benchmark::State &state)
{
    searchStep(state, "codeSearch", {});
}
BENCHMARK(BM_RegisterCodeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterNameSearch(benchmark::State &state)
{
    searchStep(state, "nameSearch", {"ع", "علي", "م", "مريم"});
}
BENCHMARK(BM_RegisterNameSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
