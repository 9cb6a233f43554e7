// Tax invoices of a year's last days still to send, carried into the new year's outbox by the real rollover.
#include "books/OpeningBalanceRows.h"
#include "books/TaxRows.h"
#include "data/YearSchemas.h"
#include "support/AppFixture.h"
#include "support/ShopYears.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"
#include "tax/TaxOutbox.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

constexpr int kLastYear = 1404; // Esfand 1404 has 29 days: its last 12 begin on 1404/12/18
constexpr int kNewYear = 1405;

// A shop's books of 1404 on a year file or a server's schema, rolled over as the start does.
class TaxYears : public ShopYears {
public:
    explicit TaxYears(Backend backend) : ShopYears(backend, kLastYear)
    {
        execOrFail(last(), "UPDATE Settings SET MemoryId = 'A11T1X', VatOn = 1");
    }

    void addTaxInvoice(qint64 serial, qint64 code, const QString &date, int state) const
    {
        QSqlQuery query(last());
        query.prepare("INSERT INTO Tax_Outbox (TaxSerial, Type, Code, TaxType, TaxSubject, TaxNo, RefersTo, DateS, DS, "
                      "PartyName, NetSum, VatSum, GrossSum, State, SentReference, RejectReason, PacketJson) VALUES "
                      "(?, 3, ?, 2, 1, ?, '', ?, ?, 'علي رضايي', 1000, 100, 1100, ?, '', ?, ?)");
        for (const QVariant &value : {QVariant(serial), QVariant(code),
                                      QVariant(QStringLiteral("A11T1X%1").arg(serial, 16, 10, QLatin1Char('0'))),
                                      QVariant(date), QVariant(DateKey(date)), QVariant(state),
                                      QVariant(state == 3 ? QStringLiteral("شناسه کالا نامعتبر") : QString()),
                                      QVariant(QStringLiteral("{\"serial\":%1}").arg(serial))})
            query.addBindValue(value);
        if (!query.exec())
            qFatal("tax invoice not added");
    }
};

QStringList serialsOf(const QList<TaxOutboxRow> &rows)
{
    QStringList serials;
    for (const TaxOutboxRow &row : rows)
        serials << QString::number(row.serial);
    return serials;
}

} // namespace

class TaxRolloverTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addBackendRows(); }
    void unsentOfTheLastDaysGoIntoTheNewYear_data();
    void unsentOfTheLastDaysGoIntoTheNewYear();
    void carriedOnesAreSentOnceAndNotCarriedAgain();
};

void TaxRolloverTest::unsentOfTheLastDaysGoIntoTheNewYear_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("carried");
    QTest::newRow("last day, to send") << "1404/12/29" << 0 << true;
    QTest::newRow("first of the last 12 days: its limit is 1405/01/01") << "1404/12/18" << 0 << true;
    QTest::newRow("the day before: its limit is this year's last day") << "1404/12/17" << 0 << false;
    QTest::newRow("rejected: to send again") << "1404/12/26" << 3 << true;
    QTest::newRow("sent") << "1404/12/25" << 1 << false;
    QTest::newRow("accepted") << "1404/12/27" << 2 << false;
    QTest::newRow("early in the year, to send") << "1404/03/01" << 0 << false;
}

void TaxRolloverTest::unsentOfTheLastDaysGoIntoTheNewYear()
{
    QFETCH(QString, date);
    QFETCH(int, state);
    QFETCH(bool, carried);
    TaxYears years(currentBackend());
    years.addTaxInvoice(41, 7, date, state);
    years.rollOver(kNewYear);
    const QList<TaxOutboxRow> rows = TaxOutboxStore(years.next()).rows();
    QCOMPARE(rows.size(), carried ? 1 : 0);
    if (!carried)
        return;
    const TaxOutboxRow &row = rows.first();
    // Its number, packet and state as they were, with the year it came from.
    QCOMPARE(row.serial, 41LL);
    QCOMPARE(row.taxNumber, QStringLiteral("A11T1X0000000000000041"));
    QCOMPARE(row.packet, QStringLiteral("{\"serial\":41}"));
    QCOMPARE(row.date, date);
    QCOMPARE(row.state, state);
    QCOMPARE(row.fromYear, kLastYear);
    // Last year's books keep theirs as they were.
    QCOMPARE(TaxOutboxStore(years.last()).rows().size(), 1);
    QCOMPARE(TaxOutboxStore(years.last()).rows().first().fromYear, 0);
}

void TaxRolloverTest::carriedOnesAreSentOnceAndNotCarriedAgain()
{
    TaxYears years(currentBackend());
    years.addTaxInvoice(40, 5, "1404/12/10", 0);
    years.addTaxInvoice(41, 6, "1404/12/20", 0);
    years.addTaxInvoice(42, 7, "1404/12/28", 3);
    years.rollOver(kNewYear);
    TaxOutboxStore outbox(years.next());
    QCOMPARE(serialsOf(outbox.rows(true)), QStringList({"41", "42"}));
    // On the new year's first day 1404/12/20's limit (1405/01/02) is within 3 days; 12/28's is not.
    QCOMPARE(outbox.nearDeadline(*parseDate("1405/01/01")), 1);
    QCOMPARE(outbox.nearDeadlineInUse(*parseDate("1405/01/01")), std::optional<int>(1));

    // The new year's own sale of code 6 is not last year's sale 6: it has no tax invoice yet,
    // and its serial follows the carried ones.
    const TaxRows taxRows(years.next());
    QVERIFY(!taxRows.lastOfInvoice(3, 6).has_value());
    QCOMPARE(taxRows.nextSerial(), 43LL);

    // Sent through the new year's outbox, each goes once and then is no longer to send.
    LoopbackSender sender;
    QVERIFY(outbox.send(sender, outbox.rows(true)).ok());
    QCOMPARE(sender.batches.size(), 1);
    QCOMPARE(serialsOf(sender.batches.first()), QStringList({"41", "42"}));
    QVERIFY(outbox.rows(true).isEmpty());
    QCOMPARE(outbox.nearDeadlineInUse(*parseDate("1405/01/01")), std::optional<int>(0));

    // A carried one left unsent is not carried a second time: its days are long past in 1406.
    execOrFail(years.next(), "UPDATE Tax_Outbox SET State = 0 WHERE TaxSerial = 42");
    years.rollOver(kNewYear + 1);
    QVERIFY(TaxOutboxStore(years.next()).rows().isEmpty());
}

QTEST_GUILESS_MAIN(TaxRolloverTest)
#include "tst_tax_rollover.moc"
