#include "data/Dates.h"
#include "money/MoneyPrints.h"
#include "support/MoneyScene.h"
#include "support/PdfPages.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

QString only(const ReportPage &page, const QString &box)
{
    const QStringList texts = page.textsOf(box);
    return texts.size() == 1 ? texts.first() : QStringLiteral("<%1 boxes>").arg(texts.size());
}

} // namespace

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
    QVERIFY(settlements.payByCheque(sale, 1).ok());
    QSqlQuery payments = settlements.payments(sale);
    const QList<ReportPage> pages =
        settlementStatementPages(payments, sale, settlements.figures(sale).value(), "1405/09/24");
    QCOMPARE(pages.size(), 1);
    const ReportPage &page = pages.first();
    QCOMPARE(only(page, "Memo3"), QStringLiteral("وضعيت تسويه حساب"));
    QCOMPARE(only(page, "Memo5"), QStringLiteral("تاريخ صدور: 1405/09/24"));
    QCOMPARE(only(page, "Memo10"), QStringLiteral("نام و فاميلي : علي رضايي"));
    const QStringList headings{"رديف", "نوع", "تاريخ", "نوع چک", "نام و فاميلي صاحب چک", "مبلغ"};
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(only(page, QStringLiteral("Heading%1").arg(column)), headings[column]);
    QCOMPARE(page.textsOf("Field0"), (QStringList{"1", "2"}));
    QCOMPARE(page.textsOf("Field1"), (QStringList{"نقدي", "چکي"}));
    QCOMPARE(page.textsOf("Field2"), (QStringList{"1405/09/24", "1405/10/20"}));
    QCOMPARE(page.textsOf("Field3"), (QStringList{"", "وارده"}));
    QCOMPARE(page.textsOf("Field4"), (QStringList{"", "حسن كريمي"}));
    QCOMPARE(page.textsOf("Field5"), (QStringList{"30,000", "28,000"}));
    QCOMPARE(only(page, "Memo16"), QStringLiteral(":جمع"));
    QCOMPARE(only(page, "Memo17"), QStringLiteral("58,000"));
    QCOMPARE(only(page, "Memo4"), QStringLiteral("پيش پرداخت: 50,000"));
    QCOMPARE(only(page, "Memo15"), QStringLiteral("مانده: 0"));
    QCOMPARE(only(page, "Memo8"), QStringLiteral("مبلغ دريافتي: 108,000"));
    QCOMPARE(only(page, "Memo12"), QStringLiteral("کل مبلغ: 108,000"));
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("settlement-statement")));
}

void MoneyPrintsTest::aPurchaseStatementNamesTheSeller()
{
    MoneyScene scene;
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
        QCOMPARE(only(page, "Memo10"), QStringLiteral("نام و فاميلي : حسن كريمي"));
        QCOMPARE(only(page, "Memo3"), QStringLiteral("وضعيت تسويه حساب"));
    }
    QCOMPARE(pages.last().textsOf("Field0").last(), QStringLiteral("45"));
    QCOMPARE(only(pages.last(), "Memo17"), QStringLiteral("45,000"));
    QCOMPARE(only(pages.last(), "Memo15"), QStringLiteral("مانده: 4,955,000"));
    QVERIFY(pages.first().textsOf("Memo17").isEmpty());
}

void MoneyPrintsTest::chequeListWithPageTotals()
{
    MoneyScene scene;
    for (int key = 1; key <= 40; ++key)
        scene.addCheque(key, QStringLiteral("1405/10/%1").arg(key % 28 + 1, 2, 10, QLatin1Char('0')), key * 1000,
                        QString::number(5000 + key), QStringLiteral("مالك %1").arg(key), key % 5 == 0 ? 1 : 2);
    ChequeBook book(scene.db());
    QSqlQuery cheques = book.listed(ChequeView::Future, 0, DateKey("1405/09/24"));
    const QList<ReportPage> pages = chequeListPages(cheques, " فروشگاه نور ", "چك هاي آينده", "1405/09/24");
    QVERIFY(pages.size() >= 2);
    const ReportPage &first = pages.first();
    QCOMPARE(only(first, "Memo1"), QStringLiteral("فروشگاه نور"));
    QCOMPARE(only(first, "Memo3"), QStringLiteral(" ليست چك هاي آينده"));
    QCOMPARE(only(first, "Memo4"), QStringLiteral("تاريخ: 1405/09/24"));
    QCOMPARE(only(first, "Memo5"), QStringLiteral("صفحه:1"));
    const QStringList headings{"تاريخ چك", "نوع چك", "شماره چك", "نام و فاميلي صاحب چك", "نوع فاكتور", "كد فاكتور",
                               "مبلغ چك"};
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(only(first, QStringLiteral("Heading%1").arg(column)), headings[column]);
    QCOMPARE(first.textsOf("Field4").first(), QString()); // a cheque on its own names no invoice
    // Page totals of the amounts: carried, this page's, and all so far.
    qint64 carried = 0;
    for (const ReportPage &page : pages) {
        qint64 thisPage = 0;
        for (const QString &amount : page.textsOf("Field6"))
            thisPage += QString(amount).remove(',').toLongLong();
        QCOMPARE(only(page, "Footer0_6").remove(',').toLongLong(), carried);
        QCOMPARE(only(page, "Footer1_6").remove(',').toLongLong(), thisPage);
        carried += thisPage;
        QCOMPARE(only(page, "Footer2_6").remove(',').toLongLong(), carried);
    }
    QCOMPARE(carried, 40 * 41 / 2 * 1000);
    QVERIFY(writePdfToLookAt(pages, QStringLiteral("cheque-list")));
}

QTEST_MAIN(MoneyPrintsTest)
#include "tst_money_prints.moc"
