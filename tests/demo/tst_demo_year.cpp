#include "books/ChequeRows.h"
#include "catalogue/LowStock.h"
#include "demo/DemoYear.h"
#include "money/Shifts.h"
#include "support/AppFixture.h"
#include "values/Dates.h"

#include <QSet>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class DemoYearTest : public QObject {
    Q_OBJECT
private slots:
    void aSmallYearLooksLikeAShop();
    void aYearUpToTodayShowsWhatTheProgramDoes_data();
    void aYearUpToTodayShowsWhatTheProgramDoes();
    void theTillKeepsShiftsDayByDay();
};

void DemoYearTest::aSmallYearLooksLikeAShop()
{
    AppFixture app;
    DemoYearSize size;
    size.invoices = 300;
    size.goods = 60;
    size.customers = 30;
    size.sellers = 5;
    QList<int> seen;
    QVERIFY(fillDemoYear(app.db(), 1405, size, [&](int percent) { seen << percent; }).ok());
    QCOMPARE(seen.last(), 100);
    const QSqlDatabase db = app.db();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 300);
    for (int kind = 1; kind <= 4; ++kind)
        QVERIFY2(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = %1").arg(kind)).toInt() > 0,
                 qPrintable(QString::number(kind)));
    // Only the filled rows of each grid are stored.
    const int lines = scalar(db, "SELECT COUNT(*) FROM Data_FactKh2").toInt();
    QVERIFY2(lines >= 300 && lines < 300 * size.gridRows, qPrintable(QString::number(lines)));
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh2 WHERE N1 = ''").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_Anbar").toInt(), 60);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_Anbar WHERE MinStock = 5").toInt(), 20);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_Anbar WHERE NumberK < 0 OR NumberK <> BNumberK").toInt(), 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Tasvehesab").toInt() > 0);
    // Some sales are paid half by card, each with its approval, and some by transfer.
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Tasvehesab WHERE TypeDP = 'كارتخوان'").toInt() > 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Tasvehesab WHERE TypeDP = 'انتقال وجه'").toInt() > 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TerminalPayments WHERE TpPay IS NULL").toInt(), 0);
    // Payments and cheques went through the money stores: every remainder counts its
    // payments, and the cheques stand on their own with their due keys.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1 h WHERE Rem <> SumP - PP - (SELECT COALESCE(SUM(Priced), 0) "
                        "FROM Tasvehesab t WHERE t.Type = h.Type AND t.Code = h.Code) OR RemView IS NULL")
                 .toInt(),
             0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM CheckBank").toInt() > 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM CheckBank WHERE AD <> 2 OR Dc <> CAST(replace(DateChD, '/', '') AS "
                        "INTEGER) OR PricedView IS NULL")
                 .toInt(),
             0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Hazeneh").toInt() >= 52);
    // Expenses go through their store: each has its date-time beside its date.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Hazeneh WHERE DM IS NULL OR DM = '' OR PriceView IS NULL").toInt(), 0);
    QVERIFY(scalar(db, "SELECT MIN(DS) FROM Data_FactKh1").toInt() < 14050301);
    QVERIFY(scalar(db, "SELECT MAX(DS) FROM Data_FactKh1").toInt() > 14051001);
    // Every header's total is what its lines make, less a discount of at most 5 %.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1 h WHERE SumP > (SELECT SUM(N6) FROM Data_FactKh2 l "
                        "WHERE l.Type = h.Type AND l.Code = h.Code) OR SumP < 0.95 * (SELECT SUM(N6) FROM "
                        "Data_FactKh2 l WHERE l.Type = h.Type AND l.Code = h.Code) - 1")
                 .toInt(),
             0);
}

void DemoYearTest::aYearUpToTodayShowsWhatTheProgramDoes_data()
{
    QTest::addColumn<QString>("today");
    QTest::newRow("autumn") << "1405/09/24";
    QTest::newRow("early spring") << "1405/02/10";
}

void DemoYearTest::aYearUpToTodayShowsWhatTheProgramDoes()
{
    QFETCH(QString, today);
    AppFixture app;
    DemoYearSize size;
    size.invoices = 400;
    size.goods = 80;
    size.customers = 30;
    size.sellers = 5;
    size.lastDay = today;
    QVERIFY(fillDemoYear(app.db(), 1405, size).ok());
    const QSqlDatabase db = app.db();
    const int todayKey = DateKey(today);
    // Nothing happened after today: no invoice, no expense.
    QCOMPARE(scalar(db, QStringLiteral("SELECT MAX(DS) FROM Data_FactKh1")).toInt() <= todayKey, true);
    QVERIFY(scalar(db, QStringLiteral("SELECT MAX(DS) FROM Data_FactKh1")).toInt() >= DateKey(firstDayOfYear(today)));
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Hazeneh WHERE DD > %1").arg(todayKey)).toInt(), 0);
    // Goods in their own groups, most with a barcode, some at or below their minimum.
    QCOMPARE(scalar(db, "SELECT GroupK FROM Data_Anbar WHERE Name LIKE 'کشمش%'").toString(),
             QStringLiteral("ميوه خشک"));
    QCOMPARE(scalar(db, "SELECT GroupK FROM Data_Anbar WHERE Name LIKE 'چاي %'").toString(),
             QStringLiteral("چاي و قهوه"));
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_Anbar WHERE Name LIKE '%1%' OR Name LIKE '%2%'").toInt(), 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM Data_Anbar WHERE Barcode <> ''").toInt() > 60);
    QVERIFY(LowStock(db).count() > 0);
    // Cheques in every state; none of those due after today has left the shop's hands.
    for (const ChequeState state :
         {ChequeState::Open, ChequeState::Deposited, ChequeState::Cleared, ChequeState::Bounced})
        QVERIFY2(scalar(db, QStringLiteral("SELECT COUNT(*) FROM CheckBank WHERE State = %1").arg(int(state))).toInt()
                     > 0,
                 qPrintable(QString::number(int(state))));
    QCOMPARE(
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM CheckBank WHERE Dc > %1 AND State <> 0").arg(todayKey)).toInt(),
        0);
}

void DemoYearTest::theTillKeepsShiftsDayByDay()
{
    AppFixture app;
    DemoYearSize size;
    size.invoices = 300;
    size.goods = 60;
    size.customers = 30;
    size.sellers = 5;
    size.lastDay = QStringLiteral("1405/06/15");
    size.shiftsTill = QStringLiteral("1");
    const Status filled = fillDemoYear(app.db(), 1405, size);
    QVERIFY2(filled.ok(), qPrintable(filled.error()));
    const Shifts shifts(app.db());
    const QList<ZCloseRow> closes = shifts.closes({});
    QVERIFY2(closes.size() > 60, qPrintable(QString::number(closes.size())));
    // One shift a day, each closed by a Z of its own number; the last day's is still open.
    QSet<QString> days;
    int off = 0;
    for (qsizetype i = 0; i < closes.size(); ++i) {
        const ZCloseRow &z = closes[i];
        QVERIFY2(!days.contains(z.day), qPrintable(z.day));
        days.insert(z.day);
        QCOMPARE(z.till, QStringLiteral("1"));
        QCOMPARE(z.difference, z.counted - z.expected);
        QCOMPARE(z.reason.isEmpty(), z.difference == 0);
        QVERIFY(z.cardBatch == z.cardTotal);
        off += z.difference != 0;
    }
    QVERIFY2(off > 0 && off < closes.size() / 4, qPrintable(QString::number(off)));
    const std::optional<ShiftRow> open = shifts.openShift(QStringLiteral("1"));
    QVERIFY(open);
    QVERIFY(!days.contains(open->day));
    QVERIFY(open->day <= size.lastDay);
    for (const QString &day : days)
        QVERIFY(day < open->day);
    // Every sale's cash is in a shift: what the shifts received in cash is what the sales kept.
    QVERIFY(scalar(app.db(), "SELECT COUNT(*) FROM ShiftEntries").toInt() > 100);
    QCOMPARE(scalar(app.db(), "SELECT SUM(SeAmount) FROM ShiftEntries WHERE SeRole = 1 AND SeKind = 0").toLongLong(),
             scalar(app.db(), "SELECT SUM(PP) FROM Data_FactKh1 WHERE Type = 3").toLongLong());
}

QTEST_GUILESS_MAIN(DemoYearTest)
#include "tst_demo_year.moc"
