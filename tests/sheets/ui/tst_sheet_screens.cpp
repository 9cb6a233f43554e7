// The spreadsheet commands on the screens: every list saved by its key, from its list or
// its search boxes; the import wizard from the goods groups and the parties screens; a
// list of customers saved and taken into a new year through the screens.
#include "catalogue/ui/GoodsScreens.h"
#include "catalogue/ui/PartiesScreen.h"
#include "imports/ui/ImportScreen.h"
#include "kernel/Session.h"
#include "money/ui/ExpensesScreen.h"
#include "printing/ReportPainter.h"
#include "reports/ui/ProfitChartScreen.h"
#include "reports/ui/StockScreen.h"
#include "sheets/SheetTable.h"
#include "shell/ui/SheetDestinations.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ListExport.h"
#include "widgets/ListGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Failure comes back as data, so the caller's QCOMPARE shows it: an unopened file gives an empty
// list, a file without the UTF-8 mark gives one telling line. Rows are cut at CRLF only, so a file
// ending its rows with a bare LF would come back as one long line.
QStringList csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("no byte-order mark")};
    // The three bytes of the mark are skipped. A file ending in CRLF leaves an empty last piece,
    // dropped below; split returns at least one piece, so last() holds even for a file with
    // nothing after the mark.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Any name not matched opens the groups screen, so a mistyped name in a data row shows up as wrong
// contents and not as an error here.
std::unique_ptr<QDialog> screenNamed(const QString &name, AppContext &context)
{
    if (name == QLatin1String("customers"))
        return std::make_unique<PartiesScreen>(context, PartyKind::Customer, PartyPicking::Browse);
    if (name == QLatin1String("stock"))
        return std::make_unique<StockScreen>(context);
    if (name == QLatin1String("expenses"))
        return std::make_unique<ExpensesScreen>(context);
    return std::make_unique<GroupsScreen>(context, GoodsPicking::Browse, QStringList{});
}

// Drives the import screen the next modal is: dry run, a look at it, commit, close.
void importWhenShown(const QString &shotName, int *rowsShown)
{
    // This only arms the driver, so it must be called before the key that opens the modal. The
    // lambda runs after this function has returned, hence the copies of the name and the pointer;
    // the int behind rowsShown must live until the modal is closed.
    whenModalShown([=](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_F5);
        // Minus one tells a missing table apart from a dry run that listed no rows.
        auto *outcomes = modal->findChild<QTableWidget *>("outcomes");
        *rowsShown = outcomes ? outcomes->rowCount() : -1;
        if (!shotName.isEmpty())
            modal->grab().save(outputPath(shotName));
        QTest::keyClick(modal, Qt::Key_F8);
        QTest::keyClick(modal, Qt::Key_F9);
        // The test's own key click goes on only once the modal is closed, so leaving this out
        // would hang the test.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
}

} // namespace

// Each test builds its own scene, so no data passes between them. The sheet destination is shared
// by the whole program: a test that saves installs its own before the key is typed and takes it
// away afterwards.
class SheetScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        applyApplicationLook(*qApp);
        installSheetImport(&ImportScreen::run);
    }
    void listsSaveWhatTheyShowByTheirKey_data();
    void listsSaveWhatTheyShowByTheirKey();
    void taxFieldsGoToTheSheetOnly_data();
    void taxFieldsGoToTheSheetOnly();
    void goodsImportFromTheGroupsScreen();
    void customersSavedAndTakenIntoANewYear();
    void aFileWithoutTitlesMappedByLetter();
    void chartFiguresSavedByTheSameKey();
};

void SheetScreensTest::listsSaveWhatTheyShowByTheirKey_data()
{
    // The scene: goods 1 دفتر 20,000 ×10, 2 قلم 10,000 ×5, 3 مداد 30,000 ×3 of «نوشت افزار»;
    // customers 1 علي رضايي, 2 مريم احمدي. The first line is the title row.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("keyOn"); // the object the key is typed in
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("customers, from the list")
        << "customers"
        << "grid" << QStringList{"مشتري", "كد,نام,فاميلي", "1,علي,رضايي", "2,مريم,احمدي"};
    // The same lines as from the grid: the key has to work while the focus is in a text box, and
    // an empty search must not narrow the list.
    QTest::newRow("customers, from a search box")
        << "customers"
        << "familySearch" << QStringList{"مشتري", "كد,نام,فاميلي", "1,علي,رضايي", "2,مريم,احمدي"};
    // The closing row sums the quantities only, 10 + 5 + 3 = 18, and leaves the group, name and
    // price cells empty.
    QTest::newRow("stock, summed") << "stock"
                                   << "grid"
                                   << QStringList{"موجودي انبار",
                                                  "كد كالا,گروه,نام كالا,قيمت كالا(ريال),تعداد كالا",
                                                  "1,نوشت افزار,دفتر,20000,10",
                                                  "2,نوشت افزار,قلم,10000,5",
                                                  "3,نوشت افزار,مداد,30000,3",
                                                  "جمع,,,,18"};
    // With no expenses in the period the sheet still has its title, its headings and a total of 0.
    QTest::newRow("expenses, with their period")
        << "expenses"
        << "grid" << QStringList{"هزينه ها - از 1405/09/01 تا 1405/09/24", "تاريخ,مبلغ هزينه,شرح", "جمع,0,"};
}

void SheetScreensTest::listsSaveWhatTheyShowByTheirKey()
{
    QFETCH(QString, screen);
    QFETCH(QString, keyOn);
    QFETCH(QStringList, lines);
    SaleScene scene;
    ContextSheetDestination destination(scene.context);
    // The installed pointer is to a local, so it is set back to null before the test ends;
    // otherwise a later save would reach a destroyed object.
    SheetDestination::install(&destination);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    // The answer must be queued before the key is typed, since it stands in for the user's choice
    // in the file dialog.
    scene.files.saveAnswers.enqueue(path);
    std::unique_ptr<QDialog> shown = screenNamed(screen, scene.context);
    QVERIFY(showActive(shown.get()));
    QWidget *target = shown->findChild<QWidget *>(keyOn);
    QVERIFY(target);
    target->setFocus();
    auto *grid = shown->findChild<ListGrid *>("grid");
    // Only the key itself is sent, without modifiers. If the export shortcut ever gained Ctrl or
    // Shift, these clicks would have to pass it too.
    QTest::keyClick(target, ListGrid::exportKey()[0].key());
    SheetDestination::install(nullptr);
    // The suggested name ends in .xlsx, yet the answer queued is a .csv and the file is read back
    // as CSV: the format follows the name chosen, not the one suggested.
    QCOMPARE(scene.files.lastSuggested, shown->windowTitle() + ".xlsx");
    // The message counts the rows of the model and not the lines of the file: 2 for the customers,
    // whose file has 4 lines. It names the file without its folder.
    QCOMPARE(scene.messages.lastText(), ListExportTexts::Saved.arg(grid->model()->rowCount()).arg("list.csv"));
    const QString shop = scene.session.settings().shopName.trimmed();
    // The data rows leave out the shop name, which goes before the title when there is one. QFETCH
    // gave a copy, so the change stays within this run.
    if (!shop.isEmpty())
        lines[0] = shop + " - " + lines[0];
    QCOMPARE(csvLines(path), lines);
    // The command is on the list's context menu too, after the screen's own.
    QStringList captions;
    // The destination is already gone when the menu opens, and the command is still expected
    // there.
    QVERIFY(test::withContextMenu(grid, [&](QMenu *menu) {
        captions = test::menuCaptions(menu);
        menu->grab().save(outputPath("list-menu-" + screen + ".png"));
    }));
    QCOMPARE(captions.last(), ListExportTexts::Command);
}

// The file has more columns than the screen: 7 against 5 for the goods, 6 against 3 for the
// customers. Records without tax values keep their empty cells, so every row has as many commas as
// the headings.
void SheetScreensTest::taxFieldsGoToTheSheetOnly_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("shownColumns");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("goods: identity and rate")
        << "goods" << 5
        << QStringList{"كد گذاري كالا", "كد كالا,نام كالا,تعداد/کيلو,قيمت كالا,بارکد,شناسه کالا,نرخ ماليات",
                       "1,دفتر,10,20000,,2710000123456,9", "2,قلم,5,10000,,,", "3,مداد,3,30000,,,"};
    QTest::newRow("customers: economic code, national code, postal code")
        << "customers" << 3
        << QStringList{"مشتري", "كد,نام,فاميلي,کد اقتصادي,کد/شناسه ملي,کد پستي",
                       "1,علي,رضايي,411111111111,0013542419,1234567890", "2,مريم,احمدي,,,"};
}

void SheetScreensTest::taxFieldsGoToTheSheetOnly()
{
    QFETCH(QString, screen);
    QFETCH(int, shownColumns);
    QFETCH(QStringList, lines);
    SaleScene scene;
    // The values are written before the screen is made, so that it finds them when it loads. In
    // the test above, which sets none of them, the same customers screen saves three columns.
    scene.exec("UPDATE Settings SET MemoryId = 'A11T1X'");
    scene.exec("UPDATE Data_Anbar SET GoodsId = '2710000123456', VatRate = 9 WHERE Code = 1");
    // The codes are stored as text: the national code begins with 00, which a number would lose,
    // and the sheet must show it whole.
    scene.exec("UPDATE Data_cust SET EconomicCode = '411111111111', NationalId = '0013542419', PostalCode = "
               "'1234567890' WHERE Code = 1");
    ContextSheetDestination destination(scene.context);
    SheetDestination::install(&destination);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    scene.files.saveAnswers.enqueue(path);
    // The goods list of one group is built here because screenNamed knows no such screen and would
    // open the list of groups.
    std::unique_ptr<QDialog> shown =
        screen == "goods" ? std::make_unique<GoodsListScreen>(scene.context, QStringLiteral("نوشت افزار"),
                                                              GoodsPicking::Browse, QStringList{})
                          : screenNamed(screen, scene.context);
    QVERIFY(showActive(shown.get()));
    auto *grid = shown->findChild<ListGrid *>("grid");
    // On the screen only the list's own columns.
    int visible = 0;
    // The model's column count alone would not do, as it includes columns the grid hides.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        visible += grid->isColumnHidden(column) ? 0 : 1;
    QCOMPARE(visible, shownColumns);
    grid->setFocus();
    QTest::keyClick(grid, ListGrid::exportKey()[0].key());
    SheetDestination::install(nullptr);
    const QString shop = scene.session.settings().shopName.trimmed();
    if (!shop.isEmpty())
        lines[0] = shop + " - " + lines[0];
    QCOMPARE(csvLines(path), lines);
}

void SheetScreensTest::goodsImportFromTheGroupsScreen()
{
    SaleScene scene;
    QTemporaryDir dir;
    const QString path = dir.filePath("goods.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Another program's export: semicolons, Persian digits, Arabic kaf and yeh, a refused row.
    file.write(QStringLiteral("\xFEFFكد;نام كالا;گروه;قيمت فروش;قيمت خريد;موجودي\r\n"
                              "۱۰;خودكار آبي;لوازم التحرير;۸٬۰۰۰;۵٬۰۰۰;۱۲\r\n"
                              "11;ماژيك;لوازم التحرير;9000.5;;\r\n"
                              "1;دفتر;;٢٢٬٠٠٠;;\r\n")
                   .toUtf8());
    // Closing flushes the rows to disk before the import screen opens the file.
    file.close();
    scene.files.answers.enqueue(path);
    GroupsScreen groups(scene.context, GoodsPicking::Browse, {});
    QVERIFY(showActive(&groups));
    int rowsShown = 0;
    importWhenShown("import-goods.png", &rowsShown);
    QTest::keyClick(&groups, Qt::Key_I, Qt::ControlModifier);
    // Three data rows, the refused one included; the title row is not counted.
    QCOMPARE(rowsShown, 3);
    QCOMPARE(scene.reports.previews, 1);
    QVERIFY(ReportPainter::writePdf(scene.reports.previewed, outputPath("import-report.pdf")));
    // Only the first ten characters are compared, so the rest of the message is left free; on
    // failure the whole text is printed.
    QVERIFY2(scene.messages.lastText().startsWith(ImportScreenTexts::Written.left(10)),
             qPrintable(scene.messages.lastText()));
    QCOMPARE(scene.stockOf("خودكار آبي"), QString("12"));
    // The row with code 1 changes the existing goods, from 20,000 to 22,000, instead of adding a
    // second record. The price 9000.5 gets its row refused, so code 11 must not exist.
    QCOMPARE(scene.value("SELECT Price FROM Data_Anbar WHERE Code = 1").toLongLong(), 22000);
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_Anbar WHERE Code = 11").toInt(), 0);
    // The groups list shows the group made.
    auto *grid = groups.findChild<ListGrid *>("grid");
    // The scene's own group and the new one. The third row's empty group cell makes no group of
    // its own.
    QCOMPARE(grid->model()->rowCount(), 2);
    // The columns chosen are remembered for the next file.
    QCOMPARE(scene.settings.value("SheetImport/Goods/" + headerKey("قيمت خريد")).toString(), QString("purchase"));
}

void SheetScreensTest::customersSavedAndTakenIntoANewYear()
{
    QTemporaryDir dir;
    // An .xlsx here, so the workbook format is both written and read back. The folder is declared
    // outside the block because the file must outlast the first screen.
    const QString path = dir.filePath("customers.xlsx");
    SaleScene scene;
    {
        ContextSheetDestination destination(scene.context);
        SheetDestination::install(&destination);
        scene.files.saveAnswers.enqueue(path);
        PartiesScreen customers(scene.context, PartyKind::Customer, PartyPicking::Browse);
        QVERIFY(showActive(&customers));
        QTest::keyClick(customers.findChild<QWidget *>("grid"), ListGrid::exportKey()[0].key());
        SheetDestination::install(nullptr);
    }
    QVERIFY(QFile::exists(path));

    // A second, separate set of data without customers, so both rows found after the import came
    // from the file.
    AppFixture newYear;
    newYear.files.answers.enqueue(path);
    PartiesScreen customers(newYear.context, PartyKind::Customer, PartyPicking::Browse);
    QVERIFY(showActive(&customers));
    int rowsShown = 0;
    importWhenShown({}, &rowsShown);
    QTest::keyClick(&customers, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(rowsShown, 2);
    // The same screen is still open, so this also checks that the list reloads after the import.
    auto *grid = customers.findChild<ListGrid *>("grid");
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QString("مريم"));
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QString("احمدي"));
}

void SheetScreensTest::aFileWithoutTitlesMappedByLetter()
{
    SaleScene scene;
    QTemporaryDir dir;
    const QString path = dir.filePath("sellers.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("حسن,نوري,09121112233\r\nسارا,کريمي,\r\n").toUtf8());
    file.close();
    scene.files.answers.enqueue(path);
    PartiesScreen sellers(scene.context, PartyKind::Seller, PartyPicking::Browse);
    QVERIFY(showActive(&sellers));
    int rowsShown = 0;
    QStringList columnTitles;
    whenModalShown([&](QWidget *modal) {
        auto *headerRow = modal->findChild<QCheckBox *>("headerRow");
        QVERIFY(headerRow && headerRow->isChecked());
        // The box starts checked and must be cleared before the titles are read below, since that
        // is what turns them into letters.
        headerRow->setChecked(false);
        auto *name = modal->findChild<QComboBox *>("map_name");
        auto *family = modal->findChild<QComboBox *>("map_family");
        auto *mobile = modal->findChild<QComboBox *>("map_mobile");
        QVERIFY(name && family && mobile);
        for (int index = 0; index < name->count(); ++index)
            columnTitles << name->itemText(index);
        // Entry 0 is "no column", so 1, 2 and 3 are A, B and C: name, family and mobile in the
        // order of the file.
        name->setCurrentIndex(1);
        family->setCurrentIndex(2);
        mobile->setCurrentIndex(3);
        QTest::keyClick(modal, Qt::Key_F5);
        rowsShown = modal->findChild<QTableWidget *>("outcomes")->rowCount();
        modal->grab().save(outputPath("import-no-titles.png"));
        QTest::keyClick(modal, Qt::Key_F9);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(&sellers, Qt::Key_I, Qt::ControlModifier);
    // Without titles the columns go by their letters, and the first row is a seller too.
    QCOMPARE(columnTitles, (QStringList{ImportScreenTexts::NoColumn, "ستون A", "ستون B", "ستون C"}));
    QCOMPARE(rowsShown, 2);
    QSqlQuery all = PartyRows(scene.db(), PartyKind::Seller).all();
    QStringList names;
    while (all.next()) {
        const Party party = PartyRows::partyFromRow(all);
        names << party.name + ' ' + party.family + ' ' + party.mobile;
    }
    // The second seller has no mobile, so the joined text ends in the space before it. Looking the
    // names up leaves room for other sellers in the scene.
    QVERIFY2(names.contains("حسن نوري 09121112233") && names.contains("سارا کريمي "), qPrintable(names.join(';')));
}

void SheetScreensTest::chartFiguresSavedByTheSameKey()
{
    SaleScene scene;
    // One دفتر sold in Azar: 20,000 less its purchase price of 15,000.
    scene.storeSale("1405/09/10", "علي", "رضايي", 1, {{"دفتر", "1", "20,000"}}, "20,000");
    ContextSheetDestination destination(scene.context);
    SheetDestination::install(&destination);
    QTemporaryDir dir;
    scene.files.saveAnswers.enqueue(dir.filePath("chart.csv"));
    ProfitChartScreen chart(scene.context, ChartPeriod::Yearly);
    QVERIFY(showActive(&chart));
    QTest::keyClick(&chart, ListGrid::exportKey()[0].key());
    SheetDestination::install(nullptr);
    const QStringList lines = csvLines(dir.filePath("chart.csv"));
    // A title, the headings, twelve months and the total make 15 lines.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.mid(1, 2), (QStringList{"ماه,مبلغ", "فروردين,0"}));
    QCOMPARE(lines[10], QString("آذر,5000"));
    QCOMPARE(lines.last(), QString("جمع,5000"));
    // Saving the figures must not open a print preview.
    QCOMPARE(scene.reports.previews, 0);
}

QTEST_MAIN(SheetScreensTest)
#include "tst_sheet_screens.moc"
