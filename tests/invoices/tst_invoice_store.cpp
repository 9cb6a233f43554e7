/*
 * Runs the invoice store against a real database, once per backend, and compares rows, stocks and
 * messages with figures worked out by hand. A test builds a Shop with two goods, fills a LineGrid,
 * stores it with storeNew, and often loads it again to change or delete it. A LoadedInvoice
 * carries what was read at opening and goes back with the change, so that the store can return the
 * old counts to the stock before it takes the new ones. Refusals are proved by a dump of the
 * tables taken before the attempt, which must read the same afterwards.
 */
#include "data/WriteFailure.h"
#include "invoices/InvoiceEntry.h"
#include "invoices/InvoiceStore.h"
#include "support/AppFixture.h"
#include "values/Amount.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A fresh database with the goods the expected figures rest on: X has 10 in stock, a price of
// 1,000 and a cost (PKH) of 700; Y has 4, 3,333 and 3,000. Changing one of these numbers changes
// the expected values of many tests below.
struct Shop : AppFixture {
    // The base class is built before the member, so db() is already open when the store receives
    // it.
    Shop() : AppFixture(currentBackend()), store(db())
    {
        exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
             "VALUES (1, 1, 'X', 'g', 10, 10, 1000, '1,000', 700)");
        exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
             "VALUES (2, 2, 'Y', 'g', 4, 4, 3333, '3,333', 3000)");
    }
    // The number passes through Quantity, so 2.5 reads the same from either backend. The goods
    // name is put into the SQL as it is, so a name with an apostrophe cannot be looked up with
    // this.
    QString stock(const QString &goods, const char *column = "NumberK") const
    {
        return Quantity::fromStored(
                   scalar(db(), QStringLiteral("SELECT %1 FROM Data_Anbar WHERE Name = '%2'").arg(column, goods))
                       .toDouble())
            .toText();
    }
    InvoiceStore store;
};

// Code and number are given the same value, and the remainder follows from total and paid. The
// total is not worked out from any lines: a test that cares about it must pass it. Month 9 and day
// 24 of the date come back in the stored columns and in deleteInvoice.
InvoiceHeader header(InvoiceKind kind, qint64 code, qint64 total = 0, qint64 paid = 0)
{
    InvoiceHeader h;
    h.kind = kind;
    h.code = code;
    h.number = code;
    h.date = "1405/09/24";
    h.name = "علي";
    h.family = "رضايي";
    h.party = 1;
    h.discount = "0";
    h.total = total;
    h.paid = paid;
    h.remainder = total - paid;
    return h;
}

// A line read from its texts, as the grid shows them, with the stock on hand of its goods.
GridLine gridLine(const QString &goods, const QString &purchasePrice, const QString &salePrice, const QString &count,
                  const QString &total = {}, Quantity stockOnHand = {})
{
    // The prices come before the count here, whereas the tuples of grid() below put the count
    // first.
    GridLine line(lineFromTexts(goods, purchasePrice, salePrice, count, total));
    line.stockOnHand = stockOnHand;
    return line;
}

// A grid with these (goods, count, price) lines from row 1 on.
LineGrid grid(InvoiceKind kind, int rows, const QList<std::tuple<QString, QString, QString>> &lines)
{
    LineGrid g(kind, rows);
    for (int i = 0; i < lines.size(); ++i) {
        auto &[goods, count, price] = lines[i];
        GridLine &line = g.row(i);
        line.goods = goods;
        line.setText(LineCell::Count, count);
        // The price goes where the kind keeps it. A purchase gets it as purchase and sale price
        // both, because a purchase line without a sale price moves no stock; a purchase return
        // gets no sale price.
        if (kind == InvoiceKind::Sale || kind == InvoiceKind::SaleReturn) {
            line.setText(LineCell::SalePrice, price);
        } else {
            line.setText(LineCell::PurchasePrice, price);
            line.setText(LineCell::SalePrice, kind == InvoiceKind::Purchase ? price : QString());
        }
        // The outcome is not checked, so a line may be built without a count, as one of the tests
        // does. Tests that need a total compare or verify it themselves.
        g.computeLineTotal(i);
    }
    return g;
}

// Headers, lines and goods as one text, to be compared before and after an attempt. Payments
// (Tasvehesab) and cheques (CheckBank) are not part of it, so a test about those has to read them
// itself.
QString dump(const QSqlDatabase &db)
{
    QString text;
    for (const char *table : {"Data_FactKh1", "Data_FactKh2", "Data_Anbar"})
        text += tableRows(db, table) + "--\n";
    return text;
}

} // namespace

class InvoiceStoreTest : public QObject {
    Q_OBJECT
private slots:
    // These are global rows: each test function runs once per backend, and one with its own data
    // rows runs them for each backend.
    void initTestCase_data() { addBackendRows(); }
    void lineTotalsAndSums();
    void failedStoreNamesItsCause_data();
    void failedStoreNamesItsCause();
    void discountStep_data();
    void discountStep();
    void newSaleStoresItsFilledRows();
    void emptyRowsOfOlderFilesLoadInPlace();
    void headerTextsLoseStrayCodes();
    void removingALineKeepsTheRowCount();
    void invoiceOfMoreRowsThanOneStatementTakes_data();
    void invoiceOfMoreRowsThanOneStatementTakes();
    void goodsNamesOfAnyLettersAreStoredAsTyped_data();
    void goodsNamesOfAnyLettersAreStoredAsTyped();
    void workingStockSequences_data();
    void workingStockSequences();
    void stockNeverBelowZero();
    void purchaseSetsPricesAndPurchaseReturnKeepsThem();
    void unreadablePurchasePriceIsRefused_data();
    void unreadablePurchasePriceIsRefused();
    void goodsNotInTheCatalogue();
    void numberingAfterDeletingTheLast();
    void emptiedChangeGivesStockBack();
    void failedStoreLeavesTheFileAsItWas_data();
    void failedStoreLeavesTheFileAsItWas();
    void abandonedChangeLeavesNoWorkingStock();
    void overSellingIsRefusedOverAllRows_data();
    void overSellingIsRefusedOverAllRows();
    void changeKeepsPaymentsInTheRemainder();
    void droppedPaymentsReleaseTheirCheques();
    void changeRewritesNumericLineTotals();
    void storedLineTextsComeBackAsTheyWere_data();
    void storedLineTextsComeBackAsTheyWere();
    void loadReadsTheNumbersNotTheirDisplayCopies();
    void linesWithoutTheirNumbersAreNotStored_data();
    void linesWithoutTheirNumbersAreNotStored();
    void anotherTillsChangeIsNeverLost_data();
    void anotherTillsChangeIsNeverLost();
};

void InvoiceStoreTest::lineTotalsAndSums()
{
    // 1.5 × 3,333 is 4,999.5, which becomes 5,000. Computing the total also rewrites the typed
    // price 3333 in groups.
    LineGrid g = grid(InvoiceKind::Sale, 5, {{"X", "1.5", "3333"}, {"Y", "2", "1,001"}});
    QCOMPARE(g.row(0).text(LineCell::Total), QStringLiteral("5,000"));
    QCOMPARE(g.row(0).text(LineCell::SalePrice), QStringLiteral("3,333"));
    QCOMPARE(g.row(1).text(LineCell::Total), QStringLiteral("2,002"));
    const LineGrid::Totals totals = g.totals().value();
    QCOMPARE(totals.count.toText(), QStringLiteral("3.5"));
    QCOMPARE(totals.price, 7002);
    // Row 3 has goods but a count that is no number. The totals still succeed and give its index,
    // so the caller can point at the row.
    g.row(3).goods = "Z";
    g.row(3).setText(LineCell::Count, "abc");
    QCOMPARE(g.totals().value().unreadable, QList<int>{3});
    // 2.5 × 1,001 is 2,502.5 and becomes 2,502, while 4,999.5 above became 5,000: a half goes to
    // the even number.
    LineGrid purchase = grid(InvoiceKind::Purchase, 2, {{"X", "2.5", "1001"}});
    QCOMPARE(purchase.row(0).text(LineCell::Total), QStringLiteral("2,502"));
    LineGrid big(InvoiceKind::Sale, 2);
    // 3 × 1,000,000,000 lies past the limit of an amount, so the line gets an error in place of a
    // total.
    big.row(0) = GridLine(lineFromTexts("X", {}, "1,000,000,000", "3", {}));
    QCOMPARE(big.computeLineTotal(0).error(), AmountTexts::BeyondLimit); // never wrapped
    // Both line totals are within the limit on their own; only their sum of 3,000,000,000 is past
    // it, so the sum needs a check of its own.
    big.row(0).setText(LineCell::Total, "1,500,000,000");
    big.row(1) = GridLine(lineFromTexts("Y", {}, "1,500,000,000", "1", "1,500,000,000"));
    QCOMPARE(big.totals().error(), AmountTexts::BeyondLimit);
}

void InvoiceStoreTest::discountStep_data()
{
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<qint64>("net");
    // 1,005 less 10 percent is 904.5, and the net total is 904.
    QTest::newRow("percent 10 of 1,005") << qint64(1005) << "10" << false << qint64(904);
    QTest::newRow("percent 10 of 120,000") << qint64(120000) << "10" << false << qint64(108000);
    QTest::newRow("zero") << qint64(5000) << "0" << false << qint64(5000);
    // The flag says amount here, so an empty text is read as 0 and not refused.
    QTest::newRow("empty counts 0") << qint64(5000) << "" << true << qint64(5000);
    // The same net as 10 percent of 120,000 above, reached by subtracting 12,000.
    QTest::newRow("amount") << qint64(120000) << "12,000" << true << qint64(108000);
}

void InvoiceStoreTest::discountStep()
{
    QFETCH(qint64, sum);
    QFETCH(QString, discount);
    QFETCH(bool, amount);
    QFETCH(qint64, net);
    QCOMPARE(netTotal(sum, discount, amount).value(), net);
}

void InvoiceStoreTest::newSaleStoresItsFilledRows()
{
    Shop shop;
    // X stands on two rows, so its stock must fall by the sum of both. The line totals are 2,000,
    // 5,000 and 1,000, which make the 8,000 of the header.
    const LineGrid g = grid(InvoiceKind::Sale, 15, {{"X", "2", "1000"}, {"Y", "1.5", "3333"}, {"X", "1", "1000"}});
    QVERIFY(g.hasGoods());
    QVERIFY(!LineGrid(InvoiceKind::Sale, 15).hasGoods()); // the empty-invoice question comes first
    InvoiceHeader h = header(InvoiceKind::Sale, 1, 8000, 5000);
    h.count = g.totals().value().count;
    QVERIFY(shop.store.storeNew(h, g).ok());
    // The empty rows of the grid are not stored; the grid is padded again when loaded.
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2").toInt(), 3);
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2 WHERE N1 = ''").toInt(), 0);
    // Lines are numbered from 1 in the order of the grid.
    QCOMPARE(tableRows(shop.db(), "(SELECT R FROM Data_FactKh2 WHERE N1 <> '') AS goodsRows"), "1|\n2|\n3|\n");
    QCOMPARE(scalar(shop.db(), "SELECT N6 FROM Data_FactKh2 WHERE R = 2").toDouble(), 5000.0);
    // 10 - 2 - 1 = 7 for X, and 4 - 1.5 = 2.5 for Y below. NumberK and BNumberK have to move
    // together.
    QCOMPARE(shop.stock("X"), QStringLiteral("7"));
    QCOMPARE(shop.stock("X", "BNumberK"), QStringLiteral("7"));
    QCOMPARE(shop.stock("Y"), QStringLiteral("2.5"));
    QSqlQuery q(shop.db());
    // Besides the amounts, the header row keeps the date three times over: as one number in DS,
    // which sorts by day, and as month and day in Mah and Roz. SumPView and RemView are the
    // grouped display copies of SumP and Rem.
    QVERIFY(q.exec("SELECT R, DS, Mah, Roz, SumP, SumPView, PP, Rem, RemView, SumT, MainSum, CodeF FROM Data_FactKh1"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("1"));
    QCOMPARE(q.value(1).toInt(), 14050924);
    QCOMPARE(q.value(2).toInt(), 9);
    QCOMPARE(q.value(3).toInt(), 24);
    QCOMPARE(q.value(4).toLongLong(), 8000);
    QCOMPARE(q.value(5).toString(), QStringLiteral("8,000"));
    QCOMPARE(q.value(6).toLongLong(), 5000);
    QCOMPARE(q.value(7).toLongLong(), 3000);
    QCOMPARE(q.value(8).toString(), QStringLiteral("3,000"));
    QCOMPARE(q.value(9).toDouble(), 4.5);
    QCOMPARE(q.value(10).toLongLong(), 2 * 700 + 4500 + 700); // PKH × count, 1.5 × 3,000 = 4,500
    QCOMPARE(q.value(11).toLongLong(), 1);
}

// A byte-order mark pasted before a header text and a lone surrogate half are not stored.
void InvoiceStoreTest::headerTextsLoseStrayCodes()
{
    Shop shop;
    const auto typed = [](const char16_t *text) { return QStringView(text).toString(); };
    InvoiceHeader h = header(InvoiceKind::Sale, 1, 1000, 1000);
    h.name = typed(u"\xFEFFعلي");
    h.family = typed(u"رضايي\xD800");
    h.description = typed(u"\xFEFF\xDC00نقدي");
    QVERIFY(shop.store.storeNew(h, grid(InvoiceKind::Sale, 15, {{"X", "1", "1000"}})).ok());
    QSqlQuery q(shop.db());
    // The lengths are counted in letters: 3, 5 and 4 are those of the words alone. A mark or half
    // left in would add to them; the description starts with both, so both must go.
    QVERIFY(q.exec("SELECT length(NameF), length(FamilyF), length(ShF) FROM Data_FactKh1"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(q.value(1).toInt(), 5);
    QCOMPARE(q.value(2).toInt(), 4);
}

void InvoiceStoreTest::invoiceOfMoreRowsThanOneStatementTakes_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::newRow("sale") << InvoiceKind::Sale;
    QTest::newRow("purchase") << InvoiceKind::Purchase;
}

// Lines, goods reads and stock moves go to the file in statements of many rows: 300 rows
// of 150 goods (each twice, counts 1 and 2) take several of each, the last ones padded.
// Changed to one row of G001, the 149 other goods get their stock back.
void InvoiceStoreTest::invoiceOfMoreRowsThanOneStatementTakes()
{
    QFETCH(InvoiceKind, kind);
    constexpr int kGoods = 150;
    constexpr int kRows = 2 * kGoods;
    Shop shop;
    // Keys 1 and 2 belong to X and Y, so the goods G001 to G150 get the keys 3 to 152. The name is
    // padded to three digits.
    for (int goods = 1; goods <= kGoods; ++goods)
        shop.exec(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, "
                                 "PKH) VALUES (%1, %1, 'G%2', 'g', 1000, 1000, 1000, '1,000', 500)")
                      .arg(goods + 2)
                      .arg(goods, 3, 10, QLatin1Char('0')));
    // Rows 0 and 150 both give G001, rows 1 and 151 both G002, so the two rows of one goods lie
    // far apart and may fall into different statements.
    const auto goodsOfRow = [](int row) {
        return QStringLiteral("G%1").arg(row % kGoods + 1, 3, 10, QLatin1Char('0'));
    };
    LineGrid g(kind, kRows);
    for (int row = 0; row < kRows; ++row) {
        GridLine &line = g.row(row);
        line.goods = goodsOfRow(row);
        // The count is 1 in the first 150 rows and 2 in the rest, 3 for each goods. The prices
        // rise with the row, so a line stored in another's place would show.
        line.setText(LineCell::Count, QString::number(row / kGoods + 1));
        line.setText(LineCell::SalePrice, QString::number(1000 + row));
        if (kind == InvoiceKind::Purchase)
            line.setText(LineCell::PurchasePrice, QString::number(600 + row));
        QVERIFY(g.computeLineTotal(row).ok());
    }
    InvoiceHeader h = header(kind, 1, g.totals().value().price, 0);
    h.count = g.totals().value().count;
    QVERIFY(shop.store.storeNew(h, g).ok());

    QSqlQuery lines(shop.db());
    // Order, goods and count are compared row by row, and the next() after the loop must fail, so
    // padding of the last statement may not leave a row behind.
    QVERIFY(lines.exec("SELECT R, N1, N4 FROM Data_FactKh2 ORDER BY R"));
    for (int row = 0; row < kRows; ++row) {
        QVERIFY(lines.next());
        QCOMPARE(lines.value(0).toInt(), row + 1);
        QCOMPARE(lines.value(1).toString(), goodsOfRow(row));
        QCOMPARE(lines.value(2).toString(), QString::number(row / kGoods + 1));
    }
    QVERIFY(!lines.next());
    // 1,000 less the 3 sold, or with the 3 bought. Both stock columns must hold it for each of the
    // 150 goods.
    const int moved = kind == InvoiceKind::Sale ? 997 : 1003;
    QCOMPARE(scalar(shop.db(),
                    QStringLiteral("SELECT COUNT(*) FROM Data_Anbar WHERE NumberK = %1 AND BNumberK = %1").arg(moved))
                 .toInt(),
             kGoods);
    if (kind == InvoiceKind::Sale) {
        // 3 sold of each of 150 goods at a cost of 500: 225,000.
        QCOMPARE(scalar(shop.db(), "SELECT MainSum FROM Data_FactKh1").toLongLong(), qint64(kGoods) * 3 * 500);
    } else {
        // The second row of each goods (row R + 147 for the goods of key R) gives its prices.
        QCOMPARE(scalar(shop.db(),
                        "SELECT COUNT(*) FROM Data_Anbar WHERE PKH = 600 + R + 147 AND Price = 1000 + R + 147")
                     .toInt(),
                 kGoods);
    }

    // 15 rows are asked for while 300 are stored. The first line is kept, and the rest of the grid
    // is replaced by empty rows, which amounts to removing 299 lines.
    LoadedInvoice loaded = shop.store.load(kind, 1, 15).value();
    const GridLine first = loaded.grid.row(0);
    loaded.grid = LineGrid(kind, kRows);
    loaded.grid.row(0) = first;
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    // Row 0 has a count of 1, so G001 ends 1 away from its first stock of 1,000. Its second row,
    // with 2, is given back like those of the other goods.
    QCOMPARE(shop.stock("G001"), kind == InvoiceKind::Sale ? QStringLiteral("999") : QStringLiteral("1001"));
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_Anbar WHERE NumberK = 1000 AND BNumberK = 1000").toInt(),
             kGoods - 1);
}

void InvoiceStoreTest::goodsNamesOfAnyLettersAreStoredAsTyped_data()
{
    // The same two kinds serve here: a sale takes the stock down and reads the costs, a purchase
    // raises the stock and writes prices.
    invoiceOfMoreRowsThanOneStatementTakes_data();
}

// A server takes an invoice's goods and lines as arrays of texts: quotes, backslashes,
// commas, braces and the word NULL in a name stay letters of the name.
void InvoiceStoreTest::goodsNamesOfAnyLettersAreStoredAsTyped()
{
    QFETCH(InvoiceKind, kind);
    const QStringList names{QStringLiteral("گچ \"سفيد\""), QStringLiteral("C:\\path\\"), QStringLiteral("{1,2}"),
                            QStringLiteral("NULL"),        QStringLiteral("it's"),       QStringLiteral("a, b")};
    Shop shop;
    // Names with quotes and backslashes are bound as values, since pasting them into the SQL would
    // break the statement. After each exec the next addBindValue starts again at the first
    // placeholder.
    QSqlQuery insert(shop.db());
    QVERIFY(insert.prepare("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                           "VALUES (?, ?, ?, 'g', 10, 10, 1000, '1,000', 100)"));
    for (int index = 0; index < names.size(); ++index) {
        insert.addBindValue(index + 3);
        insert.addBindValue(index + 3);
        insert.addBindValue(names[index]);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QList<std::tuple<QString, QString, QString>> lines;
    // The counts run from 1 to 6, so a stock move that reached the wrong goods would show in the
    // numbers.
    for (int index = 0; index < names.size(); ++index)
        lines.append({names[index], QString::number(index + 1), QStringLiteral("2000")});
    const LineGrid g = grid(kind, 10, lines);
    InvoiceHeader h = header(kind, 1, g.totals().value().price, 0);
    h.count = g.totals().value().count;
    QVERIFY(shop.store.storeNew(h, g).ok());
    QSqlQuery stored(shop.db());
    QVERIFY(stored.exec("SELECT N1 FROM Data_FactKh2 WHERE N1 <> '' ORDER BY R"));
    for (const QString &name : names) {
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), name);
    }
    // The goods are looked up by key and not by name, which avoids quoting the names. The first
    // ends at 9 after a sale and at 11 after a purchase, the last at 4 and 16.
    for (int index = 0; index < names.size(); ++index)
        QCOMPARE(
            scalar(shop.db(), QStringLiteral("SELECT NumberK FROM Data_Anbar WHERE R = %1").arg(index + 3)).toDouble(),
            kind == InvoiceKind::Sale ? 10.0 - (index + 1) : 10.0 + (index + 1));
    // A sale adds up the cost, 100 × 21 = 2,100. A purchase writes its price of 2,000 as the new
    // PKH of the six goods.
    if (kind == InvoiceKind::Sale)
        QCOMPARE(scalar(shop.db(), "SELECT MainSum FROM Data_FactKh1").toLongLong(), 100 * (1 + 2 + 3 + 4 + 5 + 6));
    else
        QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_Anbar WHERE PKH = 2000").toInt(), int(names.size()));
}

void InvoiceStoreTest::removingALineKeepsTheRowCount()
{
    // Y has no count. Removing its line must still work, and the log then records a count of 0.
    LineGrid g = grid(InvoiceKind::Sale, 15, {{"X", "2", "1000"}, {"Y", "", "3333"}, {"Z", "1", "10"}});
    QList<DeletedLine> log;
    // The line below moves up and an empty row is added at the end, so the grid keeps its 15 rows.
    g.removeLine(1, log);
    QCOMPARE(g.rowCount(), 15);
    QCOMPARE(g.row(0).goods, QStringLiteral("X"));
    QCOMPARE(g.row(1).goods, QStringLiteral("Z"));
    QVERIFY(g.row(2).isEmpty());
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].goods, QStringLiteral("Y"));
    QCOMPARE(log[0].count.toText(), QStringLiteral("0"));
    QCOMPARE(g.goodsNameSlots().mid(0, 3), (QStringList{"X", "Z", ""}));
    // The list of name slots has a fixed length, longer than the grid of 15 rows.
    QCOMPARE(g.goodsNameSlots().size(), 97);
}

void InvoiceStoreTest::workingStockSequences_data()
{
    // kind, stored lines, stock before the store, then the change: new lines or "removed"/"abandon",
    // expected BNumberK after opening and stock after the change.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("counts"); // counts of X on rows 1, 2, …
    QTest::addColumn<QString>("stockBefore");
    QTest::addColumn<QString>("stockAfterStore");   // "" when it is what the store gives
    QTest::addColumn<QStringList>("changedCounts"); // empty list: every row removed; "abandon": not stored
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("after"); // "refused": the change would take the stock below 0
    const int sale = int(InvoiceKind::Sale);
    const int purchase = int(InvoiceKind::Purchase);
    // Stock 12 less the 2 sold is 10. The working stock is what there would be without this
    // invoice, 10 + 2 = 12, and the same count brings it back to 10.
    QTest::newRow("sale 2 of 10, unchanged") << sale << QStringList{"2"} << "12"
                                             << "10" << QStringList{"2"} << "12"
                                             << "10";
    QTest::newRow("sale 2 of 10, changed to 5") << sale << QStringList{"2"} << "12"
                                                << "10" << QStringList{"5"} << "12"
                                                << "7";
    QTest::newRow("sale 2 of 10, row removed") << sale << QStringList{"2"} << "12"
                                               << "10" << QStringList{""} << "12"
                                               << "12";
    QTest::newRow("sale 2 of 10, abandoned") << sale << QStringList{"2"} << "12"
                                             << "10" << QStringList{"abandon"} << "12"
                                             << "10";
    // The stock goes from 10 to 7 when 2 and 1 are sold; the working stock counts back both rows,
    // and the row that stays takes 2 again, which leaves 8.
    QTest::newRow("sale on two rows, row 2 removed") << sale << QStringList{"2", "1"} << "10"
                                                     << "7" << QStringList{"2", ""} << "10"
                                                     << "8";
    // For a purchase the working stock is without the goods it brought: 15 - 5 = 10, and the new
    // count makes 30.
    QTest::newRow("purchase 5, changed to 20") << purchase << QStringList{"5"} << "10"
                                               << "" << QStringList{"20"} << "10"
                                               << "30";
    // Of the 5 bought, others have been sold since. Without this purchase the stock would be 2 - 5
    // = -3; that is allowed as a step on the way, since the unchanged 5 leads back to 2.
    QTest::newRow("purchase 5, stock fell to 2, unchanged") << purchase << QStringList{"5"} << "10"
                                                            << "2" << QStringList{"5"} << "-3"
                                                            << "2";
    // -3 + 1 = -2 is where the change would end, so it is refused.
    QTest::newRow("purchase 5, stock fell to 2, count 1") << purchase << QStringList{"5"} << "10"
                                                          << "2" << QStringList{"1"} << "-3"
                                                          << "refused";
    QTest::newRow("purchase 5, stock fell to 2, row removed") << purchase << QStringList{"5"} << "10"
                                                              << "2" << QStringList{""} << "-3"
                                                              << "refused";
    // The edge that is still allowed: 4 - 5 = -1, and the count of 1 brings the stock to exactly
    // 0.
    QTest::newRow("purchase 5, stock fell to 4, count 1") << purchase << QStringList{"5"} << "10"
                                                          << "4" << QStringList{"1"} << "-1"
                                                          << "0";
}

void InvoiceStoreTest::workingStockSequences()
{
    QFETCH(int, kind);
    QFETCH(QStringList, counts);
    QFETCH(QString, stockBefore);
    QFETCH(QString, stockAfterStore);
    QFETCH(QStringList, changedCounts);
    QFETCH(QString, working);
    QFETCH(QString, after);
    Shop shop;
    shop.exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = %1, BNumberK = %1 WHERE Name = 'X'").arg(stockBefore));
    QList<std::tuple<QString, QString, QString>> lines;
    for (const QString &count : counts)
        lines.append({"X", count, "1000"});
    const InvoiceKind k = InvoiceKind(kind);
    QVERIFY(shop.store.storeNew(header(k, 1), grid(k, 15, lines)).ok());
    // Stands for sales and purchases made between storing and opening, which the store has to work
    // with instead of the stock it once left.
    if (!stockAfterStore.isEmpty())
        shop.exec(
            QStringLiteral("UPDATE Data_Anbar SET NumberK = %1, BNumberK = %1 WHERE Name = 'X'").arg(stockAfterStore));
    const QString stored = shop.stock("X");

    LoadedInvoice loaded = shop.store.load(k, 1, 15).value();
    QCOMPARE(shop.store.stockWithout(loaded, "X").toText(), working);
    QCOMPARE(shop.stock("X", "BNumberK"), stored); // opening for change writes nothing
    // Nothing has to be undone when a change is given up, because opening it only read; the stock
    // is still the one stored.
    if (changedCounts == QStringList{"abandon"}) {
        QCOMPARE(shop.stock("X"), stored); // abandoning leaves the stock
        QCOMPARE(stored, after);
        return;
    }
    QList<DeletedLine> log;
    // From the last row up, because removeLine moves the later rows up and would shift the indexes
    // still to be visited.
    for (int row = changedCounts.size() - 1; row >= 0; --row) {
        if (changedCounts[row].isEmpty())
            loaded.grid.removeLine(row, log);
        else
            loaded.grid.row(row).setText(LineCell::Count, changedCounts[row]);
    }
    if (after == "refused") {
        const QString before = dump(shop.db());
        const Status refused = shop.store.storeChange(loaded.header, loaded.grid, loaded);
        QCOMPARE(refused.problem(), Problem::OverStock);
        // The message names the stock on hand, 2 in these rows, and not the working stock of -3.
        QCOMPARE(refused.error(), InvoiceTexts::StockBelowZero + "\nX: " + stored); // what is on hand
        QCOMPARE(dump(shop.db()), before);                                          // nothing clamped, nothing written
        return;
    }
    // The grid may have been changed since loading; the counts given back are those of the stored
    // invoice, not those of the changed grid.
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    QCOMPARE(shop.stock("X"), after);
    QCOMPARE(shop.stock("X", "BNumberK"), after);
}

void InvoiceStoreTest::stockNeverBelowZero()
{
    // On the grid a sale of 5 with 3 in stock becomes 3; a purchase takes any count.
    LineGrid sale(InvoiceKind::Sale, 2);
    sale.row(0) = gridLine("X", {}, "1000", "5", {}, Quantity::fromWhole(3));
    // True means the count was changed, so that the screen can tell the user. The second call
    // finds 3 within 3 and returns false.
    QVERIFY(sale.limitCountToStock(0));
    QCOMPARE(sale.row(0).text(LineCell::Count), QStringLiteral("3"));
    QVERIFY(!sale.limitCountToStock(0));
    // A line that already has its total counts as finished and keeps its 5, although only 3 are in
    // stock.
    sale.row(1) = gridLine("X", {}, "1000", "5", "5,000", Quantity::fromWhole(3));
    QVERIFY(!sale.limitCountToStock(1)); // a finished line is not checked again
    LineGrid purchase(InvoiceKind::Purchase, 1);
    purchase.row(0) = gridLine("X", "1000", "1200", "5", {}, Quantity::fromWhole(3));
    QVERIFY(!purchase.limitCountToStock(0));
    // Had the stock dropped meanwhile, the store refuses rather than lose stock.
    Shop shop;
    // Here the count of 5 never passed through limitCountToStock, so the store's own check is the
    // one at work.
    shop.exec("UPDATE Data_Anbar SET NumberK = 3, BNumberK = 3 WHERE Name = 'X'");
    const Status refused =
        shop.store.storeNew(header(InvoiceKind::Sale, 1), grid(InvoiceKind::Sale, 3, {{"X", "5", "1000"}}));
    QCOMPARE(refused.problem(), Problem::OverStock);
    QCOMPARE(shop.stock("X"), QStringLiteral("3"));
}

void InvoiceStoreTest::purchaseSetsPricesAndPurchaseReturnKeepsThem()
{
    Shop shop;
    LineGrid purchase(InvoiceKind::Purchase, 3);
    purchase.row(0) = gridLine("Y", "2,500", "4,000", "10");
    purchase.row(1) = gridLine("X", "800", "", "3"); // no sale price: stored, no stock, no prices
    purchase.computeLineTotal(0);
    purchase.computeLineTotal(1);
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Purchase, 1), purchase).ok());
    // 4 + 10 = 14. The line's two prices become the PKH and Price of the goods, with PriceView as
    // the grouped copy of Price.
    QCOMPARE(shop.stock("Y"), QStringLiteral("14"));
    QCOMPARE(scalar(shop.db(), "SELECT PKH FROM Data_Anbar WHERE Name = 'Y'").toLongLong(), 2500);
    QCOMPARE(scalar(shop.db(), "SELECT Price FROM Data_Anbar WHERE Name = 'Y'").toLongLong(), 4000);
    QCOMPARE(scalar(shop.db(), "SELECT PriceView FROM Data_Anbar WHERE Name = 'Y'").toString(),
             QStringLiteral("4,000"));
    // The line for X has no sale price, so the stock of 10 and the cost of 700 stay, although the
    // line itself is stored.
    QCOMPARE(shop.stock("X"), QStringLiteral("10"));
    QCOMPARE(scalar(shop.db(), "SELECT PKH FROM Data_Anbar WHERE Name = 'X'").toLongLong(), 700);
    QVERIFY(scalar(shop.db(), "SELECT MainSum FROM Data_FactKh1").isNull()); // purchases keep no cost

    LineGrid back(InvoiceKind::PurchaseReturn, 2);
    // A sale price typed on a purchase return goes nowhere: it is neither stored in N3 of the line
    // nor written to the goods, whose price stays 4,000. The stock goes down by 4, from 14 to 10.
    back.row(0) = gridLine("Y", "2,500", "9,999", "4");
    back.computeLineTotal(0);
    QVERIFY(shop.store.storeNew(header(InvoiceKind::PurchaseReturn, 1), back).ok());
    QCOMPARE(shop.stock("Y"), QStringLiteral("10"));
    QCOMPARE(scalar(shop.db(), "SELECT N3 FROM Data_FactKh2 WHERE Type = 2 AND R = 1").toString(), QString());
    QCOMPARE(scalar(shop.db(), "SELECT Price FROM Data_Anbar WHERE Name = 'Y'").toLongLong(), 4000);
}

void InvoiceStoreTest::unreadablePurchasePriceIsRefused_data()
{
    // Y is bought on rows 1 and 3; row 3 gives its prices.
    QTest::addColumn<QString>("purchasePrice"); // of row 3
    QTest::addColumn<QString>("salePrice");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("refusedField"); // PriceField, when refused
    // The sale price has no separator here; it must still arrive in PriceView as 4,100.
    QTest::newRow("whole prices") << "2,600"
                                  << "4100" << true << 0;
    // Prices are whole numbers, so 1.5 is refused and not rounded.
    QTest::newRow("a sale price of 1.5") << "2,600"
                                         << "1.5" << false << int(PriceField::Sale);
    QTest::newRow("a purchase price with a letter") << "26x0"
                                                    << "4,100" << false << int(PriceField::Purchase);
    QTest::newRow("a price past the limit") << "2,600"
                                            << "3000000000" << false << int(PriceField::Sale);
}

void InvoiceStoreTest::unreadablePurchasePriceIsRefused()
{
    QFETCH(QString, purchasePrice);
    QFETCH(QString, salePrice);
    QFETCH(bool, stored);
    QFETCH(int, refusedField);
    Shop shop;
    LineGrid purchase(InvoiceKind::Purchase, 4);
    purchase.row(0) = GridLine(lineFromTexts("Y", "2,500", "4,000", "10", {}));
    purchase.row(1) = GridLine(lineFromTexts("X", "800", "1,000", "1", {}));
    purchase.row(2) = GridLine(lineFromTexts("Y", purchasePrice, salePrice, "2", {}));
    // Only the first two lines are computed here. The third is the one under test and is computed
    // below, where the refused field is asked for as well.
    for (int row = 0; row < 2; ++row)
        QVERIFY(purchase.computeLineTotal(row).ok());
    // On the grid the line is refused with the amount's message, naming the price to correct.
    std::optional<PriceField> field;
    // The field is filled in when the line is refused, and tells which of the two prices to
    // correct. For a line that passes it is not read.
    const Status line = purchase.computeLineTotal(2, &field);
    QCOMPARE(line.ok(), stored);
    if (!stored)
        QCOMPARE(int(field.value()), refusedField);
    // The store refuses it too (a screen that skipped the line's Enter), writing nothing.
    const QString before = dump(shop.db());
    const Status result = shop.store.storeNew(header(InvoiceKind::Purchase, 1), purchase);
    QCOMPARE(result.ok(), stored);
    if (!stored) {
        QCOMPARE(result.problem(), Problem::Unreadable);
        // The message carries the name of the goods, because at this point the user is no longer
        // on the line.
        QVERIFY2(result.error().contains("Y: "), qPrintable(result.error()));
        QCOMPARE(dump(shop.db()), before);
        return;
    }
    // Both rows of Y count for the stock, 4 + 10 + 2 = 16, but only the later row sets the prices:
    // 2,600 and 4,100 and not 2,500 and 4,000.
    QCOMPARE(shop.stock("Y"), QStringLiteral("16"));
    QCOMPARE(
        scalar(shop.db(), "SELECT PKH || '|' || Price || '|' || PriceView FROM Data_Anbar WHERE Name = 'Y'").toString(),
        QStringLiteral("2600|4100|4,100"));
}

void InvoiceStoreTest::goodsNotInTheCatalogue()
{
    Shop shop;
    const QString before = tableRows(shop.db(), "Data_Anbar");
    // A sale of goods the catalogue does not know is stored all the same. It has no stock to move
    // or run short of, and its cost counts as 0.
    QVERIFY(
        shop.store.storeNew(header(InvoiceKind::Sale, 1), grid(InvoiceKind::Sale, 2, {{"ناشناس", "2", "50"}})).ok());
    QCOMPARE(tableRows(shop.db(), "Data_Anbar"), before); // no goods row changed
    QCOMPARE(scalar(shop.db(), "SELECT MainSum FROM Data_FactKh1").toLongLong(), 0);
    QCOMPARE(shop.store.costOfGoods("ناشناس", Quantity::fromWhole(2)), 0);
    // The name is trimmed before the lookup, and 1.5 × 700 = 1,050.
    QCOMPARE(shop.store.costOfGoods(" X ", Quantity::parse("1.5")), 1050);
}

void InvoiceStoreTest::numberingAfterDeletingTheLast()
{
    Shop shop;
    QCOMPARE(shop.store.nextCode(InvoiceKind::Sale), 1);
    // Called with 0, prepareNew still gives a grid of 15 rows. Code and number are the next free
    // ones, 1 in an empty file.
    const LoadedInvoice fresh = shop.store.prepareNew(InvoiceKind::Sale, 0, "1405/09/24");
    QCOMPARE(fresh.grid.rowCount(), 15);
    QCOMPARE(fresh.header.code, 1);
    QCOMPARE(fresh.header.number, 1.0);
    QCOMPARE(fresh.header.date, QStringLiteral("1405/09/24"));
    for (int code = 1; code <= 3; ++code)
        QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, code), grid(InvoiceKind::Sale, 2, {{"X", "1", "1000"}}))
                    .ok());
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Purchase, 1), grid(InvoiceKind::Purchase, 2, {{"X", "1", "1000"}}))
                .ok());
    QCOMPARE(shop.store.nextCode(InvoiceKind::Sale), 4);
    QCOMPARE(shop.store.nextCode(InvoiceKind::Purchase), 2); // numbered per kind
    QCOMPARE(shop.store.nextNumber(InvoiceKind::Sale), 4.0);
    // An invoice is deleted by kind, code, month and day, the last two as they stand in the date
    // of header().
    QVERIFY(shop.store.deleteInvoice(InvoiceKind::Sale, 3, 9, 24).ok());
    // Number 3 is free again after the last sale is deleted, so the next sale takes it. That is
    // why the lines of the deleted sale must be gone too: they would otherwise turn up under the
    // new one.
    QCOMPARE(shop.store.nextCode(InvoiceKind::Sale), 3);
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2 WHERE Type = 3 AND Code = 3").toInt(), 0);
}

void InvoiceStoreTest::emptiedChangeGivesStockBack()
{
    Shop shop;
    QVERIFY(shop.store
                .storeNew(header(InvoiceKind::Sale, 1),
                          grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}, {"Y", "1", "10"}}))
                .ok());
    const LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 15).value();
    QCOMPARE(loaded.grid.rowCount(), 15); // the larger of the setting and the stored lines
    // The lines' counts return to the stock before the invoice goes: X from 8 back to 10, Y from 3
    // back to 4.
    QVERIFY(shop.store.deleteLoaded(loaded).ok());
    QCOMPARE(shop.stock("X"), QStringLiteral("10"));
    QCOMPARE(shop.stock("Y"), QStringLiteral("4"));
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2").toInt(), 0);

    // A purchase whose goods were sold since cannot be deleted: its stock would go below 0.
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Purchase, 1), grid(InvoiceKind::Purchase, 3, {{"X", "5", "900"}}))
                .ok());
    // The purchase brought 5, and 3 are left. Taking the 5 out again would give -2.
    shop.exec("UPDATE Data_Anbar SET NumberK = 3, BNumberK = 3 WHERE Name = 'X'");
    const QString before = dump(shop.db());
    const Status refused = shop.store.deleteLoaded(shop.store.load(InvoiceKind::Purchase, 1, 3).value());
    QCOMPARE(refused.problem(), Problem::OverStock);
    QCOMPARE(refused.error(), InvoiceTexts::StockBelowZero + "\nX: 3");
    QCOMPARE(dump(shop.db()), before);
}

void InvoiceStoreTest::failedStoreLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("new") << false;
    QTest::newRow("change") << true;
}

void InvoiceStoreTest::failedStoreLeavesTheFileAsItWas()
{
    QFETCH(bool, change);
    Shop shop;
    const LineGrid g = grid(InvoiceKind::Sale, 15, {{"X", "2", "1000"}, {"Y", "1", "10"}});
    if (change)
        QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, 1), g).ok());
    LoadedInvoice loaded;
    if (change) {
        loaded = shop.store.load(InvoiceKind::Sale, 1, 15).value();
        // The change has to alter a stock, so that the stock writes are among those made to fail.
        loaded.grid.row(0).setText(LineCell::Count, "5");
    }
    // Each write fails in turn, as on a full disk, until the store runs through.
    const QString before = dump(shop.db());
    int failAt = 0;
    // failAt counts the writes that went through before the failing one. The first number at which
    // the store succeeds is therefore the number of writes it makes.
    for (;; ++failAt) {
        QVERIFY2(failAt < 100, "the store never ran through");
        // Set anew before each attempt, since each one is to fail a write later than the last.
        shop.store.failAtStatement(failAt);
        const Status stored = change ? shop.store.storeChange(loaded.header, loaded.grid, loaded)
                                     : shop.store.storeNew(header(InvoiceKind::Sale, 2), g);
        if (stored.ok())
            break;
        QCOMPARE(stored.error(), InvoiceTexts::Failed);
        // The writes before the failing one must have been rolled back, whichever one failed.
        QCOMPARE(dump(shop.db()), before);
    }
    // A change first drops the stored lines. A year file writes each of the 2 filled lines
    // (the empty rows are not stored) and the 2 goods' stocks on its own; a server writes
    // all the lines in one statement, all the stocks in another.
    const int writes = (change ? 1 : 0) + (currentBackend() == Backend::Server ? 1 + 1 : 2 + 2) + 1;
    QCOMPARE(failAt, writes);
}

// Stock 10, sale 1 sells 2 of X; sale 2 sells only Y. Sale 1 opened for change and
// given up; then 1 of X added to sale 2: X must be 7, as if sale 1 was never opened.
void InvoiceStoreTest::abandonedChangeLeavesNoWorkingStock()
{
    Shop shop;
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, 1), grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}})).ok());
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, 2), grid(InvoiceKind::Sale, 3, {{"Y", "1", "10"}})).ok());
    const QString before = dump(shop.db());
    QVERIFY(shop.store.load(InvoiceKind::Sale, 1, 3).ok()); // and abandoned
    // The stored stock must not be raised by the 2 of sale 1 while it is open. Otherwise a change
    // that is given up would leave them there.
    QCOMPARE(dump(shop.db()), before);
    LoadedInvoice other = shop.store.load(InvoiceKind::Sale, 2, 3).value();
    other.grid.row(1) = gridLine("X", {}, "1,000", "1");
    QVERIFY(other.grid.computeLineTotal(1).ok());
    QVERIFY(shop.store.storeChange(other.header, other.grid, other).ok());
    // 10 - 2 - 1 = 7. The 1 of Y in sale 2 is given back and taken again, so Y stays at 3.
    QCOMPARE(shop.stock("X"), QStringLiteral("7"));
    QCOMPARE(shop.stock("X", "BNumberK"), QStringLiteral("7"));
    QCOMPARE(shop.stock("Y"), QStringLiteral("3"));
}

void InvoiceStoreTest::overSellingIsRefusedOverAllRows_data()
{
    // X has 10 in stock; sale 1 (2 of X) is stored first, leaving 8.
    QTest::addColumn<bool>("change");        // change sale 1 instead of storing a new sale
    QTest::addColumn<QStringList>("counts"); // counts of X on the rows
    QTest::addColumn<bool>("stored");
    // 5 + 3 uses up the 8 exactly.
    QTest::newRow("new: two rows within the stock") << false << QStringList{"5", "3"} << true;
    // Each row alone is within the 8 in stock, but the two together need 9, so checking row by row
    // would let this pass.
    QTest::newRow("new: two rows past the stock") << false << QStringList{"5", "4"} << false;
    // The 8 in stock and the sale's own 2 make 10, which 6 + 4 uses up.
    QTest::newRow("change: all of it, the sale's own 2 counted back") << true << QStringList{"6", "4"} << true;
    QTest::newRow("change: one more than there is") << true << QStringList{"6", "5"} << false;
}

void InvoiceStoreTest::overSellingIsRefusedOverAllRows()
{
    QFETCH(bool, change);
    QFETCH(QStringList, counts);
    QFETCH(bool, stored);
    Shop shop;
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, 1), grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}})).ok());
    QList<std::tuple<QString, QString, QString>> lines;
    for (const QString &count : counts)
        lines.append({"X", count, "1000"});
    const QString before = dump(shop.db());
    Status result = succeeded();
    if (change) {
        LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 3).value();
        // The whole grid is replaced, and the 2 sold before still have to be counted back. The
        // store may not take the old counts from this grid.
        loaded.grid = grid(InvoiceKind::Sale, 3, lines);
        result = shop.store.storeChange(loaded.header, loaded.grid, loaded);
    } else {
        result = shop.store.storeNew(header(InvoiceKind::Sale, 2), grid(InvoiceKind::Sale, 3, lines));
    }
    QCOMPARE(result.ok(), stored);
    if (stored) {
        // Both stored cases end at 0: 8 - 5 - 3 for the new sale and 10 - 6 - 4 for the changed
        // one.
        QCOMPARE(shop.stock("X"), change ? QStringLiteral("0") : QStringLiteral("0"));
        return;
    }
    QCOMPARE(result.problem(), Problem::OverStock);
    QVERIFY(result.error().startsWith(rulesOf(InvoiceKind::Sale).overStock));
    // A new sale can use the 8 on hand; for the change the message may count the sale's own 2 as
    // well.
    QVERIFY(result.error().contains("X: 8") || result.error().contains("X: 10")); // names the goods and its stock
    QCOMPARE(dump(shop.db()), before);                                            // nothing clamped, nothing written
}

namespace {

// A cash payment of 1,000 and a received cheque of 2,000 (cheque 7) settling sale 1.
void settleSaleOne(Shop &shop)
{
    // The rows are written straight into the tables, in the form a recorded payment leaves them.
    // Type 3 is the sale, and the cheque's row number stands in R_ChB of its payment.
    shop.exec(
        "INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced) VALUES (1, 1, 3, 'نقدي', '1405/09/25', 1000)");
    shop.exec("INSERT INTO CheckBank (R, AD, Type_Fact, Code_Fact, TypeCh, Dc, Priced) "
              "VALUES (7, 1, 'فروش', 1, 'وارده', 14051001, 2000)");
    shop.exec("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced, R_ChB) "
              "VALUES (2, 1, 3, 'چکي', '1405/10/01', 2000, 7)");
    // Recording payments lowers the remainder in the header, so the 1,000 and 2,000 are taken off
    // here by hand. Without it the file would contradict itself.
    shop.exec("UPDATE Data_FactKh1 SET Rem = Rem - 3000 WHERE Type = 3 AND Code = 1");
    // Last year's payment of last year's sale 1, left by an older year file, names a
    // cheque number that this year's sale 2 uses: neither counts for this sale 1.
    shop.exec("INSERT INTO CheckBank (R, AD, Type_Fact, Code_Fact, TypeCh, Dc, Priced) "
              "VALUES (1, 1, 'فروش', 2, 'وارده', 14051101, 500)");
    // Same code and kind as the payments of this sale; only the year in its date, 1404, sets it
    // apart.
    shop.exec("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, DateChD, Priced, R_ChB) "
              "VALUES (1, 1, 3, 'چکي', '1404/11/01', 30000, 1)");
}

} // namespace

void InvoiceStoreTest::changeKeepsPaymentsInTheRemainder()
{
    Shop shop;
    QVERIFY(shop.store
                .storeNew(header(InvoiceKind::Sale, 1, 10000, 2000), grid(InvoiceKind::Sale, 3, {{"X", "10", "1000"}}))
                .ok());
    settleSaleOne(shop);
    const LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    // Three payment rows carry the code of this sale, but last year's 30,000 is not counted: 2
    // payments, 1,000 + 2,000 settled.
    QCOMPARE(loaded.payments, 2);
    QCOMPARE(loaded.settled, 3000);
    QCOMPARE(loaded.header.remainder, 5000);
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    QCOMPARE(scalar(shop.db(), "SELECT Rem FROM Data_FactKh1").toLongLong(), 5000); // 10,000 − 2,000 − 3,000
    QCOMPARE(scalar(shop.db(), "SELECT RemView FROM Data_FactKh1").toString(), QStringLiteral("5,000"));
    // An ordinary change leaves the payment rows alone, last year's among them.
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Tasvehesab").toInt(), 3);

    // A change that leaves the payments above the total is refused: no remainder below 0.
    LoadedInvoice lowered = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    // The 2,000 paid at entry and the 3,000 settled later make 5,000, more than the new total of
    // 4,000.
    lowered.header.total = 4000;
    const QString before = dump(shop.db());
    QVERIFY(!shop.store.storeChange(lowered.header, lowered.grid, lowered).ok());
    QCOMPARE(dump(shop.db()), before);
    // The same rule on the entry screen, with the settled sum as the last argument. At a total of
    // 5,000 the remainder is exactly 0, which is allowed.
    QCOMPARE(checkSave({"علي", "", "1405/09/24", "2,000", "0"}, 4000, 1405, 3000), SaveProblem::OverPayment);
    QCOMPARE(checkSave({"علي", "", "1405/09/24", "2,000", "0"}, 5000, 1405, 3000), std::nullopt);
}

void InvoiceStoreTest::droppedPaymentsReleaseTheirCheques()
{
    Shop shop;
    QVERIFY(shop.store
                .storeNew(header(InvoiceKind::Sale, 1, 10000, 2000), grid(InvoiceKind::Sale, 3, {{"X", "10", "1000"}}))
                .ok());
    settleSaleOne(shop);
    LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    // The choice travels in the LoadedInvoice, so it must be set before storeChange is called.
    loaded.dropPayments = true;
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    // Last year's payment with this code goes too, although it was not counted when the sale was
    // loaded.
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
    // With the payments gone, only the 2,000 paid at entry is taken off the 10,000.
    QCOMPARE(scalar(shop.db(), "SELECT Rem FROM Data_FactKh1").toLongLong(), 8000);
    // Sale 2's cheque stays tied to sale 2.
    QCOMPARE(scalar(shop.db(), "SELECT AD || '|' || Code_Fact FROM CheckBank WHERE R = 1").toString(),
             QStringLiteral("1|2"));
    // The cheque stays in the book, tied to no invoice.
    QCOMPARE(
        scalar(shop.db(),
               "SELECT AD || '|' || Type_Fact || '|' || COALESCE(CAST(Code_Fact AS TEXT), 'none') || '|' || Priced "
               "FROM CheckBank WHERE R = 7")
            .toString(),
        QStringLiteral("2||none|2000"));

    // Deleting an emptied invoice takes its payments with it, in the same way.
    QVERIFY(shop.store.storeNew(header(InvoiceKind::Sale, 2), grid(InvoiceKind::Sale, 3, {{"Y", "1", "10"}})).ok());
    shop.exec("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, Priced) VALUES (1, 2, 3, 'نقدي', 10)");
    QVERIFY(shop.store.deleteLoaded(shop.store.load(InvoiceKind::Sale, 2, 3).value()).ok());
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
}

// Older files stored every row of the grid, empty ones too: they load where they were,
// and a change keeps only the filled ones.
void InvoiceStoreTest::emptyRowsOfOlderFilesLoadInPlace()
{
    Shop shop;
    QVERIFY(shop.store
                .storeNew(header(InvoiceKind::Sale, 1),
                          grid(InvoiceKind::Sale, 15, {{"X", "2", "1000"}, {"Y", "1", "10"}}))
                .ok());
    // Y has to leave R 2 first, so that an empty row can take that place. The copies made from row
    // 1 keep its code, kind and date but no goods, price or count.
    shop.exec("UPDATE Data_FactKh2 SET R = 3 WHERE R = 2");
    for (const int row : {2, 4, 5})
        shop.exec(QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5) "
                                 "SELECT Code, Type, %1, CodeF, Mah, Roz, '', '', '', '', '' FROM Data_FactKh2 "
                                 "WHERE R = 1")
                      .arg(row));
    LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 15).value();
    // The stored rows reach only to 5; the grid is filled up to the 15 asked for.
    QCOMPARE(loaded.grid.rowCount(), 15);
    QCOMPARE(loaded.grid.row(0).goods, QStringLiteral("X"));
    QVERIFY(loaded.grid.row(1).isEmpty());
    QCOMPARE(loaded.grid.row(2).goods, QStringLiteral("Y"));
    // The total of Y still comes with it from the third row.
    QCOMPARE(loaded.grid.row(2).text(LineCell::Total), QStringLiteral("10"));
    QVERIFY(loaded.grid.row(3).isEmpty());
    loaded.grid.row(0).setText(LineCell::Count, "3");
    QVERIFY(loaded.grid.computeLineTotal(0).ok());
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    // Storing closes the gap: Y moves from 3 to 2, and the three empty rows are gone.
    QCOMPARE(tableRows(shop.db(), "(SELECT R, N1, N4 FROM Data_FactKh2 ORDER BY R) AS stored"), "1|X|3|\n2|Y|1|\n");
    // 10 - 3: the old 2 of X were given back before the new 3 were taken.
    QCOMPARE(shop.stock("X"), QStringLiteral("7"));
}

void InvoiceStoreTest::changeRewritesNumericLineTotals()
{
    Shop shop;
    QVERIFY(shop.store
                .storeNew(header(InvoiceKind::Sale, 1),
                          grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}, {"Y", "1", "10"}}))
                .ok());
    LoadedInvoice loaded = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    loaded.grid.row(0).setText(LineCell::Count, "3");
    QVERIFY(loaded.grid.computeLineTotal(0).ok());
    QList<DeletedLine> log;
    loaded.grid.removeLine(1, log);
    QVERIFY(shop.store.storeChange(loaded.header, loaded.grid, loaded).ok());
    // N5 is the total as shown and N6 the same total as a number. Both have to follow the new
    // count, because sums are taken over N6.
    QCOMPARE(scalar(shop.db(), "SELECT N5 FROM Data_FactKh2 WHERE R = 1").toString(), QStringLiteral("3,000"));
    QCOMPARE(scalar(shop.db(), "SELECT N6 FROM Data_FactKh2 WHERE R = 1").toDouble(), 3000.0);
    // No second row is left, as the count below confirms, so the query finds nothing and gives
    // NULL.
    QVERIFY(scalar(shop.db(), "SELECT N6 FROM Data_FactKh2 WHERE R = 2").isNull()); // emptied row
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2").toInt(), 1);
    QCOMPARE(scalar(shop.db(), "SELECT SUM(N6) FROM Data_FactKh2").toDouble(), 3000.0);

    // Lines written on another day than their header (older files) are replaced, not doubled.
    shop.exec("UPDATE Data_FactKh2 SET Roz = 1");
    // The header still says day 24, the line now day 1. Old lines looked up by the header's day
    // would be missed, and the change would leave 2 lines instead of 1.
    LoadedInvoice again = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    QVERIFY(shop.store.storeChange(again.header, again.grid, again).ok());
    QCOMPARE(scalar(shop.db(), "SELECT COUNT(*) FROM Data_FactKh2").toInt(), 1);
}

void InvoiceStoreTest::storedLineTextsComeBackAsTheyWere_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("texts"); // N2|N3|N4|N5 of the first line
    QTest::addColumn<bool>("stored");
    QTest::newRow("a sale") << InvoiceKind::Sale << "|1,000|2|2,000" << true;
    // 3,333 × 0.125 is 416.625, shown as 417.
    QTest::newRow("a weight") << InvoiceKind::Sale << "|3,333|0.125|417" << true;
    QTest::newRow("a purchase") << InvoiceKind::Purchase << "2,500|4,000|1.5|3,750" << true;
    // The other three texts are also kept as found, and the total stays empty: an unreadable price
    // is no reason to refuse a sale that was stored before.
    QTest::newRow("an older file's sale price that does not read") << InvoiceKind::Sale << "|12a|2|" << true;
    QTest::newRow("an older file's count that does not read") << InvoiceKind::Sale << "|1,000|2x|2,000" << true;
    QTest::newRow("an older file's total that does not read") << InvoiceKind::Sale << "|1,000|2|2,000x" << true;
    // A purchase would write it into the catalogue as 0: refused, naming the goods.
    QTest::newRow("an older file's purchase price that does not read")
        << InvoiceKind::Purchase << "26x0|4,000|1|26,000" << false;
}

void InvoiceStoreTest::storedLineTextsComeBackAsTheyWere()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, texts);
    QFETCH(bool, stored);
    Shop shop;
    QVERIFY(shop.store.storeNew(header(kind, 1), grid(kind, 2, {{"X", "1", "1000"}})).ok());
    const QStringList cells = texts.split(QLatin1Char('|'));
    // The texts are written past the store, which is the only way to get unreadable ones into a
    // new file.
    shop.exec(QStringLiteral("UPDATE Data_FactKh2 SET N2 = '%1', N3 = '%2', N4 = '%3', N5 = '%4' WHERE R = 1")
                  .arg(cells[0], cells[1], cells[2], cells[3]));
    const QString first = "SELECT N2 || '|' || N3 || '|' || N4 || '|' || N5 FROM Data_FactKh2 WHERE R = 1";
    const LoadedInvoice loaded = shop.store.load(kind, 1, 2).value();
    // Nothing is edited between loading and storing, so any difference in the texts would come
    // from that round trip alone.
    const Status change = shop.store.storeChange(loaded.header, loaded.grid, loaded);
    QCOMPARE(change.ok(), stored);
    QCOMPARE(scalar(shop.db(), first).toString(), texts);
    if (!stored) {
        // The message ends with the goods and the text as it stands in N2, here X and 26x0.
        QCOMPARE(change.error(), AmountTexts::NotANumber + QStringLiteral("\nX: ") + cells[0]);
        return;
    }
    // The total as a number beside its text (as far as an unreadable one reads); the empty row stays empty.
    const QVariant numeric = scalar(shop.db(), "SELECT N6 FROM Data_FactKh2 WHERE R = 1");
    // An empty total must give NULL in N6, not 0. For 2,000x the conversion fails and yields 0, so
    // N6 is expected to hold 0 there.
    const QString total = StripThousands(cells[3]);
    QCOMPARE(numeric.isNull(), total.isEmpty());
    QCOMPARE(numeric.toDouble(), total.toDouble());
    QCOMPARE(scalar(shop.db(), "SELECT N1 || N2 || N3 || N4 || N5 FROM Data_FactKh2 WHERE R = 2").toString(),
             QString());
}

void InvoiceStoreTest::loadReadsTheNumbersNotTheirDisplayCopies()
{
    Shop shop;
    InvoiceHeader h = header(InvoiceKind::Sale, 1, 2000, 500);
    QVERIFY(shop.store.storeNew(h, grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}})).ok());
    // A file upgraded from the old tables has no display copies.
    shop.exec("UPDATE Data_FactKh1 SET PPView = NULL, RemView = NULL, SumPView = NULL");
    const InvoiceHeader loaded = shop.store.load(InvoiceKind::Sale, 1, 3).value().header;
    QCOMPARE(loaded.total, 2000);
    QCOMPARE(loaded.paid, 500);
    QCOMPARE(loaded.remainder, 1500);
}

void InvoiceStoreTest::linesWithoutTheirNumbersAreNotStored_data()
{
    QTest::addColumn<InvoiceKind>("kind");
    // The four cells are in the order purchase price, sale price, count, total, so a sale begins
    // with an empty one.
    QTest::addColumn<QString>("texts"); // N2|N3|N4|N5 of row 2 (row 1 sells or buys 1 X at 1,000)
    QTest::addColumn<bool>("changed");  // written into a stored invoice (an older file's), then changed
    QTest::addColumn<QString>("refusal");
    const QString salePrice = InvoiceTexts::SalePriceName;
    const QString purchasePrice = InvoiceTexts::PurchasePriceName;
    // A price of 0 that was typed is a price, while the empty one in the next row is not.
    QTest::newRow("a sale at a typed 0 price") << InvoiceKind::Sale << "|0|2|0" << false << "";
    // The 2 in the message is the row as the user counts it, from 1; the line has the index 1 in
    // the grid.
    QTest::newRow("a sale line whose price was emptied")
        << InvoiceKind::Sale << "||2|" << false << InvoiceTexts::NoPrice.arg("2", salePrice);
    QTest::newRow("a sale line without a count")
        << InvoiceKind::Sale << "|1,000||" << false << InvoiceTexts::NoCount.arg(2);
    // The price that is asked for depends on the kind: this line has a sale price, but a purchase
    // needs the other one.
    QTest::newRow("a purchase line without a purchase price")
        << InvoiceKind::Purchase << "|1,200|2|0" << false << InvoiceTexts::NoPrice.arg("2", purchasePrice);
    QTest::newRow("an older purchase without a purchase price, changed")
        << InvoiceKind::Purchase << "|4,000|1|0" << true << InvoiceTexts::NoPrice.arg("2", purchasePrice);
    QTest::newRow("a price below 0") << InvoiceKind::Sale << "|-58|6|-348" << false << InvoiceTexts::Negative.arg(2);
    // An older file may already hold such a line. Opening it is possible, but storing it again is
    // refused until the price is corrected.
    QTest::newRow("an older sale's price below 0, changed")
        << InvoiceKind::Sale << "|-58|6|-348" << true << InvoiceTexts::Negative.arg(2);
    QTest::newRow("a sale return's price below 0")
        << InvoiceKind::SaleReturn << "|-1|1|-1" << false << InvoiceTexts::Negative.arg(2);
}

void InvoiceStoreTest::linesWithoutTheirNumbersAreNotStored()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, texts);
    QFETCH(bool, changed);
    QFETCH(QString, refusal);
    Shop shop;
    const QStringList cells = texts.split(QLatin1Char('|'));
    LineGrid lines = grid(kind, 3, {{"X", "1", "1000"}});
    lines.row(1) = gridLine("Y", cells[0], cells[1], cells[2], cells[3]);
    InvoiceHeader h = header(kind, 1);
    if (kind == InvoiceKind::SaleReturn) {
        QVERIFY(
            shop.store.storeNew(header(InvoiceKind::Sale, 1), grid(InvoiceKind::Sale, 3, {{"Y", "2", "1000"}})).ok());
        // A sale return names the sale it belongs to by its number. That sale is stored first,
        // with 2 of Y, so the return of 1 fails for its price and not for want of a sale.
        h.number = 1; // the sale it returns
    }
    Status stored = succeeded();
    QString before;
    if (changed) {
        // The store would refuse the faulty line, so a good one is stored first and its texts are
        // then replaced in the table.
        lines.row(1) = gridLine("Y", "1,000", "1,000", "1", "1,000");
        QVERIFY(shop.store.storeNew(h, lines).ok());
        shop.exec(QStringLiteral("UPDATE Data_FactKh2 SET N2 = '%1', N3 = '%2', N4 = '%3', N5 = '%4' WHERE R = 2")
                      .arg(cells[0], cells[1], cells[2], cells[3]));
        before = dump(shop.db());
        const LoadedInvoice loaded = shop.store.load(kind, 1, 3).value();
        stored = shop.store.storeChange(loaded.header, loaded.grid, loaded);
    } else {
        // Taken after the sale that a return needs, so that only the refused attempt is compared.
        before = dump(shop.db());
        stored = shop.store.storeNew(h, lines);
    }
    // A stored invoice has an empty error, which matches the empty refusal of the typed 0.
    QCOMPARE(stored.error(), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(dump(shop.db()), before); // no line, no stock move, no price
        return;
    }
    // Y had 4, and the sale took 2.
    QCOMPARE(shop.stock("Y"), QStringLiteral("2")); // a typed 0 is a price: the stock moves
}

void InvoiceStoreTest::failedStoreNamesItsCause_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("loggedError");
    QTest::addColumn<QString>("cause");
    // The file may not grow by a page: what a full disk does to SQLite.
    QTest::newRow("disk full") << "PRAGMA max_page_count = 1"
                               << "disk is full" << WriteFailureTexts::DiskFull;
    QTest::newRow("read-only file") << "PRAGMA query_only = 1"
                                    << "readonly" << WriteFailureTexts::ReadOnly;
}

void InvoiceStoreTest::failedStoreNamesItsCause()
{
    QFETCH(QString, limit);
    QFETCH(QString, loggedError);
    QFETCH(QString, cause);
    if (currentBackend() == Backend::Server)
        QSKIP("a full disk and a read-only file are faults of a year file");
    Shop shop;
    // Set only now, since the fixture has to write its goods first. The limit holds for the
    // connection the store uses.
    shop.exec(limit);
    const QString before = dump(shop.db());
    // Has to come before the store is called. The test also fails if the expected warning never
    // arrives, so the logging itself is checked.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(loggedError)); // the log gets the SQL error
    // A description long enough to need new pages of the file.
    InvoiceHeader sale = header(InvoiceKind::Sale, 1);
    // 20,000 letters do not fit into the free space of the pages already there, so SQLite must ask
    // for new ones and runs into the limit.
    sale.description = QString(20000, QChar(u'ب'));
    const Status stored = shop.store.storeNew(sale, grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}}));
    // The general message comes first and the cause on a line of its own. Only the cause differs
    // between the two rows.
    QCOMPARE(stored.error(), InvoiceTexts::Failed + '\n' + cause);
    QCOMPARE(stored.problem(), Problem::Failed);
    QCOMPARE(dump(shop.db()), before);
}

void InvoiceStoreTest::anotherTillsChangeIsNeverLost_data()
{
    QTest::addColumn<bool>("otherDeletes");
    QTest::newRow("the other till changed it") << false;
    QTest::newRow("the other till deleted it") << true;
}

// Two tills open the same sale; the other stores first. This till's change or deletion,
// worked out from what it opened, is refused and leaves what the other wrote.
void InvoiceStoreTest::anotherTillsChangeIsNeverLost()
{
    QFETCH(bool, otherDeletes);
    if (currentBackend() != Backend::Server)
        QSKIP("a year file is held by one program");
    Shop shop;
    QVERIFY(
        shop.store.storeNew(header(InvoiceKind::Sale, 1, 2000), grid(InvoiceKind::Sale, 3, {{"X", "2", "1000"}})).ok());
    // A second connection under its own name, opened on the same schema, plays the other till.
    YearDatabase otherTill(QStringLiteral("other till"));
    QCOMPARE(otherTill.openOnServer(shop.serverYear->server(), shop.serverYear->schema()),
             YearDatabase::OpenStatus::Opened);
    InvoiceStore other(otherTill.connection());
    // Both are loaded before either is stored, so this copy is out of date as soon as the other
    // till writes.
    LoadedInvoice mine = shop.store.load(InvoiceKind::Sale, 1, 3).value();
    LoadedInvoice theirs = other.load(InvoiceKind::Sale, 1, 3).value();
    if (otherDeletes) {
        QVERIFY(other.deleteLoaded(theirs).ok());
    } else {
        theirs.grid.row(0).setText(LineCell::Count, "5");
        QVERIFY(theirs.grid.computeLineTotal(0).ok());
        // The header total does not follow the grid by itself; it is set to 5 × 1,000 by hand.
        theirs.header.total = 5000;
        QVERIFY(other.storeChange(theirs.header, theirs.grid, theirs).ok());
    }
    const QString left = dump(shop.db());
    // Deleting gives the 2 back to make 10; the change to 5 leaves 10 - 5 = 5.
    QCOMPARE(shop.stock("X"), otherDeletes ? QStringLiteral("10") : QStringLiteral("5"));

    mine.grid.row(0).setText(LineCell::Count, "3");
    QVERIFY(mine.grid.computeLineTotal(0).ok());
    // Had this gone through, it would have given back the 2 it had read and not the 5 now stored,
    // and the stock would be wrong by 3.
    const Status changed = shop.store.storeChange(mine.header, mine.grid, mine);
    QCOMPARE(changed.error(), InvoiceTexts::ChangedElsewhere);
    // The refused change must not have refreshed the opened copy: a deletion with it is refused
    // for the same reason.
    QCOMPARE(shop.store.deleteLoaded(mine).error(), InvoiceTexts::ChangedElsewhere);
    QCOMPARE(dump(shop.db()), left);

    if (!otherDeletes) { // opened again, it changes as usual
        // The fresh copy knows of the 5, so the stock goes back to 10 and then down by 3, to 7.
        mine = shop.store.load(InvoiceKind::Sale, 1, 3).value();
        mine.grid.row(0).setText(LineCell::Count, "3");
        QVERIFY(mine.grid.computeLineTotal(0).ok());
        QVERIFY(shop.store.storeChange(mine.header, mine.grid, mine).ok());
        QCOMPARE(shop.stock("X"), QStringLiteral("7"));
    }
}

QTEST_GUILESS_MAIN(InvoiceStoreTest)
#include "tst_invoice_store.moc"
