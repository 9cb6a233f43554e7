// The tax's identities and rates carried into a new year; its VAT rows and outbox stay behind.
#include "data/YearDatabase.h"
#include "support/YearFileFixtures.h"
#include "tax/TaxIdentities.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class TaxYearTest : public QObject {
    Q_OBJECT
private slots:
    void identitiesAndRatesCarryIntoTheNewYear();
};

void TaxYearTest::identitiesAndRatesCarryIntoTheNewYear()
{
    TempYearFolder folder;
    makeYearFileWithBusiness(folder.files(), 1389);
    {
        YearDatabase last;
        QCOMPARE(last.open(folder.pathFor(1389)), YearDatabase::OpenStatus::Opened);
        QVERIFY(last.upgradeSchema().ok);
        TaxSettingsStore store(last.connection());
        ShopTaxRow shop;
        shop.kind = 2;
        shop.nationalId = "14007650912";
        shop.memoryId = "A11T1X";
        shop.vatOn = true;
        QVERIFY(store
                    .save(shop, {{"1387/01/01", "1389/06/31", Quantity::fromWhole(9)},
                                 {"1389/07/01", "", Quantity::fromWhole(10)}})
                    .ok());
        const qint64 customer = scalar(last.connection(), "SELECT Code FROM Data_cust LIMIT 1").toLongLong();
        QVERIFY(store.saveParty(true, customer, {1, "0013542419", {}, "1234567890"}).ok());
        const QString goods = scalar(last.connection(), "SELECT Name FROM Data_Anbar LIMIT 1").toString();
        QVERIFY(store.saveGoods(goods, {"2710000123456", "1627", false, Quantity::fromWhole(9)}).ok());
        QSqlQuery(last.connection()).exec("INSERT INTO Tax_Outbox (TaxSerial, Type, Code, State) VALUES (1, 3, 1, 0)");
        QSqlQuery(last.connection())
            .exec("INSERT INTO Vat_Invoices (Type, Code, DS, VatSum) VALUES (3, 1, 13890101, 5)");
    }
    QVERIFY(folder.files().rollOverYear(1390).ok());
    YearDatabase next;
    QCOMPARE(next.open(folder.pathFor(1390)), YearDatabase::OpenStatus::Opened);
    const QSqlDatabase db = next.connection();
    const TaxSettingsStore store(db);
    QCOMPARE(store.shop().nationalId, QStringLiteral("14007650912"));
    QCOMPARE(store.shop().memoryId, QStringLiteral("A11T1X"));
    QVERIFY(store.shop().vatOn);
    QCOMPARE(store.rates().size(), 2);
    QCOMPARE(store.rates().last().percent, Quantity::fromWhole(10));
    QCOMPARE(scalar(db, "SELECT NationalId || ':' || PostalCode FROM Data_cust WHERE NationalId <> ''").toString(),
             QStringLiteral("0013542419:1234567890"));
    QCOMPARE(scalar(db, "SELECT GoodsId || ':' || VatRate FROM Data_Anbar WHERE GoodsId <> ''").toString(),
             QStringLiteral("2710000123456:9.0"));
    // Tax invoices and VAT rows belong to last year's invoices.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Tax_Outbox").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Vat_Invoices").toInt(), 0);
}

QTEST_GUILESS_MAIN(TaxYearTest)
#include "tst_tax_year.moc"
