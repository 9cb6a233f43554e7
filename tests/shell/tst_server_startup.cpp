#include "kernel/InstallSettings.h"
#include "shell/DatabaseStartup.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A database of its own on the test cluster, as a shop's server holds one.
class ShopServer {
public:
    ShopServer() : m_server(testServer())
    {
        m_server.database = QLatin1String("s") + QUuid::createUuid().toString(QUuid::Id128);
        ServerConnection cluster(testServer());
        execOrFail(cluster.db(), QStringLiteral("CREATE DATABASE %1").arg(m_server.database));
    }
    ~ShopServer()
    {
        ServerConnection cluster(testServer());
        QSqlQuery(cluster.db()).exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_server.database));
    }
    ServerLocation location() const { return m_server; }

private:
    ServerLocation m_server;
};

} // namespace

// Start-up in network mode: the year's schema found, or made on a server without years.
class ServerStartupTest : public QObject {
    Q_OBJECT
private slots:
    void configurationNamesTheServer_data();
    void configurationNamesTheServer();
    void firstStartMakesTheYearAndLaterStartsOpenIt();
    void cancelledPasswordMakesNothing();
    void anotherYearAloneIsNotOverwritten();
};

void ServerStartupTest::configurationNamesTheServer_data()
{
    QTest::addColumn<QStringList>("lines"); // key=value
    QTest::addColumn<bool>("networkMode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::newRow("no host: year files") << QStringList{"Network/Port=6000"} << false << "" << 0 << "" << "";
    QTest::newRow("host alone") << QStringList{"Network/Host=books.local"} << true << "books.local" << 5432
                                << "bazarnova" << "";
    QTest::newRow("all given") << QStringList{"Network/Host= 192.168.1.5 ", "Network/Port=6432",
                                              "Network/Database=shop", "Network/User=till2"}
                               << true << "192.168.1.5" << 6432 << "shop" << "till2";
    QTest::newRow("port not a port") << QStringList{"Network/Host=h", "Network/Port=99999"} << true << "h" << 5432
                                     << "bazarnova" << "";
}

void ServerStartupTest::configurationNamesTheServer()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, networkMode);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("Bazarnova.conf"), QSettings::IniFormat);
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
    const auto password = [&asked]() -> std::optional<QString> {
        ++asked;
        return QStringLiteral("1234");
    };
    {
        YearDatabase database;
        const StartupResult first = openDatabaseOnServer(database, shop.location(), 1405, password);
        QCOMPARE(first.status, StartupStatus::Opened);
        QVERIFY(first.createdNew);
        QCOMPARE(database.schema(), QStringLiteral("y1405"));
        QCOMPARE(scalar(database.connection(), "SELECT UserName FROM System").toString(), StartupTexts::DefaultAccount);
    }
    // A second till, and the next day's start: the year is there, nothing is asked.
    YearDatabase one(QStringLiteral("one")), two(QStringLiteral("two"));
    QCOMPARE(openDatabaseOnServer(one, shop.location(), 1405, password).status, StartupStatus::Opened);
    const StartupResult again = openDatabaseOnServer(two, shop.location(), 1405, password);
    QCOMPARE(again.status, StartupStatus::Opened);
    QVERIFY(!again.createdNew);
    QCOMPARE(asked, 1);
}

void ServerStartupTest::cancelledPasswordMakesNothing()
{
    const ShopServer shop;
    YearDatabase database;
    const StartupResult result =
        openDatabaseOnServer(database, shop.location(), 1405, [] { return std::optional<QString>(); });
    QCOMPARE(result.status, StartupStatus::Cancelled);
    QVERIFY(!YearSchemas(shop.location()).exists(QStringLiteral("y1405")));
}

void ServerStartupTest::anotherYearAloneIsNotOverwritten()
{
    const ShopServer shop;
    QVERIFY(YearSchemas(shop.location()).createFresh(QStringLiteral("y1404"), "u", "p"));
    YearDatabase database;
    bool asked = false;
    const StartupResult result = openDatabaseOnServer(database, shop.location(), 1405, [&asked] {
        asked = true;
        return std::optional<QString>(QStringLiteral("1234"));
    });
    QCOMPARE(result.status, StartupStatus::Failed);
    QVERIFY(!asked); // last year's books are not a new installation
    QVERIFY(!YearSchemas(shop.location()).exists(QStringLiteral("y1405")));
}

QTEST_GUILESS_MAIN(ServerStartupTest)
#include "tst_server_startup.moc"
