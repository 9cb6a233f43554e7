/*
 * Runs the goods, goods group and party stores against a database built anew for each test, and
 * checks what they store, refuse, find and delete. The global data rows repeat the tests for each
 * backend, and a test's own rows give the typed input beside the expected codes or error text.
 * Rows that a store would not write itself, such as goods with stock or invoices with a rest to
 * pay, are put in by plain SQL. The stores are then asked through their public calls, and the
 * tables are counted directly where a refusal must leave nothing behind.
 */
#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "support/AppFixture.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Codes in the order the list shows them.
QList<qint64> codesInOrder(QSqlQuery query)
{
    // Reads the first column, so the query has to select the code first. Nothing is sorted here:
    // this one is for tests where the order itself is checked.
    QList<qint64> codes;
    while (query.next())
        codes << query.value(0).toLongLong();
    return codes;
}

// Sorts what it reads, for tests that ask which rows are found and not in what order. A wrong
// order goes unseen here; goodsListsKeepCodeOrder looks after that.
QList<qint64> codesOf(QSqlQuery query)
{
    QList<qint64> codes;
    while (query.next())
        codes << query.value(0).toLongLong();
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Goods in two groups; stock 0 for items 3 and 12.
void addGoods(AppFixture &app)
{
    // One goods row as the table takes it; the stock goes into both NumberK and BNumberK.
    struct Row {
        int code;
        const char *name;
        const char *group;
        double stock;
    };
    // Seven items share one group and item 7 is alone in the other, so a search that forgets the
    // group shows at once. Codes 1, 10, 12 and 100 begin with the same digit, and the name of 21
    // begins with the whole name of 1, for the prefix searches.
    const QList<Row> rows{{1, "شير", "لبنيات", 5},   {2, "ماست", "لبنيات", 2.5},    {3, "كره", "لبنيات", 0},
                          {10, "پنير", "لبنيات", 1}, {12, "دوغ", "لبنيات", 0},      {100, "خامه", "لبنيات", 3},
                          {7, "برنج", "غلات", 40},   {21, "شيرين عسل", "لبنيات", 2}};
    // Written by SQL because add() takes no stock. The row's key R gets the same number as the
    // code, as add() would give it.
    for (const Row &row : rows)
        app.exec(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, "
                                "PKH) VALUES (%1, %1, '%2', '%3', %4, %4, 1000, '1,000', 800)")
                     .arg(row.code)
                     .arg(row.name)
                     .arg(row.group)
                     .arg(row.stock));
}

Party person(const QString &name, const QString &family)
{
    // Only the two names are filled in; the code is given by add().
    Party party;
    party.name = name;
    party.family = family;
    return party;
}

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    // Global data: Qt Test repeats every test function for each backend row added here, and most
    // tests hand currentBackend() to their fixture.
    void initTestCase_data() { addBackendRows(); }
    void nextGoodsCode_data();
    void nextGoodsCode();
    void goodsAddAndChange();
    void goodsAddRefusals_data();
    void goodsAddRefusals();
    void barcodes_data();
    void barcodes();
    void minimumStocks_data();
    void minimumStocks();
    void scanFindsBarcodeThenCode_data();
    void scanFindsBarcodeThenCode();
    void goodsNamesAreTrimmed_data();
    void goodsNamesAreTrimmed();
    void pickerListsByCaller_data();
    void pickerListsByCaller();
    void goodsSearches_data();
    void goodsSearches();
    void nameSearchesFoldSpellings_data();
    void nameSearchesFoldSpellings();
    void goodsListsKeepCodeOrder_data();
    void goodsListsKeepCodeOrder();
    void stockDecidesDeletion_data();
    void stockDecidesDeletion();
    void groups();
    void strayCodesAreNotStored_data();
    void strayCodesAreNotStored();
    void nextPartyCode();
    void partyAddIsWholeOrNothing_data();
    void partyAddIsWholeOrNothing();
    void partyCodesAreNeverGivenTwice_data();
    void partyCodesAreNeverGivenTwice();
    void partySearches_data();
    void partySearches();
    void partyDeletionFollowsItsOwnInvoices();
    void partyChangeKeepsCode();
};

void CatalogueTest::nextGoodsCode_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<qint64>("next");
    // With no goods the first code is 1; otherwise it is the highest code present plus one, so 1,
    // 2, 7 gives 8 and the gap from 3 to 6 is not filled.
    QTest::newRow("empty") << QList<int>{} << 0 << qint64(1);
    QTest::newRow("1, 2, 7") << QList<int>{1, 2, 7} << 0 << qint64(8);
    // The count follows the goods that are left: with 7 deleted the highest is 2 and the next is
    // 3. Goods codes may be given again, unlike the codes of customers and sellers.
    QTest::newRow("highest deleted") << QList<int>{1, 2, 7} << 7 << qint64(3);
}

void CatalogueTest::nextGoodsCode()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, deleted);
    QFETCH(qint64, next);
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    for (int code : codes)
        QVERIFY(goods.add(QString::number(code), QStringLiteral("کالا %1").arg(code), "1000", "گروه").ok());
    // 0 stands for no deletion. The goods were just added and have no stock, so the removal is not
    // refused.
    if (deleted)
        QVERIFY(goods.remove(deleted).ok());
    QCOMPARE(goods.nextCode(), next);
}

void CatalogueTest::goodsAddAndChange()
{
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    // Code and price are passed as typed: the blanks around the code are dropped, and the commas
    // are taken out of the number but kept in the text shown.
    QVERIFY(goods.add(" 5 ", "چاي", "1,234,567", "نوشيدني").ok());
    GoodsItem item = *goods.byCode(5);
    // The key of a new item equals its code, which is why the calls below can use 5 for both.
    QCOMPARE(item.key, 5);
    QCOMPARE(item.price, 1234567);
    QCOMPARE(item.priceView, QStringLiteral("1,234,567"));
    QCOMPARE(item.stock, Quantity());
    QCOMPARE(item.group, QStringLiteral("نوشيدني"));
    // Sets a stock and a purchase price behind the store's back, so that a change which wrote
    // these columns again would be caught below.
    app.exec("UPDATE Data_Anbar SET NumberK = 4.5, BNumberK = 4.5, PKH = 900 WHERE R = 5");

    // Only the name and the price are given. The item is read again afterwards, since the copy
    // above does not follow the table.
    QVERIFY(goods.change(5, "چاي سبز", "2,000").ok());
    item = *goods.byCode(5);
    QCOMPARE(item.name, QStringLiteral("چاي سبز"));
    QCOMPARE(item.price, 2000);
    QCOMPARE(item.code, 5); // code, stock and group stay
    QCOMPARE(item.stock.toText(), QStringLiteral("4.5"));
    QCOMPARE(item.group, QStringLiteral("نوشيدني"));
    QCOMPARE(item.purchasePrice, 900);
}

void CatalogueTest::goodsAddRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("error");
    QTest::newRow("code in use") << "1"
                                 << "نو"
                                 << "10" << GoodsTexts::CodeUsed;
    QTest::newRow("name in use") << "2"
                                 << "شير"
                                 << "10" << GoodsTexts::NameUsed;
    QTest::newRow("no name") << "2"
                             << ""
                             << "10" << GoodsTexts::Incomplete;
    // A price of blanks alone counts as no price, not as 0.
    QTest::newRow("no price") << "2"
                              << "نو"
                              << "  " << GoodsTexts::Incomplete;
    QTest::newRow("code not a number") << "2a"
                                       << "نو"
                                       << "10" << GoodsTexts::BadCode;
    // 2147483648 is 2 to the power of 31, one more than a signed 32-bit number can hold.
    QTest::newRow("code beyond the limit") << "2147483648"
                                           << "نو"
                                           << "10" << GoodsTexts::BadCode;
    // The commas are legal in a price; the amount is refused for its size alone, with the text of
    // the amount rules and not one of the goods texts.
    QTest::newRow("price beyond the limit") << "2"
                                            << "نو"
                                            << "3,000,000,000" << AmountTexts::BeyondLimit;
    // 256 times the same Arabic letter, so it is the length that is refused and nothing in the
    // content.
    QTest::newRow("name too long") << "2" << QString(256, QChar(0x0628)) << "10" << GoodsTexts::NameTooLong;
}

void CatalogueTest::goodsAddRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, error);
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    // Takes code 1 and the name that two of the rows try to use again.
    QVERIFY(goods.add("1", "شير", "10", "لبنيات").ok());
    QCOMPARE(goods.add(code, name, price, "لبنيات").error(), error);
    // Still the one item from above: a refused add has written no row.
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_Anbar").toInt(), 1);
    // Changing to another item's name is refused the same way.
    QVERIFY(goods.add("3", "ماست", "10", "لبنيات").ok());
    // Both halves matter: the name of item 1 is refused for item 3, while item 3 may be saved
    // under the name it already has, so the search for duplicates must leave out the item itself.
    QCOMPARE(goods.change(3, "شير", "10").error(), GoodsTexts::NameUsed);
    QVERIFY(goods.change(3, "ماست", "20").ok()); // its own name is fine
}

void CatalogueTest::barcodes_data()
{
    // A second goods takes a barcode; what is stored, or the refusal.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << ""
                          << "" << QString();
    QTest::newRow("blanks around") << " 6260001234567 "
                                   << "6260001234567" << QString();
    // A barcode is kept as text. Read as a number, 0012345 would lose its zeros and no longer
    // match what the scanner sends.
    QTest::newRow("leading zeros kept") << "0012345"
                                        << "0012345" << QString();
    // Digits are brought to one form before storing, so the same barcode typed on either keyboard
    // is found and seen as a duplicate.
    QTest::newRow("Persian digits written Latin") << "۶۲۶۰۹۹"
                                                  << "626099" << QString();
    QTest::newRow("another goods has it") << "6261111111111"
                                          << "" << GoodsTexts::BarcodeUsed;
    QTest::newRow("letters") << "62A1"
                             << "" << GoodsTexts::BadBarcode;
    // 33 digits, one more than the longest barcode taken.
    QTest::newRow("longer than 32 digits") << QString(33, '7') << "" << GoodsTexts::BadBarcode;
}

void CatalogueTest::barcodes()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    // Holds the barcode that one of the rows tries to give to a second item.
    QVERIFY(goods.add("1", "شير", "10", "لبنيات", "6261111111111").ok());
    QVERIFY(goods.add("2", "ماست", "10", "لبنيات").ok());
    QVERIFY(goods.add("3", "دوغ", "10", "لبنيات").ok()); // two goods without a barcode are fine

    // A change is refused as an add is.
    QCOMPARE(goods.change(2, "ماست", "10", typed).error(), error);
    // Item 2 had no barcode, so after a refusal it must still have none.
    QCOMPARE(goods.byCode(2)->barcode, error.isEmpty() ? stored : QString());
    // Takes the barcode off item 2 again. Otherwise the add of item 4 below would be refused as a
    // duplicate in the rows that should succeed.
    QVERIFY(goods.change(2, "ماست", "10", QString()).ok());
    QCOMPARE(goods.add("4", "پنير", "10", "لبنيات", typed).error(), error);
    // A refused barcode refuses the whole item; it is not stored without one.
    QCOMPARE(goods.byCode(4).has_value(), error.isEmpty());
    if (error.isEmpty())
        QCOMPARE(goods.byCode(4)->barcode, stored);
    // None given keeps the barcode; an empty one takes it off.
    QVERIFY(goods.change(1, "شير", "12").ok());
    // Leaving the argument out and passing an empty text are two different requests. The first
    // keeps what is stored, the second clears it.
    QCOMPARE(goods.byCode(1)->barcode, QStringLiteral("6261111111111"));
    QVERIFY(goods.change(1, "شير", "12", QString()).ok());
    QCOMPARE(goods.byCode(1)->barcode, QString());
}

void CatalogueTest::minimumStocks_data()
{
    // What is typed into the minimum stock box; what is stored (empty: no minimum), or the refusal.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << ""
                          << "" << QString();
    QTest::newRow("blanks only") << "  "
                                 << "" << QString();
    QTest::newRow("whole") << "12"
                           << "12" << QString();
    QTest::newRow("kilograms") << "2.5"
                               << "2.5" << QString();
    // 0 and no minimum are kept apart: typing 0 stores a 0, an empty box stores nothing.
    QTest::newRow("zero is a minimum") << "0"
                                       << "0" << QString();
    QTest::newRow("Persian digits") << "۳.۲۵"
                                    << "3.25" << QString();
    // Three decimals are the most a quantity takes. 1.2345 is refused, not rounded to 1.235 or cut
    // to 1.234.
    QTest::newRow("four decimals") << "1.2345"
                                   << "" << GoodsTexts::BadMinStock;
    QTest::newRow("negative") << "-1"
                              << "" << GoodsTexts::BadMinStock;
    QTest::newRow("letters") << "5kg"
                             << "" << GoodsTexts::BadMinStock;
    // Digits only and without a sign, so it is the size that is refused.
    QTest::newRow("beyond any stock") << "99999999999"
                                      << "" << GoodsTexts::BadMinStock;
}

void CatalogueTest::minimumStocks()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    // Gives an empty text both for an item that is not there and for one without a minimum, which
    // lets one comparison serve the accepted and the refused rows.
    const auto minimumOf = [](const std::optional<GoodsItem> &item) {
        return item && item->minStock ? item->minStock->toText() : QString();
    };
    AppFixture app;
    GoodsCatalogue goods(app.db());
    // The empty barcode is passed only to reach the minimum, which comes after it.
    QCOMPARE(goods.add("1", "شير", "10", "لبنيات", QString(), typed).error(), error);
    QCOMPARE(goods.byCode(1).has_value(), error.isEmpty());
    QCOMPARE(minimumOf(goods.byCode(1)), stored);
    // No minimum is stored as NULL, not as 0: such goods never run low.
    if (error.isEmpty())
        QCOMPARE(scalar(app.db(), "SELECT MinStock IS NULL FROM Data_Anbar WHERE R = 1").toBool(), stored.isEmpty());

    // A change is refused as an add is, and leaves the minimum as it was.
    QVERIFY(goods.add("2", "ماست", "10", "لبنيات", QString(), "4").ok());
    QCOMPARE(goods.change(2, "ماست", "10", QString(), typed).error(), error);
    // Item 2 starts with 4. A refused text leaves the 4, an accepted one replaces it, and an empty
    // one takes it away.
    QCOMPARE(minimumOf(goods.byCode(2)), error.isEmpty() ? stored : QStringLiteral("4"));
    // None given keeps the minimum.
    QVERIFY(goods.change(2, "ماست", "10", QString(), QStringLiteral("7")).ok());
    // The minimum was set to 7 just above because the row may have left any value, or none;
    // leaving the argument out must then keep the 7.
    QVERIFY(goods.change(2, "ماست بزرگ", "12").ok());
    QCOMPARE(minimumOf(goods.byCode(2)), QStringLiteral("7"));
}

void CatalogueTest::scanFindsBarcodeThenCode_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<qint64>("code"); // 0: none
    QTest::newRow("barcode") << "6260001" << qint64(1);
    // 12 is the barcode of item 7 and also the code of another item. The barcode is looked up
    // first, so the scan gives 7.
    QTest::newRow("a barcode wins over the same code") << "12" << qint64(7);
    QTest::newRow("code") << "7" << qint64(7);
    QTest::newRow("Persian digits") << "۶۲۶۰۰۰۱" << qint64(1);
    // A scan has to match the whole barcode; the search by its beginning belongs to the list and
    // is tried at the end of the test.
    QTest::newRow("prefix of a barcode is not it") << "626" << qint64(0);
    QTest::newRow("nothing") << "999" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
}

void CatalogueTest::scanFindsBarcodeThenCode()
{
    QFETCH(QString, scanned);
    QFETCH(qint64, code);
    AppFixture app(currentBackend());
    addGoods(app);
    // Sets the two barcodes directly on the goods of addGoods, one long and one that equals
    // another item's code.
    app.exec("UPDATE Data_Anbar SET Barcode = '6260001' WHERE Code = 1");
    app.exec("UPDATE Data_Anbar SET Barcode = '12' WHERE Code = 7");
    const std::optional<GoodsItem> found = GoodsCatalogue(app.db()).scanned(scanned);
    // 0 stands for nothing found, as the goods here have codes from 1 upwards.
    QCOMPARE(found ? found->code : 0, code);

    // The goods list finds them by the beginning of the barcode.
    GoodsQuery query;
    query.group = QStringLiteral("لبنيات");
    query.barcodePrefix = QStringLiteral("626");
    QCOMPARE(codesOf(GoodsCatalogue(app.db()).find(query)), QList<qint64>{1});
    // 7 is the code of an item but the beginning of no barcode. The prefix must be compared with
    // barcodes only, so the list is empty.
    query.barcodePrefix = QStringLiteral("7");
    QCOMPARE(codesOf(GoodsCatalogue(app.db()).find(query)), QList<qint64>{});
}

void CatalogueTest::goodsNamesAreTrimmed_data()
{
    QTest::addColumn<bool>("changing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty when refused
    QTest::addColumn<QString>("error");
    // The same texts go through add() and change(), so a rule kept in only one of them shows as a
    // failure in the other's rows.
    for (const bool changing : {false, true}) {
        const char *how = changing ? "change: " : "add: ";
        QTest::addRow("%strailing blank", how)
            << changing << QStringLiteral("سیب ") << QStringLiteral("سیب") << QString();
        QTest::addRow("%sleading blanks and a tab", how)
            << changing << QStringLiteral("\t  سیب") << QStringLiteral("سیب") << QString();
        QTest::addRow("%sno-break space and newline", how)
            << changing << QStringLiteral("سیب زرد\u00a0\n") << QStringLiteral("سیب زرد") << QString();
        // Nothing is left after trimming, and the refusal is about the missing name, while an add
        // with an empty name is refused as incomplete.
        QTest::addRow("%sblanks only", how)
            << changing << QStringLiteral("   ") << QString() << GoodsTexts::NameMissing;
        // The name is compared with the others after it is trimmed; compared as typed, the blanks
        // would let a second item with the same name in.
        QTest::addRow("%sanother item's name once trimmed", how)
            << changing << QStringLiteral(" شير ") << QString() << GoodsTexts::NameUsed;
        // Pasted from a file or cut inside a character: neither is kept.
        QTest::addRow("%sa byte-order mark before it", how)
            << changing << QStringView(u" \xFEFFسیب").toString() << QStringLiteral("سیب") << QString();
        // Half of a surrogate pair is no character by itself and cannot be written as valid UTF-8,
        // so it is dropped and the rest of the name kept.
        QTest::addRow("%sa lone surrogate half", how)
            << changing << QStringView(u"سیب\xD83D").toString() << QStringLiteral("سیب") << QString();
        QTest::addRow("%sanother item's name after a mark", how)
            << changing << QStringView(u"\xFEFFشير").toString() << QString() << GoodsTexts::NameUsed;
        QTest::addRow("%sa mark alone", how)
            << changing << QStringView(u"\xFEFF").toString() << QString() << GoodsTexts::NameMissing;
    }
}

// Invoice lines find their goods by the exact name, and the sale line carries the name
// trimmed: an item stored with blanks around its name would never have its stock moved.
void CatalogueTest::goodsNamesAreTrimmed()
{
    QFETCH(bool, changing);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    QVERIFY(goods.add("1", "شير", "10", "لبنيات").ok());
    // A change needs an item 2 to work on; for an add, code 2 has to be free.
    if (changing)
        QVERIFY(goods.add("2", "ماست", "10", "لبنيات").ok());
    const Status saved = changing ? goods.change(2, typed, "20") : goods.add("2", typed, "20", "لبنيات");
    if (stored.isEmpty()) {
        QCOMPARE(saved.error(), error);
        // After a refusal item 2 exists only if it was there before, which is the case for a
        // change and not for an add.
        QCOMPARE(goods.byCode(2).has_value(), changing);
        if (changing)
            QCOMPARE(goods.byCode(2)->name, QStringLiteral("ماست")); // left as it was
        return;
    }
    QVERIFY(saved.ok());
    QCOMPARE(goods.byCode(2)->name, stored);
    // byName compares exactly, so it finds the item only if the stored name has lost its blanks
    // and marks.
    QCOMPARE(goods.byName(stored)->code, 2);
}

void CatalogueTest::pickerListsByCaller_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<QStringList>("onInvoice");
    QTest::addColumn<QList<qint64>>("listed");
    // The seven codes of the searched group. Items 3 and 12 have no stock, and item 7 is missing
    // because it is in the other group.
    const QList<qint64> all{1, 2, 3, 10, 12, 21, 100};
    // Browsing the catalogue pays no heed to the names on an invoice: the item named here is
    // listed all the same.
    QTest::newRow("catalogue") << int(GoodsPicking::Browse) << QStringList{"شير"} << all;
    QTest::newRow("purchase shows stock 0") << int(GoodsPicking::AnyGoods) << QStringList{} << all;
    QTest::newRow("sale return shows stock 0") << int(GoodsPicking::AnyGoods) << QStringList{} << all;
    QTest::newRow("sale leaves out stock 0")
        << int(GoodsPicking::InStock) << QStringList{} << QList<qint64>{1, 2, 10, 21, 100};
    QTest::newRow("purchase return leaves out stock 0")
        << int(GoodsPicking::InStock) << QStringList{} << QList<qint64>{1, 2, 10, 21, 100};
    // Stock leaves 1, 2, 10, 21 and 100, and the two names take out 2 and 1. The empty names stand
    // for rows without goods and must not take anything out.
    QTest::newRow("sale leaves out goods on the invoice")
        << int(GoodsPicking::InStock) << QStringList{"", "ماست", "", "شير"} << QList<qint64>{10, 21, 100};
    // Item 3 goes because it is on the invoice, while item 12, also without stock, stays: a
    // purchase may list goods that have run out.
    QTest::newRow("purchase leaves out goods on the invoice")
        << int(GoodsPicking::AnyGoods) << QStringList{"كره"} << QList<qint64>{1, 2, 10, 12, 21, 100};
}

void CatalogueTest::pickerListsByCaller()
{
    QFETCH(int, caller);
    QFETCH(QStringList, onInvoice);
    QFETCH(QList<qint64>, listed);
    AppFixture app(currentBackend());
    addGoods(app);
    GoodsQuery request;
    request.group = "لبنيات";
    // The choice travels through the data table as an int and is turned back here, so the enum
    // needs no metatype.
    request.picking = GoodsPicking(caller);
    request.excludedNames = onInvoice;
    QCOMPARE(codesOf(GoodsCatalogue(app.db()).find(request)), listed);
}

void CatalogueTest::goodsSearches_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<qint64>>("listed");
    // The code is searched as text from its first digit. 1 finds 1, 10, 12 and 100, but not 21,
    // where the 1 comes last.
    QTest::newRow("code 1: 1, 10–19, 100…") << "1"
                                            << "" << QList<qint64>{1, 10, 12, 100};
    QTest::newRow("code 10") << "10"
                             << "" << QList<qint64>{10, 100};
    QTest::newRow("code with spaces") << " 2 "
                                      << "" << QList<qint64>{2, 21};
    // Text that is no whole number finds nothing. It is not cut to 1, which would list four items.
    QTest::newRow("code not digits") << "1.5"
                                     << "" << QList<qint64>{};
    QTest::newRow("name prefix") << ""
                                 << "شير" << QList<qint64>{1, 21};
    // The stored name has the Arabic kaf. This row and the next type it in either form, and both
    // must find item 3.
    QTest::newRow("Arabic kaf finds Persian kaf") << "" << QStringLiteral("كره") << QList<qint64>{3};
    QTest::newRow("Persian kaf finds Arabic kaf") << "" << QStringLiteral("کره") << QList<qint64>{3};
    QTest::newRow("Persian yeh finds Arabic yeh") << "" << QStringLiteral("شیر") << QList<qint64>{1, 21};
    QTest::newRow("apostrophe is a letter") << ""
                                            << "ش'" << QList<qint64>{};
    // In an SQL LIKE pattern a bare percent sign matches anything and would list all seven items,
    // so it has to reach the database as an ordinary letter.
    QTest::newRow("percent is a letter") << ""
                                         << "%" << QList<qint64>{};
    QTest::newRow("empty matches the group") << ""
                                             << "" << QList<qint64>{1, 2, 3, 10, 12, 21, 100};
}

void CatalogueTest::goodsSearches()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QList<qint64>, listed);
    AppFixture app(currentBackend());
    addGoods(app);
    // A name with an apostrophe, placed in the other group. The apostrophe row would find it if
    // the search looked beyond its own group, and an unescaped apostrophe would break the
    // statement.
    app.exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK) VALUES (500, 500, 'ش''ب', 'غلات', 1)");
    GoodsQuery request;
    request.group = "لبنيات";
    request.codePrefix = code;
    request.namePrefix = name;
    // The codes are sorted by codesOf before they are compared, so the order is not asked for.
    request.orderedByCode = false;
    QCOMPARE(codesOf(GoodsCatalogue(app.db()).find(request)), listed);
}

void CatalogueTest::nameSearchesFoldSpellings_data()
{
    // A name stored in one spelling is found by another: the half-space, a blank and
    // nothing between two letters are alike, and letters typed in two ways are one.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    // The zero-width non-joiner, the half-space of Persian typing. It cannot be seen in source
    // text, so it is joined in by name.
    const QString zwnj(QChar(0x200C));
    // Stored and typed text lose blanks and half-spaces before they are compared, so the two
    // become the same run of letters and one is the beginning of the other.
    QTest::newRow("half-space stored, blank typed") << "می" + zwnj + "خواهم"
                                                    << "می خو" << true;
    QTest::newRow("half-space stored, nothing typed") << "می" + zwnj + "خواهم"
                                                      << "میخو" << true;
    QTest::newRow("blank stored, half-space typed") << "می خواهم"
                                                    << "می" + zwnj + "خ" << true;
    QTest::newRow("nothing stored, blank typed") << "میخواهم"
                                                 << "می خ" << true;
    QTest::newRow("ۀ stored, ه typed") << "خانۀ نو"
                                       << "خانه" << true;
    // Here the hamza is a combining mark of its own after the letter, not part of one character as
    // in the row above; both forms must come down to the plain letter.
    QTest::newRow("هٔ stored, ه typed") << QStringLiteral("خانه\u0654 نو") << "خانه ن" << true;
    QTest::newRow("ه stored, ۀ typed") << "خانه نو"
                                       << "خانۀ" << true;
    QTest::newRow("ة stored, ه typed") << "شركة"
                                       << "شرکه" << true;
    QTest::newRow("أ stored, ا typed") << "أحمد"
                                       << "احم" << true;
    QTest::newRow("ا stored, إ typed") << "اسلامی"
                                       << "إسل" << true;
    QTest::newRow("Arabic yeh and kaf, as before") << "كيك"
                                                   << "کیک" << true;
    // Folding must not go too far: the third letter differs, so nothing may be found.
    QTest::newRow("another word is not found") << "می" + zwnj + "خواهم"
                                               << "مین" << false;
}

void CatalogueTest::nameSearchesFoldSpellings()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    AppFixture app(currentBackend());
    GoodsCatalogue goods(app.db());
    // The name is stored in the spelling given; what is compared is worked out for the search.
    QVERIFY(goods.add("1", stored, "1000", "گروه").ok());
    GoodsQuery request;
    request.group = QStringLiteral("گروه");
    request.namePrefix = typed;
    QCOMPARE(codesOf(goods.find(request)), found ? QList<qint64>{1} : QList<qint64>{});
    // Customers and sellers are searched by their names the same way.
    Parties customers(app.db(), PartyKind::Customer);
    QVERIFY(customers.add(person(stored, QStringLiteral("احمدی"))).ok());
    // The first party of a new database gets code 1, so both searches can expect the same list.
    QCOMPARE(codesOf(customers.findByName(typed)), found ? QList<qint64>{1} : QList<qint64>{});
}

void CatalogueTest::goodsListsKeepCodeOrder_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<qint64>>("listed");
    QTest::newRow("catalogue") << int(GoodsPicking::Browse) << ""
                               << "" << QList<qint64>{3, 7, 12, 15, 40};
    // Item 15 has no stock and is left out for a sale; the others keep their order.
    QTest::newRow("sale picker") << int(GoodsPicking::InStock) << ""
                                 << "" << QList<qint64>{3, 7, 12, 40};
    // 12 and 15 begin with 1. Item 12 was written first and 15 fourth, and by name they may come
    // differently; only the code decides.
    QTest::newRow("code search") << int(GoodsPicking::Browse) << "1"
                                 << "" << QList<qint64>{12, 15};
    QTest::newRow("name search") << int(GoodsPicking::Browse) << ""
                                 << "شير" << QList<qint64>{3, 7, 12, 40};
    QTest::newRow("name search for a sale") << int(GoodsPicking::InStock) << ""
                                            << "شير" << QList<qint64>{3, 7, 12, 40};
}

// The same keys pick the same goods every time: a list comes in code order whatever the
// order the rows were written in or the order of the index a search runs on.
void CatalogueTest::goodsListsKeepCodeOrder()
{
    QFETCH(int, caller);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QList<qint64>, listed);
    AppFixture app(currentBackend());
    struct Row {
        int code;
        const char *name;
        double stock;
    };
    // Written out of code order; by name they would come backwards.
    const QList<Row> rows{{12, "شير ب", 1}, {40, "شير آ", 2}, {3, "شير د", 3}, {15, "ماست", 0}, {7, "شير ج", 4}};
    for (const Row &row : rows)
        app.exec(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, "
                                "PKH) VALUES (%1, %1, '%2', 'لبنيات', %3, %3, 1000, '1,000', 800)")
                     .arg(row.code)
                     .arg(row.name)
                     .arg(row.stock));
    // A name changed later moves the row in the name index, not in the list.
    QVERIFY(GoodsCatalogue(app.db()).change(40, "شير الف", "1,000").ok());
    // Built from the row as the screen would build it, with empty texts for the boxes left blank.
    GoodsQuery request;
    request.group = "لبنيات";
    request.picking = GoodsPicking(caller);
    request.codePrefix = code;
    request.namePrefix = name;
    request.orderedByCode = code.isEmpty() && name.isEmpty(); // as the screen asks while the user types
    // Asked twice, each time through a new catalogue object, and the second list must be the same
    // as the first.
    for (int opened = 0; opened < 2; ++opened)
        QCOMPARE(codesInOrder(GoodsCatalogue(app.db()).find(request)), listed);
}

void CatalogueTest::stockDecidesDeletion_data()
{
    // The stock is rounded to a whole number, and the goods can be deleted when that gives 0.
    QTest::addColumn<double>("stock");
    QTest::addColumn<bool>("deletable");
    QTest::newRow("0.4") << 0.4 << true;
    // Halves go to the even neighbour: 0.5 becomes 0 and may go, 1.5 becomes 2 and may not. With
    // halves rounded up, 0.5 would become 1 and block the deletion.
    QTest::newRow("0.5 rounds to the even 0") << 0.5 << true;
    QTest::newRow("0.6") << 0.6 << false;
    QTest::newRow("1.5 rounds to 2") << 1.5 << false;
    QTest::newRow("0") << 0.0 << true;
}

void CatalogueTest::stockDecidesDeletion()
{
    QFETCH(double, stock);
    QFETCH(bool, deletable);
    AppFixture app(currentBackend());
    // The stock is written straight into the row, since add() starts an item with none.
    app.exec(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK) VALUES (4, 4, 'نمک', 'ادويه', %1)")
                 .arg(stock));
    // Goods on stored invoices can still go once their stock is gone.
    app.exec("INSERT INTO Data_FactKh2 (Code, Type, R, N1) VALUES (1, 3, 1, 'نمک')");
    // An invoice line naming the item is present in every row, so where the deletion succeeds it
    // has done so in spite of that line.
    const Status removed = GoodsCatalogue(app.db()).remove(4);
    QCOMPARE(removed.ok(), deletable);
    if (!deletable)
        QCOMPARE(removed.error(), GoodsTexts::InStock);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_Anbar").toInt(), deletable ? 0 : 1);
}

void CatalogueTest::groups()
{
    AppFixture app(currentBackend());
    GoodsGroups groups(app.db());
    // Added out of order, so the sorted list below cannot come from the order of writing.
    for (const char *name : {"ياقوت", "پوشاک", "بهداشتي", "چاي", "جو", "ژله", "زرشک", "کاغذ", "گوشت", "آجيل"})
        QVERIFY(groups.add(name).ok());
    // The order of the Persian alphabet. Sorted by character code, the letters پ, چ, ژ, ک and گ
    // would all come after ي, since Unicode places them behind the basic Arabic letters.
    QCOMPARE(groups.find(),
             (QStringList{"آجيل", "بهداشتي", "پوشاک", "جو", "چاي", "زرشک", "ژله", "کاغذ", "گوشت", "ياقوت"}));
    // The blanks are dropped before the name is compared, so this is the group already there;
    // blanks alone count as no name.
    QCOMPARE(groups.add("  چاي ").error(), GoodsTexts::GroupUsed);
    QCOMPARE(groups.add("   ").error(), GoodsTexts::GroupMissing);
    // 51 letters are one more than a group's name may have.
    QCOMPARE(groups.add(QString(51, QChar(0x0628))).error(), GoodsTexts::GroupTooLong);
    QCOMPARE(groups.find("چ"), QStringList{"چاي"});
    QCOMPARE(groups.find(QStringLiteral("چای")), QStringList{"چاي"}); // either yeh

    // Goods refer to their group by its name, not by a number. While one item carries the name,
    // the group cannot be removed.
    app.exec("INSERT INTO Data_Anbar (R, Code, Name, GroupK) VALUES (1, 1, 'چاي سبز', 'چاي')");
    QCOMPARE(groups.remove("چاي").error(), GoodsTexts::GroupInUse);
    // The name to remove is trimmed as well, and this group has no goods.
    QVERIFY(groups.remove(" جو ").ok());
    QVERIFY(!groups.find().contains("جو"));
}

void CatalogueTest::strayCodesAreNotStored_data()
{
    QTest::addColumn<QString>("store");
    for (const char *store : {"group", "customer", "seller"})
        QTest::newRow(store) << QString(store);
}

// A byte-order mark before a name and a lone surrogate half are taken out of it (and of
// a party's other fields) before it is stored, as they are from goods names.
void CatalogueTest::strayCodesAreNotStored()
{
    QFETCH(QString, store);
    AppFixture app(currentBackend());
    // Builds the text from UTF-16 units, because a lone surrogate half cannot be written in a
    // plain narrow string.
    const auto typed = [](const char16_t *text) { return QStringView(text).toString(); };
    if (store == "group") {
        GoodsGroups groups(app.db());
        QVERIFY(groups.add(typed(u"\xFEFFچاي\xDE00")).ok());
        QCOMPARE(groups.find(), QStringList{"چاي"});
        // Typed with the other yeh and still the same group, so the comparison folds spellings and
        // not only blanks.
        QCOMPARE(groups.add(QStringLiteral("چاي")).error(), GoodsTexts::GroupUsed);
        return;
    }
    Parties parties(app.db(), store == "customer" ? PartyKind::Customer : PartyKind::Seller);
    // Starts with key and code, both 0 because add() gives them. The strays sit at the beginning,
    // in the middle and at the end of different fields, so cleaning only the edges or only the
    // name would not do.
    const Party pasted{0,         0,         typed(u"\xFEFFعلي"),  typed(u"رضا\xD83Dيي"), typed(u"0912\xDE00"),
                       QString(), QString(), typed(u"\xFEFFتهران")};
    QVERIFY(parties.add(pasted).ok());
    const Party added = *parties.byKey(1);
    QCOMPARE(added.name, QStringLiteral("علي"));
    QCOMPARE(added.family, QStringLiteral("رضايي"));
    QCOMPARE(added.mobile, QStringLiteral("0912"));
    QCOMPARE(added.address, QStringLiteral("تهران"));
    // The search with clean text finds the party, so what it compares has been cleaned too and not
    // just the fields read back.
    QCOMPARE(codesOf(parties.findByNameAndFamily("علي", "رضايي")), QList<qint64>{1});
    // The other fields still carry their strays, so the change cleans its input in the same way as
    // the add.
    Party changed = pasted;
    changed.name = typed(u"\xFEFFحسن");
    QVERIFY(parties.change(1, changed).ok());
    QCOMPARE(parties.byKey(1)->name, QStringLiteral("حسن"));
    // With the mark taken out the name is empty, and the party is refused. Blanks are treated
    // otherwise: nextPartyCode shows that a name of one blank is taken.
    QCOMPARE(parties.add(Party{0, 0, typed(u"\xFEFF"), QStringLiteral("x"), {}, {}, {}, {}}).error(),
             PartyTexts::Incomplete);
}

void CatalogueTest::nextPartyCode()
{
    AppFixture app(currentBackend());
    Parties customers(app.db(), PartyKind::Customer);
    Parties sellers(app.db(), PartyKind::Seller);
    // add() returns the code it gave, which runs from 1 to 7 here.
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(customers.add(person("نام", QStringLiteral("فاميلي %1").arg(i))).value(), i);
    QCOMPARE(sellers.nextCode(), 1); // counted apart from customers
    // A gap is not filled: with 3 gone the next code is still 8.
    QVERIFY(customers.remove(3).ok());
    QCOMPARE(customers.nextCode(), 8);
    // Here 6 is the highest code left, and highest plus one would give 7 again. The next code has
    // to come from a record of the codes given out, not from the table of customers.
    QVERIFY(customers.remove(7).ok());
    QCOMPARE(customers.nextCode(), 8); // the highest deleted: its code is not given again
    QCOMPARE(customers.add(person("", "فاميلي")).error(), PartyTexts::Incomplete);
    QCOMPARE(customers.add(person("نام", "")).error(), PartyTexts::Incomplete);
    QVERIFY(customers.add(person(" ", " ")).ok()); // blanks pass, as typed
}

void CatalogueTest::partyAddIsWholeOrNothing_data()
{
    // 0 makes the failing add the very first one, when no code has been given out; 2 makes it
    // follow two that succeeded, whose count must survive the rollback.
    QTest::addColumn<int>("earlier");
    // The write that fails, counted from 0: the party's row comes first, the record of its code
    // second.
    QTest::addColumn<int>("failAt");
    for (const int earlier : {0, 2}) {
        QTest::addRow("party row, after %d", earlier) << earlier << 0;
        QTest::addRow("issued-code record, after %d", earlier) << earlier << 1;
    }
}

// A party written without its code recorded as given out (or the other way round) would
// let a later add give the same code again.
void CatalogueTest::partyAddIsWholeOrNothing()
{
    QFETCH(int, earlier);
    QFETCH(int, failAt);
    AppFixture app(currentBackend());
    Parties customers(app.db(), PartyKind::Customer);
    for (int i = 0; i < earlier; ++i)
        QVERIFY(customers.add(person("نام", "فاميلي")).ok());
    // Applies to the next add only; the earlier ones above were made before it was set.
    customers.failAtStatement(failAt);
    const Outcome<qint64> failedAdd = customers.add(person("علي", "رضايي"));
    QVERIFY(!failedAdd.ok());
    // A write that broke is reported as Failed, apart from a refusal such as missing names, so a
    // caller can tell the two.
    QCOMPARE(failedAdd.problem(), Problem::Failed);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_cust").toInt(), earlier);
    // The code of the failed add is still free: 1 after no earlier party, 3 after two. The add
    // below then gets exactly that code.
    QCOMPARE(customers.nextCode(), earlier + 1);
    QCOMPARE(customers.add(person("علي", "رضايي")).value(), earlier + 1); // the failure was for one add only
    QCOMPARE(customers.nextCode(), earlier + 2);
}

void CatalogueTest::partyCodesAreNeverGivenTwice_data()
{
    QTest::addColumn<int>("kind");
    // True for books in which the parties exist but the table of issued codes does not.
    QTest::addColumn<bool>("fromOlderFile");
    for (const PartyKind kind : {PartyKind::Customer, PartyKind::Seller}) {
        const char *who = kind == PartyKind::Customer ? "customers" : "sellers";
        QTest::addRow("%s added here", who) << int(kind) << false;
        QTest::addRow("%s of a file from before the code record", who) << int(kind) << true;
    }
}

// Invoices name their party by code alone: a new party that took the code of a deleted
// one would take over the deleted one's invoices.
void CatalogueTest::partyCodesAreNeverGivenTwice()
{
    QFETCH(int, kind);
    QFETCH(bool, fromOlderFile);
    AppFixture app(currentBackend());
    Parties parties(app.db(), PartyKind(kind));
    // The other kind of party, used at the end to show that the two counts do not touch each
    // other.
    Parties others(app.db(), PartyKind(kind) == PartyKind::Customer ? PartyKind::Seller : PartyKind::Customer);
    if (fromOlderFile) {
        // Recreates such a file: the table of issued codes is dropped, and the seven parties are
        // inserted by SQL because add() would need that table.
        app.exec("DROP TABLE IF EXISTS IssuedCodes");
        for (int code = 1; code <= 7; ++code)
            app.exec(QStringLiteral("INSERT INTO %1 (R, Code, Name, Family) VALUES (%2, %2, 'نام', 'فاميلي')")
                         .arg(parties.table())
                         .arg(code));
        // The upgrade has to create the record and start it from the highest code found, which is
        // 7. It runs at each opening, so a second run must not fail or count further.
        QVERIFY(app.database.upgradeSchema().ok);
        QVERIFY(app.database.upgradeSchema().ok); // a second opening changes nothing
    } else {
        for (int code = 1; code <= 7; ++code)
            QCOMPARE(parties.add(person("نام", "فاميلي")).value(), code);
    }
    // A sale or purchase of party 7, settled, so nothing holds the deletion back.
    app.exec(QStringLiteral("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem) VALUES (1, 1, %1, 7, 0)")
                 .arg(PartyKind(kind) == PartyKind::Customer ? 3 : 1));
    // With 7 and 6 deleted the highest code left is 5. Counted from the table, the next would be
    // 6, and the new party would inherit the invoices of the old 6; it has to be 8.
    QVERIFY(parties.remove(7).ok());
    QVERIFY(parties.remove(6).ok());
    QCOMPARE(parties.nextCode(), 8);
    QCOMPARE(parties.add(person("تازه", "وارد")).value(), 8);
    QCOMPARE(parties.nextCode(), 9);
    // No party of the other kind was added, so its first code is still 1.
    QCOMPARE(others.nextCode(), 1); // the other table keeps its own count
}

void CatalogueTest::partySearches_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<qint64>>("listed");
    // Codes are matched by their first digits, as for goods: 1 finds 1, 10, 11 and 12, and not 2
    // or 3.
    QTest::newRow("code 1") << "1"
                            << ""
                            << "" << QList<qint64>{1, 10, 11, 12};
    QTest::newRow("code empty: everyone") << ""
                                          << ""
                                          << "" << QList<qint64>{1, 2, 3, 10, 11, 12};
    QTest::newRow("name") << ""
                          << "علي"
                          << "" << QList<qint64>{1, 2, 10};
    QTest::newRow("name with Persian yeh") << "" << QStringLiteral("علی") << "" << QList<qint64>{1, 2, 10};
    // Both texts must match from their beginning. Three people share the name, and only 1 and 10
    // have a family that begins this way.
    QTest::newRow("name and family") << ""
                                     << "علي"
                                     << "رض" << QList<qint64>{1, 10};
    // With the name left empty the family alone decides: 2 and 3 have different families with the
    // same beginning.
    QTest::newRow("family alone") << ""
                                  << ""
                                  << "کريم" << QList<qint64>{2, 3};
    // Finds O'Neil as code 11. The row after it types the apostrophe alone, which begins no name,
    // so it must neither break the statement nor match in the middle of one.
    QTest::newRow("apostrophe") << ""
                                << "O'"
                                << "" << QList<qint64>{11};
    QTest::newRow("apostrophe alone") << ""
                                      << "'"
                                      << "" << QList<qint64>{};
}

void CatalogueTest::partySearches()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(QList<qint64>, listed);
    AppFixture app(currentBackend());
    Parties customers(app.db(), PartyKind::Customer);
    // The codes follow the order of this list, from 1 for the first to 12 for the last, so its
    // order is part of what the rows expect.
    const QList<std::pair<const char *, const char *>> people{
        {"علي", "رضايي"},  {"علي", "کريمي"}, {"حسن", "کريم"},   {"مريم", "احمدي"}, {"زهرا", "نوري"},  {"سارا", "اميني"},
        {"مينا", "صادقي"}, {"رضا", "شريفي"}, {"نرگس", "موسوي"}, {"علي", "رضواني"}, {"O'Neil", "Pat"}, {"مهدي", "يزدي"}};
    for (const auto &[given, familyName] : people)
        QVERIFY(customers.add(person(given, familyName)).ok());
    // Leaves 1, 2, 3, 10, 11 and 12, which gives codes of one and two digits with the same
    // beginning.
    app.exec("DELETE FROM Data_cust WHERE Code BETWEEN 4 AND 9");
    // Picks the call by the boxes that are filled: a code, or nothing at all, goes to findByCode,
    // a name alone to findByName, and anything with a family to findByNameAndFamily, which then
    // has to accept an empty name.
    const QList<qint64> found = !code.isEmpty() || (name.isEmpty() && family.isEmpty())
                                    ? codesOf(customers.findByCode(code))
                                : family.isEmpty() ? codesOf(customers.findByName(name))
                                                   : codesOf(customers.findByNameAndFamily(name, family));
    QCOMPARE(found, listed);
}

void CatalogueTest::partyDeletionFollowsItsOwnInvoices()
{
    AppFixture app(currentBackend());
    Parties customers(app.db(), PartyKind::Customer);
    Parties sellers(app.db(), PartyKind::Seller);
    QVERIFY(customers.add(person("علي", "رضايي")).ok());
    QVERIFY(sellers.add(person("حسن", "کريمي")).ok());
    // An unsettled purchase of seller 1 and a settled sale of customer 1.
    app.exec("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem) VALUES (1, 1, 1, 1, 5000)");
    // Same R, code and party number as the purchase above; only Type tells the two apart. It is
    // settled, so it does not hold customer 1 back.
    app.exec("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem) VALUES (1, 1, 3, 1, 0)");
    // A rest of 5000 on a purchase blocks the seller.
    QCOMPARE(sellers.remove(1).error(), PartyTexts::NotSettled);
    // Type 4 belongs to customers as type 3 does, so its rest of 300 blocks customer 1 although
    // the sale is settled.
    app.exec("INSERT INTO Data_FactKh1 (R, Code, Type, CodeF, Rem) VALUES (2, 2, 4, 1, 300)");
    QCOMPARE(customers.remove(1).error(), PartyTexts::NotSettled);
    // Settles the customer's last open invoice; the seller's 5000 stays open on purpose.
    app.exec("UPDATE Data_FactKh1 SET Rem = 0 WHERE Type = 4");
    QVERIFY(customers.remove(1).ok()); // the seller's purchase of the same code does not block
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_cust").toInt(), 0);
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_FactKh1").toInt(), 3); // invoices stay
}

void CatalogueTest::partyChangeKeepsCode()
{
    AppFixture app(currentBackend());
    Parties sellers(app.db(), PartyKind::Seller);
    QVERIFY(sellers.add({0, 0, "حسن", "کريمي", "0912", "021", "6037", "تهران"}).ok());
    // The party to change is found by the key in the first argument. The zeros in the record are
    // not written, as the code read back below is still 1.
    QVERIFY(sellers.change(1, {0, 0, "حسين", "کريمي", "0935", "", "", "کرج"}).ok());
    const Party changed = *sellers.byKey(1);
    QCOMPARE(changed.code, 1);
    QCOMPARE(changed.name, QStringLiteral("حسين"));
    QCOMPARE(changed.address, QStringLiteral("کرج"));
    // A key that no longer exists is no error: the call succeeds, and the count below shows that
    // it has not added a row either.
    QVERIFY(sellers.change(99, person("x", "y")).ok()); // gone meanwhile: nothing written
    QCOMPARE(scalar(app.db(), "SELECT COUNT(*) FROM Data_Person").toInt(), 1);
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
