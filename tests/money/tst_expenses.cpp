/*
 * Follows an expense from the dialog's text to the printed list. ExpenseEntry::read turns the
 * three boxes into an entry or a refusal, ExpenseStore keeps entries in the table Hazeneh and
 * lists them by date range or description, and expenseListPages lays such a list out with running
 * totals. The store tests open an AppFixture of their own, so each begins with its own rows, and
 * many look at the table directly to see the derived columns that the store fills in.
 */
#include "money/Expenses.h"
#include "support/AppFixture.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Makes an entry without going through ExpenseEntry::read, so the store receives the values just
// as the test gives them.
ExpenseEntry entry(const QString &date, qint64 price, const QString &description)
{
    return {date, price, description};
}

// The descriptions a query lists, in its order.
QStringList descriptions(QSqlQuery query)
{
    QStringList found;
    // Reads by column name, so it does not depend on the order of columns in the query; the order
    // of the rows is kept for the comparisons.
    while (query.next())
        found << query.value(QStringLiteral("Sharh")).toString();
    return found;
}

} // namespace

class ExpensesTest : public QObject {
    Q_OBJECT
private slots:
    // Global data in Qt: every test in the class is repeated for each row added here.
    void initTestCase_data() { addBackendRows(); }
    void readsTheDialogsBoxes_data();
    void readsTheDialogsBoxes();
    void aPastedDescriptionKeepsNoStrayCodes();
    void storedWithItsThreeDates();
    void rangeIncludesBothEndsInDateOrder();
    void changeKeepsTheRowAndMovesItsDates();
    void descriptionSearch_data();
    void descriptionSearch();
    void removeAndChangeOfAMissingRow();
    void failedWriteLeavesTheRows_data();
    void failedWriteLeavesTheRows();
    void printedListCarriesItsTotals();
};

void ExpensesTest::readsTheDialogsBoxes_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("refusal"); // empty: read
    QTest::addColumn<qint64>("price");
    QTest::newRow("grouped amount") << "1405/09/10"
                                    << "1,250,000"
                                    << "  اجاره مغازه "
                                    << "" << qint64(1250000);
    // Persian digits are read as a number, and an empty description is allowed.
    QTest::newRow("persian digits") << "1405/09/10"
                                    << "۱۲۰۰"
                                    << ""
                                    << "" << qint64(1200);
    QTest::newRow("empty amount") << "1405/09/10"
                                  << ""
                                  << "برق" << ExpenseTexts::AmountMissing << qint64(0);
    // Blanks alone count as no amount, with the same message as an empty box.
    QTest::newRow("blank amount") << "1405/09/10"
                                  << "   "
                                  << "برق" << ExpenseTexts::AmountMissing << qint64(0);
    // This is 2 to the power 31, one past the largest signed 32-bit number.
    QTest::newRow("beyond the limit") << "1405/09/10"
                                      << "2,147,483,648"
                                      << "" << AmountTexts::BeyondLimit << qint64(0);
    // Esfand of 1405 ends on the 29th. A bad date gets the general failure text, not one of its
    // own.
    QTest::newRow("not a date") << "1405/12/30"
                                << "1000"
                                << "" << ExpenseTexts::Failed << qint64(0);
    // A description of 256 letters is already too long.
    QTest::newRow("long description") << "1405/09/10"
                                      << "1000" << QString(256, QChar(u'ب')) << ExpenseTexts::DescriptionTooLong
                                      << qint64(0);
}

void ExpensesTest::readsTheDialogsBoxes()
{
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QString, description);
    QFETCH(QString, refusal);
    QFETCH(qint64, price);
    const Outcome<ExpenseEntry> read = ExpenseEntry::read(date, amount, description);
    if (!refusal.isEmpty()) {
        QVERIFY(!read.ok());
        QCOMPARE(read.error(), refusal);
        // A refused reading has no entry to compare, so the test ends here.
        return;
    }
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(read.value().price, price);
    // Blanks around the text are dropped, those between words stay: the first row keeps its two
    // words apart.
    QCOMPARE(read.value().description, description.trimmed());
    QCOMPARE(read.value().date, date);
}

void ExpensesTest::aPastedDescriptionKeepsNoStrayCodes()
{
    // A byte-order mark before it and a lone surrogate half go, as from every stored name.
    const Outcome<ExpenseEntry> read =
        ExpenseEntry::read("1405/09/10", "1000", QStringView(u"\xFEFF قبض برق\xDE00 ").toString());
    // The text has a blank behind the byte-order mark. That blank is not at the edge until the
    // mark is gone, so trimming has to come after the cleaning.
    QVERIFY(read.ok());
    QCOMPARE(read.value().description, QStringLiteral("قبض برق"));
}

void ExpensesTest::storedWithItsThreeDates()
{
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    // The first day of the year is a good probe: year, month and day all change if the conversion
    // is one day off.
    const Outcome<qint64> r = store.add(entry("1405/01/01", 7000, "برق"));
    QVERIFY(r.ok());
    QSqlQuery row(app.db());
    QVERIFY(row.exec(
        QStringLiteral("SELECT DDate, DD, DM, Price, PriceView, Sharh FROM Hazeneh WHERE R = %1").arg(r.value())));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("1405/01/01"));
    // The same date as a number, the form in which inRange takes its two ends.
    QCOMPARE(row.value(1).toInt(), 14050101);
    // Farvardin 1st of 1405 is 21 March 2026: the Gregorian date-time, sortable as text.
    QCOMPARE(row.value(2).toString(), QStringLiteral("2026-03-21 00:00:00"));
    QCOMPARE(row.value(3).toLongLong(), 7000);
    // The amount is stored a second time as grouped text, next to the number.
    QCOMPARE(row.value(4).toString(), QStringLiteral("7,000"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("برق"));
    // Turning the Gregorian date-time back must give the Persian date it was made from.
    QCOMPARE(ExpenseStore::dateOfDateTime(row.value(2).toString()), std::optional<QString>("1405/01/01"));
    QCOMPARE(store.byKey(r.value())->entry.date, QStringLiteral("1405/01/01"));
}

void ExpensesTest::rangeIncludesBothEndsInDateOrder()
{
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    // Entered out of date order; the year's turn (1404/12/29 → 1405/01/01) sorts by key.
    for (const auto &[date, text] : QList<std::pair<QString, QString>>{{"1405/09/24", "آخر"},
                                                                       {"1405/09/01", "اول"},
                                                                       {"1405/08/30", "قبل"},
                                                                       {"1405/09/25", "بعد"},
                                                                       {"1405/09/10", "وسط"},
                                                                       {"1405/09/10", "وسط دوم"}})
        QVERIFY(store.add(entry(date, 1000, text)).ok());
    // The 1st and the 24th are the ends and are both listed; 1405/08/30 and 1405/09/25 lie one day
    // outside. The two expenses of the 10th keep the order in which they were entered.
    QCOMPARE(descriptions(store.inRange(14050901, 14050924)), (QStringList{"اول", "وسط", "وسط دوم", "آخر"}));
    // A description of blanks only does not narrow the list: the result is the whole range.
    QCOMPARE(descriptions(store.byDescription(14050901, 14050924, "  ")),
             (QStringList{"اول", "وسط", "وسط دوم", "آخر"}));
    QVERIFY(store.add(entry("1404/12/29", 1000, "پارسال")).ok());
    QVERIFY(store.add(entry("1405/01/01", 1000, "امسال")).ok());
    // 14041229 is smaller than 14050101, so the order holds across the turn of the year although
    // the day and month fall back.
    QCOMPARE(descriptions(store.inRange(14041201, 14050131)), (QStringList{"پارسال", "امسال"}));
}

void ExpensesTest::changeKeepsTheRowAndMovesItsDates()
{
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    const qint64 r = store.add(entry("1405/09/10", 5000, "تعمير")).value();
    // The new date is in another month, so the change has to show in every column made from it.
    QVERIFY(store.change(r, entry("1405/07/03", 6500, "تعمير يخچال")).ok());
    const std::optional<Expense> changed = store.byKey(r);
    QVERIFY(changed);
    QCOMPARE(changed->entry.date, QStringLiteral("1405/07/03"));
    QCOMPARE(changed->entry.price, qint64(6500));
    QCOMPARE(changed->entry.description, QStringLiteral("تعمير يخچال"));
    // The date is held in three columns and the amount in two. A change must rewrite them
    // together, or the row would be listed under one day and show another.
    QCOMPARE(scalar(app.db(), QStringLiteral("SELECT DD FROM Hazeneh WHERE R = %1").arg(r)).toInt(), 14050703);
    QCOMPARE(scalar(app.db(), QStringLiteral("SELECT DM FROM Hazeneh WHERE R = %1").arg(r)).toString(),
             ExpenseStore::dateTimeOf("1405/07/03"));
    QCOMPARE(scalar(app.db(), QStringLiteral("SELECT PriceView FROM Hazeneh WHERE R = %1").arg(r)).toString(),
             QStringLiteral("6,500"));
    // Still one row: the change updates it in place and does not add a second.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 1);
    // The expense has left Azar, its old month, for 1405/07/03.
    QCOMPARE(descriptions(store.inRange(14050901, 14050930)), QStringList{});
}

void ExpensesTest::descriptionSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Both begin with the typed word and come by date, the 5th before the 8th, not in the order of
    // the alphabet.
    QTest::newRow("prefix") << "قبض" << QStringList{"قبض برق", "قبض آب"};
    // Only the outer blanks go. The inner one counts, so what is searched for is the first word, a
    // blank and one letter, and the expense of the 8th no longer fits.
    QTest::newRow("trimmed") << "  قبض ب " << QStringList{"قبض برق"};
    QTest::newRow("persian kaf finds arabic kaf") << "کرا" << QStringList{"كرايه"};
    QTest::newRow("persian yeh finds arabic yeh") << "كرای" << QStringList{"كرايه"};
    // The word stands second in a stored description; only the beginning is searched.
    QTest::newRow("not inside") << "برق" << QStringList{};
    // In an SQL pattern the percent sign would match anything and the quote would end the text, so
    // both have to be taken literally.
    QTest::newRow("quote and percent are letters") << "50%'" << QStringList{"50%' تخفيف"};
    // The matching expense is dated 1405/10/01, the day after the range ends.
    QTest::newRow("only in the range") << "جاري" << QStringList{};
}

void ExpensesTest::descriptionSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    QVERIFY(store.add(entry("1405/09/05", 100, "قبض برق")).ok());
    QVERIFY(store.add(entry("1405/09/02", 100, "كرايه")).ok());
    QVERIFY(store.add(entry("1405/09/08", 100, "قبض آب")).ok());
    QVERIFY(store.add(entry("1405/09/03", 100, "50%' تخفيف")).ok());
    // Outside the range searched below, though its description would match the last data row.
    QVERIFY(store.add(entry("1405/10/01", 100, "جاري بعد")).ok());
    QCOMPARE(descriptions(store.byDescription(14050901, 14050930, typed)), found);
}

void ExpensesTest::removeAndChangeOfAMissingRow()
{
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    const qint64 r = store.add(entry("1405/09/05", 100, "قبض برق")).value();
    // Removing the row first leaves r as a key that was once real but now matches nothing.
    QVERIFY(store.remove(r).ok());
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 0);
    // A change finds its row by R; without the row nothing is stored, and it says so.
    const Status changed = store.change(r, entry("1405/09/06", 200, "آب"));
    QVERIFY(!changed.ok());
    QCOMPARE(changed.error(), ExpenseTexts::Failed);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 0);
}

void ExpensesTest::failedWriteLeavesTheRows_data()
{
    // The names are compared as text in the test, where whatever is not "add" or "change" is run
    // as a removal.
    QTest::addColumn<QString>("operation");
    QTest::newRow("add") << "add";
    QTest::newRow("change") << "change";
    QTest::newRow("remove") << "remove";
}

void ExpensesTest::failedWriteLeavesTheRows()
{
    QFETCH(QString, operation);
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    // Stored before the failure is set, so there is a row to change or remove and something to
    // find unharmed afterwards.
    const qint64 r = store.add(entry("1405/09/05", 100, "قبض برق")).value();
    // The write fails as on a full disk: the store says so and the book stays as it was.
    store.failAtStatement(0);
    // add gives an Outcome with a key while the other two give a Status, so the error text of add
    // is put into a Status to share the checks below.
    Status done = succeeded();
    if (operation == "add")
        done = failed(store.add(entry("1405/09/06", 200, "آب")).error());
    else if (operation == "change")
        done = store.change(r, entry("1405/09/06", 200, "آب"));
    else
        done = store.remove(r);
    QVERIFY(!done.ok());
    QCOMPARE(done.error(), ExpenseTexts::Failed);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Hazeneh").toInt(), 1);
    // The old date, amount and description must all be there: a change that failed may not leave a
    // half-written row.
    const std::optional<Expense> kept = store.byKey(r);
    QVERIFY(kept);
    QCOMPARE(kept->entry.date, QStringLiteral("1405/09/05"));
    QCOMPARE(kept->entry.price, qint64(100));
    QCOMPARE(kept->entry.description, QStringLiteral("قبض برق"));
    // The failure was for that operation only.
    QVERIFY(store.add(entry("1405/09/07", 300, "گاز")).ok());
}

void ExpensesTest::printedListCarriesItsTotals()
{
    AppFixture app(currentBackend());
    ExpenseStore store(app.db());
    // A month of 60 expenses fills more than one page of the 280 mm sheet.
    qint64 all = 0;
    // The dates run through the 1st to the 24th again and again, so all 60 fall in the range. The
    // day is padded to two digits, as in 1405/09/01.
    for (int i = 0; i < 60; ++i) {
        // Every price is different, from 1,000,000 to 1,728,355, and the sum is 81,850,650. A row
        // left out or printed twice would change the total.
        const qint64 price = 1'000'000 + 12'345 * i;
        all += price;
        QVERIFY(store
                    .add(entry(QStringLiteral("1405/09/%1").arg(i % 24 + 1, 2, 10, QLatin1Char('0')), price,
                               QStringLiteral("هزينه %1").arg(i)))
                    .ok());
    }
    const QList<ReportPage> pages =
        expenseListPages(store.inRange(14050901, 14050924), " فروشگاه نور ", "1405/09/01", "1405/09/24");
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages[0].paper, QSizeF(210, 280));
    // The shop's name was passed with blanks around it and is printed trimmed.
    QCOMPARE(pages[0].textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(pages[0].textsOf("Memo3"), QStringList{" ليست هزينه ها "});
    QCOMPARE(pages[0].textsOf("Memo4"), QStringList{"از تاريخ: 1405/09/01 تا تاريخ: 1405/09/24"});
    // Columns right to left: date, description, amount; the amount is summed.
    const QStringList firstPageDates = pages[0].textsOf("Field0");
    QCOMPARE(firstPageDates.first(), QStringLiteral("1405/09/01"));
    // Expenses 0, 24 and 48 share the first date; number 0 was entered first, so its price leads
    // the column.
    QCOMPARE(pages[0].textsOf("Field2").first(), QStringLiteral("1,000,000"));
    qint64 carried = 0;
    for (const ReportPage &page : pages) {
        qint64 thisPage = 0;
        // The printed amounts have separators, which toLongLong does not accept, so they are taken
        // out before adding.
        for (const QString &amount : page.textsOf("Field2"))
            thisPage += StripThousands(amount).toLongLong();
        // The first footer line is what earlier pages brought forward, 0 on the first page. It
        // must be compared before this page is added to carried.
        QCOMPARE(page.textsOf("Footer0_2"), QStringList{amountText(carried)});
        QCOMPARE(page.textsOf("Footer1_2"), QStringList{amountText(thisPage)});
        carried += thisPage;
        // The third line is the first two added together, and it is the amount the next page
        // begins with.
        QCOMPARE(page.textsOf("Footer2_2"), QStringList{amountText(carried)});
    }
    // The running total of the last page equals the sum of what was stored, so no expense was lost
    // or repeated at a page break.
    QCOMPARE(carried, all);
}

QTEST_GUILESS_MAIN(ExpensesTest)
#include "tst_expenses.moc"
