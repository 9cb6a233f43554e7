/*
 * Checks how open invoice remainders are netted into one balance per party, on a temporary year
 * database made anew by each test or data row. Invoice headers are written straight into the
 * table, build() turns them into the statement kept in Sorathesab, and the listing, the searches
 * and the printed pages all read that table, so a build has to come before them. The payments of
 * one party take another path: they are read from Tasvehesab and need no build.
 */
#include "reports/AccountStatement.h"
#include "support/YearFileFixtures.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Open invoice headers written straight into a year file: (kind, party code, remainder).
struct OpenInvoice {
    // The rows below use 1 for a purchase, 2 for a purchase return, 3 for a sale and 4 for a sale
    // return. A return counts against the purchases or sales of the same party.
    int type;
    // A variant and not an int, so that an invoice can also be stored with a NULL party.
    QVariant party;
    qint64 rem;
};

// The folder is declared before the database because members are destroyed in reverse order: the
// database object goes first, while the folder that holds its file still exists.
struct StatementYear {
    TempYearFolder folder;
    YearDatabase database{QStringLiteral("statement-test")};

    StatementYear()
    {
        const YearFiles files = folder.files();
        // The file is opened only once it has been created, as || stops at the first failure. A
        // failed QVERIFY in a constructor would only leave the constructor and let the test go on
        // without a year, hence qFatal.
        if (!files.createFresh(1405, QStringLiteral("مدير"), QStringLiteral("1234"))
            || database.open(files.pathFor(1405)) != YearDatabase::OpenStatus::Opened)
            qFatal("year file not made");
        // The same codes among customers and sellers: each statement reads its own parties.
        for (const char *table : {"Data_cust", "Data_Person"})
            for (int code = 1; code <= 4; ++code)
                execOrFail(db(), QStringLiteral("INSERT INTO %1 (R, Code, Name, Family) VALUES (%2, %2, 'نام%2', "
                                                "'فاميلي%2')")
                                     .arg(QLatin1String(table))
                                     .arg(code));
    }
    QSqlDatabase db() const { return database.connection(); }

    void add(const QList<OpenInvoice> &invoices)
    {
        // Numbering goes on from the highest code of any type, and an empty table gives 0 through
        // COALESCE. Invoices added to a new year are therefore 1, 2, 3 in list order, whatever
        // their types, which the payments test relies on.
        int code = int(scalar(db(), "SELECT COALESCE(MAX(Code), 0) FROM Data_FactKh1").toLongLong());
        for (const OpenInvoice &invoice : invoices) {
            QSqlQuery insert(db());
            // The placeholders are filled by position, so the list of values below must keep this
            // column order. The remainder is bound twice, as Rem and as SumP: {3, 1, 3000} is a
            // sale of 3,000 with all of it still open.
            insert.prepare("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem, SumP) VALUES (?, ?, ?, ?, ?, ?)");
            ++code;
            for (const QVariant &value : {QVariant(code), QVariant(code), QVariant(invoice.type), invoice.party,
                                          QVariant(invoice.rem), QVariant(invoice.rem)})
                insert.addBindValue(value);
            QVERIFY(insert.exec());
        }
    }

    // The statement's rows as "code:Rem:RemView", in code order.
    QStringList rows() const
    {
        QStringList rows;
        // A new AccountStatement is made for reading, so the rows come from what is stored in the
        // database and not from anything the building object may hold.
        QSqlQuery query = AccountStatement(db()).all();
        while (query.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(query.value("Code").toString(), query.value("Rem").toString(),
                             query.value("RemView").toString());
        return rows;
    }
};

// A typed null variant, which Qt SQL binds as NULL.
const QVariant kNoParty = QVariant(QMetaType(QMetaType::LongLong));

} // namespace

Q_DECLARE_METATYPE(OpenInvoice)

class AccountStatementTest : public QObject {
    Q_OBJECT
private slots:
    void listsEachPartyOnItsSide_data();
    void listsEachPartyOnItsSide();
    void buildingAgainKeepsOnlyTheNewStatement();
    void searchesTheStatement();
    void printsTheBalancesWithTheSideAsHeading();
    void aPartysPaymentsShowTheirKinds_data();
    void aPartysPaymentsShowTheirKinds();
};

void AccountStatementTest::listsEachPartyOnItsSide_data()
{
    QTest::addColumn<QList<OpenInvoice>>("invoices");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("expected");

    // The enums travel through the data table as plain ints and are cast back in the test
    // function.
    const int customers = int(StatementKind::Customers);
    const int purchases = int(StatementKind::Purchases);
    const int debtors = int(BalanceSide::Debtors);
    const int creditors = int(BalanceSide::Creditors);
    // Customer 1: sales 5,000 and returns 5,000, even. Customer 2: returns 7,000 over
    // sales 2,000, owed 5,000. Customer 3: owes 1,500 over two sales, one settled.
    const QList<OpenInvoice> customerBook{{3, 1, 3000}, {3, 1, 2000}, {4, 1, 5000}, {4, 2, 7000},
                                          {3, 2, 2000}, {3, 3, 1500}, {3, 3, 0},    {4, 3, 0}};
    // Customer 3 nets 1,500 + 0 - 0. Customer 1 nets 3,000 + 2,000 - 5,000 = 0 and so appears on
    // neither side.
    QTest::newRow("customers who owe") << customerBook << customers << debtors << QStringList{"3:1500:1,500"};
    // Customer 2 nets 2,000 - 7,000 = -5,000. The side carries the sign, so the balance itself is
    // listed as a positive 5,000.
    QTest::newRow("customers owed") << customerBook << customers << creditors << QStringList{"2:5000:5,000"};
    // Seller 1: purchases 9,000 and returns 4,000: the shop owes 5,000. Seller 2: returns
    // over purchases, owes the shop 700.
    const QList<OpenInvoice> sellerBook{{1, 1, 6000}, {1, 1, 3000}, {2, 1, 4000}, {1, 2, 300}, {2, 2, 1000}};
    // The sides are mirrored for sellers: 6,000 + 3,000 - 4,000 is above zero and puts seller 1
    // among the creditors, where a customer's balance above zero would make a debtor.
    QTest::newRow("sellers owed") << sellerBook << purchases << creditors << QStringList{"1:5000:5,000"};
    QTest::newRow("sellers who owe") << sellerBook << purchases << debtors << QStringList{"2:700:700"};
    // The sellers' book is nothing to the customers' statement, nor the reverse.
    QTest::newRow("kinds kept apart") << sellerBook << customers << debtors << QStringList{};
    QTest::newRow("kinds kept apart, customers") << customerBook << purchases << creditors << QStringList{};
    // Sums past the 32-bit range are exact; sales without a party belong to no one.
    QTest::newRow("beyond 32 bits") << QList<OpenInvoice>{{3, 4, 2'000'000'000},
                                                          {3, 4, 2'000'000'000},
                                                          {3, 4, 147'483'647},
                                                          {3, kNoParty, 900}}
                                    << customers << debtors << QStringList{"4:4147483647:4,147,483,647"};
    QTest::newRow("everything settled") << QList<OpenInvoice>{{3, 1, 0}, {4, 1, 0}} << customers << debtors
                                        << QStringList{};
}

void AccountStatementTest::listsEachPartyOnItsSide()
{
    QFETCH(QList<OpenInvoice>, invoices);
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(QStringList, expected);
    StatementYear year;
    year.add(invoices);
    AccountStatement statement(year.db());
    const Outcome<int> built = statement.build(StatementKind(kind), BalanceSide(side));
    QVERIFY(built.ok());
    // A successful build returns the number of parties it listed, so 0 is a good result when
    // nobody is on the asked side. ok() is checked first, before the value is taken.
    QCOMPARE(built.value(), expected.size());
    QCOMPARE(year.rows(), expected);
}

void AccountStatementTest::buildingAgainKeepsOnlyTheNewStatement()
{
    StatementYear year;
    year.add({{3, 1, 100}, {3, 2, 200}, {4, 3, 300}});
    AccountStatement statement(year.db());
    QList<std::pair<int, int>> progress;
    QVERIFY(statement.build(StatementKind::Customers, BalanceSide::Debtors).ok());
    QCOMPARE(year.rows(), (QStringList{"1:100:100", "2:200:200"}));
    // The second build asks for the other side, so the two lists share no party: a row left over
    // from the first build would show up here as customer 1 or 2.
    QVERIFY(statement
                .build(StatementKind::Customers, BalanceSide::Creditors,
                       [&](int done, int of) {
                           progress.append({done, of});
                       })
                .ok());
    QCOMPARE(year.rows(), QStringList{"3:300:300"});
    QCOMPARE(scalar(year.db(), "SELECT COUNT(*) FROM Sorathesab").toInt(), 1);
    // The progress starts at nothing done and ends with all of it.
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.first().first, 0);
    QCOMPARE(progress.last().first, progress.last().second);

    // A build that fails leaves the last statement as it was.
    execOrFail(year.db(), "CREATE TRIGGER refuse BEFORE INSERT ON Sorathesab BEGIN SELECT RAISE(ABORT, 'full'); END");
    // The trigger refuses every insert into Sorathesab. A debtors build would have listed
    // customers 1 and 2, so finding customer 3 afterwards shows that the old rows survived the
    // failed attempt.
    const Outcome<int> failed = statement.build(StatementKind::Customers, BalanceSide::Debtors);
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error(), QStringLiteral("اشتباه در انجام عمليات"));
    QCOMPARE(year.rows(), QStringList{"3:300:300"});
}

void AccountStatementTest::searchesTheStatement()
{
    StatementYear year;
    execOrFail(year.db(), "UPDATE Data_cust SET Name = 'علي', Family = 'كريمي' WHERE Code = 1");
    execOrFail(year.db(), "UPDATE Data_cust SET Name = 'علي', Family = 'رضايي' WHERE Code = 2");
    execOrFail(year.db(), "INSERT INTO Data_cust (R, Code, Name, Family) VALUES (12, 12, 'مريم', 'كريمي')");
    // Code 12 starts with the same digit as code 1, which tells a search by prefix from one by the
    // whole code. It also tells numeric order (1, 2, 3, 12) from text order (1, 12, 2, 3).
    year.add({{3, 1, 10}, {3, 2, 20}, {3, 12, 30}, {3, 3, 40}});
    AccountStatement statement(year.db());
    QVERIFY(statement.build(StatementKind::Customers, BalanceSide::Debtors).ok());
    const auto codes = [](QSqlQuery query) {
        QStringList codes;
        while (query.next())
            codes << query.value("Code").toString();
        return codes;
    };
    QCOMPARE(codes(statement.byCode("1")), (QStringList{"1", "12"}));
    QCOMPARE(codes(statement.byCode(" 1 ")), (QStringList{"1", "12"}));
    QCOMPARE(codes(statement.byCode("")), (QStringList{"1", "2", "3", "12"}));
    // Typed with Persian yeh and kaf, found as stored with the Arabic ones.
    QCOMPARE(codes(statement.byName("علی")), (QStringList{"1", "2"}));
    // Both parts must match. Customers 1 and 2 share the name, customers 1 and 12 the family, and
    // only customer 1 has both; the family is given by its first letter alone.
    QCOMPARE(codes(statement.byNameAndFamily("علي", "ک")), QStringList{"1"});
    // An empty part sets no condition, so the family decides by itself.
    QCOMPARE(codes(statement.byNameAndFamily("", "كريمي")), (QStringList{"1", "12"}));
    QCOMPARE(codes(statement.byName("'%")), QStringList{});
}

void AccountStatementTest::printsTheBalancesWithTheSideAsHeading()
{
    StatementYear year;
    // Seller 1 is owed 9,000 - 4,000 = 5,000. Seller 3 is owed twice 2,147,483,647, which is
    // 4,294,967,294, so one balance and the total of 4,294,972,294 both pass the 32-bit range.
    year.add({{1, 1, 9000}, {2, 1, 4000}, {1, 3, 2'147'483'647}, {1, 3, 2'147'483'647}});
    AccountStatement statement(year.db());
    QVERIFY(statement.build(StatementKind::Purchases, BalanceSide::Creditors).ok());
    const QList<ReportPage> pages =
        statementPages(statement.all(), QStringLiteral(" فروشگاه نور "), StatementKind::Purchases,
                       BalanceSide::Creditors, QStringLiteral("1405/09/24"));
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(page.paper, QSizeF(210, 280));
    QCOMPARE(page.textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{"ليست خريدهايي كه بستانكارند"});
    QCOMPARE(page.textsOf("Memo4"), QStringList{"تاريخ: 1405/09/24"});
    QCOMPARE(page.textsOf("Memo26"), QStringList{"بستانكار"});
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "3"}));
    QCOMPARE(page.textsOf("Field3"), (QStringList{"5,000", "4,294,967,294"}));
    // The three footer lines are the sum carried from earlier pages, this page's sum and the
    // running total. With a single page nothing is carried and the other two agree.
    QCOMPARE(page.textsOf("Footer0_3"), QStringList{"0"});
    QCOMPARE(page.textsOf("Footer1_3"), QStringList{"4,294,972,294"});
    QCOMPARE(page.textsOf("Footer2_3"), QStringList{"4,294,972,294"});
}

void AccountStatementTest::aPartysPaymentsShowTheirKinds_data()
{
    // Settlement rows of customer 1's sale 1 as stored: TypeDP, NumCh, Desc, Priced, DateChD.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown"); // date, invoice, kind and reference of each, by date
    // The rows are stored out of date order (22, 21, 23, 24) while the expected text is sorted by
    // date. A cash row has no reference, which the test writes as "-".
    QTest::newRow("each kind with its reference")
        << QStringList{"كارتخوان|5551|كارت 603799******1234|20000|1405/09/22", "نقدي||نقد|5000|1405/09/21",
                       "انتقال وجه|778|مرجع 778|3000|1405/09/23", "چکي|4455||7000|1405/09/24"}
        << "1405/09/21 فروش 1 نقدي -|1405/09/22 فروش 1 كارتخوان 5551|1405/09/23 فروش 1 انتقال وجه 778|"
           "1405/09/24 فروش 1 چکي 4455";
    // Trailing blanks in the stored kind are ignored, an empty kind counts as cash, and both
    // spellings of the cheque come out as one. The 12 stored with the cash row is not shown as a
    // reference.
    QTest::newRow("older rows: cash unless a cheque, in either spelling")
        << QStringList{"نقدي     |12|x|100|1405/02/01", "چكي|99||200|1405/02/02", "|||300|1405/02/03"}
        << "1405/02/01 فروش 1 نقدي -|1405/02/02 فروش 1 چکي 99|1405/02/03 فروش 1 نقدي -";
    QTest::newRow("none") << QStringList{} << "";
}

void AccountStatementTest::aPartysPaymentsShowTheirKinds()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    StatementYear year;
    // Customer 1's sale 1, a sale of customer 2 and customer 1's purchase, each with rows: only the first's count.
    year.add({{3, 1, 1000}, {3, 2, 1000}, {1, 1, 1000}});
    // R goes on counting over all three invoices, so no two settlement rows share a key.
    int key = 0;
    for (int code = 1; code <= 3; ++code)
        for (const QString &row : stored) {
            // split() keeps empty parts, so a row with blanks still gives five fields:
            // "|||300|1405/02/03" is three empty texts, the amount and the date.
            const QStringList fields = row.split('|');
            QSqlQuery insert(year.db());
            insert.prepare("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, NumCh, \"Desc\", Priced, DateChD) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            // Invoice 3 is the purchase, so its rows get type 1 and the others type 3. Customer 1
            // and seller 1 share a code, and the type keeps their payments apart.
            for (const QVariant &value :
                 {QVariant(++key), QVariant(code), QVariant(code == 3 ? 1 : 3), QVariant(fields[0]),
                  QVariant(fields[1]), QVariant(fields[2]), QVariant(fields[3].toLongLong()), QVariant(fields[4])})
                insert.addBindValue(value);
            QVERIFY(insert.exec());
        }
    const QList<StatementPayment> payments = AccountStatement(year.db()).payments(StatementKind::Customers, 1);
    QStringList listed;
    for (const StatementPayment &payment : payments)
        listed << QStringLiteral("%1 %2 %3 %4")
                      .arg(payment.date, payment.invoice, payment.kind,
                           payment.reference.isEmpty() ? QStringLiteral("-") : payment.reference);
    QCOMPARE(listed.join('|'), shown);
    // The row without payments ends here, as the page checks below need at least one payment.
    if (payments.isEmpty())
        return;
    const QList<ReportPage> pages = partyPaymentPages(payments, QStringLiteral("فروشگاه نور"),
                                                      QStringLiteral("نام1 فاميلي1"), QStringLiteral("1405/09/24"));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().textsOf("Memo3"), QStringList{StatementTexts::PaymentsTitle.arg("نام1 فاميلي1")});
    QCOMPARE(pages.first().textsOf("Field2").size(), payments.size());
}

// No widgets are used, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(AccountStatementTest)
#include "tst_account_statement.moc"
