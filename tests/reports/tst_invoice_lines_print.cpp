#include "reports/InvoiceReports.h"
#include "support/YearFileFixtures.h"
#include "values/Amount.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class InvoiceLinesPrintTest : public QObject {
    Q_OBJECT
private slots:
    void totalOfEveryPageRunsFromTheFirst();
};

// A party's lines over several pages: the one line of totals at the foot of each page is
// the total up to that page, so the last page's is the report's total.
void InvoiceLinesPrintTest::totalOfEveryPageRunsFromTheFirst()
{
    TempYearFolder folder;
    YearDatabase database(QStringLiteral("lines-print-test"));
    QVERIFY(folder.files().createFresh(1405, QStringLiteral("مدير"), QStringLiteral("1234")));
    QCOMPARE(database.open(folder.pathFor(1405)), YearDatabase::OpenStatus::Opened);
    const QSqlDatabase db = database.connection();
    // 100 goods lines of half a unit at 2,000 rials (1,000 each), among empty grid rows
    // and another party's line.
    execOrFail(db, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) "
                   "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, N6) "
                   "SELECT x, 3, 1, 7, 9, 1 + x % 28, 'دفتر', '', '2,000', '0.5', '1,000', 1000 FROM n");
    execOrFail(db, "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, N1, N4, N6) VALUES (1, 3, 2, 7, '', '', NULL)");
    execOrFail(db, "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N3, N4, N6) "
                   "VALUES (200, 3, 1, 8, 9, 1, 'قلم', '5,000', '3', 15000)");

    const QList<ReportPage> pages = invoiceLinesPages(InvoiceLines(db, InvoiceKind::Sale).lines({"7"}),
                                                      InvoiceKind::Sale, "فروشگاه نور", " رضايي علي ");
    QVERIFY(pages.size() >= 2);
    int rowsSoFar = 0;
    for (const ReportPage &page : pages) {
        rowsSoFar += int(page.textsOf("Field0").size());
        QCOMPARE(page.textsOf("Memo3"), QStringList{"رضايي علي"});
        QCOMPARE(page.textsOf("Memo71"), QStringList(page.textsOf("Field0").size(), "2,000"));
        QCOMPARE(page.textsOf("FooterLabel0"), QStringList{":جمع کل"});
        QCOMPARE(page.textsOf("Footer0_4"), QStringList{Quantity::fromThousandths(500LL * rowsSoFar).toText()});
        QCOMPARE(page.textsOf("Footer0_5"), QStringList{amountText(1000LL * rowsSoFar)});
    }
    QCOMPARE(rowsSoFar, 100);
    QCOMPARE(pages.last().textsOf("Footer0_4"), QStringList{"50"});
    QCOMPARE(pages.last().textsOf("Footer0_5"), QStringList{"100,000"});
}

QTEST_GUILESS_MAIN(InvoiceLinesPrintTest)
#include "tst_invoice_lines_print.moc"
