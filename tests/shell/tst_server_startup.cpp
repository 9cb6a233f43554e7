#include "catalogue/Goods.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"
#include "data/YearTransfer.h"
#include "kernel/InstallSettings.h"
#include "money/ChequeStates.h"
#include "shell/DatabaseStartup.h"
#include "support/MoneyScene.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace bazarnova;
using namespace bazarnova::test;

// Start-up in network mode: the year's schema found, or made on a server without years.
class ServerStartupTest : public QObject {
    Q_OBJECT
private slots:
    void configurationNamesTheServer_data();
    void configurationNamesTheServer();
    void firstStartMakesTheYearAndLaterStartsOpenIt();
    void cancelledPasswordMakesNothing();
    void anUnreachableServerIsNoNewInstallation();
    void aNewYearIsMadeFromTheNearestServerYear();
    void aNewServerYearKeepsWhatANewYearFileKeeps();
    void aChangeOpenInLastYearHoldsTheNewYearBack();
};

void ServerStartupTest::configurationNamesTheServer_data()
{
    QTest::addColumn<QStringList>("lines"); // key=value
    QTest::addColumn<bool>("networkMode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::newRow("no host: year files") << QStringList{"Network/Port=6000"} << false << "" << 0 << ""
                                         << "";
    QTest::newRow("host alone") << QStringList{"Network/Host=books.local"} << true << "books.local" << 5432
                                << "bazarnova"
                                << "";
    QTest::newRow("all given") << QStringList{"Network/Host= 192.168.1.5 ", "Network/Port=6432",
                                              "Network/Database=shop", "Network/User=till2"}
                               << true << "192.168.1.5" << 6432 << "shop"
                               << "till2";
    QTest::newRow("port not a port") << QStringList{"Network/Host=h", "Network/Port=99999"} << true << "h" << 5432
                                     << "bazarnova"
                                     << "";
}

void ServerStartupTest::configurationNamesTheServer()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, networkMode);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("Bazarnova.conf"), QSettings::IniFormat);
    // Each line is split at its first equals sign: the part before it is the key, and everything
    // after it, spaces included, is the value.
    for (const QString &line : lines)
        settings.setValue(line.section('=', 0, 0), line.section('=', 1));
    const std::optional<ServerLocation> server = InstallSettings::server(settings);
    QCOMPARE(server.has_value(), networkMode);
    if (!server)
        return;
    QTEST(server->host, "host");
    QTEST(server->port, "port");
    QTEST(server->database, "database");
    QTEST(server->user, "user");
}

void ServerStartupTest::firstStartMakesTheYearAndLaterStartsOpenIt()
{
    const ShopServer shop;
    int asked = 0;
    // Stands in for the password dialog. A returned value means the user confirmed, an empty
    // optional that they cancelled, and the counter shows how often the question came up.
    const auto password = [&asked]() -> std::optional<QString> {
        ++asked;
        return QStringLiteral("1234");
    };
    {
        // This database lives only in the inner block, so the first start is over before the later
        // ones begin.
        YearDatabase database;
        const StartupResult first = openDatabaseOnServer(database, shop.location(), 1405, password);
        QCOMPARE(first.status, StartupStatus::Opened);
        QVERIFY(first.createdNew);
        QCOMPARE(database.schema(), QStringLiteral("y1405"));
        // A fresh year comes with one account under the default name, whose password is the one
        // asked for.
        QCOMPARE(scalar(database.connection(), "SELECT UserName FROM System").toString(), StartupTexts::DefaultAccount);
    }
    // A second till, and the next day's start: the year is there, nothing is asked.
    YearDatabase one(QStringLiteral("one")), two(QStringLiteral("two"));
    QCOMPARE(openDatabaseOnServer(one, shop.location(), 1405, password).status, StartupStatus::Opened);
    const StartupResult again = openDatabaseOnServer(two, shop.location(), 1405, password);
    QCOMPARE(again.status, StartupStatus::Opened);
    QVERIFY(!again.createdNew);
    // Of three starts only the first asked, because only it had to make the year.
    QCOMPARE(asked, 1);
}

void ServerStartupTest::cancelledPasswordMakesNothing()
{
    const ShopServer shop;
    YearDatabase database;
    const StartupResult result =
        openDatabaseOnServer(database, shop.location(), 1405, [] { return std::optional<QString>(); });
    QCOMPARE(result.status, StartupStatus::Cancelled);
    // The schema must not be left half made: the next start would find it and take it for a
    // finished year.
    QVERIFY(!YearSchemas(shop.location()).exists(QStringLiteral("y1405")));
}

// Last year on the server: the new year is made from it as a year file is made from
// last year's file, once however many tills start it.
void ServerStartupTest::anUnreachableServerIsNoNewInstallation()
{
    // A copy of the working location with just the host changed, so nothing else can cause the
    // failure.
    ServerLocation nowhere = testServer();
    QTemporaryDir empty;
    // PostgreSQL's client takes a host that is a directory path as the place of a Unix socket. The
    // directory is empty, so connecting fails at once without using the network.
    nowhere.host = empty.path(); // no server's socket there
    bool asked = false;
    YearDatabase database;
    const StartupResult result = openDatabaseOnServer(database, nowhere, 1405, [&asked] {
        asked = true;
        return std::optional<QString>(QStringLiteral("1234"));
    });
    QCOMPARE(result.status, StartupStatus::ServerUnreachable);
    // Asking for a new password would suggest that the shop's data is gone, when the server merely
    // did not answer.
    QVERIFY(!asked);
}

void ServerStartupTest::aNewYearIsMadeFromTheNearestServerYear()
{
    const ShopServer shop;
    {
        MoneyScene last(Backend::YearFile, QDate(2025, 12, 15)); // 1404/09/24
        last.storeSale("1404/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
        last.addCheque(1, "1404/10/01", 1000, "11"); // in hand: comes along
        last.addCheque(2, "1404/09/01", 2000, "22"); // cleared: stays behind
        QVERIFY(ChequeStates(last.db()).deposit(1, "1404/09/22", {}));
        QVERIFY(ChequeStates(last.db()).clear(2, "1404/09/02", {}));
        last.database.closeDatabase();
        QVERIFY(YearTransfer::fileToServer(last.folder.pathFor(1404), shop.location(), 1404,
                                           YearTransfer::Replace::No));
    }
    QVERIFY(YearSchemas(shop.location()).createFresh(QStringLiteral("y1380"), "u", "p")); // farther back
    bool asked = false;
    const auto password = [&asked] {
        asked = true;
        return std::optional<QString>(QStringLiteral("1234"));
    };
    YearDatabase database;
    const StartupResult result = openDatabaseOnServer(database, shop.location(), 1405, password);
    QCOMPARE(result.status, StartupStatus::Opened);
    QCOMPARE(result.rolledOverFrom, std::optional<int>(1404));
    QVERIFY(!asked);
    const QSqlDatabase db = database.connection();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1").toInt()
                 + scalar(db, "SELECT COUNT(*) FROM Data_FactKh2").toInt()
                 + scalar(db, "SELECT COUNT(*) FROM Tasvehesab").toInt(),
             0);
    QCOMPARE(scalar(db, "SELECT NumberK FROM Data_Anbar WHERE Code = 1").toDouble(), 8.0);
    QCOMPARE(scalar(db, "SELECT string_agg(R || ':' || AD || ':' || State, ',') FROM CheckBank").toString(),
             QStringLiteral("1:2:1"));
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ChequeSteps WHERE Cheque = 1").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ChequeSteps").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT UserName FROM System").toString(), AppFixture::Admin);
    // Its tables number on from last year's keys; a second till's start leaves it as it is.
    QVERIFY(GoodsCatalogue(db).add(QStringLiteral("9"), QStringLiteral("پاک کن"), QStringLiteral("5,000"),
                                   QStringLiteral("نوشت افزار")));
    QVERIFY(YearSchemas(shop.location()).rollOverYear(1405));
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_Anbar").toInt(), 4);
    YearDatabase secondTill(QStringLiteral("second"));
    QCOMPARE(openDatabaseOnServer(secondTill, shop.location(), 1405, password).rolledOverFrom, std::nullopt);
}

// Made on the server, a new year carries the same rows as a new year file made from the
// same last year.
void ServerStartupTest::aNewServerYearKeepsWhatANewYearFileKeeps()
{
    const ShopServer shop;
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1404);
    addMoreBusiness(folder.pathFor(1404));
    QVERIFY(YearTransfer::fileToServer(folder.pathFor(1404), shop.location(), 1404, YearTransfer::Replace::No));
    QVERIFY(folder.files().rollOverYear(1405));
    QVERIFY(YearSchemas(shop.location()).rollOverYear(1405));

    TempYearFolder fromServer;
    QVERIFY(YearTransfer::serverToFile(shop.location(), 1405, fromServer.pathFor(1405), YearTransfer::Replace::No));
    QMap<QString, QString> onServer = everyRow(fromServer.pathFor(1405));
    QMap<QString, QString> inFile = everyRow(folder.pathFor(1405));
    // Key counters are each engine's own; the next keys given are compared in the test above.
    onServer.remove("sqlite_sequence");
    inFile.remove("sqlite_sequence");
    QCOMPARE(onServer, inFile);
    QVERIFY(inFile.value("CheckBank").contains("علي رضايي")); // the case is not empty
}

// A till's change in last year that is not committed holds the rollover back (last year's
// tables are locked for the moment of the rollover), never half into the new year; for
// longer than a store takes, the rollover is refused, saying so, and makes nothing.
// Committed, the change carries.
void ServerStartupTest::aChangeOpenInLastYearHoldsTheNewYearBack()
{
    const ShopServer shop;
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1404);
    QVERIFY(YearTransfer::fileToServer(folder.pathFor(1404), shop.location(), 1404, YearTransfer::Replace::No));
    YearDatabase till(QStringLiteral("till"));
    QCOMPARE(till.openOnServer(shop.location(), QStringLiteral("y1404")), YearDatabase::OpenStatus::Opened);
    QSqlQuery change(till.connection());
    QVERIFY(change.exec("BEGIN"));
    QVERIFY(change.exec("UPDATE Data_Anbar SET NumberK = 99"));

    const YearSchemas years(shop.location());
    const Status held = years.rollOverYear(1405);
    QVERIFY(!held.ok());
    QCOMPARE(held.error(), YearFileTexts::LastYearInUse.arg(1404));
    QVERIFY(!years.exists(1405));

    QVERIFY(change.exec("COMMIT"));
    QVERIFY(years.rollOverYear(1405));
    YearDatabase made(QStringLiteral("made"));
    QCOMPARE(made.openOnServer(shop.location(), QStringLiteral("y1405")), YearDatabase::OpenStatus::Opened);
    QCOMPARE(scalar(made.connection(), "SELECT NumberK FROM Data_Anbar").toDouble(), 99.0);
}

QTEST_GUILESS_MAIN(ServerStartupTest)
#include "tst_server_startup.moc"
