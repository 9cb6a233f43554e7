/*
 * Checks how a template and rows become printed pages, and how the rows keep the values bound to
 * them. In the page tests a ReportTemplate, usually made by listReport() from kColumns, goes with
 * ReportRows into a ReportLayout; pages() then returns the placed texts, pictures and charts,
 * which the checks look up by box name. Texts and expressions have to be set before the call to
 * pages() that should show them. Two tests also paint their pages into a PDF, and the bound-value
 * tests work on the rows without a layout.
 */
#include "printing/ListReport.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPainter.h"
#include "support/YearFileFixtures.h"
#include "values/Amount.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A column's place in this list numbers its boxes: Name is Field1, and Price, the fourth, has its
// totals in Footer0_3, Footer1_3 and Footer2_3. Moving a column changes the names the tests look
// up. The trailing true gives a column its totals.
const QList<ReportColumn> kColumns{{"رديف", "Line", 15},
                                   {"نام", "Name", 60},
                                   {"تعداد", "Count", 25, ColumnFormat::Quantity, true},
                                   {"مبلغ", "Price", 40, ColumnFormat::Amount, true}};

// Counts and prices are bound as text, so totals come right only if the layout reads numbers out
// of text. Row i costs price × i and counts 1.5 when i is odd, 2 when it is even: rowsOf(3) has
// prices 1000, 2000 and 3000, together 6000.
ReportRows rowsOf(int count, qint64 price = 1000)
{
    ReportRows rows;
    rows.fields = {"Line", "Name", "Count", "Price"};
    for (int i = 1; i <= count; ++i)
        rows.rows.append({i, QStringLiteral("کالاي %1").arg(i), i % 2 ? "1.5" : "2",
                          QStringLiteral("%1").arg(price * i)});
    return rows;
}

// Derives a page's capacity from the template, so the tests still meet the page break when a
// height or margin changes. What the margins, page header and column footer leave is divided by
// the row height and cut to a whole number: 100 left for rows of 7 would give 14.
int rowsPerPage()
{
    const ReportTemplate t = listReport(kColumns);
    const double usable = t.paper.height() - t.marginTop - t.marginBottom - t.pageHeader.height - t.columnFooter.height;
    return int(usable / t.masterData.height);
}

// The footer's value of a line (0 carried, 1 this page, 2 total) under the price column.
QString footer(const ReportPage &page, int line)
{
    // value(0) yields an empty string when the page has no such box, so a missing footer fails a
    // comparison and does not crash the test.
    return page.textsOf(QStringLiteral("Footer%1_3").arg(line)).value(0);
}

} // namespace

// The class has no fields and each test builds its own layouts, so the tests do not depend on
// their order.
class ReportLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void onePageCarriesNothing();
    void secondPageCarriesTheFirst();
    void pageAndLineNumbers();
    void thousandsFormat_data();
    void thousandsFormat();
    void textsSetByNamePrintAsTyped();
    void eachLayoutPrintsItsOwnRows();
    void receiptHeight_data();
    void receiptHeight();
    void sumsAreExact_data();
    void sumsAreExact();
    void totalsCarriedPastTheStoredAmountLimit();
    void writesAPdfToLookAt();
    void barChartTakesItsPointsInRowOrder();
    void boundValuesReadBackAsAppended_data();
    void boundValuesReadBackAsAppended();
    void boundRowsSpanManyBlocks();
    void rowColumnsFollowThePrintedColumns();
};

void ReportLayoutTest::onePageCarriesNothing()
{
    // Exactly as many rows as fit: the page is full, yet no second one may open.
    const int rows = rowsPerPage();
    ReportLayout layout(listReport(kColumns), rowsOf(rows));
    const QList<ReportPage> pages = layout.pages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(footer(pages[0], 0), QStringLiteral("0"));
    // The sum of 1000 × i for i from 1 to n is 1000 × n × (n + 1) / 2, so ten rows would give
    // 55,000. 1000LL keeps the product in 64 bits.
    const qint64 all = 1000LL * rows * (rows + 1) / 2;
    QCOMPARE(footer(pages[0], 1), InsertThousands(QString::number(all)));
    QCOMPARE(footer(pages[0], 2), footer(pages[0], 1));
    QCOMPARE(pages[0].textsOf("FooterLabel0"), QStringList{ListReportTexts::Carried});
}

void ReportLayoutTest::secondPageCarriesTheFirst()
{
    const int perPage = rowsPerPage();
    // Five rows more than a page holds leave five on the second page, whose carried line must
    // repeat the first page's own sum.
    ReportLayout layout(listReport(kColumns), rowsOf(perPage + 5));
    const QList<ReportPage> pages = layout.pages();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[1].textsOf("Field1").size(), 5);
    QCOMPARE(footer(pages[1], 0), footer(pages[0], 1));
    // toLongLong() refuses thousands separators, so they are stripped before the footers are added
    // up.
    const auto plain = [](const QString &text) { return StripThousands(text).toLongLong(); };
    QCOMPARE(plain(footer(pages[1], 2)), plain(footer(pages[0], 1)) + plain(footer(pages[1], 1)));
    QCOMPARE(plain(footer(pages[0], 2)), plain(footer(pages[0], 1)));
    // A column of text counts is read as numbers: 1.5 and 2 alternate.
    const int n = perPage + 5;
    // Integer division gives n / 2 even rows of 2 and (n + 1) / 2 odd rows of 1.5. For n = 7 that
    // is 3 × 2 + 4 × 1.5 = 12. Footer2_2 on the second page covers the rows of both pages.
    const double counts = (n / 2) * 2.0 + ((n + 1) / 2) * 1.5;
    QCOMPARE(pages[1].textsOf("Footer2_2").value(0).toDouble(), counts);
}

void ReportLayoutTest::pageAndLineNumbers()
{
    ReportTemplate t = listReport(kColumns);
    // Swaps the field read for the built-in line number, before the layout is made from the
    // template. The numbering must run on across pages and not restart.
    t.text("Field0")->content = "[Line#]";
    ReportLayout layout(t, rowsOf(rowsPerPage() * 2 + 1));
    const QList<ReportPage> pages = layout.pages();
    QCOMPARE(pages.size(), 3);
    for (int page = 0; page < 3; ++page)
        QCOMPARE(pages[page].textsOf("Memo5"), QStringList{QStringLiteral("صفحه:%1").arg(page + 1)});
    QCOMPARE(pages[1].textsOf("Field0").first(), QString::number(rowsPerPage() + 1));
    QCOMPARE(pages[2].textsOf("Field0"), QStringList{QString::number(rowsPerPage() * 2 + 1)});
}

// Text that is already grouped has to stay as it is, and text that is not a number prints as 0.
void ReportLayoutTest::thousandsFormat_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number") << QVariant(1234567) << "1,234,567";
    QTest::newRow("text") << QVariant("1234567") << "1,234,567";
    QTest::newRow("grouped text") << QVariant("1,234,567") << "1,234,567";
    QTest::newRow("zero") << QVariant(0) << "0";
    QTest::newRow("not a number") << QVariant("abc") << "0";
}

void ReportLayoutTest::thousandsFormat()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QCOMPARE(ReportLayout::formatThousands(value), shown);
}

void ReportLayoutTest::textsSetByNamePrintAsTyped()
{
    ReportLayout layout(listReport(kColumns), rowsOf(2));
    // Holds quotes, a field read, a page number and a Sum() on purpose: what setText() is given
    // must reach the page letter for letter, without being evaluated.
    const QString shop = QStringLiteral("فروشگاه 'نور' [D.\"Name\"] [Page#] Sum(<D.\"Price\">)");
    layout.setText("Memo1", shop);
    layout.setText("Memo3", "گزارش [Line#]");
    const ReportPage page = layout.pages().first();
    QCOMPARE(page.textsOf("Memo1"), QStringList{shop});
    QCOMPARE(page.textsOf("Memo3"), QStringList{QStringLiteral("گزارش [Line#]")});
    // An expression set by name is evaluated per row, as the invoice-line report needs.
    layout.setExpression("Field1", "[D.\"Count\"]");
    // The layout has given its pages once already; this call has to lay them out anew with the
    // changed expression, so Field1 now prints the counts of rows 1 and 2.
    QCOMPARE(layout.pages().first().textsOf("Field1"), (QStringList{"1.5", "2"}));
}

void ReportLayoutTest::eachLayoutPrintsItsOwnRows()
{
    const ReportTemplate t = listReport(kColumns);
    // Both layouts are set up before either is laid out, so rows or texts shared between them
    // would show: first must still print three rows, and second's total must be its own single
    // price of 5.
    ReportLayout first(t, rowsOf(3));
    first.setText("Memo3", "اول");
    ReportLayout second(t, rowsOf(1, 5));
    second.setText("Memo3", "دوم");
    QCOMPARE(first.pages().first().textsOf("Field1").size(), 3);
    QCOMPARE(second.pages().first().textsOf("Field1").size(), 1);
    QCOMPARE(second.pages().first().textsOf("Memo3"), QStringList{"دوم"});
    QCOMPARE(footer(second.pages().first(), 2), QStringLiteral("5"));
}

// The heights follow 50 + 5 for each line, but not below 70: 3 lines would come to 65 and get 70,
// 4 reach 70, 6 give 80 and 98 give 540.
void ReportLayoutTest::receiptHeight_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("height");
    QTest::newRow("3 lines") << 3 << 70.0;
    QTest::newRow("4 lines") << 4 << 70.0;
    QTest::newRow("6 lines") << 6 << 80.0;
    QTest::newRow("98 lines") << 98 << 540.0;
}

void ReportLayoutTest::receiptHeight()
{
    QFETCH(int, lines);
    QFETCH(double, height);
    // The test slot has the same name as the function it tests and hides it inside the class, so
    // the call needs the namespace in front.
    QCOMPARE(bazarnova::receiptHeight(lines), height);
}

void ReportLayoutTest::sumsAreExact_data()
{
    // Values of a quantity column and of an amount column, as rows bind them (stored
    // numbers or texts), and the totals printed under them and in their cells.
    QTest::addColumn<QVariantList>("counts");
    QTest::addColumn<QVariantList>("prices");
    QTest::addColumn<QString>("countTotal");
    QTest::addColumn<QString>("priceTotal");
    QTest::addColumn<QStringList>("countCells");
    // 0.1 and 0.2 have no exact binary form and add up to 0.30000000000000004 as doubles; the
    // total must still read 1.8.
    QTest::newRow("decimal texts") << QVariantList{"0.1", "0.2", "1.5"} << QVariantList{1, 2, 3} << "1.8"
                                   << "6" << QStringList{"0.1", "0.2", "1.5"};
    // The same numbers bound as doubles must give the same cells and totals as the texts above.
    QTest::newRow("stored REALs") << QVariantList{0.1, 0.2, 1.5} << QVariantList{1, 2, 3} << "1.8"
                                  << "6" << QStringList{"0.1", "0.2", "1.5"};
    // A stock written by binary arithmetic reads as the thousandth it stands for.
    QTest::newRow("binary noise") << QVariantList{2.9999999999999996, "0.30000000000000004", 2.5}
                                  << QVariantList{0, 0, 0} << "5.8"
                                  << "0" << QStringList{"3", "0.3", "2.5"};
    // 2,000,000,000 + 1,500,000,000 + 5,000,000,000 = 8,500,000,000: the second value takes the
    // sum past a signed 32-bit number, and the third does not fit one by itself. The qint64 cast
    // gives QVariant a type it has a constructor for; the plain literal is a long on some
    // platforms.
    QTest::newRow("past 32 bits") << QVariantList{1, 1, 1}
                                  << QVariantList{2000000000, "1,500,000,000", qint64(5000000000)} << "3"
                                  << "8,500,000,000" << QStringList{"1", "1", "1"};
    // The minus sign has to be read together with grouped text: -1,500 + 500 - 250 = -1,250.
    QTest::newRow("losses") << QVariantList{"2", "0.25", "0"} << QVariantList{"-1,500", 500, "-250"} << "2.25"
                            << "-1,250" << QStringList{"2", "0.25", "0"};
    // Text that is not a number counts as 0 and does not stop the sum, so only "1,000" adds to the
    // prices. The cells of such counts print 0 as well, even for an empty text.
    QTest::newRow("not numbers") << QVariantList{"abc", "", "1.2.3"} << QVariantList{"x", "", "1,000"} << "0"
                                 << "1,000" << QStringList{"0", "0", "0"};
}

void ReportLayoutTest::sumsAreExact()
{
    QFETCH(QVariantList, counts);
    QFETCH(QVariantList, prices);
    QFETCH(QString, countTotal);
    QFETCH(QString, priceTotal);
    QFETCH(QStringList, countCells);
    ReportRows rows;
    rows.fields = {"Line", "Name", "Count", "Price"};
    for (int i = 0; i < counts.size(); ++i)
        rows.rows.append({i + 1, "کالا", counts[i], prices[i]});
    // The few rows fit one page, so its own sum in Footer1_2 and the running total in Footer2_2
    // must agree. The page is copied out because the temporary layout ends with this statement.
    const ReportPage page = ReportLayout(listReport(kColumns), rows).pages().last();
    QCOMPARE(page.textsOf("Field2"), countCells);
    QCOMPARE(page.textsOf("Footer2_2"), QStringList{countTotal});
    QCOMPARE(page.textsOf("Footer1_2"), QStringList{countTotal});
    QCOMPARE(page.textsOf("Footer2_3"), QStringList{priceTotal});
}

void ReportLayoutTest::totalsCarriedPastTheStoredAmountLimit()
{
    // Each row 100,000,000: the running total passes 2,147,483,647 on the first page, and
    // every page's carried and running totals stay exact after it.
    const int perPage = rowsPerPage();
    // Three full pages and a fourth with two rows.
    const int count = perPage * 3 + 2;
    ReportRows rows;
    rows.fields = {"Line", "Name", "Count", "Price"};
    for (int i = 0; i < count; ++i)
        rows.rows.append({i + 1, "کالا", "1", 100000000});
    const QList<ReportPage> pages = ReportLayout(listReport(kColumns), rows).pages();
    QCOMPARE(pages.size(), 4);
    for (int p = 0; p < pages.size(); ++p) {
        const qint64 before = 100000000LL * perPage * p;
        // before and through are the totals at the start and end of page p. std::min stops the
        // last page at the rows there are, so its own sum is 2 × 100,000,000. The LL factor widens
        // the product before an int could overflow.
        const qint64 through = 100000000LL * std::min(count, perPage * (p + 1));
        QCOMPARE(footer(pages[p], 0), amountText(before));
        QCOMPARE(footer(pages[p], 1), amountText(through - before));
        QCOMPARE(footer(pages[p], 2), amountText(through));
    }
    QCOMPARE(footer(pages.last(), 2), QStringLiteral("%1").arg(amountText(100000000LL * count)));
}

void ReportLayoutTest::writesAPdfToLookAt()
{
    // Three rows more than a page holds make a PDF of two pages, which the two picture names at
    // the end rely on.
    ReportLayout layout(listReport(kColumns), rowsOf(rowsPerPage() + 3, 12500));
    layout.setText("Memo1", "فروشگاه نور");
    layout.setText("Memo3", "گزارش موجودي کالا");
    layout.setText("Memo4", "از تاريخ 1405/09/01 تا 1405/09/24");
    const QString pdf = outputPath("list-report.pdf");
    QVERIFY(ReportPainter::writePdf(layout.pages(), pdf).ok());
    QVERIFY(QFile(pdf).size() > 1000);
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The PDF itself has been checked by now, so only the pictures are skipped without pdftoppm.
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QProcess toPng;
    toPng.start(pdftoppm, {"-png", "-r", "60", pdf, outputPath("list-report")});
    QVERIFY(toPng.waitForFinished(30000));
    QCOMPARE(toPng.exitCode(), 0);
    // pdftoppm adds the page number to the name it is given. From ten pages on it pads the numbers
    // with zeros, so a longer report would need other names here.
    QVERIFY(QFile::exists(outputPath("list-report-1.png")));
    QVERIFY(QFile::exists(outputPath("list-report-2.png")));
}

void ReportLayoutTest::barChartTakesItsPointsInRowOrder()
{
    // This template is put together by hand from a header with the title and a summary band with
    // the chart. Their heights, 20 + 180, fit a sheet 210 high, so one page is expected.
    ReportTemplate t;
    t.paper = QSizeF(280, 210);
    t.pageHeader.height = 20;
    ReportText title;
    title.name = "Memo3";
    title.rect = QRectF(5, 2, 270, 10);
    title.alignment = Qt::AlignCenter;
    title.fontSize = 14;
    t.pageHeader.texts << title;
    t.summary.height = 180;
    t.summary.charts << ReportChart{QRectF(10, 0, 260, 175), "Mah", "Sod", true, "ماه", "سود (ريال)"};
    // Calendar order is not alphabetical order, so points sorted by name would not begin with the
    // first month.
    const QStringList months{"فروردين", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور",
                             "مهر",     "آبان",     "آذر",   "دي",  "بهمن",  "اسفند"};
    ReportRows rows;
    rows.fields = {"Mah", "Sod"};
    // The values run from (0 - 2) × 1,500,000 = -3,000,000 to (11 - 2) × 1,500,000 = 13,500,000,
    // so the chart gets losses and, in the third month, a zero.
    for (int m = 0; m < 12; ++m)
        rows.rows.append({months[m], (m - 2) * 1500000});
    ReportLayout layout(t, rows);
    layout.setText("Memo3", "نمودار سود سالانه");
    const QList<ReportPage> pages = layout.pages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].charts.size(), 1);
    QCOMPARE(pages[0].charts[0].points.size(), 12);
    QCOMPARE(pages[0].charts[0].points.first().first, QStringLiteral("فروردين"));
    QCOMPARE(pages[0].charts[0].points.first().second, qint64(-3000000));
    QCOMPARE(pages[0].charts[0].points.last().second, qint64(13500000));
    // A picture set before the layout prints in its box; without one nothing is placed.
    QImage signature(40, 20, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    // The template changes after pages was taken, so each case below makes a new layout, and the
    // PDF still shows the page without the picture.
    t.pageHeader.pictures << ReportPicture{"Signature", QRectF(240, 2, 30, 15), {}};
    QCOMPARE(ReportLayout(t, rows).pages()[0].pictures.size(), 0);
    t.picture("Signature")->image = signature;
    QCOMPARE(ReportLayout(t, rows).pages()[0].pictures.size(), 1);
    const QString pdf = outputPath("chart-report.pdf");
    QVERIFY(ReportPainter::writePdf(pages, pdf).ok());
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // This picture is only for looking at, so a missing pdftoppm neither skips nor fails the test.
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {"-png", "-r", "50", pdf, outputPath("chart-report")});
}

void ReportLayoutTest::boundValuesReadBackAsAppended_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("invalid") << QVariant();
    // A null with a type differs from an invalid QVariant: its type must come back as well as its
    // being null.
    QTest::newRow("null text (SQL NULL)") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("null number") << QVariant(QMetaType::fromType<qlonglong>());
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("true") << QVariant(true);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would get a
    // wider type. The next row does the same for 64 bits.
    QTest::newRow("int") << QVariant(-2147483647 - 1);
    QTest::newRow("64-bit") << QVariant(qlonglong(-9'223'372'036'854'775'807LL - 1));
    QTest::newRow("64-bit high") << QVariant(qlonglong(9'000'000'000'000'000'000LL));
    QTest::newRow("real") << QVariant(2.125);
    QTest::newRow("negative zero") << QVariant(-0.0);
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("Persian text") << QVariant(QStringLiteral("کالاي نمونه شماره ۱۲"));
    // 70,000 characters exceed a block of 65,536 and the next row fills one exactly, which tries
    // the limit from both cases.
    QTest::newRow("text longer than the pool takes") << QVariant(QString(70'000, QChar(0x06A9)));
    QTest::newRow("text of a whole pool block") << QVariant(QString(65'536, QLatin1Char('x')));
    QTest::newRow("date") << QVariant(QDate(2027, 3, 21));
    QTest::newRow("bytes") << QVariant(QByteArray("\0\x01blob", 7));
    // The largest 32-bit unsigned value, which would turn into -1 if it were kept as a signed int.
    QTest::newRow("unsigned") << QVariant(4294967295U);
}

// Every kind of value a query or a report gives comes back of its type and value, beside
// the others of its row, and a value past the row is invalid.
void ReportLayoutTest::boundValuesReadBackAsAppended()
{
    QFETCH(QVariant, value);
    ReportRowValues values;
    // The value stands between two others, so a read that slips by one cell shows, and then alone
    // in a shorter row, as rows may differ in length.
    values << QVariantList{QStringLiteral("before"), value, 7} << QVariantList{value};
    const ReportRowValues copied = values;
    // The list's type is spelled out because &values and &copied are pointers of different types,
    // one to a const object, and no common type would be deduced.
    for (const ReportRowValues *store : std::initializer_list<const ReportRowValues *>{&values, &copied}) {
        QCOMPARE(store->size(), 2);
        // QVariant compares numbers by value across types, 7 as an int equal to 7 in 64 bits, so
        // the type and the null state are checked separately from the value.
        const QVariant back = store->value(0, 1);
        QCOMPARE(back.metaType(), value.metaType());
        QCOMPARE(back.isNull(), value.isNull());
        QCOMPARE(back, value);
        QCOMPARE(store->value(1, 0), value);
        QCOMPARE(store->value(0, 0), QVariant(QStringLiteral("before")));
        QCOMPARE(store->value(0, 2), QVariant(7));
        QCOMPARE(store->row(1), QVariantList{value});
        // Row 1 has one cell, so column 1 lies past it although row 0 has that column. Row 2 is
        // past the end and row -1 before the start.
        QVERIFY(!store->value(1, 1).isValid());
        QVERIFY(!store->value(2, 0).isValid());
        QVERIFY(!store->value(-1, 0).isValid());
    }
}

// A list longer than a block of cells and of texts reads every row back, and sums as it
// did; a copy is a copy, and a list moved from is empty.
void ReportLayoutTest::boundRowsSpanManyBlocks()
{
    constexpr int count = 150'000; // 600,000 cells: ten blocks; 3.6 M characters: four
    ReportRows rows;
    rows.fields = {"Line", "Name", "Count", "Price"};
    // Each row mixes an int, a text, a 64-bit number and a real. arg(i, 10) pads the number to ten
    // characters, which keeps the names equally long.
    for (int i = 1; i <= count; ++i)
        rows.rows.append({i, QStringLiteral("کالاي نمونه %1").arg(i, 10), qlonglong(i % 7), 1.5 * i});
    for (int i : {0, 65'535, 65'536, 99'999, count - 1}) {
        QCOMPARE(rows.value(i, "Line"), QVariant(i + 1));
        QCOMPARE(rows.value(i, "Name"), QVariant(QStringLiteral("کالاي نمونه %1").arg(i + 1, 10)));
        QCOMPARE(rows.value(i, "Count"), QVariant(qlonglong((i + 1) % 7)));
        QCOMPARE(rows.value(i, "Price"), QVariant(1.5 * (i + 1)));
    }
    ReportRows copy = rows;
    // The function reads copy while copy is getting its new column, so the existing fields must
    // stay readable during appendField(). The last row gives 2 × 150,000 = 300,000, and rows must
    // not gain the field.
    copy.appendField("Twice", [&copy](int row) { return QVariant(2 * copy.value(row, "Line").toInt()); });
    QCOMPARE(copy.value(count - 1, "Twice"), QVariant(2 * count));
    QCOMPARE(copy.value(count - 1, "Name"), rows.value(count - 1, "Name"));
    QVERIFY(!rows.value(0, "Twice").isValid());
    // Checks on the old values have to stand above this line, since rows.rows gives them up here.
    // It must then be empty and still take new rows.
    const ReportRowValues moved = std::move(rows.rows);
    QCOMPARE(moved.size(), count);
    QCOMPARE(rows.rows.size(), 0);
    rows.rows << QVariantList{1};
    QCOMPARE(rows.rows.value(0, 0), QVariant(1));
}

// The columns a report's rows export in: right to left as printed, with their headings and
// totals; a box of literal text or of several pieces is none of them.
void ReportLayoutTest::rowColumnsFollowThePrintedColumns()
{
    // A bare name reads a field, while the bracketed [Line#] is an expression. One heading has a
    // line break, which becomes a space in the column's title.
    ReportTemplate t = listReport({{"رديف", "[Line#]", 15},
                                   {"نام\nكالا", "Name", 60},
                                   {"تعداد", "Count", 25, ColumnFormat::Quantity},
                                   {"مبلغ", "Price", 40, ColumnFormat::Amount, true}});
    // Its literal text beside the field read keeps this box out of the columns, so four are
    // expected and not five.
    t.masterData.texts << textBox("Note", QRectF(5, 0, 20, 7), "ريال [D.\"Price\"]");
    const ReportLayout layout(t, rowsOf(3));
    const QList<ReportLayout::RowColumn> columns = layout.rowColumns();
    QCOMPARE(columns.size(), 4);
    const QStringList titles{columns[0].title, columns[1].title, columns[2].title, columns[3].title};
    QCOMPARE(titles, (QStringList{"رديف", "نام كالا", "تعداد", "مبلغ"}));
    // The line number comes from no field of the rows, hence -1; code that uses field as an index
    // has to allow for that.
    QCOMPARE(columns[0].field, -1);
    QCOMPARE(layout.rows().fields.value(columns[1].field), QStringLiteral("Name"));
    QCOMPARE(layout.rows().fields.value(columns[3].field), QStringLiteral("Price"));
    // Only Price was given the trailing true; a quantity or amount format alone does not make a
    // column summed.
    const QList<bool> summed{columns[0].summed, columns[1].summed, columns[2].summed, columns[3].summed};
    QCOMPARE(summed, (QList<bool>{false, false, false, true}));
}

QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
