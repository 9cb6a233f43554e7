// A sale at till speed: goods scanned (a barcode typed fast, then Enter) or their code
// typed into an empty goods name fill the line at once, and the sales register starts a
// sale at its goods and stores it as a cash sale with one key each.
#include "invoices/InvoiceEntry.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/InvoiceRegister.h"
#include "invoices/ui/LineGridView.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "values/NumericInput.h"
#include "widgets/ApplicationLook.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/ListGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

const QString Notebook = QStringLiteral("6260000000011"); // دفتر, 20,000
const QString Pen = QStringLiteral("6260000000028");      // قلم, 10,000
const QString Pencil = QStringLiteral("6260000000035");   // مداد, 30,000, stock 3

// The sale scene with barcodes on its three goods and a fourth goods, "پاك كن" (code 4,
// 5,000 rials, stock 20), that has none; the settings as given.
struct ScanScene : SaleScene {
    explicit ScanScene(const ShopSettings &settings = {})
    {
        for (const auto &[code, barcode] : QList<std::pair<int, QString>>{{1, Notebook}, {2, Pen}, {3, Pencil}})
            exec(QStringLiteral("UPDATE Data_Anbar SET Barcode = '%1' WHERE Code = %2").arg(barcode).arg(code));
        if (!goods.add(QStringLiteral("4"), QStringLiteral("پاك كن"), QStringLiteral("5,000"),
                       QStringLiteral("نوشت افزار")))
            throw std::runtime_error("eraser not added");
        exec(QStringLiteral("UPDATE Data_Anbar SET NumberK = 20, BNumberK = 20, PKH = 4000 WHERE Code = 4"));
        session.setSettings(settings);
    }
};

ShopSettings withSettings(const std::function<void(ShopSettings &)> &change)
{
    ShopSettings settings;
    change(settings);
    return settings;
}

// As a scanner sends it: the digits, then Enter, into the widget with the focus.
void scan(QDialog &screen, const QString &digits)
{
    type(screen, digits);
    press(screen, Qt::Key_Return);
}

// Keys as a device sends them, each stamped with the time it came (milliseconds; 0: none),
// then Enter; digits with the codes of the keyboard's digit row, so that the program's
// layout sees the keys it would.
void timedKeys(QWidget *target, const QString &digits, quint64 start, quint64 gap)
{
    quint64 at = start;
    const auto send = [&](Qt::Key key, const QString &text, int evdev) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, quint32(evdev + 8), 0, 0, text);
            event.setTimestamp(at);
            QApplication::sendEvent(target, &event);
        }
        at += start == 0 ? 0 : gap;
    };
    for (const QChar digit : digits) {
        const int value = latinDigit(digit).digitValue();
        send(Qt::Key(Qt::Key_0 + value), QString(digit), value == 0 ? 11 : value + 1);
    }
    send(Qt::Key_Return, QStringLiteral("\r"), 28);
}

// A line as "goods:count:price:total".
QString line(QDialog &screen, int row)
{
    return QStringList{cell(screen, row, GridField::Name), cell(screen, row, GridField::Count),
                       cell(screen, row, GridField::SalePrice), cell(screen, row, GridField::Total)}
        .join(':');
}

QStringList goodsLines(QDialog &screen)
{
    QStringList lines;
    for (int row = 0; row < gridOf(screen)->lineModel()->rowCount(); ++row)
        if (!cell(screen, row, GridField::Name).isEmpty())
            lines << line(screen, row);
    return lines;
}

// Every column of every row a statement selects, to compare two stored sales whole.
QString rows(const SaleScene &scene, const QString &sql)
{
    QSqlQuery query(scene.db());
    if (!query.exec(sql))
        return QStringLiteral("failed: ") + sql;
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << query.record().fieldName(column) + '=' + query.value(column).toString();
        rows << values.join(' ');
    }
    return rows.join('\n');
}

QString storedSale(const SaleScene &scene)
{
    return rows(scene, "SELECT * FROM Data_FactKh1 ORDER BY Type, Code") + '\n'
           + rows(scene, "SELECT * FROM Data_FactKh2 ORDER BY Type, Code, R") + '\n'
           + rows(scene, "SELECT Code, NumberK, BNumberK FROM Data_Anbar ORDER BY Code");
}

// A new sale begun as the register's quick sale begins it.
struct ScanSale {
    explicit ScanSale(const ShopSettings &settings = {}, InvoiceKind kind = InvoiceKind::Sale)
        : scene(settings), screen(scene.context, kind, EntryMode::Add)
    {
        screen.startAtGoods();
    }
    ScanScene scene;
    InvoiceEntryScreen screen;
};

} // namespace

Q_DECLARE_METATYPE(bazarnova::InvoiceKind)
Q_DECLARE_METATYPE(bazarnova::GridField)

class ScannedGoodsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void scansAndACodeFillRowsWithCountOne();
    void repeatedScan_data();
    void repeatedScan();
    void unknownCodeLeavesTheCellForTheNextScan();
    void scanPastTheStock();
    void scannerOnThePersianLayout();
    void countOfAScanIsASetting();
    void everyKindTakesScans_data();
    void everyKindTakesScans();
    void typedNamesStayWhereNamesAreTyped();
    void scansPastTheLastRowAddRows_data();
    void scansPastTheLastRowAddRows();
    void scanOverAFilledLastRow_data();
    void scanOverAFilledLastRow();
    void scanWithEveryRowFilledIsSaid();
    void discountRefusesAScannersBurst_data();
    void discountRefusesAScannersBurst();
    void quickSaleStoresAsTheUsualWay();
    void quickSaleNeedsNoCustomer_data();
    void quickSaleNeedsNoCustomer();
};

void ScannedGoodsTest::scansAndACodeFillRowsWithCountOne()
{
    ScanSale sale;
    QVERIFY(showActive(&sale.screen));
    QCOMPARE(focusName(sale.screen), QStringLiteral("grid"));
    for (const QString &digits : {Notebook, Pen, Pencil, QStringLiteral("4")})
        scan(sale.screen, digits);
    QCOMPARE(goodsLines(sale.screen), (QStringList{"دفتر:1:20,000:20,000", "قلم:1:10,000:10,000",
                                                   "مداد:1:30,000:30,000", "پاك كن:1:5,000:5,000"}));
    QCOMPARE(cursor(sale.screen), std::make_pair(4, GridField::Name));
    QCOMPARE(box(sale.screen, "total"), QStringLiteral("65,000"));
    QCOMPARE(box(sale.screen, "countTotal"), QStringLiteral("4"));
    QVERIFY(sale.scene.messages.texts().isEmpty());
    QVERIFY(sale.screen.grab().save(outputPath(QStringLiteral("scanned-sale.png"))));
}

void ScannedGoodsTest::repeatedScan_data()
{
    QTest::addColumn<int>("repetition"); // the setting YN: 0 goods may repeat, 1 not
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("goods not repeated: one more on its row")
        << 1 << QStringList{"دفتر:2:20,000:40,000", "قلم:1:10,000:10,000"};
    QTest::newRow("goods repeated: a row of its own")
        << 0 << QStringList{"دفتر:1:20,000:20,000", "قلم:1:10,000:10,000", "دفتر:1:20,000:20,000"};
}

void ScannedGoodsTest::repeatedScan()
{
    QFETCH(int, repetition);
    QFETCH(QStringList, lines);
    ScanSale sale(withSettings([&](ShopSettings &s) { s.goodsRepetition = repetition; }));
    QVERIFY(showActive(&sale.screen));
    for (const QString &digits : {Notebook, Pen, Notebook})
        scan(sale.screen, digits);
    QCOMPARE(goodsLines(sale.screen), lines);
    QCOMPARE(cursor(sale.screen), std::make_pair(int(lines.size()), GridField::Name));
    QCOMPARE(box(sale.screen, "total"), QStringLiteral("50,000"));
    QCOMPARE(box(sale.screen, "countTotal"), QStringLiteral("3"));
}

void ScannedGoodsTest::unknownCodeLeavesTheCellForTheNextScan()
{
    ScanSale sale;
    QVERIFY(showActive(&sale.screen));
    scan(sale.screen, Notebook);
    scan(sale.screen, QStringLiteral("6269999999999"));
    QCOMPARE(sale.scene.messages.texts(), QStringList{EntryTexts::UnknownBarcode});
    QCOMPARE(goodsLines(sale.screen), QStringList{"دفتر:1:20,000:20,000"});
    QCOMPARE(cursor(sale.screen), std::make_pair(1, GridField::Name));
    // Nothing of the digits is left in the cell, shown or kept.
    const QModelIndex nameCell = gridOf(sale.screen)->currentIndex();
    QCOMPARE(nameCell.data().toString(), QString());
    scan(sale.screen, Pen);
    QCOMPARE(goodsLines(sale.screen), (QStringList{"دفتر:1:20,000:20,000", "قلم:1:10,000:10,000"}));
}

void ScannedGoodsTest::scanPastTheStock()
{
    ScanSale sale(withSettings([](ShopSettings &s) { s.goodsRepetition = 1; }));
    QVERIFY(showActive(&sale.screen));
    for (int i = 0; i < 4; ++i) // 3 in stock
        scan(sale.screen, Pencil);
    QCOMPARE(sale.scene.messages.texts(), QStringList{rulesOf(InvoiceKind::Sale).overStock});
    QCOMPARE(goodsLines(sale.screen), QStringList{"مداد:3:30,000:90,000"});
    QCOMPARE(box(sale.screen, "total"), QStringLiteral("90,000"));

    // Goods with nothing in stock take no row.
    sale.scene.exec("UPDATE Data_Anbar SET NumberK = 0 WHERE Code = 2");
    scan(sale.screen, Pen);
    QCOMPARE(sale.scene.messages.texts().size(), 2);
    QCOMPARE(sale.scene.messages.texts().last(), rulesOf(InvoiceKind::Sale).overStock);
    QCOMPARE(goodsLines(sale.screen), QStringList{"مداد:3:30,000:90,000"});
    QCOMPARE(cursor(sale.screen), std::make_pair(1, GridField::Name));
}

void ScannedGoodsTest::scannerOnThePersianLayout()
{
    // A scanner types the digit keys; under the Persian layout they type Persian digits.
    ScanSale sale;
    QVERIFY(showActive(&sale.screen));
    KeyboardLayout::instance()->switchToFarsi();
    LineGridView *grid = gridOf(sale.screen);
    for (const QChar digit : Pen) {
        const int evdev = digit == '0' ? 11 : digit.digitValue() + 1; // keys 1..9, 0 are evdev 2..11
        pressKey(grid, QString(digit), Qt::NoModifier, evdev);
    }
    QTest::keyClick(grid, Qt::Key_Return);
    KeyboardLayout::instance()->switchToEnglish();
    QVERIFY(sale.scene.messages.texts().isEmpty());
    QCOMPARE(goodsLines(sale.screen), QStringList{"قلم:1:10,000:10,000"});
}

void ScannedGoodsTest::countOfAScanIsASetting()
{
    ScanSale sale(withSettings([](ShopSettings &s) {
        s.scanCount = 2;
        s.goodsRepetition = 1;
    }));
    QVERIFY(showActive(&sale.screen));
    scan(sale.screen, Notebook);
    scan(sale.screen, Notebook);
    scan(sale.screen, Pencil); // 2 of 3 in stock
    scan(sale.screen, Pencil); // 4 of 3: cut to the stock
    QCOMPARE(goodsLines(sale.screen), (QStringList{"دفتر:4:20,000:80,000", "مداد:3:30,000:90,000"}));
    QCOMPARE(sale.scene.messages.texts(), QStringList{rulesOf(InvoiceKind::Sale).overStock});
}

void ScannedGoodsTest::everyKindTakesScans_data()
{
    // After the scan: the row's price columns and where the cursor is.
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QString>("purchasePrice");
    QTest::addColumn<QString>("salePrice");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<GridField>("cursorField");
    // A purchase's prices are typed: the cursor waits on the purchase price.
    QTest::newRow("purchase") << InvoiceKind::Purchase << ""
                              << ""
                              << "" << 0 << GridField::PurchasePrice;
    QTest::newRow("purchase return") << InvoiceKind::PurchaseReturn << "15,000"
                                     << ""
                                     << "15,000" << 1 << GridField::Name;
    QTest::newRow("sale return") << InvoiceKind::SaleReturn << ""
                                 << "20,000"
                                 << "20,000" << 1 << GridField::Name;
}

void ScannedGoodsTest::everyKindTakesScans()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QString, purchasePrice);
    QFETCH(QString, salePrice);
    QFETCH(QString, total);
    QFETCH(int, cursorRow);
    QFETCH(GridField, cursorField);
    ScanSale entry({}, kind);
    QVERIFY(showActive(&entry.screen));
    entry.screen.startAtGoods();
    scan(entry.screen, Notebook);
    QCOMPARE(cell(entry.screen, 0, GridField::Name), QStringLiteral("دفتر"));
    QCOMPARE(cell(entry.screen, 0, GridField::Count), QStringLiteral("1"));
    LineGridModel *model = gridOf(entry.screen)->lineModel();
    if (model->columnOf(GridField::PurchasePrice) >= 0)
        QCOMPARE(cell(entry.screen, 0, GridField::PurchasePrice), purchasePrice);
    if (model->columnOf(GridField::SalePrice) >= 0 && kind != InvoiceKind::Purchase)
        QCOMPARE(cell(entry.screen, 0, GridField::SalePrice), salePrice);
    QCOMPARE(cell(entry.screen, 0, GridField::Total), total);
    QCOMPARE(cursor(entry.screen), std::make_pair(cursorRow, cursorField));
    QVERIFY(entry.scene.messages.texts().isEmpty());
}

void ScannedGoodsTest::typedNamesStayWhereNamesAreTyped()
{
    // Goods names typed by hand: letters still make a name that is looked up; digits scan.
    ScanSale sale(withSettings([](ShopSettings &s) { s.goodsInsertion = 0; }));
    QVERIFY(showActive(&sale.screen));
    type(sale.screen, QStringLiteral("قلم"));
    press(sale.screen, Qt::Key_Return);
    QCOMPARE(cursor(sale.screen), std::make_pair(0, GridField::Count));
    QCOMPARE(cell(sale.screen, 0, GridField::SalePrice), QStringLiteral("10,000"));
    type(sale.screen, "2");
    press(sale.screen, Qt::Key_Return);
    press(sale.screen, Qt::Key_Return);
    QCOMPARE(cursor(sale.screen), std::make_pair(1, GridField::Name));
    scan(sale.screen, QStringLiteral("3"));
    QCOMPARE(goodsLines(sale.screen), (QStringList{"قلم:2:10,000:20,000", "مداد:1:30,000:30,000"}));
    // Digits then letters are a name as typed.
    type(sale.screen, QStringLiteral("2ب"));
    QCOMPARE(cell(sale.screen, 2, GridField::Name), QStringLiteral("2ب"));
}

void ScannedGoodsTest::scansPastTheLastRowAddRows_data()
{
    QTest::addColumn<int>("rows"); // the row-count setting
    QTest::addColumn<int>("scans");
    QTest::addColumn<int>("gridRows"); // afterwards
    QTest::addColumn<QString>("focus");
    QTest::newRow("15 rows, 20 scans") << 15 << 20 << 21 << "grid";
    QTest::newRow("a scan on the last row") << 3 << 3 << 4 << "grid";
    // As many rows as the setting allows, and no more: then on to the discount.
    QTest::newRow("up to the largest row count") << 96 << 98 << 98 << "discount";
}

void ScannedGoodsTest::scansPastTheLastRowAddRows()
{
    QFETCH(int, rows);
    QFETCH(int, scans);
    QFETCH(int, gridRows);
    QFETCH(QString, focus);
    ScanSale sale(withSettings([&](ShopSettings &s) {
        s.invoiceRows = rows;
        s.goodsRepetition = 0; // each scan a row of its own
    }));
    sale.scene.exec("UPDATE Data_Anbar SET NumberK = 1000, BNumberK = 1000");
    QVERIFY(showActive(&sale.screen));
    sale.screen.findChild<QLineEdit *>("name")->setText(QStringLiteral("حسن"));
    for (int i = 0; i < scans; ++i)
        scan(sale.screen, i % 2 ? Pen : QStringLiteral("4")); // a short code (goods 4) between the barcodes
    QCOMPARE(gridOf(sale.screen)->lineModel()->rowCount(), gridRows);
    QCOMPARE(goodsLines(sale.screen).size(), scans);
    QCOMPARE(focusName(sale.screen), focus);
    QCOMPARE(box(sale.screen, "discount"), QStringLiteral("0"));
    QVERIFY(sale.scene.messages.texts().isEmpty());
    // Stored whole: every scanned line, no discount.
    sale.scene.messages.answerNo(); // no print
    QVERIFY(storeByKeys(sale.screen));
    QCOMPARE(sale.scene.messages.texts().first(), InvoiceTexts::Stored);
    QCOMPARE(sale.scene.value("SELECT DT || '|' || count(*) FROM Data_FactKh1").toString(), QStringLiteral("0|1"));
    QCOMPARE(sale.scene.value("SELECT count(*) FROM Data_FactKh2 WHERE N1 <> ''").toInt(), scans);
}

void ScannedGoodsTest::scanOverAFilledLastRow_data()
{
    // The grid's one row typed by hand (قلم), the cursor on its goods name again, then دفتر scanned.
    QTest::addColumn<InvoiceKind>("kind");
    QTest::addColumn<QStringList>("cells"); // the line after its goods, as typed
    QTest::addColumn<int>("insertion");     // the setting: 1 names picked, 0 typed
    QTest::addColumn<int>("gap");           // between the scan's keys; 0: keys whose time is unknown
    QTest::addColumn<GridField>("then");    // where the cursor waits on the scanned row
    const QList<std::tuple<const char *, InvoiceKind, QStringList, GridField>> kinds{
        {"sale", InvoiceKind::Sale, {"1", "10000"}, GridField::Name},
        {"sale return", InvoiceKind::SaleReturn, {"1", "10000"}, GridField::Name},
        // Its prices are typed: the cursor waits on the purchase price.
        {"purchase", InvoiceKind::Purchase, {"1", "7000", "10000"}, GridField::PurchasePrice},
        {"purchase return", InvoiceKind::PurchaseReturn, {"1", "7000"}, GridField::Name}};
    for (const auto &[name, kind, cells, then] : kinds) {
        QTest::addRow("%s, names picked", name) << kind << cells << 1 << 0 << then;
        // Digits over a typed name are a scan when they come at a scanner's pace.
        QTest::addRow("%s, names typed", name) << kind << cells << 0 << 3 << then;
    }
}

void ScannedGoodsTest::scanOverAFilledLastRow()
{
    QFETCH(InvoiceKind, kind);
    QFETCH(QStringList, cells);
    QFETCH(int, insertion);
    QFETCH(int, gap);
    QFETCH(GridField, then);
    ScanSale entry(withSettings([&](ShopSettings &s) {
                       s.invoiceRows = 1;
                       s.goodsInsertion = insertion;
                   }),
                   kind);
    QVERIFY(showActive(&entry.screen));
    entry.screen.startAtGoods();
    typeLine(entry.screen, "2", cells);
    // A purchase keeps the cursor on the last row; the others leave for the discount, and
    // Ctrl takes it back to the goods name.
    if (focusName(entry.screen) == QStringLiteral("discount"))
        press(entry.screen, Qt::Key_Control);
    for (int back = 0; back < 4 && cursor(entry.screen) != std::make_pair(0, GridField::Name); ++back)
        press(entry.screen, Qt::Key_Control);
    QCOMPARE(cursor(entry.screen), std::make_pair(0, GridField::Name));
    QCOMPARE(cell(entry.screen, 0, GridField::Name), QStringLiteral("قلم"));
    QVERIFY(entry.scene.messages.texts().isEmpty());

    timedKeys(entry.screen.focusWidget(), Notebook, gap == 0 ? 0 : 500000, quint64(gap));
    QCOMPARE(entry.scene.messages.texts(), QStringList());
    // On a row of its own, with a row more for the next scan.
    QCOMPARE(gridOf(entry.screen)->lineModel()->rowCount(), 3);
    QCOMPARE(cell(entry.screen, 0, GridField::Name), QStringLiteral("قلم"));
    QCOMPARE(cell(entry.screen, 0, GridField::Count), QStringLiteral("1"));
    QCOMPARE(cell(entry.screen, 1, GridField::Name), QStringLiteral("دفتر"));
    QCOMPARE(cell(entry.screen, 1, GridField::Count), QStringLiteral("1"));
    QCOMPARE(cursor(entry.screen), std::make_pair(then == GridField::Name ? 2 : 1, then));
    QCOMPARE(focusName(entry.screen), QStringLiteral("grid"));
    QVERIFY(entry.screen.grab().save(
        outputPath(QStringLiteral("scan-over-a-filled-row-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())))));
}

void ScannedGoodsTest::scanWithEveryRowFilledIsSaid()
{
    // As many rows as an invoice may have, each scanned; then a scan on the last.
    ScanSale sale(withSettings([](ShopSettings &s) {
        s.invoiceRows = LineGrid::kMaxRows;
        s.goodsRepetition = 0;
    }));
    sale.scene.exec("UPDATE Data_Anbar SET NumberK = 1000, BNumberK = 1000");
    QVERIFY(showActive(&sale.screen));
    for (int i = 0; i < LineGrid::kMaxRows; ++i)
        scan(sale.screen, QStringLiteral("4"));
    QCOMPARE(focusName(sale.screen), QStringLiteral("discount"));
    press(sale.screen, Qt::Key_Control);
    const int last = LineGrid::kMaxRows - 1;
    for (int back = 0; back < 4 && cursor(sale.screen) != std::make_pair(last, GridField::Name); ++back)
        press(sale.screen, Qt::Key_Control);
    QCOMPARE(cursor(sale.screen), std::make_pair(last, GridField::Name));
    scan(sale.screen, Notebook);
    QCOMPARE(sale.scene.messages.texts(),
             QStringList{EntryTexts::NoRowForScan.arg(LineGrid::kMaxRows).arg(QStringLiteral("دفتر"))});
    QCOMPARE(goodsLines(sale.screen).size(), LineGrid::kMaxRows);
    QCOMPARE(cell(sale.screen, last, GridField::Name), QStringLiteral("پاك كن"));
    QCOMPARE(cursor(sale.screen), std::make_pair(last, GridField::Name));
    QCOMPARE(box(sale.screen, "total"), QStringLiteral("490,000"));
}

void ScannedGoodsTest::discountRefusesAScannersBurst_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("start"); // the first key's time; 0: keys whose time is unknown
    QTest::addColumn<int>("gap");   // between keys, in milliseconds
    QTest::addColumn<bool>("refused");
    QTest::newRow("a scanner's barcode") << Notebook << 500000 << 3 << true;
    QTest::newRow("a short code") << "5" << 500000 << 3 << true;
    QTest::newRow("a scanner typing Persian digits") << "۶۲۶۰۰۰۰۰۰۰۰۱۱" << 500000 << 3 << true;
    QTest::newRow("a person's discount") << "5" << 500000 << 150 << false;
    QTest::newRow("a person's quick fingers") << "10" << 500000 << 60 << false;
    QTest::newRow("keys whose time is unknown") << "5" << 0 << 0 << false;
}

void ScannedGoodsTest::discountRefusesAScannersBurst()
{
    QFETCH(QString, digits);
    QFETCH(int, start);
    QFETCH(int, gap);
    QFETCH(bool, refused);
    ScanSale sale;
    QVERIFY(showActive(&sale.screen));
    scan(sale.screen, Notebook);
    QVERIFY(goToDiscount(sale.screen));
    QCOMPARE(focusName(sale.screen), QStringLiteral("discount"));
    timedKeys(sale.screen.focusWidget(), digits, quint64(start), quint64(gap));
    if (refused) {
        // Taken back whole: no discount, nothing received, the focus stays.
        QCOMPARE(sale.scene.messages.texts(), QStringList{EntryTexts::ScanInDiscount});
        QCOMPARE(box(sale.screen, "discount"), QStringLiteral("0"));
        QCOMPARE(focusName(sale.screen), QStringLiteral("discount"));
        QCOMPARE(box(sale.screen, "total"), QStringLiteral("20,000"));
        return;
    }
    QVERIFY(sale.scene.messages.texts().isEmpty());
    QCOMPARE(box(sale.screen, "discount"), latinDigits(digits));
    QCOMPARE(focusName(sale.screen), QStringLiteral("received"));
}

void ScannedGoodsTest::quickSaleStoresAsTheUsualWay()
{
    // The usual way: number, date, the customer picked, each goods through the picker,
    // its count and price, then the discount and the amount received.
    ScanScene typed;
    {
        InvoiceEntryScreen screen(typed.context, InvoiceKind::Sale, EntryMode::Add);
        QVERIFY(showActive(&screen));
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        pickPartyWhenAsked("1");
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
        typeLine(screen, "1", {"1", ""});
        typeLine(screen, "2", {"1", ""});
        typeLine(screen, "3", {"1", ""});
        typed.messages.answerNo(); // no print
        QVERIFY(storeByKeys(screen));
        QCOMPARE(typed.messages.texts(), (QStringList{InvoiceTexts::Stored, EntryTexts::AskPrint}));
    }

    // The quick way: F4 in the register, back to the customer with Ctrl, the goods
    // scanned, and F4 again.
    ScanScene quick;
    InvoiceRegister sales(quick.context, InvoiceKind::Sale);
    QVERIFY(showActive(&sales));
    bool driven = false;
    whenModalShown([&](QWidget *modal) {
        auto &screen = *static_cast<QDialog *>(modal);
        QCOMPARE(focusName(screen), QStringLiteral("grid"));
        for (int back = 0; back < 3; ++back)
            press(screen, Qt::Key_Control);
        QCOMPARE(focusName(screen), QStringLiteral("name"));
        pickPartyWhenAsked("1");
        press(screen, Qt::Key_Return);
        QCOMPARE(focusName(screen), QStringLiteral("description"));
        press(screen, Qt::Key_Return);
        for (const QString &digits : {Notebook, Pen, Pencil})
            scan(screen, digits);
        QVERIFY(showActive(&screen));
        press(screen, Qt::Key_F4);
        driven = true;
    });
    QTest::keyClick(sales.findChild<ListGrid *>("grid"), Qt::Key_F4);
    QVERIFY(driven);
    QCOMPARE(quick.messages.texts(), QStringList{InvoiceTexts::Stored}); // no print offer
    QCOMPARE(storedSale(quick), storedSale(typed));
    QCOMPARE(quick
                 .value("SELECT NameF || ' ' || FamilyF || ':' || CodeF || ':' || SumP || ':' || PP || ':' || Rem "
                        "FROM Data_FactKh1")
                 .toString(),
             QStringLiteral("علي رضايي:1:60000:60000:0"));
}

void ScannedGoodsTest::quickSaleNeedsNoCustomer_data()
{
    QTest::addColumn<int>("quickPrint");
    QTest::addColumn<int>("previews");
    QTest::newRow("not printed") << 0 << 0;
    QTest::newRow("printed without asking") << 1 << 1;
}

void ScannedGoodsTest::quickSaleNeedsNoCustomer()
{
    QFETCH(int, quickPrint);
    QFETCH(int, previews);
    ScanScene scene(withSettings([&](ShopSettings &s) { s.quickSalePrint = quickPrint; }));
    scene.storeSale(QStringLiteral("1405/09/20"), "مريم", "احمدي", 2, {{"قلم", "1", "10,000"}});
    InvoiceRegister sales(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&sales));
    bool driven = false;
    whenModalShown([&](QWidget *modal) {
        auto &screen = *static_cast<QDialog *>(modal);
        // Today's date and the next code and number, no customer, the cursor on the goods.
        QCOMPARE(box(screen, "code"), QStringLiteral("2"));
        QCOMPARE(box(screen, "number"), QStringLiteral("2"));
        QCOMPARE(box(screen, "date"), QStringLiteral("1405/09/24"));
        QCOMPARE(box(screen, "name"), QString());
        QCOMPARE(cursor(screen), std::make_pair(0, GridField::Name));
        for (const QString &digits : {Notebook, Pen, Pencil})
            scan(screen, digits);
        press(screen, Qt::Key_F4);
        driven = true;
    });
    QTest::keyClick(sales.findChild<ListGrid *>("grid"), Qt::Key_F4);
    QVERIFY(driven);
    QCOMPARE(scene.messages.texts(), QStringList{InvoiceTexts::Stored});
    QCOMPARE(scene.reports.previews, previews);
    QCOMPARE(scene
                 .value("SELECT '[' || NameF || FamilyF || ']:' || ifnull(CodeF, 'none') || ':' || SumP || ':' || PP "
                        "|| ':' || Rem || ':' || RemView || ':' || DT FROM Data_FactKh1 WHERE Code = 2")
                 .toString(),
             QStringLiteral("[]:none:60000:60000:0:0:0"));
    QCOMPARE(scene.stockOf("مداد"), QStringLiteral("2"));
    // The register shows the new sale as its current row.
    QCOMPARE(sales.findChild<ListGrid *>("grid")->currentRecord().value("Code").toInt(), 2);
}

QTEST_MAIN(ScannedGoodsTest)
#include "tst_scanned_goods.moc"
