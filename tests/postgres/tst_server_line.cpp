// A till's line to the server lost during the day: the stores and lists an open screen holds go on once it is back.
#include "catalogue/Goods.h"
#include "data/ServerLine.h"
#include "data/WriteFailure.h"
#include "data/YearDatabase.h"
#include "data/YearSchemas.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoiceStore.h"
#include "kernel/Passwords.h"
#include "money/ChequeStates.h"
#include "money/Cheques.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <optional>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

const QString kDate = QStringLiteral("1405/09/24");

// One sale of one goods "G1" at 1,000 rials, paid in full.
Status sellOne(InvoiceStore &store, int count)
{
    LoadedInvoice invoice = store.prepareNew(InvoiceKind::Sale, 2, kDate);
    GridLine &line = invoice.grid.row(0);
    line.goods = QStringLiteral("G1");
    line.count = Quantity::fromWhole(count);
    line.salePrice = 1000;
    invoice.grid.computeLineTotal(0);
    InvoiceHeader &header = invoice.header;
    header.name = QStringLiteral("صندوق");
    const LineGrid::Totals totals = invoice.grid.totals().value();
    header.count = totals.count;
    header.total = totals.price;
    header.paid = totals.price;
    header.remainder = 0;
    return store.storeNew(header, invoice.grid);
}

int rowsOf(QSqlQuery query)
{
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

} // namespace

// The shop's own database on the test cluster, so that it can be shut to new lines (as a
// server that is away) without touching the other tests' databases.
class ServerLineTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void heldStoresAndListsGoOnAfterADrop_data();
    void heldStoresAndListsGoOnAfterADrop();
    void eachStepTriesAgainWhileTheServerIsAway();
    void aStoreThatReadsFirstNamesTheServerToo();

private:
    // The till's line cut from the server's side, as a restart or a dropped network does.
    void dropLine();
    void letLinesIn(bool allowed);
    int storedSales() const;

    std::optional<ShopServer> m_shop;
    std::optional<YearDatabase> m_year;
};

void ServerLineTest::init()
{
    ServerLine::setRetryPause(0);
    m_shop.emplace();
    const QString schema = YearSchemas::schemaFor(1405);
    QVERIFY(YearSchemas(m_shop->location()).createFresh(schema, QStringLiteral("مدير"), Passwords::hash("1")));
    m_year.emplace(QStringLiteral("till-b"));
    QCOMPARE(m_year->openOnServer(m_shop->location(), schema), YearDatabase::OpenStatus::Opened);
    execOrFail(m_year->connection(), QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, "
                                                    "Price, PriceView, PKH) VALUES (1, 1, 'G1', 'g', 100, 100, 1000, "
                                                    "'1,000', 700)"));
}

void ServerLineTest::cleanup()
{
    letLinesIn(true);
    m_year.reset();
    m_shop.reset();
    ServerLine::setRetryPause(1000);
}

void ServerLineTest::dropLine()
{
    const int pid = scalar(m_year->connection(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
    const ServerConnection cluster(testServer());
    QSqlQuery terminate(cluster.db());
    QVERIFY2(terminate.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)) && terminate.next()
                 && terminate.value(0).toBool(),
             qPrintable(terminate.lastError().text()));
}

void ServerLineTest::letLinesIn(bool allowed)
{
    if (!m_shop)
        return;
    const ServerConnection cluster(testServer());
    execOrFail(cluster.db(), QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2")
                                 .arg(m_shop->location().database, allowed ? "true" : "false"));
}

int ServerLineTest::storedSales() const
{
    return scalar(m_year->connection(), QStringLiteral("SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = 3")).toInt();
}

void ServerLineTest::heldStoresAndListsGoOnAfterADrop_data()
{
    QTest::addColumn<int>("drops");
    QTest::newRow("one drop") << 1;
    QTest::newRow("a drop after each sale") << 3;
}

// The store and the register's list were made before the line dropped, and their
// statements prepared on it: after the drop the next sale is stored on the first try (the
// line is opened again and the statements prepared again on it), and the list reads.
void ServerLineTest::heldStoresAndListsGoOnAfterADrop()
{
    QFETCH(int, drops);
    InvoiceStore store(m_year->connection());
    const InvoiceList register_(m_year->connection(), InvoiceKind::Sale);
    QVERIFY(sellOne(store, 1));
    QCOMPARE(rowsOf(register_.inRange(14050901, 14050930)), 1);
    for (int drop = 0; drop < drops; ++drop) {
        dropLine();
        const Status stored = sellOne(store, 2);
        QVERIFY2(stored, qPrintable(stored.error()));
        QCOMPARE(storedSales(), drop + 2);
        dropLine();
        QCOMPARE(rowsOf(register_.inRange(14050901, 14050930)), drop + 2);
    }
    QCOMPARE(scalar(m_year->connection(), QStringLiteral("SELECT NumberK FROM Data_Anbar WHERE Code = 1")).toDouble(),
             100.0 - 1 - 2 * drops);
}

// While the server is away every step fails, saying so and naming the server, and writes
// nothing; each step tries the line again, so the first one after the server is back
// stores the same sale.
void ServerLineTest::eachStepTriesAgainWhileTheServerIsAway()
{
    InvoiceStore store(m_year->connection());
    const InvoiceList register_(m_year->connection(), InvoiceKind::Sale);
    QVERIFY(sellOne(store, 1));
    letLinesIn(false);
    dropLine();
    const QString server = ServerLine::serverOf(m_year->connection());
    QVERIFY(server.startsWith(m_shop->location().host + QLatin1Char(':')));
    for (int step = 0; step < 3; ++step) {
        const Status stored = sellOne(store, 2);
        QVERIFY(!stored);
        QCOMPARE(stored.error(), WriteFailureTexts::ServerAway.arg(server));
        QVERIFY(stored.error().startsWith(QStringLiteral("ارتباط با سرور شبکه برقرار نشد")));
        QCOMPARE(rowsOf(register_.inRange(14050901, 14050930)), 0);
    }
    letLinesIn(true);
    const Status stored = sellOne(store, 2);
    QVERIFY2(stored, qPrintable(stored.error()));
    QCOMPARE(storedSales(), 2);
    QCOMPARE(rowsOf(register_.inRange(14050901, 14050930)), 2);
    QCOMPARE(scalar(m_year->connection(), QStringLiteral("SELECT NumberK FROM Data_Anbar WHERE Code = 1")).toDouble(),
             97.0);
}

// A deletion or a cheque's step that first reads what it changes finds nothing while the
// server is away: it says so, as a write does, rather than a bare failure.
void ServerLineTest::aStoreThatReadsFirstNamesTheServerToo()
{
    ChequeBook book(m_year->connection());
    const Outcome<qint64> cheque =
        book.add({ChequeTexts::Received, QStringLiteral("علي رضايي"), QStringLiteral("1405/09/20"),
                  QStringLiteral("77"), QStringLiteral("5,000"), QString()});
    QVERIFY(cheque.ok());
    letLinesIn(false);
    dropLine();
    const QString away = WriteFailureTexts::ServerAway.arg(ServerLine::serverOf(m_year->connection()));
    QCOMPARE(GoodsCatalogue(m_year->connection()).remove(1).error(), away);
    QCOMPARE(book.remove(cheque.value()).error(), away);
    QCOMPARE(ChequeStates(m_year->connection()).bounce(cheque.value(), QStringLiteral("1405/09/21"), QString()).error(),
             away);
    letLinesIn(true);
    QVERIFY(book.remove(cheque.value()).ok());
}

QTEST_GUILESS_MAIN(ServerLineTest)
#include "tst_server_line.moc"
