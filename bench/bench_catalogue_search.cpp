// Search as you type on a large catalogue: one key release is a query and a refresh
// of the list's model (the rows a list shows first). Also opening a big group. Each
// beside its reference, in the same run: the search's own statement run bare through a
// QSqlQuery, reading as many rows with every field as the model read (ref_ms, ratio).
// The Screen* cases type into the real goods and customers lists (a key released in the
// name box: query, the list's rows and its columns fitted to them), the bare statement
// run in turns with them for as many rows as the list read.
//   BAZARNOVA_BENCH_GOODS       goods in the catalogue (200 groups); default 100,000
//   BAZARNOVA_BENCH_CUSTOMERS   customers; default 100,000
#include "BulkYearFile.h"
#include "QuietContext.h"

#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace bazarnova;

namespace {

// Persian given and family names, combined into many people and goods names.
const QStringList kGiven{"علي",  "محمد",  "حسين", "رضا",   "مهدي", "زهرا",  "فاطمه", "مريم",  "سارا", "نرگس",
                         "کاوه", "پريسا", "ژيلا", "گلناز", "يوسف", "چنگيز", "بهرام", "شيرين", "تينا", "اميد"};
const QStringList kFamily{"رضايي",  "کريمي",   "احمدي", "محمدي", "حسيني",  "موسوي", "جعفري", "صادقي", "نوري",
                          "پاکزاد", "گلستاني", "چراغي", "ژرف",   "يزداني", "کياني", "شريفي", "طاهري", "قاسمي"};
const QStringList kGoods{"شير",      "ماست",  "پنير", "برنج", "روغن", "چاي", "قند",      "نمک",    "مرغ",   "گوشت",
                         "ماکاروني", "لوبيا", "عدس",  "کره",  "خامه", "دوغ", "آب معدني", "نوشابه", "صابون", "شامپو"};

// For SQL without bound values. It replaces whatever the query had prepared, so it must not come
// between a prepare and the exec calls that rely on it.
void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw std::runtime_error(("catalogue statement failed: " + sql).toStdString());
}

struct Catalogue {
    QString path;
    std::unique_ptr<bench::QuietContext> screens; // its database is the catalogue's
    YearDatabase *database = nullptr;
    QString bigGroup = QStringLiteral("گروه بزرگ");
};

Catalogue &catalogue()
{
    static Catalogue *made = [] {
        auto *c = new Catalogue;
        const int goods = bench::sizeFromEnvironment("BAZARNOVA_BENCH_GOODS", 100'000);
        const int customers = bench::sizeFromEnvironment("BAZARNOVA_BENCH_CUSTOMERS", 100'000);
        const QString folder =
            QDir(bench::benchDataFolder()).filePath(QStringLiteral("catalogue-%1-%2").arg(goods).arg(customers));
        const YearFiles files(folder);
        c->path = files.pathFor(1405);
        if (!files.exists(1405)) {
            QDir().mkpath(folder);
            if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("unused")))
                throw std::runtime_error("catalogue file not made");
            YearDatabase maker(QStringLiteral("catalogue-maker"));
            maker.open(c->path);
            QSqlQuery query(maker.connection());
            run(query, "BEGIN");
            // 5,000 goods in one big group, the rest spread over 199 groups.
            query.prepare("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                          "VALUES (:P0, :P0, :P1, :P2, :P3, :P3, :P4, '', :P5)");
            for (int x = 1; x <= goods; ++x) {
                query.bindValue(":P0", x);
                query.bindValue(":P1", kGoods[x % kGoods.size()] + QStringLiteral(" %1").arg(x));
                query.bindValue(":P2", x <= 5000 ? c->bigGroup : QStringLiteral("گروه %1").arg(x % 199));
                query.bindValue(":P3", x % 13);
                query.bindValue(":P4", 1000 * (x % 900));
                query.bindValue(":P5", 900 * (x % 900));
                if (!query.exec())
                    throw std::runtime_error("goods not written");
            }
            query.prepare("INSERT INTO Data_cust (R, Code, Name, Family, mob) VALUES (:P0, :P0, :P1, :P2, :P3)");
            for (int x = 1; x <= customers; ++x) {
                query.bindValue(":P0", x);
                query.bindValue(":P1", kGiven[x % kGiven.size()]);
                query.bindValue(":P2", kFamily[(x / 20) % kFamily.size()] + QStringLiteral(" %1").arg(x % 97));
                query.bindValue(":P3", QStringLiteral("0912%1").arg(x));
                if (!query.exec())
                    throw std::runtime_error("customer not written");
            }
            run(query, "INSERT INTO Group_Anbar (Name) SELECT DISTINCT GroupK FROM Data_Anbar");
            run(query, "COMMIT");
            query.finish();
            maker.upgradeSchema(); // builds the indexes
        }
        applyApplicationLook(*qApp); // as the program starts: the Persian font, the style
        c->screens = std::make_unique<bench::QuietContext>(QStringLiteral("bench-catalogue"), c->path);
        c->database = &c->screens->database;
        if (!c->database->upgradeSchema().ok)
            throw std::runtime_error("catalogue file not upgraded");
        return c;
    }();
    return *made;
}

// What a list does on a key release: a new query, and the model refreshed with it.
void refresh(QSqlQueryModel &model, QSqlQuery &&query)
{
    // setQuery also fetches the first batch of rows, so the time covers reading them as well as
    // running the query.
    model.setQuery(std::move(query));
    benchmark::DoNotOptimize(model.rowCount());
}

// Each value is the mean time of one repetition, so this gives the slowest repetition and not the
// slowest single key release. The list must not be empty.
double worst(const std::vector<double> &times)
{
    return *std::max_element(times.begin(), times.end());
}

// The search's statement again, bare: prepared, bound, run and read for `rows` rows.
double bareMs(const QSqlQuery &asked, int rows)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery bare(catalogue().database->connection());
        bare.prepare(asked.lastQuery());
        const QVariantList values = asked.boundValues();
        for (int i = 0; i < values.size(); ++i)
            bare.bindValue(i, values[i]);
        if (!bare.exec())
            throw std::runtime_error("the bare statement failed");
        const int fields = bare.record().count();
        for (int read = 0; read < rows && bare.next(); ++read)
            for (int field = 0; field < fields; ++field)
                benchmark::DoNotOptimize(bare.value(field));
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

template <typename Search>
void keyRelease(benchmark::State &state, Search search)
{
    QSqlQueryModel model;
    QElapsedTimer timer;
    double searchedMs = 0;
    for (auto _ : state) {
        timer.start();
        refresh(model, search());
        searchedMs += timer.nsecsElapsed() / 1e6;
    }
    const double referenceMs = bareMs(search(), model.rowCount());
    searchedMs /= double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ref_ms"] = referenceMs;
    state.counters["ratio"] = searchedMs / referenceMs;
}

// The rows of a statement read bare with every field, up to `rows` of them.
void readBare(QSqlQuery &&bare, int rows)
{
    const int fields = bare.record().count();
    for (int read = 0; read < rows && bare.next(); ++read)
        for (int field = 0; field < fields; ++field)
            benchmark::DoNotOptimize(bare.value(field));
}

// Texts typed into a list's name box in turns, each a key released after it (so that
// each runs a search), beside the search's statement read bare for the rows the list read.
void typedIntoScreen(benchmark::State &state, QWidget &screen, const char *boxName, const QStringList &texts,
                     const std::function<QSqlQuery(const QString &)> &statement)
{
    screen.show();
    auto *box = screen.findChild<QLineEdit *>(QString::fromLatin1(boxName));
    auto *grid = screen.findChild<ListGrid *>(QStringLiteral("grid"));
    if (!box || !grid)
        throw std::runtime_error("the screen has no such box");
    box->setFocus();
    int typed = 0;
    int shown = 0;
    double worstKeyMs = 0;
    QElapsedTimer key;
    bench::besideReference(
        state, "screen", "bare",
        [&] {
            key.start();
            box->setText(texts[typed % texts.size()]);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, texts[typed % texts.size()].right(1));
            QApplication::sendEvent(box, &release);
            shown = grid->rowCountShown();
            worstKeyMs = std::max(worstKeyMs, key.nsecsElapsed() / 1e6);
            return shown > 0;
        },
        [&] { readBare(statement(texts[typed++ % texts.size()]), shown); });
    state.counters["rows"] = shown;
    state.counters["worst_key_ms"] = worstKeyMs;
}

} // namespace

static void ScreenGoodsNamePrefix(benchmark::State &state)
{
    GoodsListScreen screen(*catalogue().screens->context, catalogue().bigGroup, GoodsPicking::Browse, {});
    GoodsCatalogue goods(catalogue().database->connection());
    typedIntoScreen(state, screen, "nameSearch", {"م", "مر", "ش", "شي"}, [&](const QString &text) {
        return goods.find(GoodsQuery{catalogue().bigGroup, GoodsPicking::Browse, {}, {}, text, false});
    });
}

static void ScreenCustomerNamePrefix(benchmark::State &state)
{
    PartiesScreen screen(*catalogue().screens->context, PartyKind::Customer);
    Parties customers(catalogue().database->connection(), PartyKind::Customer);
    typedIntoScreen(state, screen, "nameSearch", {"ع", "عل", "م", "مر"},
                    [&](const QString &text) { return customers.findByName(text); });
}

static void CustomerNamePrefix(benchmark::State &state)
{
    Parties customers(catalogue().database->connection(), PartyKind::Customer);
    keyRelease(state, [&] { return customers.findByName(QStringLiteral("عل")); });
}

static void CustomerNameAndFamilyPrefix(benchmark::State &state)
{
    Parties customers(catalogue().database->connection(), PartyKind::Customer);
    keyRelease(state, [&] { return customers.findByNameAndFamily(QStringLiteral("علی"), QStringLiteral("کر")); });
}

static void CustomerCodePrefix(benchmark::State &state)
{
    Parties customers(catalogue().database->connection(), PartyKind::Customer);
    keyRelease(state, [&] { return customers.findByCode(QStringLiteral("12")); });
}

static void GoodsNamePrefix(benchmark::State &state)
{
    GoodsCatalogue goods(catalogue().database->connection());
    GoodsQuery request{catalogue().bigGroup, GoodsPicking::Browse, {}, {}, QStringLiteral("مر"), false};
    keyRelease(state, [&] { return goods.find(request); });
}

static void GoodsCodePrefix(benchmark::State &state)
{
    GoodsCatalogue goods(catalogue().database->connection());
    GoodsQuery request{catalogue().bigGroup, GoodsPicking::Browse, {}, QStringLiteral("1"), {}, false};
    keyRelease(state, [&] { return goods.find(request); });
}

static void OpenBigGroup(benchmark::State &state)
{
    GoodsCatalogue goods(catalogue().database->connection());
    GoodsQuery request{catalogue().bigGroup, GoodsPicking::InStock, {}, {}, {}, true};
    QSqlQueryModel model;
    QElapsedTimer timer;
    double openedMs = 0;
    for (auto _ : state) {
        timer.start();
        model.setQuery(goods.find(request));
        while (model.canFetchMore())
            model.fetchMore(); // every row of the group, not only the first screenful
        benchmark::DoNotOptimize(model.rowCount());
        openedMs += timer.nsecsElapsed() / 1e6;
    }
    const double referenceMs = bareMs(goods.find(request), model.rowCount());
    state.counters["ref_ms"] = referenceMs;
    state.counters["ratio"] =
        openedMs / double(std::max<benchmark::IterationCount>(1, state.iterations())) / referenceMs;
    state.counters["rows"] = model.rowCount();
    if (model.rowCount() == 0)
        state.SkipWithError("the group is empty");
}

#define SEARCH_BENCHMARK(name)                                                                                         \
    BENCHMARK(name)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Repetitions(30)                                                                                              \
        ->ReportAggregatesOnly(true)                                                                                   \
        ->ComputeStatistics("max", worst)

SEARCH_BENCHMARK(CustomerNamePrefix);
SEARCH_BENCHMARK(CustomerNameAndFamilyPrefix);
SEARCH_BENCHMARK(CustomerCodePrefix);
SEARCH_BENCHMARK(GoodsNamePrefix);
SEARCH_BENCHMARK(GoodsCodePrefix);
SEARCH_BENCHMARK(OpenBigGroup);

#define SCREEN_BENCHMARK(name)                                                                                         \
    BENCHMARK(name)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseManualTime()                                                                                              \
        ->Repetitions(5)                                                                                               \
        ->ReportAggregatesOnly(true)                                                                                   \
        ->ComputeStatistics("max", worst)

SCREEN_BENCHMARK(ScreenGoodsNamePrefix);
SCREEN_BENCHMARK(ScreenCustomerNamePrefix);
