// What a year leaves open carried into the next at the rollover: the parties' opening balances and the cheques still
// out.
#include "books/BooksCheck.h"
#include "books/OpeningBalanceRows.h"
#include "catalogue/Parties.h"
#include "data/YearSchemas.h"
#include "money/ChequeStates.h"
#include "money/Cheques.h"
#include "money/Settlements.h"
#include "reports/AccountStatement.h"
#include "support/AppFixture.h"
#include "support/ShopYears.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

constexpr int kLastYear = 1404;
constexpr int kNewYear = 1405;

// A shop's books of 1404 (a year file, or a year schema of a shop's server database) with
// customer 1 and seller 1, rolled over into 1405 as the start does.
class TwoYears : public ShopYears {
public:
    explicit TwoYears(Backend backend) : ShopYears(backend, kLastYear)
    {
        execOrFail(last(), "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علي', 'رضايي')");
        execOrFail(last(), "INSERT INTO Data_Person (R, Code, Name, Family) VALUES (1, 1, 'حسن', 'کريمي')");
    }

    QString lastYearsSource() const { return sourceOf(kLastYear); }
    QString lastYearsFile() const { return fileOf(kLastYear); }

    // An invoice of last year of the party (customer for sales and their returns, seller
    // for purchases and theirs), paid `paid` at the till.
    void addInvoice(InvoiceKind kind, qint64 code, qint64 total, qint64 paid = 0) const
    {
        QSqlQuery query(last());
        query.prepare("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, NameF, FamilyF, DateS, DS, Mah, Roz, Sh_F, DT, "
                      "SumT, SumP, SumPView, PP, PPView, Rem, RemView) VALUES (?, ?, ?, 1, 'علي', 'رضايي', "
                      "'1404/06/01', 14040601, 6, 1, ?, '0', 1, ?, ?, ?, ?, ?, ?)");
        for (const QVariant &value :
             {QVariant(code * 10 + int(kind)), QVariant(code), QVariant(int(kind)), QVariant(double(code)),
              QVariant(total), QVariant(amountText(total)), QVariant(paid), QVariant(amountText(paid)),
              QVariant(total - paid), QVariant(amountText(total - paid))})
            query.addBindValue(value);
        if (!query.exec())
            qFatal("invoice not added");
    }

    // A cheque of last year's book taken into the settlement of an invoice; its new key.
    qint64 payByCheque(InvoiceKind kind, qint64 code, qint64 amount, const QString &direction) const
    {
        Settlements settlements(last());
        const Outcome<qint64> cheque =
            settlements.cheques().add({direction, QStringLiteral("علي رضايي"), QStringLiteral("1405/02/10"),
                                       QStringLiteral("5566"), QString::number(amount), QString()});
        if (!cheque || !settlements.payByCheque(settlements.invoice(kind, code).value(), cheque.value()))
            qFatal("cheque not taken into the settlement");
        return scalar(last(), "SELECT MAX(R) FROM CheckBank").toLongLong();
    }

    // Into 1405, checking that nothing of 1404 was written.
    void rollOver()
    {
        const QString before = everyTable(last());
        ShopYears::rollOver(kNewYear);
        if (everyTable(last()) != before)
            qFatal("the rollover wrote last year's books");
    }

    // The new year made fresh, as a new installation's, with last year closed: what a
    // carrying step then reads of last year it reads through next().
    void makeFreshNewYear() { makeFresh(kNewYear); }

    // The new year rolled over in its turn into the year after it, which next() then is.
    void rollOverAgain() { ShopYears::rollOver(kNewYear + 1); }

private:
    static QString everyTable(const QSqlDatabase &db)
    {
        QString rows;
        for (const char *table : {"Data_FactKh1", "Tasvehesab", "CheckBank", "ChequeSteps", "OpeningBalances"})
            rows += tableRows(db, table) + "--\n";
        return rows;
    }
};

// "code:balance" of each party a statement of the new year lists.
QStringList statement(const QSqlDatabase &db, StatementKind kind, BalanceSide side)
{
    AccountStatement built(db);
    if (!built.build(kind, side))
        return {QStringLiteral("not built")};
    QStringList rows;
    QSqlQuery all = built.all();
    while (all.next())
        rows << all.value(0).toString() + ':' + all.value(3).toString();
    return rows;
}

// The one opening balance of customer 1 (customers) or seller 1.
SettledInvoice openingBalanceOf(const QSqlDatabase &db, bool customers)
{
    const QList<OpeningBalanceRow> rows = OpeningBalanceRows(db).ofParty(customers, 1);
    if (rows.size() != 1)
        qFatal("not one opening balance");
    const Outcome<SettledInvoice> balance = Settlements(db).settled(rows.first().type, rows.first().code);
    if (!balance)
        qFatal("the opening balance does not read");
    return balance.value();
}

qint64 remainderOf(const QSqlDatabase &db, const SettledInvoice &balance)
{
    return Settlements(db).figures(balance).value().remainder;
}

} // namespace

class OpeningBalancesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addBackendRows(); }
    void openBalancesAreCarried_data();
    void openBalancesAreCarried();
    void anOpeningBalanceIsSettledInCashAndByCheque();
    void aCarriedChequeBouncedIsOwedAgain_data();
    void aCarriedChequeBouncedIsOwedAgain();
    void aBalanceStillOpenIsCarriedOn();
    void lastYearReadThroughTheNewYearsConnection();
    void theNewYearSaysWhereItCameFrom();
};

void OpeningBalancesTest::openBalancesAreCarried_data()
{
    // Last year's invoices of customer 1 or seller 1 (kind, code, total, paid at the till);
    // the statements of the new year: customers' debtors and creditors, sellers' debtors
    // and creditors; and the invoices the party's opening balance names.
    QTest::addColumn<QList<QList<qint64>>>("invoices");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("from");
    QTest::newRow("an unsettled sale") << QList<QList<qint64>>{{3, 1, 70000, 0}} << QStringList{"1:70,000", "", "", ""}
                                       << "3:1";
    QTest::newRow("a sale part paid, less a return")
        << QList<QList<qint64>>{{3, 1, 90000, 20000}, {3, 2, 5000, 5000}, {4, 1, 20000, 0}}
        << QStringList{"1:50,000", "", "", ""} << "3:1 4:1";
    QTest::newRow("a return owed to the customer")
        << QList<QList<qint64>>{{4, 1, 25000, 0}} << QStringList{"", "1:25,000", "", ""} << "4:1";
    QTest::newRow("an unpaid purchase") << QList<QList<qint64>>{{1, 1, 40000, 10000}}
                                        << QStringList{"", "", "", "1:30,000"} << "1:1";
    QTest::newRow("a purchase return the seller owes")
        << QList<QList<qint64>>{{1, 1, 10000, 10000}, {2, 3, 8000, 0}} << QStringList{"", "", "1:8,000", ""} << "2:3";
    QTest::newRow("beyond what one amount holds: two balances")
        << QList<QList<qint64>>{{3, 1, 2147483647, 0}, {3, 2, 1000, 0}} << QStringList{"1:2,147,484,647", "", "", ""}
        << "3:1 3:2 3:1 3:2";
    QTest::newRow("everything settled") << QList<QList<qint64>>{{3, 1, 70000, 70000}, {1, 1, 9000, 9000}}
                                        << QStringList{"", "", "", ""} << QString();
}

void OpeningBalancesTest::openBalancesAreCarried()
{
    QFETCH(QList<QList<qint64>>, invoices);
    QFETCH(QStringList, statements);
    QFETCH(QString, from);
    TwoYears years(currentBackend());
    for (const QList<qint64> &invoice : invoices)
        years.addInvoice(InvoiceKind(invoice[0]), invoice[1], invoice[2], invoice[3]);
    years.rollOver();

    const QSqlDatabase db = years.next();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
    QStringList found;
    for (const StatementKind kind : {StatementKind::Customers, StatementKind::Purchases})
        for (const BalanceSide side : {BalanceSide::Debtors, BalanceSide::Creditors})
            found << statement(db, kind, side).join(' ');
    QCOMPARE(found, statements);
    QStringList named;
    for (const bool customers : {true, false})
        for (const OpeningBalanceRow &row : OpeningBalanceRows(db).ofParty(customers, 1)) {
            QCOMPARE(row.date, QStringLiteral("1405/01/01"));
            for (const auto &[type, code] : row.invoices)
                named << QStringLiteral("%1:%2").arg(type).arg(code);
        }
    QCOMPARE(named.join(' '), from);
}

// The customer who owed 70,000 pays 30,000 in cash and 40,000 by a cheque of the new
// year; the cheque bounces and the 40,000 are owed again.
namespace {

// What the books check of a backup or restore finds in the new year. It reads year files:
// a server's year is backed up and restored as the year file it is written out as.
QString faultsOfItsFile(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? BooksCheck::faults(db).join(QLatin1String(" | ")) : QString();
}

} // namespace

void OpeningBalancesTest::anOpeningBalanceIsSettledInCashAndByCheque()
{
    TwoYears years(currentBackend());
    years.addInvoice(InvoiceKind::Sale, 1, 70000);
    years.rollOver();
    const QSqlDatabase db = years.next();
    const SettledInvoice balance = openingBalanceOf(db, true);
    QCOMPARE(balance.kind, InvoiceKind::Sale);
    QCOMPARE(balance.party, QStringLiteral("علي رضايي"));
    QCOMPARE(balance.total, qint64(70000));
    QCOMPARE(remainderOf(db, balance), qint64(70000));
    // What the customer still owes keeps it in the books.
    QCOMPARE(Parties(db, PartyKind::Customer).remove(1).error(), PartyTexts::NotSettled);

    Settlements settlements(db);
    QCOMPARE(settlements.payCash(balance, QStringLiteral("1404/12/29"), 1000, QString()).error(),
             SettlementTexts::CashBeforeYear.arg(QStringLiteral("1404/12/29"), QStringLiteral("1405/01/01")));
    QVERIFY(settlements.payCash(balance, QStringLiteral("1405/01/15"), 30000, QString()).ok());
    QCOMPARE(remainderOf(db, balance), qint64(40000));
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{"1:40,000"});
    const Outcome<qint64> cheque =
        settlements.cheques().add({ChequeTexts::Received, QStringLiteral("علي رضايي"), QStringLiteral("1405/03/01"),
                                   QStringLiteral("9911"), QStringLiteral("40,000"), QString()});
    QVERIFY(cheque.ok());
    QVERIFY(settlements.payByCheque(balance, cheque.value()).ok());
    QCOMPARE(remainderOf(db, balance), qint64(0));
    // A backup or restore of such a year finds its books agreeing.
    QCOMPARE(faultsOfItsFile(db), QString());
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{});
    QCOMPARE(settlements.payCash(balance, QStringLiteral("1405/03/01"), 1, QString()).error(),
             SettlementTexts::NotValid);
    const qint64 taken = scalar(db, "SELECT MAX(R) FROM CheckBank").toLongLong();
    QCOMPARE(settlements.cheques().find(taken)->invoiceKind, SettlementTexts::OpeningBalance);

    QVERIFY(ChequeStates(db).bounce(taken, QStringLiteral("1405/03/02"), QString()).ok());
    QCOMPARE(remainderOf(db, balance), qint64(40000));
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{"1:40,000"});
}

void OpeningBalancesTest::aCarriedChequeBouncedIsOwedAgain_data()
{
    // Last year's invoice of customer 1 or seller 1 (kind, total) paid in part or whole by a
    // cheque of the amount; the statement's row before and after the bounce in the new year.
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("cheque");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("statementKind");
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    const int customers = int(StatementKind::Customers);
    const int sellers = int(StatementKind::Purchases);
    const int debtors = int(BalanceSide::Debtors);
    const int creditors = int(BalanceSide::Creditors);
    QTest::newRow("a sale paid whole by a cheque") << 3 << qint64(50000) << qint64(50000) << ChequeTexts::Received
                                                   << customers << debtors << QStringList{} << QStringList{"1:50,000"};
    QTest::newRow("a sale paid in part") << 3 << qint64(70000) << qint64(30000) << ChequeTexts::Received << customers
                                         << debtors << QStringList{"1:40,000"} << QStringList{"1:70,000"};
    QTest::newRow("a purchase paid by the shop's cheque")
        << 1 << qint64(60000) << qint64(60000) << ChequeTexts::Issued << sellers << creditors << QStringList{}
        << QStringList{"1:60,000"};
    QTest::newRow("a return paid to the customer, a sale still owed")
        << 4 << qint64(20000) << qint64(20000) << ChequeTexts::Issued << customers << debtors << QStringList{"1:70,000"}
        << QStringList{"1:50,000"};
}

void OpeningBalancesTest::aCarriedChequeBouncedIsOwedAgain()
{
    QFETCH(int, kind);
    QFETCH(qint64, total);
    QFETCH(qint64, cheque);
    QFETCH(QString, direction);
    QFETCH(int, statementKind);
    QFETCH(int, side);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TwoYears years(currentBackend());
    years.addInvoice(InvoiceKind(kind), 1, total);
    if (kind == int(InvoiceKind::SaleReturn))
        years.addInvoice(InvoiceKind::Sale, 2, 70000);
    const qint64 key = years.payByCheque(InvoiceKind(kind), 1, cheque, direction);
    years.rollOver();

    const QSqlDatabase db = years.next();
    QCOMPARE(statement(db, StatementKind(statementKind), BalanceSide(side)), before);
    QCOMPARE(faultsOfItsFile(db), QString()); // the cheque's tie to the balance is sound
    // It paid last year's invoice: it pays nothing else, and stays in the book.
    ChequeBook book(db);
    QVERIFY(book.find(key));
    // The register names the opening balance it was carried with as its invoice.
    QSqlQuery listed = book.listed(ChequeView::All, 0, 0);
    QVERIFY(listed.next());
    QCOMPARE(listed.value(ChequeListColumns::Key).toLongLong(), key);
    QCOMPARE(listed.value(ChequeListColumns::InvoiceKindName).toString(), SettlementTexts::OpeningBalance);
    QCOMPARE(listed.value(ChequeListColumns::InvoiceCode).toLongLong(),
             OpeningBalanceRows(db).ofParty(kind >= 3, 1).first().code);
    QCOMPARE(Settlements(db).payByCheque(openingBalanceOf(db, kind >= 3), key).error(), ChequeTexts::AlreadySettles);
    QCOMPARE(book.remove(key).error(), ChequeTexts::AlreadySettles);

    QVERIFY(ChequeStates(db).bounce(key, QStringLiteral("1405/02/11"), QString()).ok());
    QCOMPARE(statement(db, StatementKind(statementKind), BalanceSide(side)), after);
    QCOMPARE(faultsOfItsFile(db), QString());
}

// What is left of an opening balance goes on into the year after, and so does the tie
// of the cheque still out that paid last year's sale.
void OpeningBalancesTest::aBalanceStillOpenIsCarriedOn()
{
    TwoYears years(currentBackend());
    years.addInvoice(InvoiceKind::Sale, 1, 70000);
    years.addInvoice(InvoiceKind::Sale, 2, 30000);
    const qint64 key = years.payByCheque(InvoiceKind::Sale, 2, 30000, ChequeTexts::Received);
    years.rollOver();
    QVERIFY(Settlements(years.next())
                .payCash(openingBalanceOf(years.next(), true), QStringLiteral("1405/05/01"), 20000, QString())
                .ok());
    years.rollOverAgain();

    const QSqlDatabase db = years.next();
    const QList<OpeningBalanceRow> rows = OpeningBalanceRows(db).ofParty(true, 1);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().date, QStringLiteral("1406/01/01"));
    QCOMPARE(rows.first().invoices, (QList<std::pair<int, qint64>>{{openingBalanceType(3), 1}}));
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{"1:50,000"});
    QVERIFY(ChequeStates(db).bounce(key, QStringLiteral("1406/01/20"), QString()).ok());
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{"1:80,000"});
}

// Last year attached to the new year's connection (a year file), or its schema beside the
// new one (a server), its tables named as that connection names them.
void OpeningBalancesTest::lastYearReadThroughTheNewYearsConnection()
{
    TwoYears years(currentBackend());
    years.addInvoice(InvoiceKind::Sale, 1, 70000);
    years.addInvoice(InvoiceKind::Purchase, 1, 40000);
    years.makeFreshNewYear();
    const QSqlDatabase db = years.next();
    // The parties are carried by the rollover's own steps.
    execOrFail(db, "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (1, 1, 'علي', 'رضايي')");
    execOrFail(db, "INSERT INTO Data_Person (R, Code, Name, Family) VALUES (1, 1, 'حسن', 'کريمي')");
    QString prefix = YearSchemas::schemaFor(kLastYear);
    if (years.backend() == Backend::YearFile) {
        prefix = QStringLiteral("lastyear");
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS lastyear"));
        attach.addBindValue(years.lastYearsFile());
        QVERIFY(attach.exec());
    }
    QVERIFY(carryOpeningBalances(db, db, kNewYear, [&](const QString &table) { return prefix + '.' + table; }));
    if (years.backend() == Backend::YearFile)
        execOrFail(db, "DETACH DATABASE lastyear");
    QCOMPARE(statement(db, StatementKind::Customers, BalanceSide::Debtors), QStringList{"1:70,000"});
    QCOMPARE(statement(db, StatementKind::Purchases, BalanceSide::Creditors), QStringList{"1:40,000"});
}

void OpeningBalancesTest::theNewYearSaysWhereItCameFrom()
{
    TwoYears years(currentBackend());
    years.rollOver();
    const std::optional<CarriedFromRow> from = OpeningBalanceRows(years.next()).carriedFrom();
    QVERIFY(from);
    QCOMPARE(from->year, kLastYear);
    QCOMPARE(from->source, years.lastYearsSource());
    QVERIFY(!OpeningBalanceRows(years.last()).carriedFrom());
}

QTEST_GUILESS_MAIN(OpeningBalancesTest)
#include "tst_opening_balances.moc"
