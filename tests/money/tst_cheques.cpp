/*
 * Checks the cheque book against a small fixed set of cheques: which ones each view lists, how a
 * typed number or owner narrows a view, what a new cheque must hold to be stored, which cheque may
 * be removed, and how many fall due on a day. Tests that touch the database build their own Book,
 * so a cheque added or removed in one is not seen by the next. Today is passed in as a number,
 * which keeps the results the same on whatever day the tests run. Data rows give the keys or the
 * refusal expected, and refusals are also checked to leave the stored tables alone.
 */
#include "money/Cheques.h"
#include "money/DueCheques.h"
#include "money/Settlements.h"
#include "support/MoneyScene.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Year, month and day as one number, the form DateKey gives for "1405/09/24", so later days are
// larger numbers.
const int kToday = 14050924; // the scene's today

// Cheques due yesterday (1), today (2, and 5 which settles an invoice), tomorrow (3)
// and next month (4).
struct Book : MoneyScene {
    // The base scene is built before the members, so db() is ready when book takes it.
    Book() : MoneyScene(currentBackend()), book(db())
    {
        addCheque(1, "1405/09/23", 1000, "100", "علي رضايي");
        addCheque(2, "1405/09/24", 2000, "200", "مريم احمدي");
        addCheque(3, "1405/09/25", 3000, "201", "علی رضوي");
        addCheque(4, "1405/10/01", 4000, "300", "حسن كريمي");
        // The last argument ties this cheque to an invoice, which is why remove(5) is refused
        // further down. Its number 120 has a 20 inside it, so it also shows that number searches
        // look at the beginning only.
        addCheque(5, "1405/09/24", 5000, "120", "حسين نوري", 1);
    }
    ChequeBook book;
};

// Takes the query as a temporary and reads the key from the first column. The order of the rows is
// kept, so comparing the list checks the sorting as well as the choice of cheques.
QList<int> keysOf(QSqlQuery &&query)
{
    QList<int> keys;
    while (query.next())
        keys << query.value(0).toInt();
    return keys;
}

} // namespace

class ChequesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt treats rows added here as global data: each test below runs again for each of them,
    // together with its own rows.
    void initTestCase_data() { addBackendRows(); }
    // Qt runs the slot ending in _data first to fill the table for its namesake. QFETCH must ask
    // for the same column name and type.
    void views_data();
    void views();
    void searchesLookWithinTheView_data();
    void searchesLookWithinTheView();
    void addingACheque_data();
    void addingACheque();
    void onlyAChequeOnItsOwnIsRemoved();
    void theReminderCountsTodaysCheques();
};

void ChequesTest::views_data()
{
    // The view is held as a plain number and cast to ChequeView in the test: 1 is the day in the
    // box, 2 the past, 3 the days to come, 4 all.
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("today's") << 1 << "1405/09/24" << QList<int>{2, 5};
    QTest::newRow("another day's") << 1 << "1405/10/01" << QList<int>{4};
    QTest::newRow("past: before today only") << 2 << "1405/09/24" << QList<int>{1};
    QTest::newRow("to come: after today only") << 3 << "1405/09/24" << QList<int>{3, 4};
    // The box is moved to 1405/10/01, yet cheques 2, 5 and 3, due before that day, are not listed:
    // past is measured from today and not from the box.
    QTest::newRow("past, whatever the day box says") << 2 << "1405/10/01" << QList<int>{1};
    // Cheques 2 and 5 share a due date and come in key order, ahead of 3, although 3 is the
    // smaller key.
    QTest::newRow("all, by date") << 4 << "1405/09/24" << QList<int>{1, 2, 5, 3, 4};
}

void ChequesTest::views()
{
    QFETCH(int, view);
    QFETCH(QString, day);
    QFETCH(QList<int>, keys);
    Book scene;
    QCOMPARE(keysOf(scene.book.listed(ChequeView(view), DateKey(day), kToday)), keys);
}

void ChequesTest::searchesLookWithinTheView_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    // The day box moved off today: the search still finds that day's cheques.
    QTest::newRow("another day, number") << 1 << "1405/10/01" << true << "3" << QList<int>{4};
    // Both 200 and 120 are due today; only 120 begins with 1, and only 200 begins with 2 in the
    // next row.
    QTest::newRow("today, number 1") << 1 << "1405/09/24" << true << "1" << QList<int>{5};
    QTest::newRow("today, number 2") << 1 << "1405/09/24" << true << "2" << QList<int>{2};
    // All cheques: any day, not only the day box's.
    QTest::newRow("all, number 1") << 4 << "1405/09/24" << true << "1" << QList<int>{1, 5};
    // Finds 200 and 201 but not 120, where the 20 is not at the beginning.
    QTest::newRow("all, number 20") << 4 << "1405/09/24" << true << "20" << QList<int>{2, 3};
    QTest::newRow("all, Persian digits") << 4 << "1405/09/24" << true << "۲۰" << QList<int>{2, 3};
    // An empty search box does not narrow the view, so this is the same list as the whole view.
    QTest::newRow("all, empty box") << 4 << "1405/09/24" << true << "" << QList<int>{1, 2, 5, 3, 4};
    QTest::newRow("to come, number 3") << 3 << "1405/09/24" << true << "3" << QList<int>{4};
    QTest::newRow("past, owner") << 2 << "1405/09/24" << false << "علي" << QList<int>{1};
    // Cheque 1 is stored with the Arabic yeh and cheque 3 with the Persian one; the typed word
    // must find both.
    QTest::newRow("all, owner with either yeh") << 4 << "1405/09/24" << false << "علي" << QList<int>{1, 3};
    QTest::newRow("to come, owner") << 3 << "1405/09/24" << false << "علي" << QList<int>{3};
    // The apostrophe has to be searched for as an ordinary letter. No owner here begins with it,
    // so nothing is found.
    QTest::newRow("all, an apostrophe") << 4 << "1405/09/24" << false << "'" << QList<int>{};
}

void ChequesTest::searchesLookWithinTheView()
{
    QFETCH(int, view);
    QFETCH(QString, day);
    QFETCH(bool, byNumber);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    Book scene;
    const ChequeView v = ChequeView(view);
    // Both searches get the same view, day and today, so a row differs only in the column
    // searched.
    QCOMPARE(keysOf(byNumber ? scene.book.byNumber(v, DateKey(day), kToday, typed)
                             : scene.book.byOwner(v, DateKey(day), kToday, typed)),
             keys);
}

// An empty refusal means the cheque is stored. Such rows must use number 12 and amount 1,000 in
// some spelling, because the test compares the stored row with those values.
void ChequesTest::addingACheque_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("refusal");
    const QString wrong = ChequeTexts::EnterCorrectly;
    QTest::newRow("issued") << "صادره"
                            << "12"
                            << "1,000"
                            << "1405/09/30" << QString();
    // Persian digits are accepted and stored as 12 and 1000 in Latin digits.
    QTest::newRow("received, Persian digits") << "وارده"
                                              << "۱۲"
                                              << "۱۰۰۰"
                                              << "1405/09/30" << QString();
    QTest::newRow("no type") << ""
                             << "12"
                             << "1,000"
                             << "1405/09/30" << wrong;
    QTest::newRow("another type") << "نقدي"
                                  << "12"
                                  << "1,000"
                                  << "1405/09/30" << wrong;
    QTest::newRow("number 0") << "صادره"
                              << "0"
                              << "1,000"
                              << "1405/09/30" << wrong;
    QTest::newRow("number 00") << "صادره"
                               << "00"
                               << "1,000"
                               << "1405/09/30" << wrong;
    QTest::newRow("no number") << "صادره"
                               << ""
                               << "1,000"
                               << "1405/09/30" << wrong;
    QTest::newRow("number with a point") << "صادره"
                                         << "1.5"
                                         << "1,000"
                                         << "1405/09/30" << wrong;
    QTest::newRow("amount 0") << "صادره"
                              << "12"
                              << "0"
                              << "1405/09/30" << wrong;
    QTest::newRow("no amount") << "صادره"
                               << "12"
                               << ""
                               << "1405/09/30" << wrong;
    // One more than 2,147,483,647, the largest signed 32-bit number; it has a message of its own.
    QTest::newRow("amount past the limit") << "صادره"
                                           << "12"
                                           << "2,147,483,648"
                                           << "1405/09/30" << AmountTexts::BeyondLimit;
    // Esfand has 29 days in 1405, so the 30th has the right form but is no real day.
    QTest::newRow("a day that is not") << "صادره"
                                       << "12"
                                       << "1,000"
                                       << "1405/12/30" << wrong;
}

void ChequesTest::addingACheque()
{
    QFETCH(QString, direction);
    QFETCH(QString, number);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    Book scene;
    // Taken before the call, so that a refused cheque can be shown to have changed nothing.
    const QString before = scene.moneyTables();
    const Outcome<qint64> added = scene.book.add({direction, "  رضا نوري ", date, number, amount, " شرح "});
    // For an accepted cheque this checks that the error text is empty.
    QCOMPARE(added.error(), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(scene.moneyTables(), before);
        return;
    }
    QCOMPARE(added.value(), 6); // one more than the largest key
    QSqlQuery row(scene.db());
    QVERIFY(row.exec("SELECT AD, Type_Fact, Code_Fact, TypeCh, NF_Ch, NumCh, DateChD, Dc, Priced, PricedView, "
                     "\"Desc\" FROM CheckBank WHERE R = 6"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 2);
    // An empty invoice type and a null invoice code mark a cheque on its own.
    QCOMPARE(row.value(1).toString(), QString(""));
    QVERIFY(row.value(2).isNull());
    QCOMPARE(row.value(3).toString(), direction);
    // The owner was given with blanks around it and is stored trimmed, while the description below
    // keeps its blanks.
    QCOMPARE(row.value(4).toString(), QStringLiteral("رضا نوري"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("12"));
    QCOMPARE(row.value(6).toString(), date);
    QCOMPARE(row.value(7).toInt(), DateKey(date));
    QCOMPARE(row.value(8).toInt(), 1000);
    QCOMPARE(row.value(9).toString(), QStringLiteral("1,000"));
    QCOMPARE(row.value(10).toString(), QStringLiteral(" شرح "));
}

void ChequesTest::onlyAChequeOnItsOwnIsRemoved()
{
    Book scene;
    const QString before = scene.moneyTables();
    // Cheque 5 settles an invoice, so the register refuses and points to the settlement.
    const Status settling = scene.book.remove(5);
    QCOMPARE(settling.error(), ChequeTexts::DeleteThroughSettlement);
    QCOMPARE(scene.moneyTables(), before);
    QVERIFY(scene.book.remove(2).ok());
    QCOMPARE(keysOf(scene.book.listed(ChequeView::All, kToday, kToday)), (QList<int>{1, 5, 3, 4}));
    QCOMPARE(scene.book.remove(2).problem(), Problem::Failed); // gone already
}

void ChequesTest::theReminderCountsTodaysCheques()
{
    Book scene;
    // Cheques 2 and 5: one that settles an invoice is counted too.
    QCOMPARE(chequesDueOn(scene.db(), kToday), 2);
    // A cheque added for a day is reminded on that day; taken into a settlement it
    // keeps its day under its new key.
    const qint64 key = scene.book.add({ChequeTexts::Received, "x", "1405/11/05", "9", "700", {}}).value();
    QCOMPARE(chequesDueOn(scene.db(), 14051105), 1);
    // Nothing is paid on this sale of 5,000, so it has room for the cheque of 700.
    scene.addInvoice(InvoiceKind::Sale, 1, "1405/09/20", 5000, 0);
    Settlements settlements(scene.db());
    QVERIFY(settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 1).value(), key).ok());
    // Still 1: the settlement neither loses the cheque nor leaves a second one under the old key.
    QCOMPARE(chequesDueOn(scene.db(), 14051105), 1);
    QCOMPARE(chequesDueOn(scene.db(), 14051104), 0);
}

QTEST_GUILESS_MAIN(ChequesTest)
#include "tst_cheques.moc"
