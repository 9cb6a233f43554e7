// Invoices stored with VAT and their tax invoices: totals, rates by day, corrections, returns, cancellations, the
// outbox's export and results, the VAT report.
#include "books/ChartRows.h"
#include "demo/DemoYear.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TaxInvoices.h"
#include "support/AppFixture.h"
#include "tax/TaxNumber.h"
#include "tax/TaxOutbox.h"
#include "tax/VatReport.h"
#include "values/Dates.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

const QString MemoryId = QStringLiteral("A11T1X");

// A shop that keeps VAT and registers its sales: X taxed at the day's rate, Y exempt, Z at 9 %;
// customer 1 identified by a national code, customer 2 not.
struct TaxShop : AppFixture {
    TaxShop() : AppFixture(currentBackend()), store(db()), outbox(db())
    {
        exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, GoodsId, "
             "GoodsUnit) VALUES (1, 1, 'X', 'g', 100, 100, 1000, '1,000', 700, '2710000123456', '1627')");
        exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, VatExempt) "
             "VALUES (2, 2, 'Y', 'g', 100, 100, 3333, '3,333', 3000, 1)");
        exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH, VatRate) "
             "VALUES (3, 3, 'Z', 'g', 100, 100, 2000, '2,000', 1500, 9)");
        exec("INSERT INTO Data_cust (R, Code, Name, Family, TaxKind, NationalId, PostalCode) VALUES "
             "(1, 1, 'علي', 'رضايي', 1, '0013542419', '1234567890')");
        exec("INSERT INTO Data_cust (R, Code, Name, Family) VALUES (2, 2, 'سارا', 'اميني')");
        exec("UPDATE Settings SET VatOn = 1, MemoryId = 'A11T1X', EconomicCode = '14007650912', Darsad = 0");
    }
    QVariant value(const QString &sql) const { return scalar(db(), sql); }
    InvoiceStore store;
    TaxOutboxStore outbox;
};

InvoiceHeader header(InvoiceKind kind, qint64 code, const QString &date = "1405/09/24", qint64 party = 1)
{
    InvoiceHeader h;
    h.kind = kind;
    h.code = code;
    h.number = code;
    h.date = date;
    h.name = "علي";
    h.family = "رضايي";
    h.party = party;
    h.discount = "0";
    return h;
}

LineGrid grid(InvoiceKind kind, const QList<std::tuple<QString, QString, QString>> &lines)
{
    LineGrid g(kind, 5);
    for (int i = 0; i < lines.size(); ++i) {
        auto &[goods, count, price] = lines[i];
        GridLine &line = g.row(i);
        line.goods = goods;
        line.setText(LineCell::Count, count);
        line.setText(LineCell::SalePrice, price);
        if (kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn)
            line.setText(LineCell::PurchasePrice, price);
        g.computeLineTotal(i);
    }
    return g;
}

// The invoice's header total as the entry screen hands it: the lines less the discount.
InvoiceHeader totalled(InvoiceHeader h, const LineGrid &g)
{
    h.total = netTotal(g.totals().value().price, h.discount, false).value();
    h.remainder = h.total - h.paid;
    return h;
}

QJsonObject packetHeader(const TaxOutboxRow &row)
{
    return QJsonDocument::fromJson(row.packet.toUtf8()).object().value("header").toObject();
}

} // namespace

class TaxInvoicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addBackendRows(); }
    void saleKeepsItsVatAndItsTaxInvoice();
    void rateOfTheInvoicesDay();
    void pricesThatIncludeVat();
    void correctionsReturnsAndCancellations();
    void purchasesWhereTheShopMustRegisterThem();
    void withoutVatNothingMoreIsWritten();
    void outboxExportAndResults();
    void vatReportAgreesWithTheBooks();
};

void TaxInvoicesTest::saleKeepsItsVatAndItsTaxInvoice()
{
    TaxShop shop;
    // 2 × 1,000 at 10 %, 1 × 3,333 exempt, 2 × 2,000 at 9 %, 10 % off: 9,333 − 933 = 8,400.
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "2", "1000"}, {"Y", "1", "3333"}, {"Z", "2", "2000"}});
    InvoiceHeader h = header(InvoiceKind::Sale, 1);
    h.discount = "10";
    h.paid = 5000;
    QVERIFY(shop.store.storeNew(totalled(h, g), g).ok());
    // Discounts 199.9, 333.2, 399.9 make 200, 333, 400 (the largest remainders take the two
    // rials left); taxes 10 % of 1,800, none, 9 % of 3,600.
    QCOMPARE(shop.value("SELECT NetSum FROM Vat_Invoices WHERE Type = 3 AND Code = 1").toLongLong(), 8400LL);
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Type = 3 AND Code = 1").toLongLong(), 180LL + 324);
    // The total, the remainder and a statement count the tax; the cost of goods does not.
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Type = 3 AND Code = 1").toLongLong(), 8904LL);
    QCOMPARE(shop.value("SELECT Rem FROM Data_FactKh1 WHERE Type = 3 AND Code = 1").toLongLong(), 3904LL);
    QCOMPARE(shop.value("SELECT MainSum FROM Data_FactKh1 WHERE Type = 3 AND Code = 1").toLongLong(),
             2 * 700LL + 3000 + 2 * 1500);
    // The profit charts count the sale without its VAT.
    const std::optional<PeriodSums> sums = ChartRows(shop.db(), 3, 4).sums(14050901, 14050930);
    QVERIFY(sums.has_value());
    QCOMPARE(sums->sales, 8400LL);

    const QList<TaxOutboxRow> rows = shop.outbox.rows();
    QCOMPARE(rows.size(), 1);
    const TaxOutboxRow &row = rows.first();
    QCOMPARE(row.serial, 1LL);
    QCOMPARE(row.taxNumber, taxNumber(MemoryId, *parseDate("1405/09/24"), 1));
    QCOMPARE(row.subject, int(TaxSubject::Main));
    QCOMPARE(row.invoiceType, int(TaxInvoiceType::Identified));
    QCOMPARE(row.state, int(TaxState::ToSend));
    QCOMPARE(row.withVat, 8904LL);
    const QJsonObject head = packetHeader(row);
    QCOMPARE(head.value("taxid").toString(), row.taxNumber);
    QCOMPARE(head.value("tins").toString(), QStringLiteral("14007650912"));
    QCOMPARE(head.value("bid").toString(), QStringLiteral("0013542419"));
    QCOMPARE(head.value("tprdis").toInteger(), 9333);
    QCOMPARE(head.value("tdis").toInteger(), 933);
    QCOMPARE(head.value("tvam").toInteger(), 504);
    QCOMPARE(head.value("tbill").toInteger(), 8904);
    QCOMPARE(head.value("setm").toInteger(), int(TaxSettlement::Both));
    const QJsonArray body = QJsonDocument::fromJson(row.packet.toUtf8()).object().value("body").toArray();
    QCOMPARE(body.size(), 3);
    QCOMPARE(body.at(0).toObject().value("sstid").toString(), QStringLiteral("2710000123456"));
    QCOMPARE(body.at(0).toObject().value("vam").toInteger(), 180);
    QCOMPARE(body.at(2).toObject().value("vra").toInteger(), 9);

    // A buyer not identified makes a tax invoice of type 2, without the buyer.
    const LineGrid other = grid(InvoiceKind::Sale, {{"X", "1", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 2, "1405/09/24", 2), other), other).ok());
    const TaxOutboxRow second = shop.outbox.rows().last();
    QCOMPARE(second.invoiceType, int(TaxInvoiceType::Unidentified));
    QVERIFY(!packetHeader(second).contains("bid"));
    QCOMPARE(second.taxNumber, taxNumber(MemoryId, *parseDate("1405/09/24"), 2));
}

void TaxInvoicesTest::rateOfTheInvoicesDay()
{
    TaxShop shop;
    shop.exec("INSERT INTO Vat_Rates (R, FromDate, ToDate, VatPercent) VALUES (1, '1403/01/01', '1405/09/20', 10)");
    shop.exec("INSERT INTO Vat_Rates (R, FromDate, ToDate, VatPercent) VALUES (2, '1405/09/21', '', 12)");
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "1", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1, "1405/09/20"), g), g).ok());
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 2, "1405/09/21"), g), g).ok());
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Code = 1").toLongLong(), 100LL);
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Code = 2").toLongLong(), 120LL);
    // A goods of its own rate keeps it on both sides.
    const LineGrid z = grid(InvoiceKind::Sale, {{"Z", "1", "2000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 3, "1405/09/21"), z), z).ok());
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Code = 3").toLongLong(), 180LL);
}

void TaxInvoicesTest::pricesThatIncludeVat()
{
    TaxShop shop;
    shop.exec("UPDATE Settings SET VatIncluded = 1");
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "1", "1100"}, {"Y", "1", "500"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1), g), g).ok());
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Code = 1").toLongLong(), 1600LL);
    QCOMPARE(shop.value("SELECT NetSum FROM Vat_Invoices WHERE Code = 1").toLongLong(), 1500LL);
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Code = 1").toLongLong(), 100LL);
    const QJsonArray body =
        QJsonDocument::fromJson(shop.outbox.rows().first().packet.toUtf8()).object().value("body").toArray();
    QCOMPARE(body.at(0).toObject().value("fee").toInteger(), 1000);
}

void TaxInvoicesTest::correctionsReturnsAndCancellations()
{
    TaxShop shop;
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "3", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1), g), g).ok());
    const QString original = shop.outbox.rows().first().taxNumber;

    // Changed before it was sent: the same tax invoice, with the new amounts.
    LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 5).value();
    const LineGrid four = grid(InvoiceKind::Sale, {{"X", "4", "1000"}});
    QVERIFY(shop.store.storeChange(totalled(header(InvoiceKind::Sale, 1), four), four, loaded).ok());
    QCOMPARE(shop.outbox.rows().size(), 1);
    QCOMPARE(shop.outbox.rows().first().taxNumber, original);
    QCOMPARE(shop.outbox.rows().first().withVat, 4400LL);

    // Sent, then changed: a corrective one refers to it.
    QVERIFY(shop.outbox.markSent({1}, "REF-1").ok());
    loaded = shop.store.load(InvoiceKind::Sale, 1, 5).value();
    const LineGrid five = grid(InvoiceKind::Sale, {{"X", "5", "1000"}});
    QVERIFY(shop.store.storeChange(totalled(header(InvoiceKind::Sale, 1), five), five, loaded).ok());
    QList<TaxOutboxRow> rows = shop.outbox.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).state, int(TaxState::Sent));
    QCOMPARE(rows.at(0).reference, QStringLiteral("REF-1"));
    QCOMPARE(rows.at(1).subject, int(TaxSubject::Corrective));
    QCOMPARE(rows.at(1).refersTo, original);
    QCOMPARE(packetHeader(rows.at(1)).value("irtaxid").toString(), original);
    QCOMPARE(packetHeader(rows.at(1)).value("ins").toInteger(), int(TaxSubject::Corrective));
    QCOMPARE(rows.at(1).withVat, 5500LL);
    const QString corrective = rows.at(1).taxNumber;

    // A return of the sale refers to the sale's last tax invoice.
    InvoiceHeader back = header(InvoiceKind::SaleReturn, 1);
    back.number = 1;
    const LineGrid one = grid(InvoiceKind::SaleReturn, {{"X", "1", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(back, one), one).ok());
    rows = shop.outbox.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).type, int(InvoiceKind::SaleReturn));
    QCOMPARE(rows.at(2).subject, int(TaxSubject::Return));
    QCOMPARE(rows.at(2).refersTo, corrective);
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Type = 4").toLongLong(), 100LL);

    // Deleting the sale whose correction was never sent: the correction leaves the outbox
    // and a cancelling tax invoice cancels the one sent.
    QVERIFY(shop.store.deleteLoaded(shop.store.load(InvoiceKind::Sale, 1, 5).value()).ok());
    rows = shop.outbox.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).subject, int(TaxSubject::Cancelling));
    QCOMPARE(rows.at(2).refersTo, original);
    QVERIFY(isTaxNumber(rows.at(2).taxNumber));
    QCOMPARE(packetHeader(rows.at(2)).value("ins").toInteger(), int(TaxSubject::Cancelling));
    QCOMPARE(packetHeader(rows.at(2)).value("taxid").toString(), rows.at(2).taxNumber);
    QCOMPARE(shop.value("SELECT COUNT(*) FROM Vat_Invoices WHERE Type = 3").toInt(), 0);
}

void TaxInvoicesTest::purchasesWhereTheShopMustRegisterThem()
{
    TaxShop shop;
    shop.exec("INSERT INTO Data_Person (R, Code, Name, Family, TaxKind, NationalId, EconomicCode) VALUES "
              "(1, 1, 'پخش', 'البرز', 2, '14007650912', '14007650912')");
    const LineGrid bought = grid(InvoiceKind::Purchase, {{"X", "10", "700"}});
    // Without the setting a purchase keeps its VAT but goes to no outbox.
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Purchase, 1), bought), bought).ok());
    QCOMPARE(shop.value("SELECT VatSum FROM Vat_Invoices WHERE Type = 1").toLongLong(), 700LL);
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Type = 1").toLongLong(), 7700LL);
    QVERIFY(shop.outbox.rows().isEmpty());

    shop.exec("UPDATE Settings SET TaxPurchases = 1, NationalId = '0013542419', TaxKind = 1");
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Purchase, 2), bought), bought).ok());
    const TaxOutboxRow purchase = shop.outbox.rows().first();
    QCOMPARE(purchase.type, int(InvoiceKind::Purchase));
    QCOMPARE(packetHeader(purchase).value("tins").toString(), QStringLiteral("14007650912"));
    QCOMPARE(packetHeader(purchase).value("bid").toString(), QStringLiteral("0013542419"));
    QCOMPARE(packetHeader(purchase).value("tvam").toInteger(), 700);
    const QJsonArray body = QJsonDocument::fromJson(purchase.packet.toUtf8()).object().value("body").toArray();
    QCOMPARE(body.at(0).toObject().value("fee").toInteger(), 700);

    InvoiceHeader back = header(InvoiceKind::PurchaseReturn, 1);
    back.number = 2;
    const LineGrid returned = grid(InvoiceKind::PurchaseReturn, {{"X", "1", "700"}});
    QVERIFY(shop.store.storeNew(totalled(back, returned), returned).ok());
    const TaxOutboxRow ret = shop.outbox.rows().last();
    QCOMPARE(ret.subject, int(TaxSubject::Return));
    QCOMPARE(ret.refersTo, purchase.taxNumber);
}

void TaxInvoicesTest::withoutVatNothingMoreIsWritten()
{
    TaxShop shop;
    shop.exec("UPDATE Settings SET VatOn = 0, MemoryId = ''");
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "2", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1), g), g).ok());
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Code = 1").toLongLong(), 2000LL);
    QCOMPARE(shop.value("SELECT COUNT(*) FROM Vat_Invoices").toInt(), 0);
    QCOMPARE(shop.value("SELECT COUNT(*) FROM Tax_Outbox").toInt(), 0);
    QVERIFY(shop.store.deleteInvoice(InvoiceKind::Sale, 1, 9, 24).ok());

    // A sale stored with VAT and changed after the shop stopped keeping it loses its VAT.
    shop.exec("UPDATE Settings SET VatOn = 1");
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1), g), g).ok());
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Code = 1").toLongLong(), 2200LL);
    shop.exec("UPDATE Settings SET VatOn = 0");
    const LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 5).value();
    QVERIFY(shop.store.storeChange(totalled(header(InvoiceKind::Sale, 1), g), g, loaded).ok());
    QCOMPARE(shop.value("SELECT SumP FROM Data_FactKh1 WHERE Code = 1").toLongLong(), 2000LL);
    QCOMPARE(shop.value("SELECT COUNT(*) FROM Vat_Invoices").toInt(), 0);
}

void TaxInvoicesTest::outboxExportAndResults()
{
    TaxShop shop;
    const LineGrid g = grid(InvoiceKind::Sale, {{"X", "1", "1000"}});
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 1, "1405/09/10"), g), g).ok());
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 2, "1405/09/20"), g), g).ok());
    QVERIFY(shop.store.storeNew(totalled(header(InvoiceKind::Sale, 3, "1405/09/01"), g), g).ok());
    // By deadline: 09/01, 09/10, 09/20; on 1405/09/24 two are within 3 days of it or past.
    QList<TaxOutboxRow> rows = shop.outbox.rows(true);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).code, 3LL);
    QCOMPARE(rows.at(2).code, 2LL);
    QCOMPARE(shop.outbox.nearDeadline(*parseDate("1405/09/24")), 2);

    // The packet file holds one packet a tax invoice and marks nothing sent.
    QTemporaryDir folder;
    PacketFileSender files(folder.path());
    QVERIFY(shop.outbox.send(files, rows).ok());
    QFile written(files.lastFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonArray packets = QJsonDocument::fromJson(written.readAll()).array();
    QCOMPARE(packets.size(), 3);
    QCOMPARE(packets.at(0).toObject().value("header").toObject().value("taxid").toString(), rows.at(0).taxNumber);
    QCOMPARE(shop.outbox.rows(true).size(), 3);

    // The spreadsheet file: the title and the column titles, a line each with its deadline,
    // the amounts totalled.
    const QString csvPath = QDir(folder.path()).filePath("outbox.csv");
    QVERIFY(writeOutboxSheet(csvPath, "فروشگاه", rows).ok());
    QFile csvFile(csvPath);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(csvFile.readAll()).remove(QChar(0xFEFF));
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(1), TaxOutboxTexts::SheetColumns.join(','));
    QCOMPARE(lines.at(2).section(QLatin1Char(','), 0, 8),
             rows.at(0).taxNumber + ",فروش,3,1405/09/01,1405/09/13,1,اصلي,,علي رضايي");
    QCOMPARE(lines.at(5).section(QLatin1Char(','), 9, 11), QStringLiteral("3000,300,3300"));

    // A sender that sends marks them sent with its references, in batches.
    LoopbackSender loop;
    QVERIFY(shop.outbox.send(loop, rows.mid(0, 2), 1).ok());
    QCOMPARE(loop.batches.size(), 2);
    QCOMPARE(shop.outbox.rows(true).size(), 1);
    QCOMPARE(shop.outbox.rows().at(0).reference, QStringLiteral("LOOP-3"));
    loop.refuseWith = QStringLiteral("خط قطع است");
    QCOMPARE(shop.outbox.send(loop, rows.mid(2)).error(), QStringLiteral("خط قطع است"));
    QCOMPARE(shop.outbox.rows(true).size(), 1);

    // The service's result file: accepted, rejected with its reason, and a number not ours.
    const QByteArray result = QStringLiteral(R"([{"taxid": "%1", "status": "SUCCESS", "referenceNumber": "R-9"},
        {"taxid": "%2", "status": "FAILED", "error": "شناسه كالا نامعتبر است"},
        {"taxid": "A11T1X00000000000000000", "status": "SUCCESS"}])")
                                  .arg(rows.at(0).taxNumber, rows.at(2).taxNumber)
                                  .toUtf8();
    const Outcome<QList<TaxResult>> results = readTaxResults(result, "result.json");
    QVERIFY(results.ok());
    QCOMPARE(shop.outbox.applyResults(results.value()).value(), 2);
    rows = shop.outbox.rows();
    QCOMPARE(rows.at(0).state, int(TaxState::Accepted));
    QCOMPARE(rows.at(0).reference, QStringLiteral("R-9"));
    QCOMPARE(rows.at(1).state, int(TaxState::Sent));
    QCOMPARE(rows.at(2).state, int(TaxState::Rejected));
    QCOMPARE(rows.at(2).reason, QStringLiteral("شناسه كالا نامعتبر است"));
    QCOMPARE(readTaxResults("{}", "result.json").error(), TaxOutboxTexts::NotRead.arg("result.json"));
}

void TaxInvoicesTest::vatReportAgreesWithTheBooks()
{
    AppFixture app(currentBackend());
    execOrFail(app.db(), "UPDATE Settings SET VatOn = 1");
    DemoYearSize size;
    size.invoices = 160;
    size.goods = 30;
    size.customers = 10;
    size.sellers = 3;
    QVERIFY(fillDemoYear(app.db(), 1405, size).ok());
    const QSqlDatabase db = app.db();
    const QList<MonthVatRow> months = TaxRows(db).vatByMonth(14050101, 14051230);
    const QList<VatPeriod> periods = vatPeriods(months, false);
    QCOMPARE(periods.size(), 12);
    int invoices = 0;
    for (const MonthVatRow &month : months)
        invoices += month.invoices;
    QCOMPARE(invoices, scalar(db, "SELECT COUNT(*) FROM Data_FactKh1").toInt());
    const auto sumOf = [&](const QString &sql, int type, int month) {
        return scalar(db, sql.arg(type).arg(month)).toLongLong();
    };
    // Each month: what the headers hold with the tax in them is the report's amount plus its
    // tax, for each kind; and the tax is 10 % of the amount, each line rounded by half a rial.
    const QString headers = "SELECT COALESCE(SUM(SumP), 0) FROM Data_FactKh1 WHERE Type = %1 AND Mah = %2";
    const QString lines = "SELECT COUNT(*) FROM Data_FactKh2 WHERE Type = %1 AND Mah = %2 AND N1 <> ''";
    for (int month = 1; month <= 12; ++month) {
        const VatPeriod &period = periods.at(month - 1);
        const qint64 sales = sumOf(headers, 3, month) - sumOf(headers, 4, month);
        const qint64 purchases = sumOf(headers, 1, month) - sumOf(headers, 2, month);
        QCOMPARE(period.sales + period.salesVat, sales);
        QCOMPARE(period.purchases + period.purchasesVat, purchases);
        QCOMPARE(period.owed(), period.salesVat - period.purchasesVat);
        const qint64 salesLines = sumOf(lines, 3, month) + sumOf(lines, 4, month);
        QVERIFY(qAbs(period.salesVat * 10 - period.sales) <= salesLines * 5);
    }
    // Seasons add up their months, and the printed report totals them.
    const QList<VatPeriod> seasons = vatPeriods(months, true);
    QCOMPARE(seasons.size(), 4);
    qint64 owed = 0;
    for (int season = 0; season < 4; ++season) {
        qint64 monthsOwed = 0;
        for (int month = season * 3; month < season * 3 + 3; ++month)
            monthsOwed += periods.at(month).owed();
        QCOMPARE(seasons.at(season).owed(), monthsOwed);
        owed += monthsOwed;
    }
    const QList<ReportPage> pages = vatReportPages(seasons, "فروشگاه", 1405);
    QCOMPARE(pages.size(), 1);
    bool totalShown = false;
    for (const PlacedText &text : pages.first().texts)
        totalShown = totalShown || text.text == ReportLayout::formatThousands(owed);
    QVERIFY(totalShown);
}

QTEST_GUILESS_MAIN(TaxInvoicesTest)
#include "tst_tax_invoices.moc"
