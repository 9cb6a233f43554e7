// Goods and parties taken in from a spreadsheet: the mapping guessed from titles, the dry
// run's verdict on each row, the commit whole or not at all with the opening stock bought
// in, and lists written out and read back into a new year.
#include "imports/SheetImport.h"
#include "sheets/CsvSheet.h"
#include "sheets/SheetWriter.h"
#include "support/SaleScene.h"
#include "tax/TaxIdentities.h"

#include "values/Amount.h"
#include "values/TaxIdentity.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

using Remembered = QHash<QString, QString>;

namespace {

// The rows in the tests follow this order: group, code, name, barcode, purchase price, sale price,
// opening stock, minimum, goods identity, unit, exemption, rate. Many stop after the minimum, and
// the missing cells count as blank. The line break at the end makes the first goods row 2.
const QString kGoodsTitles = QStringLiteral("گروه,کد,نام کالا,بارکد,قيمت خريد,قيمت فروش,موجودي اول دوره,حداقل موجودي,"
                                            "شناسه کالا,واحد,معاف از ماليات,نرخ ماليات\n");
// The order for parties: name, family, mobile, telephone, bank number, address, kind of person,
// national code, economic code, postal code.
const QString kPartyTitles =
    QStringLiteral("نام,فاميلي,همراه,تلفن,شماره بانکي,آدرس,نوع شخص,کد ملي,کد اقتصادي,کد پستي\n");

SheetTable tableOf(const QString &csv)
{
    const Outcome<SheetTable> read = readCsv(csv.toUtf8());
    // Unreadable CSV is a mistake in the test's own text, so the whole program is stopped instead
    // of going on with no table.
    if (!read)
        qFatal("test CSV not read: %s", qPrintable(read.error()));
    return read.value();
}

ImportPlan planOf(const QSqlDatabase &db, ImportTarget target, const SheetTable &table, ImportOptions options)
{
    // The titles are searched for, since a written list has a line above them. If the index is out
    // of range, value() gives an empty row, and the mapping is guessed from no titles instead of
    // reading past the list.
    const ColumnMapping mapping = guessMapping(target, table.rows.value(headerRowIndex(table, target)).cells);
    // The run as a whole is refused in a different way from a row: a refused row is an entry in
    // the plan, while a failed run gives no plan and stops the program.
    const Outcome<ImportPlan> plan = SheetImport(db).dryRun(target, table, mapping, options);
    if (!plan)
        qFatal("dry run refused: %s", qPrintable(plan.error()));
    return plan.value();
}

// "row:outcome:reason", one a row.
QStringList verdicts(const ImportPlan &plan)
{
    // The row's number is its place in the file, where the titles are row 1. Without a reason the
    // text ends in a colon, as in "2:افزوده:".
    QStringList rows;
    for (const ImportRowOutcome &row : plan.rows)
        rows << QStringLiteral("%1:%2:%3").arg(row.row).arg(actionCaption(row.action), row.reason);
    return rows;
}

ImportOptions defaultOptions()
{
    // The group is one the sale scene already has. It serves rows whose group cell is blank, so
    // these pass even when new groups may not be made.
    ImportOptions options;
    options.date = QStringLiteral("1405/01/01");
    options.defaultGroup = QStringLiteral("نوشت افزار");
    return options;
}

// Every goods as "code|name|group|sale price|purchase price|stock|barcode|minimum", in code order.
QStringList goodsOf(const QSqlDatabase &db)
{
    // A goods without a minimum shows "-", which keeps it apart from one with a minimum of 0. Tax
    // fields are compared by taxOf() instead.
    QStringList goods;
    for (const GoodsItem &item : GoodsRows(db).all())
        goods << QStringList{QString::number(item.code),
                             item.name,
                             item.group,
                             QString::number(item.price),
                             QString::number(item.purchasePrice),
                             item.stock.toText(),
                             item.barcode,
                             item.minStock ? item.minStock->toText() : QStringLiteral("-")}
                     .join(QLatin1Char('|'));
    return goods;
}

QStringList partiesOf(const QSqlDatabase &db, PartyKind kind)
{
    // The party's code is left out, so two databases compare equal even if they number the same
    // people differently.
    QStringList parties;
    QSqlQuery all = PartyRows(db, kind).all();
    while (all.next()) {
        const Party party = PartyRows::partyFromRow(all);
        parties << QStringList{party.name, party.family, party.mobile, party.telephone, party.bank, party.address}.join(
            QLatin1Char('|'));
    }
    return parties;
}

// Every goods' and party's tax identities as "name|…", in code order.
QStringList taxOf(const QSqlDatabase &db)
{
    QStringList rows;
    QStringList names;
    for (const GoodsItem &item : GoodsRows(db).all())
        names << item.name;
    // The names are collected first so that the tax rows come in one call. A name without a row is
    // missing from the hash, and value() then gives an empty row, so it shows as blanks.
    const QHash<QString, GoodsTaxRow> goods = TaxRows(db).goods(names);
    for (const QString &name : std::as_const(names)) {
        const GoodsTaxRow tax = goods.value(name);
        rows << QStringList{name, tax.goodsId, tax.unit, QString::number(tax.vatExempt),
                            tax.vatPercent ? tax.vatPercent->toText() : QStringLiteral("-")}
                    .join(QLatin1Char('|'));
    }
    QSqlQuery all = PartyRows(db, PartyKind::Seller).all();
    while (all.next()) {
        const Party party = PartyRows::partyFromRow(all);
        // The false goes with sellers, as in saveParty() below. A seller without a tax row reads
        // the same as one whose row is empty.
        const PartyTaxRow tax = TaxRows(db).party(false, party.code).value_or(PartyTaxRow{});
        rows << QStringList{party.name, QString::number(tax.kind), tax.nationalId, tax.economicCode, tax.postalCode}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class SheetImportTest : public QObject {
    Q_OBJECT
private slots:
    // QTest's global data: each test function runs once for every row added here, and those with
    // their own _data run for every pairing of the two.
    void initTestCase_data() { addBackendRows(); }
    void titlesAreGuessedInEitherLanguage_data();
    void titlesAreGuessedInEitherLanguage();
    void dryRunSaysWhatEachRowWouldDo_data();
    void dryRunSaysWhatEachRowWouldDo();
    void dryRunWritesNothing();
    void openingStockComesAsOpeningPurchases();
    void aFailureHalfwayLeavesTheBooksAsTheyWere();
    void anotherProgramsWorkbookTakenIn();
    void listsWrittenOutReadBackIntoANewYear_data();
    void listsWrittenOutReadBackIntoANewYear();
};

void SheetImportTest::titlesAreGuessedInEitherLanguage_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Remembered>("remembered");
    QTest::addColumn<QStringList>("fields"); // the field of each title, "-" for none
    QTest::newRow("Persian, either yeh and kaf")
        << int(ImportTarget::Goods)
        << QStringList{"كد كالا", "نام کالا", "قیمت فروش (ریال)", "قيمت خريد", "موجودی", "بارکد", "گروه"}
        << Remembered{} << QStringList{"code", "name", "sale", "purchase", "stock", "barcode", "group"};
    // Nothing matches "Notes", so it stays without a field instead of being forced into one.
    QTest::newRow("English") << int(ImportTarget::Goods)
                             << QStringList{"SKU", "Item Name", "Price", "Cost", "Qty", "EAN", "Category", "Notes"}
                             << Remembered{}
                             << QStringList{"code", "name", "sale", "purchase", "stock", "barcode", "group", "-"};
    // The first title contains the whole of the second, so a search for the word inside titles
    // could give the stock field to the minimum column.
    QTest::newRow("exact before contained") << int(ImportTarget::Goods) << QStringList{"حداقل موجودي", "موجودي"}
                                            << Remembered{} << QStringList{"minimum", "stock"};
    // Both first titles mean the name. The left one takes it and the other gets no field, so two
    // columns never feed one value.
    QTest::newRow("each field once") << int(ImportTarget::Goods) << QStringList{"نام", "نام کالا", "قيمت"}
                                     << Remembered{} << QStringList{"name", "-", "sale"};
    // The title says nothing by itself; the field comes from the remembered entry. That was keyed
    // with an ASCII 3 and is found by a Persian ۳, so headerKey() has to bring digits to one form.
    QTest::newRow("remembered first") << int(ImportTarget::Goods) << QStringList{"ستون ۳", "نام"}
                                      << Remembered{{headerKey("ستون 3"), "sale"}} << QStringList{"sale", "name"};
    QTest::newRow("parties") << int(ImportTarget::Customers)
                             << QStringList{"First name", "Last Name", "موبایل", "تلفن تماس", "نشانی", "کد"}
                             << Remembered{} << QStringList{"name", "family", "mobile", "telephone", "address", "-"};
    // The rate is taken by the fourth title, which leaves nothing for the bare "VAT" after it.
    QTest::newRow("goods' tax") << int(ImportTarget::Goods)
                                << QStringList{"شناسه كالا/خدمت", "Unit", "VAT exempt", "نرخ ارزش افزوده (%)", "VAT"}
                                << Remembered{} << QStringList{"goodsId", "unit", "vatExempt", "vatRate", "-"};
    QTest::newRow("parties' tax") << int(ImportTarget::Sellers)
                                  << QStringList{"حقيقي/حقوقي", "كد ملي", "Economic Code", "Postal code", "Zip"}
                                  << Remembered{}
                                  << QStringList{"taxKind", "nationalId", "economicCode", "postalCode", "-"};
}

void SheetImportTest::titlesAreGuessedInEitherLanguage()
{
    QFETCH(int, target);
    QFETCH(QStringList, titles);
    QFETCH(Remembered, remembered);
    QFETCH(QStringList, fields);
    const ColumnMapping mapping = guessMapping(ImportTarget(target), titles, remembered);
    QStringList found;
    for (int column = 0; column < titles.size(); ++column) {
        // The mapping goes from field to column, so this looks it up backwards. key() gives
        // Address when no field has the column, and the next line tells that default from a real
        // match: for parties, column 5 "کد" gives Address, but Address is mapped to column 4, so
        // the result is "-".
        const ImportField field = mapping.key(column, ImportField::Address);
        found << (mapping.value(field, -1) == column ? fieldKey(field) : QStringLiteral("-"));
    }
    QCOMPARE(found, fields);
    // What is remembered of it guesses the same again.
    QCOMPARE(guessMapping(ImportTarget(target), titles, mappingToRemember(titles, mapping)), mapping);
}

void SheetImportTest::dryRunSaysWhatEachRowWouldDo_data()
{
    // The scene: group "نوشت افزار" with 1 "دفتر", 2 "قلم", 3 "مداد"; customers "علي رضايي" and "مريم احمدي".
    QTest::addColumn<int>("target");
    // CSV lines without titles; the test puts the line of titles for the target in front, so the
    // verdicts count from row 2.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("match");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("makeGroups");
    QTest::addColumn<QStringList>("verdicts");
    const int goods = int(ImportTarget::Goods);
    const int byCode = int(GoodsMatch::ByCode);
    const int byName = int(GoodsMatch::ByName);
    const int byBarcode = int(GoodsMatch::ByBarcode);
    // Fills in the goods target, so a case gives its rows, how goods are matched, whether existing
    // ones are updated and whether unknown groups are made.
    auto goodsRow = [](const char *name, const QString &rows, int match, bool update, bool makeGroups,
                       const QStringList &verdicts) {
        QTest::newRow(name) << int(ImportTarget::Goods) << rows << match << update << makeGroups << verdicts;
    };
    goodsRow("new goods", "نوشت افزار,10,خودکار,123,5000,8000,4,1", byCode, true, false, {"2:افزوده:"});
    // Persian digits, the Persian thousands separator, blanks, an Arabic-Indic count.
    goodsRow("digits of every script", " نوشت افزار ,۱۰, خودکار ,,۵٬۰۰۰,\"٨,٠٠٠\",٣٫٥,", byCode, true, false,
             {"2:افزوده:"});
    goodsRow("no name", "نوشت افزار,10,,,,8000,,", byCode, true, false, {"2:نپذيرفت:" + ImportTexts::NameMissing});
    goodsRow("price with rials' fraction", "نوشت افزار,10,خودکار,,,8000.5,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NotAmount.arg("قيمت فروش", "8000.5")});
    // Refused as no amount, with the text as it was typed, minus sign included.
    goodsRow("negative price", "نوشت افزار,10,خودکار,,,-8000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NotAmount.arg("قيمت فروش", "-8000")});
    // The bound lies below 3,000,000,000; the opening stock test further down takes in a price of
    // 2,100,000,000.
    goodsRow("price beyond the limit", "نوشت افزار,10,خودکار,,,3000000000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NotAmount.arg("قيمت فروش", "3000000000")});
    // Quantities go down to thousandths, so a fourth decimal is refused instead of being rounded.
    goodsRow("count of four decimals", "نوشت افزار,10,خودکار,,5000,8000,1.2345,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NotQuantity.arg("موجودي اول دوره", "1.2345")});
    goodsRow("minimum that is no number", "نوشت افزار,10,خودکار,,,8000,,دو", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NotQuantity.arg("حداقل موجودي", "دو")});
    goodsRow("code that is no number", "نوشت افزار,ده,خودکار,,,8000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::BadCode.arg("ده")});
    goodsRow("barcode with a letter", "نوشت افزار,10,خودکار,12a,,8000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::BadBarcode.arg("12a")});
    goodsRow("no sale price", "نوشت افزار,10,خودکار,,,,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::SalePriceMissing});
    // Opening stock is bought in, which needs a price to buy at. Without stock the purchase price
    // may be blank, as in several accepted rows here.
    goodsRow("stock without purchase price", "نوشت افزار,10,خودکار,,,8000,3,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::PurchasePriceMissing});
    // Price and count are each acceptable, but 2,000,000,000 × 2 = 4,000,000,000 is not.
    goodsRow("opening total beyond the limit", "نوشت افزار,10,خودکار,,2000000000,8000,2,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::OpeningTotalBeyond});
    // Matched by name, this is a new goods whose code 1 belongs to "دفتر". Matched by code, the
    // same row would be a change to goods 1, so the clash depends on the way of matching.
    goodsRow("code of another goods", "نوشت افزار,1,خودکار,,,8000,,", byName, true, false,
             {"2:نپذيرفت:" + ImportTexts::CodeTaken.arg(1).arg("دفتر")});
    // The reverse case: code 10 is free, so the row is a new goods, but its name is already in
    // use.
    goodsRow("name of another goods", "نوشت افزار,10,قلم,,,8000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::NameTaken.arg("قلم")});
    // The first row with the code keeps it and the later one is refused, naming row 2 as the
    // holder.
    goodsRow("code twice in the file", "نوشت افزار,10,خودکار,,,8000,,\nنوشت افزار,10,ماژيک,,,9000,,", byCode, true,
             false, {"2:افزوده:", "3:نپذيرفت:" + ImportTexts::DuplicateInFile.arg("کد", "10").arg(2)});
    // The second barcode is in Persian digits: values are compared after conversion, and the
    // message shows 55 in ASCII.
    goodsRow("barcode twice in the file", "نوشت افزار,,خودکار,55,,8000,,\nنوشت افزار,,ماژيک,۵۵,,9000,,", byCode, true,
             false, {"2:افزوده:", "3:نپذيرفت:" + ImportTexts::DuplicateInFile.arg("بارکد", "55").arg(2)});
    // One spelling uses the Arabic yeh and kaf, the other the Persian. They count as one name, and
    // the message quotes the refused row's own spelling.
    goodsRow("name twice, yeh and kaf apart", "نوشت افزار,,كيف,,,8000,,\nنوشت افزار,,کیف,,,9000,,", byCode, true, false,
             {"2:افزوده:", "3:نپذيرفت:" + ImportTexts::DuplicateInFile.arg("نام", "کیف").arg(2)});
    goodsRow("unknown group", "لوازم,10,خودکار,,,8000,,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::UnknownGroup.arg("لوازم")});
    // The group is reported as made on the first row that needs it; the second finds it already
    // planned and gives no reason.
    goodsRow("unknown group made", "لوازم,10,خودکار,,,8000,,\nلوازم,11,ماژيک,,,8000,,", byCode, true, true,
             {"2:افزوده:" + ImportTexts::GroupMade.arg("لوازم"), "3:افزوده:"});
    // The row is still an update: its price and name are taken, while the stock of 5 is left aside
    // with a remark, since existing stock changes through invoices.
    goodsRow("existing by code, updated", "نوشت افزار,1,دفتر سيمي,,,25000,5,", byCode, true, false,
             {"2:اصلاح:" + ImportTexts::StockNotForUpdate});
    goodsRow("existing by code, skipped", "نوشت افزار,1,دفتر سيمي,,,25000,,", byCode, false, false,
             {"2:رد شد:" + ImportTexts::Exists});
    goodsRow("existing by name", ",,مداد,,,35000,,", byName, true, false, {"2:اصلاح:"});
    // No goods has this barcode, so the row is new. Its group and code are blank and still no
    // reason to refuse it.
    goodsRow("not found by barcode is new", ",,خودکار,999,,8000,,", byBarcode, true, false, {"2:افزوده:"});
    // The identity is 13 digits long, here in Persian digits; the next case is one digit short.
    goodsRow("goods' tax", "نوشت افزار,10,خودکار,,,8000,,,۲۷۱۰۰۰۰۱۲۳۴۵۶,1627,بله,9", byCode, true, false,
             {"2:افزوده:"});
    goodsRow("goods identity of 12 digits", "نوشت افزار,10,خودکار,,,8000,,,271000012345,,,", byCode, true, false,
             {"2:نپذيرفت:" + TaxIdentityTexts::BadGoodsIdentity});
    goodsRow("exempt neither yes nor no", "نوشت افزار,10,خودکار,,,8000,,,,,شايد,", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::BadYesNo.arg("معاف از ماليات", "شايد")});
    goodsRow("rate beyond 100", "نوشت افزار,10,خودکار,,,8000,,,,,,120", byCode, true, false,
             {"2:نپذيرفت:" + ImportTexts::BadVatRate.arg("120")});
    // The first is a person with a 10-digit code in Persian digits. The second leaves the kind
    // blank, and an 11-digit identity, as companies have, is accepted without it.
    QTest::newRow("seller's tax") << int(
        ImportTarget::Sellers) << "حسن,نوري,,,,,حقيقي,۰۰۱۳۵۴۲۴۱۹,411111111111,1234567890\nشرکت,پارس,,,,,,14007650912,,"
                                  << byCode << true << false << QStringList{"2:افزوده:", "3:افزوده:"};
    // Differs from the accepted code in its last digit. The first nine, weighted 10 down to 2, sum
    // to 101; 101 mod 11 is 2, so the check digit must be 11 - 2 = 9 and not 8.
    QTest::newRow("national code's check digit")
        << int(ImportTarget::Sellers) << "حسن,نوري,,,,,حقيقي,0013542418,," << byCode << true << false
        << QStringList{"2:نپذيرفت:" + TaxIdentityTexts::BadNationalCode};
    // The code itself is valid for a person. It is refused because the kind given is a company, so
    // the kind decides which rule applies.
    QTest::newRow("company with a person's code")
        << int(ImportTarget::Sellers) << "شرکت,پارس,,,,,حقوقي,0013542419,," << byCode << true << false
        << QStringList{"2:نپذيرفت:" + TaxIdentityTexts::BadNationalId};
    // Without a kind the length has to tell, and 9 digits fit neither a person's 10 nor a
    // company's 11.
    QTest::newRow("no kind, ID of 9 digits")
        << int(ImportTarget::Customers) << "سارا,کريمي,,,,,,001354241,," << byCode << true << false
        << QStringList{"2:نپذيرفت:" + TaxIdentityTexts::BadPersonOrCompanyId};
    QTest::newRow("unknown kind") << int(ImportTarget::Customers) << "سارا,کريمي,,,,,گروه,,," << byCode << true << false
                                  << QStringList{"2:نپذيرفت:" + ImportTexts::BadTaxKind.arg("گروه")};
    QTest::newRow("economic code of 10 digits")
        << int(ImportTarget::Customers) << "سارا,کريمي,,,,,,,1234567890," << byCode << true << false
        << QStringList{"2:نپذيرفت:" + TaxIdentityTexts::BadEconomicCode};
    QTest::newRow("postal code of 5 digits")
        << int(ImportTarget::Customers) << "سارا,کريمي,,,,,,,,12345" << byCode << true << false
        << QStringList{"2:نپذيرفت:" + TaxIdentityTexts::BadPostalCode};
    // Typed with the Persian yeh, the first still finds the stored "علي رضايي" and is a change to
    // that customer, not a second one.
    QTest::newRow("customer, either yeh")
        << int(ImportTarget::Customers) << "علی,رضایی,09121234567,,,تهران\nسارا,کريمي,,,," << byCode << true << false
        << QStringList{"2:اصلاح:", "3:افزوده:"};
    QTest::newRow("customer skipped") << int(ImportTarget::Customers) << "مريم,احمدي,,,," << byCode << false << false
                                      << QStringList{"2:رد شد:" + ImportTexts::Exists};
    QTest::newRow("customer without family") << int(ImportTarget::Customers) << "سارا,,,,," << byCode << true << false
                                             << QStringList{"2:نپذيرفت:" + ImportTexts::FamilyMissing};
    // A party is recognised by name and family together, with both forms of yeh taken as one.
    QTest::newRow("seller twice")
        << int(ImportTarget::Sellers) << "حسن,نوري,,,,\nحسن,نوری,,,," << byCode << true << false
        << QStringList{"2:افزوده:", "3:نپذيرفت:" + ImportTexts::DuplicateInFile.arg("نام", "حسن نوری").arg(2)};
    // 300 characters against a limit of 255: refused with the column's title and the limit, not
    // cut short.
    QTest::newRow("address too long") << int(ImportTarget::Sellers) << "حسن,نوري,,,," + QString(300, 'x') << byCode
                                      << true << false
                                      << QStringList{"2:نپذيرفت:" + ImportTexts::TooLong.arg("آدرس").arg(255)};
    Q_UNUSED(goods);
}

void SheetImportTest::dryRunSaysWhatEachRowWouldDo()
{
    QFETCH(int, target);
    QFETCH(QString, rows);
    QFETCH(int, match);
    QFETCH(bool, update);
    QFETCH(bool, makeGroups);
    QFETCH(QStringList, verdicts);
    // A new scene for each case, so codes and names taken in one cannot clash with those in the
    // next.
    SaleScene scene(currentBackend());
    ImportOptions options = defaultOptions();
    options.match = GoodsMatch(match);
    options.updateExisting = update;
    options.makeGroups = makeGroups;
    const QString titles = ImportTarget(target) == ImportTarget::Goods ? kGoodsTitles : kPartyTitles;
    const ImportPlan plan = planOf(scene.db(), ImportTarget(target), tableOf(titles + rows), options);
    // The leading :: is needed because the fetched list of the same name hides the function.
    QCOMPARE(::verdicts(plan), verdicts);
}

void SheetImportTest::dryRunWritesNothing()
{
    SaleScene scene(currentBackend());
    const QStringList before = goodsOf(scene.db());
    ImportOptions options = defaultOptions();
    options.makeGroups = true;
    const ImportPlan plan =
        planOf(scene.db(), ImportTarget::Goods,
               tableOf(kGoodsTitles + "لوازم,10,خودکار,,5000,8000,4,\nنوشت افزار,1,دفتر,,,1,,"), options);
    // Makes sure the plan does hold work: a new goods with a new group and stock to buy in, and a
    // price change. Without these two checks the comparisons below would also pass for an empty
    // plan.
    QCOMPARE(plan.count(ImportAction::Added), 1);
    QCOMPARE(plan.count(ImportAction::Updated), 1);
    QCOMPARE(goodsOf(scene.db()), before);
    QCOMPARE(GoodsGroups(scene.db()).find(), QStringList{"نوشت افزار"});
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
}

void SheetImportTest::openingStockComesAsOpeningPurchases()
{
    // 120 goods with stock: more lines than one invoice holds; two of them worth more than
    // one invoice's total may reach.
    SaleScene scene(currentBackend());
    // Together these two cost 3,500,000,000, more than one invoice may reach, so they have to go
    // into different purchases.
    QString rows = "لوازم,,کيف بزرگ,,2000000000,2100000000,1,\nلوازم,,کيف کوچک,,1500000000,1600000000,1,\n";
    // Each costs 1000 × 2.5 = 2,500. The barcodes run from 7000, so item 7 checked below has 7007.
    for (int item = 0; item < 118; ++item)
        rows += QStringLiteral("لوازم,,کالاي %1,%2,1000,1500,2.5,1\n").arg(item).arg(7000 + item);
    rows += "نوشت افزار,1,دفتر,,,21000,,\n";
    ImportOptions options = defaultOptions();
    options.makeGroups = true;
    const ImportPlan plan = planOf(scene.db(), ImportTarget::Goods, tableOf(kGoodsTitles + rows), options);
    QCOMPARE(plan.count(ImportAction::Added), 120);
    const Status done = SheetImport(scene.db()).commit(plan, options);
    QVERIFY2(done.ok(), qPrintable(done.error()));

    // The existing goods took its price and kept its stock; the new ones their stock by purchases only.
    QCOMPARE(scene.stockOf("دفتر"), QString("10"));
    QCOMPARE(scene.value("SELECT Price FROM Data_Anbar WHERE Code = 1").toLongLong(), 21000);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_Anbar").toInt(), 123);
    QCOMPARE(scene.stockOf("کالاي 7"), QString("2.5"));
    QCOMPARE(scene.value("SELECT PKH FROM Data_Anbar WHERE Name = 'کالاي 7'").toLongLong(), 1000);
    QCOMPARE(scene.value("SELECT Price FROM Data_Anbar WHERE Name = 'کالاي 7'").toLongLong(), 1500);
    QCOMPARE(scene.value("SELECT Barcode FROM Data_Anbar WHERE Name = 'کالاي 7'").toString(), QString("7007"));
    QCOMPARE(scene.value("SELECT GroupK FROM Data_Anbar WHERE Name = 'کالاي 7'").toString(), QString("لوازم"));
    // Three purchases: the dearest goods alone (the next would pass the limit), then the
    // other dear one with 97 more (an invoice's 98 lines), then the last 21.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = 1").toInt(), 3);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = 1 AND Rem <> 0").toInt(), 0);
    // This is the first purchase. The second comes to 1,500,000,000 + 97 × 2,500 = 1,500,242,500
    // and the third to 21 × 2,500 = 52,500.
    QCOMPARE(scene.value("SELECT MAX(SumP) FROM Data_FactKh1 WHERE Type = 1").toLongLong(), 2000000000);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh2 WHERE Type = 1 AND N1 <> ''").toInt(), 120);
    // Each new goods' stock is the count of its lines.
    QCOMPARE(scene
                 .value("SELECT COUNT(*) FROM Data_Anbar a WHERE a.Code > 3 AND ABS(a.NumberK - (SELECT "
                        "SUM(CAST(l.N4 AS DOUBLE PRECISION)) FROM Data_FactKh2 l WHERE l.Type = 1 AND l.N1 = a.Name)) "
                        "< 0.0001")
                 .toInt(),
             120);
}

void SheetImportTest::aFailureHalfwayLeavesTheBooksAsTheyWere()
{
    SaleScene scene(currentBackend());
    ImportOptions options = defaultOptions();
    options.makeGroups = true;
    // The row that will fail stands last, so by then a new group, a new goods and a price change
    // come before it and have to be undone.
    const ImportPlan plan = planOf(scene.db(), ImportTarget::Goods,
                                   tableOf(kGoodsTitles
                                           + "لوازم,10,خودکار,,5000,8000,4,\n"
                                             "نوشت افزار,1,دفتر سيمي,,,25000,,\n"
                                             "لوازم,11,ماژيک,,5000,8000,4,\n"),
                                   options);
    // Between the dry run and the commit another till took the last row's name.
    QVERIFY(scene.goods.add("12", "ماژيک", "9,000", "نوشت افزار"));
    // Taken after the other till's goods was added, because that goods must survive when the
    // import is undone.
    const QStringList before = goodsOf(scene.db());
    const Status done = SheetImport(scene.db()).commit(plan, options);
    QVERIFY(!done.ok());
    // The error begins with the goods that stopped the import, so the user can find the row.
    QVERIFY2(done.error().startsWith("ماژيک: "), qPrintable(done.error()));
    QCOMPARE(goodsOf(scene.db()), before);
    QCOMPARE(GoodsGroups(scene.db()).find(), QStringList{"نوشت افزار"});
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 0);
}

void SheetImportTest::anotherProgramsWorkbookTakenIn()
{
    // Written by openpyxl: titles with Arabic kaf and yeh, Persian and Arabic-Indic digits in
    // texts, numbers as numbers, a formula and a date cell among the goods.
    QTemporaryDir dir;
    const QString path = dir.filePath("other.xlsx");
    // Cost is column E, so the formula sits in the purchase price of goods 21. Goods 22 has a date
    // where its sale price belongs.
    const QString script =
        QStringLiteral("import sys, datetime, openpyxl\n"
                       "wb = openpyxl.Workbook(); ws = wb.active\n"
                       "ws.append(['Item Code', 'نام كالا', 'گروه كالا', 'قيمت فروش (ريال)', 'Cost', 'موجودي'])\n"
                       "ws.append(['۲۰', 'دفتر كاغذي', 'نوشت افزار', '۲۵٬۰۰۰', 18000, '٣٫٥'])\n"
                       "ws.append([21, 'قلم  آبي ', 'نوشت افزار', 12000.0, '=E2/2', 2])\n"
                       "ws.append([22, 'پاكن', 'نوشت افزار', datetime.date(2024, 3, 20), 100, None])\n"
                       "wb.save(sys.argv[1])\n");
    QProcess python;
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", script, path});
    // Skipped when the workbook cannot be made; a missing module says nothing about the import.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        QSKIP("Python's openpyxl (python3-openpyxl) is not installed");
    SaleScene scene(currentBackend());
    const Outcome<SheetTable> read = readSheetFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const ImportPlan plan = planOf(scene.db(), ImportTarget::Goods, read.value(), defaultOptions());
    // The formula keeps no value in openpyxl's file: its goods has stock but no purchase price.
    QCOMPARE(verdicts(plan), (QStringList{"2:افزوده:", "3:نپذيرفت:" + ImportTexts::PurchasePriceMissing,
                                          "4:نپذيرفت:" + ImportTexts::NotAmount.arg("قيمت فروش", "2024-03-20")}));
    // A plan with refused rows can still be committed: those rows are passed over and the accepted
    // one goes in.
    const Status done = SheetImport(scene.db()).commit(plan, defaultOptions());
    QVERIFY2(done.ok(), qPrintable(done.error()));
    // Code 20 comes after the scene's 1 to 3, so it is last. The Persian and Arabic-Indic digits
    // have become plain numbers, and "-" stands for the minimum the file does not have.
    QCOMPARE(goodsOf(scene.db()).last(), QString("20|دفتر كاغذي|نوشت افزار|25000|18000|3.5||-"));
}

void SheetImportTest::listsWrittenOutReadBackIntoANewYear_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("XLSX") << "list.xlsx";
    QTest::newRow("CSV") << "list.csv";
}

void SheetImportTest::listsWrittenOutReadBackIntoANewYear()
{
    QFETCH(QString, fileName);
    SaleScene scene(currentBackend());
    // Gives one goods a long barcode and a fractional minimum, values that would suffer if they
    // were written as rounded numbers.
    QVERIFY(scene.goods.change(2, "قلم", "10,000", "6260000000012", "1.5"));
    Party seller;
    seller.name = "حسين";
    seller.family = "كاظمي";
    seller.mobile = "09121234567";
    seller.address = "تهران، خيابان ۱۲";
    const Outcome<qint64> sellerCode = Parties(scene.db(), PartyKind::Seller).add(seller);
    QVERIFY(sellerCode);
    TaxSettingsStore taxes(scene.db());
    // One goods has an identity, a unit and a rate, the next is exempt without a rate, and "دفتر"
    // is left with no tax data, so filled and blank cells both make the journey.
    QVERIFY(taxes.saveGoods("قلم", {"2710000123456", "1627", false, Quantity::parse("9")}));
    QVERIFY(taxes.saveGoods("مداد", {"", "", true, std::nullopt}));
    QVERIFY(taxes.saveParty(false, sellerCode.value(), {1, "0013542419", "411111111111", "1234567890"}));
    QTemporaryDir dir;

    // The goods as a list shows them (amounts grouped), with a title row above the titles.
    const QString goodsPath = dir.filePath("goods-" + fileName);
    {
        // The braces end the writer's life before the file is read back.
        std::unique_ptr<SheetWriter> writer = sheetWriterFor(goodsPath);
        // The stock column is the one marked for a sum, so this file gets a row of totals at its
        // end, which matters when it is read back.
        QVERIFY(writer->begin({"فروشگاه", "کالاها", ""}, {{"کد"},
                                                          {"نام کالا"},
                                                          {"گروه"},
                                                          {"بارکد"},
                                                          {"قيمت خريد"},
                                                          {"قيمت فروش"},
                                                          {"موجودي", true},
                                                          {"حداقل موجودي"},
                                                          {"شناسه کالا"},
                                                          {"واحد"},
                                                          {"معاف از ماليات"},
                                                          {"نرخ ماليات"}}));
        for (const GoodsItem &item : GoodsRows(scene.db()).all()) {
            const GoodsTaxRow tax = taxes.goods(item.name);
            // Values pass through their shown texts: grouped amounts become numbers, while a
            // 13-digit barcode remains a text. An absent minimum or rate is written as a blank,
            // which reads back as absent and not as 0.
            writer->writeRow({sheetValueOfText(QString::number(item.code)), sheetValueOfText(item.name),
                              sheetValueOfText(item.group), sheetValueOfText(item.barcode),
                              sheetValueOfText(amountText(item.purchasePrice)), sheetValueOfText(item.priceView),
                              sheetValueOfText(item.stock.toText()),
                              sheetValueOfText(item.minStock ? item.minStock->toText() : QString()),
                              sheetValueOfText(tax.goodsId), sheetValueOfText(tax.unit),
                              sheetValueOfText(tax.vatExempt ? "بله" : ""),
                              sheetValueOfText(tax.vatPercent ? tax.vatPercent->toText() : QString())});
        }
        QVERIFY(writer->finish().ok());
    }
    const QString partiesPath = dir.filePath("sellers-" + fileName);
    {
        // No column here asks for a sum, so the file has no row of totals.
        std::unique_ptr<SheetWriter> writer = sheetWriterFor(partiesPath);
        QVERIFY(writer->begin({"فروشگاه", "فروشنده", ""}, {{"نام"},
                                                           {"فاميلي"},
                                                           {"همراه"},
                                                           {"تلفن"},
                                                           {"شماره بانکي"},
                                                           {"آدرس"},
                                                           {"نوع شخص"},
                                                           {"کد ملي"},
                                                           {"کد اقتصادي"},
                                                           {"کد پستي"}}));
        QSqlQuery all = PartyRows(scene.db(), PartyKind::Seller).all();
        while (all.next()) {
            const Party party = PartyRows::partyFromRow(all);
            const PartyTaxRow tax = taxes.party(false, party.code).value_or(PartyTaxRow{});
            // Kind 2 is written as a company, 1 as a person and anything else as a blank. A mobile
            // number stays a text, which keeps its leading zero.
            writer->writeRow({sheetValueOfText(party.name), sheetValueOfText(party.family),
                              sheetValueOfText(party.mobile), sheetValueOfText(party.telephone),
                              sheetValueOfText(party.bank), sheetValueOfText(party.address),
                              sheetValueOfText(tax.kind == 2   ? "حقوقي"
                                               : tax.kind == 1 ? "حقيقي"
                                                               : ""),
                              sheetValueOfText(tax.nationalId), sheetValueOfText(tax.economicCode),
                              sheetValueOfText(tax.postalCode)});
        }
        QVERIFY(writer->finish().ok());
    }

    // The new year starts from the bare fixture, without the scene's goods or groups, so groups
    // must be allowed to be made or the goods would be refused.
    AppFixture newYear(currentBackend());
    ImportOptions options = defaultOptions();
    options.makeGroups = true;
    for (const auto &[path, target] :
         {std::pair{goodsPath, ImportTarget::Goods}, {partiesPath, ImportTarget::Sellers}}) {
        const Outcome<SheetTable> read = readSheetFile(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const ImportPlan plan = planOf(newYear.db(), target, read.value(), options);
        // A total is no goods, so that one row is refused; any other refusal, in either file,
        // would mean that something written could not be read back.
        QCOMPARE(plan.count(ImportAction::Refused), target == ImportTarget::Goods ? 1 : 0); // the totals row
        const Status done = SheetImport(newYear.db()).commit(plan, options);
        QVERIFY2(done.ok(), qPrintable(done.error()));
    }
    // Codes and stock are part of this comparison: codes come from the file, and the stock has to
    // come out the same although it was bought in anew.
    QCOMPARE(goodsOf(newYear.db()), goodsOf(scene.db()));
    // Parties are compared without their codes, since the file has no column for them.
    QCOMPARE(partiesOf(newYear.db(), PartyKind::Seller), partiesOf(scene.db(), PartyKind::Seller));
    QCOMPARE(taxOf(newYear.db()), taxOf(scene.db()));
}

QTEST_GUILESS_MAIN(SheetImportTest)
#include "tst_sheet_import.moc"
