/*
 * Checks the printed settlement statement and cheque list by the text placed in named boxes of the
 * laid-out pages, not by their look. Each test fills a fresh MoneyScene, runs the query the print
 * is fed from, hands it to the page builder and reads the resulting ReportPage list. The payments
 * must be entered before the query and the figures are read, since the statement prints both. Two
 * tests also write their pages to a PDF for a person to look at.
 */
#include "money/MoneyPrints.h"
#include "support/MoneyScene.h"
#include "support/PrintedPages.h"
#include "values/Dates.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// QTest runs the private slots as separate tests; as each builds its own scene, none depends on
// what another stored.
class MoneyPrintsTest : public QObject {
    Q_OBJECT
private slots:
    void settlementStatement();
    void aPurchaseStatementNamesTheSeller();
    void chequeListWithPageTotals();
};

void MoneyPrintsTest::settlementStatement()
{
    MoneyScene scene;
    scene.addInvoice(InvoiceKind::Sale, 1, "1405/09/20", 108000, 50000);
    scene.addCheque(1, "1405/10/20", 28000, "123456", "حسن كريمي");
    Settlements settlements(scene.db());
    const SettledInvoice sale = settlements.invoice(InvoiceKind::Sale, 1).value();
    QVERIFY(settlements.payCash(sale, "1405/09/24", 30000, {}).ok());
    // The 1 is the key the cheque was given when added to the scene above.
    QVERIFY(settlements.payByCheque(sale, 1).ok());
    QSqlQuery payments = settlements.payments(sale);
    const QList<ReportPage> pages =
        settlementStatementPages(payments, sale, settlements.figures(sale).value(), "1405/09/24");
    // A failed QCOMPARE returns from the test, so first() below never meets an empty list.
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    // The sums tie together: 30,000 cash and 28,000 by cheque make 58,000; with the 50,000 paid
    // beforehand that is 108,000 received, the whole total, leaving 0.
    const QList<std::pair<QString, QString>> boxes{{"Memo3", "وضعيت تسويه حساب"},
                                                   {"Memo5", "تاريخ صدور: 1405/09/24"},
                                                   {"Memo10", "نام و فاميلي : علي رضايي"},
                                                   {"Memo16", ":جمع"},
                                                   {"Memo17", "58,000"},
                                                   {"Memo4", "پيش پرداخت: 50,000"},
                                                   {"Memo15", "مانده: 0"},
                                                   {"Memo8", "مبلغ دريافتي: 108,000"},
                                                   {"Memo12", "کل مبلغ: 108,000"}};
    for (const auto &[box, text] : boxes)
        QCOMPARE(onlyText(page, box), text);
    const QStringList headings{"رديف", "نوع", "تاريخ", "نوع چک", "نام و فاميلي صاحب چک", "مبلغ"};
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(onlyText(page, QStringLiteral("Heading%1").arg(column)), headings[column]);
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "2"}));
    QCOMPARE(page.textsOf("Field1"), (QStringList{"نقدي", "چکي"}));
    // The cash row shows the day it was paid, the cheque row the cheque's own date; only the
    // cheque fills the kind and owner columns below.
    QCOMPARE(page.textsOf("Field2"), (QStringList{"1405/09/24", "1405/10/20"}));
    QCOMPARE(page.textsOf("Field3"), (QStringList{"", "وارده"}));
    QCOMPARE(page.textsOf("Field4"), (QStringList{"", "حسن كريمي"}));
    QCOMPARE(page.textsOf("Field5"), (QStringList{"30,000", "28,000"}));
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("settlement-statement")));
}

void MoneyPrintsTest::aPurchaseStatementNamesTheSeller()
{
    MoneyScene scene;
    // The stray spaces around the names must not reach the print: Memo10 is expected with single
    // spaces.
    scene.addInvoice(InvoiceKind::Purchase, 3, "1405/09/01", 5000000, 0, " حسن", "كريمي ");
    Settlements settlements(scene.db());
    const SettledInvoice purchase = settlements.invoice(InvoiceKind::Purchase, 3).value();
    // Enough payments for a second page: the title, date and party head each page.
    for (int payment = 0; payment < 45; ++payment)
        QVERIFY(settlements.payCash(purchase, "1405/09/02", 1000, {}).ok());
    QSqlQuery payments = settlements.payments(purchase);
    const QList<ReportPage> pages =
        settlementStatementPages(payments, purchase, settlements.figures(purchase).value(), "1405/09/24");
    QCOMPARE(pages.size(), 2);
    for (const ReportPage &page : pages) {
        QCOMPARE(onlyText(page, "Memo10"), QStringLiteral("نام و فاميلي : حسن كريمي"));
        QCOMPARE(onlyText(page, "Memo3"), QStringLiteral("وضعيت تسويه حساب"));
    }
    // Row numbers run on across pages instead of starting again at 1.
    QCOMPARE(pages.last().textsOf("Field0").last(), QStringLiteral("45"));
    // The sums stand on the last page alone: 45 payments of 1,000 make 45,000, and 5,000,000 less
    // that leaves 4,955,000.
    QCOMPARE(onlyText(pages.last(), "Memo17"), QStringLiteral("45,000"));
    QCOMPARE(onlyText(pages.last(), "Memo15"), QStringLiteral("مانده: 4,955,000"));
    QVERIFY(pages.first().textsOf("Memo17").isEmpty());
}

void MoneyPrintsTest::chequeListWithPageTotals()
{
    MoneyScene scene;
    // Days run from 02 (key 1) to 28 (key 27), then 01 (key 28), padded to two digits. All fall
    // after 1405/09/24, so the list of future cheques holds all 40.
    for (int key = 1; key <= 40; ++key)
        scene.addCheque(key, QStringLiteral("1405/10/%1").arg(key % 28 + 1, 2, 10, QLatin1Char('0')), key * 1000,
                        QString::number(5000 + key), QStringLiteral("مالك %1").arg(key), key % 5 == 0 ? 1 : 2);
    ChequeBook book(scene.db());
    QSqlQuery cheques = book.listed(ChequeView::Future, 0, DateKey("1405/09/24"));
    const QList<ReportPage> pages = chequeListPages(cheques, " فروشگاه نور ", "چك هاي آينده", "1405/09/24");
    // With a single page the carried sum would be checked only as zero.
    QVERIFY(pages.size() >= 2);
    const ReportPage &first = pages.first();
    QCOMPARE(onlyText(first, "Memo1"), QStringLiteral("فروشگاه نور"));
    QCOMPARE(onlyText(first, "Memo3"), QStringLiteral(" ليست چك هاي آينده"));
    QCOMPARE(onlyText(first, "Memo4"), QStringLiteral("تاريخ: 1405/09/24"));
    QCOMPARE(onlyText(first, "Memo5"), QStringLiteral("صفحه:1"));
    const QStringList headings{"تاريخ چك",   "نوع چك",    "شماره چك", "نام و فاميلي صاحب چك",
                               "نوع فاكتور", "كد فاكتور", "مبلغ چك"};
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(onlyText(first, QStringLiteral("Heading%1").arg(column)), headings[column]);
    QCOMPARE(first.textsOf("Field4").first(), QString()); // a cheque on its own names no invoice
    // Page totals of the amounts: carried, this page's, and all so far.
    qint64 carried = 0;
    for (const ReportPage &page : pages) {
        qint64 thisPage = 0;
        // remove() changes the string in place, so the const amount is copied before its
        // separators are dropped.
        for (const QString &amount : page.textsOf("Field6"))
            thisPage += QString(amount).remove(',').toLongLong();
        QCOMPARE(onlyText(page, "Footer0_6").remove(',').toLongLong(), carried);
        QCOMPARE(onlyText(page, "Footer1_6").remove(',').toLongLong(), thisPage);
        carried += thisPage;
        QCOMPARE(onlyText(page, "Footer2_6").remove(',').toLongLong(), carried);
    }
    // Amounts of 1,000 to 40,000 add up to 820,000, so a cheque missing from or repeated on the
    // pages shows here even where each page's footers agree with its rows.
    QCOMPARE(carried, 40 * 41 / 2 * 1000);
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("cheque-list")));
}

QTEST_MAIN(MoneyPrintsTest)
#include "tst_money_prints.moc"
