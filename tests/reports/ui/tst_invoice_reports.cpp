// The invoice list, the invoice-line report and the two account statements on a small
// year whose figures are worked out by hand:
//   customer 1 "علي رضايي":
//     sale 1 (1405/09/02): دفتر 2 × 20,000 + قلم 1.5 × 10,000 = 55,000, nothing paid at
//       entry, 20,000 paid later (settlement) → remainder 35,000
//     sale 2 (1405/09/10): مداد 1 × 30,000 = 30,000, paid at entry → remainder 0
//     sale return 1 of sale 1 (1405/09/02): دفتر 1 × 20,000 → remainder 20,000
//     → owes the shop 35,000 + 0 − 20,000 = 15,000
//   seller 1 "حسين كاظمي":
//     purchase 1 (1405/09/05): دفتر 4 × 15,000 = 60,000, 10,000 paid → remainder 50,000
//     purchase return 1 (1405/09/05): دفتر 1 × 15,000 → remainder 15,000
//     → the shop owes 50,000 − 15,000 = 35,000
// Customer 2 and seller 2 have no invoices.
#include "money/Settlements.h"
#include "reports/ui/InvoiceLinesFilterScreen.h"
#include "reports/ui/InvoiceListFilterScreen.h"
#include "reports/ui/StatementFilterScreen.h"
#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/PurchaseScene.h"
#include "support/ReportFiles.h"
#include "widgets/ApplicationLook.h"
#include "widgets/ChoiceList.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Every test builds its own scene, so the codes, remainders and preview counts it expects do not
// depend on the tests before it.
struct ReportsScene : PurchaseScene {
    ReportsScene() : PurchaseScene(currentBackend())
    {
        ShopSettings shop;
        shop.shopName = QStringLiteral("فروشگاه نور");
        // The shop name has to be in the session before a report runs, as the tests look for it at
        // the head of the printed pages.
        session.setSettings(shop);
        const qint64 saleOne =
            storeSale("1405/09/02", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1.5", "10,000"}});
        Settlements settlements(db());
        // The payment is made after the sale is stored, as a settlement, so it lowers the
        // remainder to 35,000 but leaves the sale's first payment at 0. qFatal ends the run here,
        // since a failed check in a constructor would let the test continue with wrong figures.
        if (!settlements.payCash(settlements.invoice(InvoiceKind::Sale, saleOne).value(), "1405/09/12", 20000, {}).ok())
            qFatal("payment not stored");
        storeSale("1405/09/10", "علي", "رضايي", 1, {{"مداد", "1", "30,000"}}, "30,000");
        // The return names the sale it belongs to, which is why the key of the first sale was
        // kept.
        storeReturn(InvoiceKind::SaleReturn, saleOne, {{"دفتر", "1", "20,000"}});
        const qint64 purchase = storePurchase("1405/09/05", 1, {{"دفتر", "4", "15,000", "20,000"}}, "10,000");
        storeReturn(InvoiceKind::PurchaseReturn, purchase, {{"دفتر", "1", "15,000"}});
    }
};

// What a report's list showed when it came up, and what it printed then.
struct Seen {
    // Filled while the list is open and compared after it has closed, so a wrong value fails in
    // the test function itself and not inside the callback.
    QString caption;
    QList<QStringList> columns;
    bool gridHadFocus = false;
};

// Runs while the next modal list is up: reads its columns, prints it with F9, then
// does more, and closes it with Esc.
void whenListShown(Seen &seen, QList<int> columns, std::function<void(QWidget *)> more = {})
{
    // Must be called before the action that opens the list, because a modal window holds that
    // action until it closes. The callback runs after this function has returned: the columns and
    // the extra step are copied into it, while seen is a reference and has to outlive the list.
    whenModalShown([&seen, columns, more](QWidget *list) {
        // Inside the callback a failed QVERIFY leaves only the lambda. The test is marked as
        // failed, but the list is then not closed from here.
        QVERIFY(list);
        seen.caption = list->windowTitle();
        seen.gridHadFocus = list->findChild<ListGrid *>("grid")->hasFocus();
        for (int column : columns)
            seen.columns << gridColumn(list, column);
        // The default is an empty std::function, which tests as false and is skipped. The extra
        // step runs before F9 and Esc, while the list is still on screen.
        if (more)
            more(list);
        QTest::keyClick(list->findChild<ListGrid *>("grid"), Qt::Key_F9);
        QTest::keyClick(list->findChild<ListGrid *>("grid"), Qt::Key_Escape);
    });
}

} // namespace

class InvoiceReportsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addBackendRows(); }
    void initTestCase() { applyApplicationLook(*qApp); }
    void invoiceListByKindAndStatus_data();
    void invoiceListByKindAndStatus();
    void invoiceListDatesAndSearches();
    void invoiceLinesOfAPartyByMonthAndDay();
    void invoiceLinesOfAPurchasePickASeller();
    void kindWithoutLinesSaysSo();
    void statementsOfEachSide_data();
    void statementsOfEachSide();
};

void InvoiceReportsTest::invoiceListByKindAndStatus_data()
{
    // The rows use 0 for purchases, 1 for purchase returns, 2 for sales and 3 for sale returns.
    QTest::addColumn<int>("kind");   // position in the kind list
    QTest::addColumn<int>("status"); // settled, unsettled, all
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("remainders");
    QTest::addColumn<QStringList>("totals"); // first payments, remainders, prices

    // First payments 0 + 30,000, remainders 35,000 + 0, prices 55,000 + 30,000. The 20,000 paid
    // later is missing from the first payments and shows only in the lower remainder.
    QTest::newRow("sales, all") << 2 << 2 << "فاكتور فروش- ليست كل" << QStringList{"1", "2"}
                                << QStringList{"35,000", "0"} << QStringList{"30,000", "35,000", "85,000"};
    QTest::newRow("sales settled") << 2 << 0 << "فاكتور فروش- ليست تسويه حساب شده" << QStringList{"2"}
                                   << QStringList{"0"} << QStringList{"30,000", "0", "30,000"};
    QTest::newRow("sales unsettled") << 2 << 1 << "فاكتور فروش- ليست تسويه حساب نشده" << QStringList{"1"}
                                     << QStringList{"35,000"} << QStringList{"0", "35,000", "55,000"};
    QTest::newRow("sale returns") << 3 << 2 << "فاكتور برگشت از فروش- ليست كل" << QStringList{"1"}
                                  << QStringList{"20,000"} << QStringList{"0", "20,000", "20,000"};
    QTest::newRow("purchases") << 0 << 1 << "فاكتور خريد- ليست تسويه حساب نشده" << QStringList{"1"}
                               << QStringList{"50,000"} << QStringList{"10,000", "50,000", "60,000"};
    QTest::newRow("purchase returns") << 1 << 2 << "فاكتور برگشت از خريد- ليست كل" << QStringList{"1"}
                                      << QStringList{"15,000"} << QStringList{"0", "15,000", "15,000"};
    // Empty codes mark the case where no list opens. The title and the totals are then left
    // unused.
    QTest::newRow("no settled purchase return")
        << 1 << 0 << QString() << QStringList{} << QStringList{} << QStringList{};
}

void InvoiceReportsTest::invoiceListByKindAndStatus()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, remainders);
    QFETCH(QStringList, totals);
    ReportsScene scene;
    InvoiceListFilterScreen filter(scene.context);
    QVERIFY(showActive(&filter));
    QCOMPARE(filter.windowTitle(), QStringLiteral("گزارش از فاكتور ها"));
    auto *kinds = filter.findChild<SelectOnlyComboBox *>("kind");
    QVERIFY(kinds->hasFocus());
    // The dates offered at the start run from the 1st to the 24th of the month and so cover every
    // invoice of the scene, which is why this test leaves them alone.
    QCOMPARE(filter.findChild<JalaliDateEdit *>("fromDate")->dateText(), QStringLiteral("1405/09/01"));
    QCOMPARE(filter.findChild<JalaliDateEdit *>("toDate")->dateText(), QStringLiteral("1405/09/24"));
    kinds->setCurrentIndex(kind);
    filter.findChild<SelectOnlyComboBox *>("status")->setCurrentIndex(status);

    Seen seen;
    // Set up only when a list is expected; with nothing to report no list opens for the callback
    // to serve. Column 0 is the code, column 5 the remainder.
    if (!codes.isEmpty())
        whenListShown(seen, {0, 5});
    // Enter through the kind, the status and the dates runs the report.
    for (int field = 0; field < 4; ++field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Nothing to list means one message and no preview, and the test ends before the checks on the
    // list and the page.
    if (codes.isEmpty()) {
        QCOMPARE(scene.messages.texts(), QStringList{"اطلاعاتي در اين مورد وجود ندارد"});
        QCOMPARE(scene.reports.previews, 0);
        return;
    }
    QCOMPARE(seen.caption, title);
    QVERIFY(seen.gridHadFocus);
    // value() gives an empty list for a missing index, so if the list never came up the comparison
    // fails instead of the program stopping on a bad index.
    QCOMPARE(seen.columns.value(0), codes);
    QCOMPARE(seen.columns.value(1), remainders);

    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewZoom, 1.25);
    const ReportPage page = scene.reports.previewed.first();
    QCOMPARE(page.paper, QSizeF(210, 280));
    QCOMPARE(page.textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{title});
    QCOMPARE(page.textsOf("Memo4"), QStringList{"تاريخ: 1405/09/24"});
    QCOMPARE(page.textsOf("Field0"), codes);
    QCOMPARE(page.textsOf("Field5"), remainders);
    // One page: nothing carried, this page's sums and the totals alike.
    for (int column = 4; column <= 6; ++column) {
        QCOMPARE(page.textsOf(QStringLiteral("Footer0_%1").arg(column)), QStringList{"0"});
        // The totals start at index 0 for column 4: first payments, remainders, prices.
        QCOMPARE(page.textsOf(QStringLiteral("Footer1_%1").arg(column)), QStringList{totals[column - 4]});
        QCOMPARE(page.textsOf(QStringLiteral("Footer2_%1").arg(column)), QStringList{totals[column - 4]});
    }
    // The files are written for one row only, so the other rows do not overwrite them.
    if (QTest::currentDataTag() == QLatin1String("sales, all"))
        QVERIFY(writePdfAndPictures(scene.reports.previewed, "invoice-list-report", 80));
    // Back on the filter: the first kind and status again, the focus on the kinds.
    QCOMPARE(kinds->currentIndex(), 0);
    // The focus may come back only after the event loop has handled the closing of the list, so
    // this waits for it.
    QTRY_VERIFY(kinds->hasFocus());
    QCOMPARE(scene.messages.shown().size(), 0);
}

void InvoiceReportsTest::invoiceListDatesAndSearches()
{
    ReportsScene scene;
    InvoiceListFilterScreen filter(scene.context);
    QVERIFY(showActive(&filter));
    filter.grab().save(outputPath("invoice-list-filter.png"));
    auto *from = filter.findChild<JalaliDateEdit *>("fromDate");
    auto *to = filter.findChild<JalaliDateEdit *>("toDate");
    filter.findChild<SelectOnlyComboBox *>("kind")->setCurrentIndex(2);
    filter.findChild<SelectOnlyComboBox *>("status")->setCurrentIndex(2);

    // A range that ends before it starts.
    from->setDateText("1405/09/11");
    to->setDateText("1405/09/10");
    // Calling report() directly skips the walk through the fields. The refused range opens no
    // list, so no callback is set up for it.
    filter.report();
    QCOMPARE(scene.messages.texts(), QStringList{"تاريخ ابتدا از تاريخ انتها نميتواند بزرگتر باشد"});

    // One day: only its sale. Then the searches, each printing what it lists.
    from->setDateText("1405/09/10");
    Seen oneDay;
    whenListShown(oneDay, {0});
    filter.report();
    // Both dates are 1405/09/10 here, and the sale of that day is listed: the range includes its
    // ends.
    QCOMPARE(oneDay.columns.value(0), QStringList{"2"});
    // The to-date is kept when the list closes, the from-date goes back to the first.
    QCOMPARE(to->dateText(), QStringLiteral("1405/09/10"));
    QCOMPARE(from->dateText(), QStringLiteral("1405/09/01"));

    to->setDateText("1405/09/24");
    // Closing the list has put the kind and the status back to their first entries, so both are
    // chosen again.
    filter.findChild<SelectOnlyComboBox *>("kind")->setCurrentIndex(2);
    filter.findChild<SelectOnlyComboBox *>("status")->setCurrentIndex(2);
    QStringList byCode, byName, byFamily, afterF1;
    // Capturing everything by reference works because report() returns only after the list has
    // closed, while these locals are still alive.
    whenModalShown([&](QWidget *list) {
        auto *grid = list->findChild<ListGrid *>("grid");
        auto *code = list->findChild<NumericEdit *>("codeSearch");
        auto *name = list->findChild<QLineEdit *>("nameSearch");
        auto *family = list->findChild<QLineEdit *>("familySearch");
        QTest::keyClick(grid, Qt::Key_F1);
        QVERIFY(code->hasFocus());
        QTest::keyClicks(code, "2");
        byCode = gridColumn(list, 0);
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_F9);
        // The printed codes are added to those read from the grid, so byCode ends as "2", "2" only
        // if the print follows the search.
        byCode += scene.reports.previewed.first().textsOf("Field0");

        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(name->hasFocus());
        // Moving to the name search clears the code, so the two searches do not combine.
        QCOMPARE(code->text(), QString());
        typeText(name, "علی"); // Persian yeh finds the stored Arabic one
        byName = gridColumn(list, 0);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(family->hasFocus());
        // No family matches this letter. The empty result is used next to see that F9 prints
        // nothing.
        typeText(family, "x");
        byFamily = gridColumn(list, 0);
        list->grab().save(outputPath("invoice-list-screen.png"));
        QTest::keyClick(family, Qt::Key_F9); // an empty list prints nothing
        QTest::keyClick(grid, Qt::Key_F1);
        // F1 clears both name fields on its way to the code search.
        afterF1 = {name->text(), family->text()};
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    filter.report();
    QCOMPARE(byCode, (QStringList{"2", "2"}));
    QCOMPARE(byName, (QStringList{"1", "2"}));
    QCOMPARE(byFamily, QStringList{});
    QCOMPARE(afterF1, (QStringList{"", ""}));
    // One preview from the one-day list and one from the search by code. The F9 on the empty list
    // added none.
    QCOMPARE(scene.reports.previews, 2);
}

void InvoiceReportsTest::invoiceLinesOfAPartyByMonthAndDay()
{
    ReportsScene scene;
    InvoiceLinesFilterScreen filter(scene.context);
    QVERIFY(showActive(&filter));
    QCOMPARE(filter.windowTitle(), QStringLiteral("گزارش جزئيات فاكتور ها"));
    auto *kinds = filter.findChild<SelectOnlyComboBox *>("kind");
    QVERIFY(kinds->hasFocus());
    QCOMPARE(kinds->currentIndex(), 0);
    kinds->setCurrentIndex(2);

    // Collected inside the nested callbacks and compared once the windows have closed.
    QStringList everyLine, partyLines, monthLines, dayLines, dayWithoutMonth, partyName, afterF1;
    QStringList picked;
    QString caption;
    whenModalShown([&](QWidget *lines) {
        caption = lines->windowTitle();
        auto *grid = lines->findChild<ListGrid *>("grid");
        auto *code = lines->findChild<QLineEdit *>("partyCode");
        auto *month = lines->findChild<NumericEdit *>("month");
        auto *day = lines->findChild<NumericEdit *>("day");
        auto *name = lines->findChild<QLabel *>("partyName");
        everyLine = gridColumn(lines, 0);
        // No party chosen yet: nothing prints.
        QCOMPARE(name->text(), QString(109, '.'));
        // Without a party F9 only gives a message, and the preview count stays at 0.
        QTest::keyClick(grid, Qt::Key_F9);
        QCOMPARE(scene.messages.lastText(), QStringLiteral("لطفا کد شخص مورد نظر را انتخاب نماييد"));
        QCOMPARE(scene.reports.previews, 0);

        QTest::keyClick(grid, Qt::Key_F1);
        QVERIFY(code->hasFocus());
        QTest::keyClicks(code, "7"); // the code comes from the picker only
        QCOMPARE(code->text(), QString());
        // The picker opens on top of the lines window, so its callback is set up inside the outer
        // one, just before the Enter that opens it.
        whenModalShown([&](QWidget *picker) {
            picked << picker->windowTitle();
            auto *partyGrid = picker->findChild<ListGrid *>("grid");
            partyGrid->setFocus();
            partyGrid->selectRow(0);
            QTest::keyClick(partyGrid, Qt::Key_Return);
        });
        // Enter on the empty code field opens the picker and comes back once a party is picked, so
        // the lines read next are already those of that party.
        QTest::keyClick(code, Qt::Key_Return);
        partyLines = gridColumn(lines, 0);
        partyName << name->text() << code->text();
        // Waits for the focus to return from the closed picker; on failure the message names the
        // widget that has it instead.
        QTRY_VERIFY2(grid->hasFocus(),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));

        month->setFocus();
        // Both sales are in month 9, so the month alone removes nothing. Day 2 then leaves the two
        // lines of the first sale.
        QTest::keyClicks(month, "9");
        QTest::keyClick(month, Qt::Key_Return);
        monthLines = gridColumn(lines, 0);
        QVERIFY(day->hasFocus());
        QTest::keyClicks(day, "2");
        QTest::keyClick(day, Qt::Key_Return);
        dayLines = gridColumn(lines, 0);
        // The prices are added after the names, so dayLines holds two names and then two prices.
        dayLines += gridColumn(lines, 3);
        QVERIFY(grid->hasFocus());
        lines->grab().save(outputPath("invoice-lines-screen.png"));
        QTest::keyClick(grid, Qt::Key_F9);

        // A day without a month is no filter.
        month->clear();
        // The day field still holds 2. With the month cleared, all three lines of the party come
        // back.
        QTest::keyClick(day, Qt::Key_Return);
        dayWithoutMonth = gridColumn(lines, 0);

        // F1 forgets the party with its code: what prints is always the one named.
        QTest::keyClick(grid, Qt::Key_F1);
        afterF1 << code->text() << month->text() << day->text() << name->text();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    // Everything in the callback above happens during this key press, as it opens the lines window
    // and returns when that has closed.
    QTest::keyClick(kinds, Qt::Key_Return);

    QCOMPARE(caption, QStringLiteral("فاكتور فروش"));
    // The goods line of the sale return is not among them: only the chosen kind is listed, so دفتر
    // appears once.
    QCOMPARE(everyLine, (QStringList{"دفتر", "قلم", "مداد"}));
    QCOMPARE(picked, QStringList{"مشتري"});
    // The label puts the family before the name, and the printed heading does the same.
    QCOMPARE(partyName, (QStringList{"رضايي علي", "1"}));
    QCOMPARE(partyLines, (QStringList{"دفتر", "قلم", "مداد"}));
    QCOMPARE(monthLines, partyLines);
    QCOMPARE(dayLines, (QStringList{"دفتر", "قلم", "20,000", "10,000"}));
    QCOMPARE(dayWithoutMonth, partyLines);
    QCOMPARE(afterF1, (QStringList{"", "", "", QString(109, '.')}));

    // The only print was made while the day filter was on, so the page holds two lines and not
    // three.
    QCOMPARE(scene.reports.previews, 1);
    const ReportPage page = scene.reports.previewed.first();
    QCOMPARE(page.paper, QSizeF(210, 280));
    QCOMPARE(page.textsOf("Memo1"), QStringList{"فروشگاه نور"});
    QCOMPARE(page.textsOf("Memo3"), QStringList{"رضايي علي"});
    QCOMPARE(page.textsOf("Field0"), (QStringList{"دفتر", "قلم"}));
    QCOMPARE(page.textsOf("Field1"), (QStringList{"9", "9"}));
    QCOMPARE(page.textsOf("Field2"), (QStringList{"2", "2"}));
    QCOMPARE(page.textsOf("Memo71"), (QStringList{"20,000", "10,000"}));
    QCOMPARE(page.textsOf("Field4"), (QStringList{"2", "1.5"}));
    QCOMPARE(page.textsOf("Field5"), (QStringList{"40,000", "15,000"}));
    // One line of totals: the counts as exact decimals, the line totals as amounts.
    QCOMPARE(page.textsOf("FooterLabel0"), QStringList{":جمع کل"});
    QCOMPARE(page.textsOf("FooterLabel1"), QStringList{});
    // 2 + 1.5 for the counts, and 40,000 + 15,000 for the line totals below.
    QCOMPARE(page.textsOf("Footer0_4"), QStringList{"3.5"});
    QCOMPARE(page.textsOf("Footer0_5"), QStringList{"55,000"});
    QVERIFY(writePdfAndPictures(scene.reports.previewed, "invoice-lines-report", 80));
    QCOMPARE(kinds->currentIndex(), 0);
}

void InvoiceReportsTest::invoiceLinesOfAPurchasePickASeller()
{
    ReportsScene scene;
    InvoiceLinesFilterScreen filter(scene.context);
    QVERIFY(showActive(&filter));
    QStringList seen;
    whenModalShown([&](QWidget *lines) {
        seen << lines->windowTitle();
        // Set up before the button is clicked, because click() does not return until the picker
        // has closed.
        whenModalShown([&](QWidget *picker) {
            seen << picker->windowTitle();
            auto *partyGrid = picker->findChild<ListGrid *>("grid");
            partyGrid->setFocus();
            partyGrid->selectRow(0);
            QTest::keyClick(partyGrid, Qt::Key_Return);
        });
        lines->findChild<QPushButton *>("pickParty")->click();
        // The purchase has one line, so each column adds a single text: the goods name, the price
        // and the count.
        seen << gridColumn(lines, 0) << gridColumn(lines, 3) << gridColumn(lines, 4);
        // The keys below need the lines window to be active again after the picker has closed.
        QTRY_VERIFY(lines->isActiveWindow());
        QTest::keyClick(lines->findChild<ListGrid *>("grid"), Qt::Key_F9);
        QTest::keyClick(lines->findChild<ListGrid *>("grid"), Qt::Key_Escape);
    });
    // The kind is left at its first entry, which is purchases.
    QTest::keyClick(filter.findChild<SelectOnlyComboBox *>("kind"), Qt::Key_Return);
    // A purchase's lines: the seller picked, the purchase price shown and printed.
    QCOMPARE(seen, (QStringList{"فاكتور خريد", "فروشنده", "دفتر", "15,000", "4"}));
    QCOMPARE(scene.reports.previews, 1);
    QCOMPARE(scene.reports.previewed.first().textsOf("Memo71"), QStringList{"15,000"});
    QCOMPARE(scene.reports.previewed.first().textsOf("Memo3"), QStringList{"كاظمي حسين"});
    // 4 × 15,000. The purchase return of 15,000 is a kind of its own and is not taken off.
    QCOMPARE(scene.reports.previewed.first().textsOf("Footer0_5"), QStringList{"60,000"});
}

void InvoiceReportsTest::kindWithoutLinesSaysSo()
{
    // A fixture without invoices, so the report ends with the message and no modal window has to
    // be handled.
    AppFixture empty(currentBackend());
    InvoiceLinesFilterScreen none(empty.context);
    QVERIFY(showActive(&none));
    none.grab().save(outputPath("invoice-lines-filter.png"));
    none.report();
    QCOMPARE(empty.messages.texts(), QStringList{"اطلاعاتي در اين مورد وجود ندارد"});
    QCOMPARE(empty.reports.previews, 0);
}

void InvoiceReportsTest::statementsOfEachSide_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side"); // position in the list: debtors, creditors
    QTest::addColumn<QString>("filterCaption");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows"); // code, name, family, balance
    QTest::addColumn<QString>("heading");

    const int customers = int(StatementKind::Customers);
    const int purchases = int(StatementKind::Purchases);
    QTest::newRow("customers who owe") << customers << 0 << "وضعيت صورتحساب مشتريان"
                                       << "ليست مشترياني كه بدهكارند" << QStringList{"1", "علي", "رضايي", "15,000"}
                                       << "بدهكار";
    // Customer 1, the only one with invoices, owes the shop, so this side is empty. The blank
    // caption and heading are not compared in such rows.
    QTest::newRow("customers owed") << customers << 1 << "وضعيت صورتحساب مشتريان" << QString() << QStringList{}
                                    << QString();
    QTest::newRow("sellers owed") << purchases << 1 << "وضعيت صورتحساب خريدها"
                                  << "ليست خريدهايي كه بستانكارند" << QStringList{"1", "حسين", "كاظمي", "35,000"}
                                  << "بستانكار";
    QTest::newRow("sellers who owe") << purchases << 0 << "وضعيت صورتحساب خريدها" << QString() << QStringList{}
                                     << QString();
}

void InvoiceReportsTest::statementsOfEachSide()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(QString, filterCaption);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    QFETCH(QString, heading);
    ReportsScene scene;
    StatementFilterScreen filter(scene.context, StatementKind(kind));
    QVERIFY(showActive(&filter));
    QCOMPARE(filter.windowTitle(), filterCaption);
    auto *sides = filter.findChild<ChoiceList *>("sides");
    QVERIFY(sides->hasFocus());
    QCOMPARE(sides->currentRow(), 0);
    filter.grab().save(outputPath(QStringLiteral("statement-filter-%1.png").arg(kind)));
    QTest::keyClicks(sides, "x"); // typed keys choose nothing
    QCOMPARE(sides->currentRow(), 0);
    // The list starts on debtors, and one step down reaches creditors.
    if (side == 1)
        QTest::keyClick(sides, Qt::Key_Down);

    Seen seen;
    QString balanceHeading;
    if (!rows.isEmpty())
        whenListShown(seen, {0, 1, 2, 3}, [&](QWidget *list) {
            auto *grid = list->findChild<ListGrid *>("grid");
            // The heading of the balance column changes with the side, so it is read from the
            // grid's model while the list is open.
            balanceHeading = grid->model()->headerData(3, Qt::Horizontal).toString();
            list->grab().save(outputPath(QStringLiteral("statement-screen-%1.png").arg(kind)));
        });
    QTest::keyClick(sides, Qt::Key_Return);
    if (rows.isEmpty()) {
        QCOMPARE(scene.messages.texts(), QStringList{"اطلاعاتي وجود ندارد"});
        return;
    }
    QCOMPARE(seen.caption, caption);
    QVERIFY(seen.gridHadFocus);
    // Joining the columns one after another gives code, name, family and balance only because a
    // single party is listed. With two parties the texts would come grouped by column.
    QStringList listed;
    for (const QStringList &column : seen.columns)
        listed += column;
    QCOMPARE(listed, rows);
    QCOMPARE(balanceHeading, heading);
    // The statement kept in the work table is the one shown.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Sorathesab").toInt(), 1);
    // Rem is stored as a bare number, so the commas are taken out of the shown text, giving
    // "1:15000" for the customer. remove() changes the string it is called on, so it works on a
    // copy.
    QCOMPARE(scene.value("SELECT Code || ':' || Rem FROM Sorathesab").toString(),
             rows[0] + ':' + QString(rows[3]).remove(','));

    const ReportPage page = scene.reports.previewed.first();
    QCOMPARE(page.textsOf("Memo3"), QStringList{caption});
    QCOMPARE(page.textsOf("Memo26"), QStringList{heading});
    QCOMPARE(page.textsOf("Footer2_3"), QStringList{rows[3]});
    // Each kind has one row that gets this far, so the customers' files are written once per
    // backend.
    if (kind == int(StatementKind::Customers))
        QVERIFY(writePdfAndPictures(scene.reports.previewed, "customer-statement", 80));
    QCOMPARE(scene.messages.shown().size(), 0);
    QTRY_VERIFY(sides->hasFocus());
    // The build moves the progress bar, and it must be back at 0 when the filter is shown again.
    QCOMPARE(filter.findChild<QProgressBar *>("progress")->value(), 0);
}

// The screens are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(InvoiceReportsTest)
#include "tst_invoice_reports.moc"
