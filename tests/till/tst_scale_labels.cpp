// Scale labels read by their patterns: weight and price labels, a wrong check digit, goods the shop does not have.
#include "catalogue/ScaleBarcode.h"
#include "support/SaleScene.h"

#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Twelve digits and their check digit.
QString label(const QString &twelve)
{
    // For 210000101250 the sum is 9 + 3 × 3 = 18, so 2 is added to reach 20. Rows that need a
    // wrong or unread last digit write out all thirteen digits instead.
    return twelve + QString::number(ean13CheckDigit(twelve));
}

// One pattern for each way of reading a label: weight in thousandths, price in rials, and price in
// tomans with an unread last digit. The prefixes differ, so a label matches one pattern at most.
QList<ScalePattern> shopPatterns()
{
    QList<ScalePattern> patterns;
    for (const char *text : {"21,5,weight,3,check", "22,5,price,0", "23,4,price,1,nocheck"})
        patterns << ScalePattern::parse(QString::fromLatin1(text)).value();
    return patterns;
}

} // namespace

// Labels run through reading and then the goods lookup, as a scan would; patterns are tested by
// parsing their text and writing it back.
class ScaleLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void checkDigit();
    void labels_data();
    void labels();
    void patterns_data();
    void patterns();
};

// Digits in even places count three times: 590123412345 gives 17 + 3 × 22 = 83, and 7 more make
// 90.
void ScaleLabelsTest::checkDigit()
{
    // Two printed EAN-13 codes.
    QCOMPARE(ean13CheckDigit(QStringLiteral("590123412345")), 7);
    // Here the sum is 20 + 3 × 23 = 89, so 1 is missing to 90.
    QCOMPARE(ean13CheckDigit(QStringLiteral("400638133393")), 1);
}

void ScaleLabelsTest::labels_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("goods"); // empty: a plain barcode, no scale label
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("refusal");
    // Goods 1 "دفتر" 20,000 rials, 2 "قلم" 10,000.
    QTest::newRow("weight: 1.250 kg of goods 1") << label("210000101250") << "دفتر"
                                                 << "1.25" << QString();
    // The digits split as 21, 00002, 00012: goods 2 and 12 thousandths.
    QTest::newRow("weight: 12 g") << label("210000200012") << "قلم"
                                  << "0.012" << QString();
    // 05000 is the price of the whole package: 5,000 / 20,000 = 0.25.
    QTest::newRow("price: 5,000 rials of goods 1 is a quarter") << label("220000105000") << "دفتر"
                                                                << "0.25" << QString();
    // The four-digit goods code leaves six digits for the price. 3,333 tomans are 33,330 rials,
    // and 33,330 / 10,000 = 3.333.
    QTest::newRow("price in tomans: 3,333 tomans of goods 2, rounded") << label("230002003333") << "قلم"
                                                                       << "3.333" << QString();
    // 001000 tomans are 10,000 rials, exactly one of goods 2. The closing 9 belongs to no field.
    QTest::newRow("price label without a check: its last digit is not read") << QStringLiteral("2300020010009") << "قلم"
                                                                             << "1" << QString();
    // The right check digit would be 2, and the refusal quotes the whole label.
    QTest::newRow("wrong check digit") << QStringLiteral("2100001012509") << QString() << QString()
                                       << ScaleTexts::WrongCheckDigit.arg(QStringLiteral("2100001012509"));
    // The message names the code as the number 99, without its leading zeros.
    QTest::newRow("unknown goods code") << label("210009901000") << QString() << QString()
                                        << ScaleTexts::UnknownGoods.arg(label("210009901000")).arg(99);
    QTest::newRow("a shop barcode is no scale label")
        << QStringLiteral("6260000000011") << QString() << QString() << QString();
    // The prefix 21 fits, but a scale label needs all thirteen digits.
    QTest::newRow("twelve digits are no scale label")
        << QStringLiteral("210000101250") << QString() << QString() << QString();
}

void ScaleLabelsTest::labels()
{
    QFETCH(QString, digits);
    QFETCH(QString, goods);
    QFETCH(QString, count);
    QFETCH(QString, refusal);
    SaleScene scene;
    // There are three results: nothing when no pattern applies, a failure when one does but the
    // label is bad, or the label read.
    const std::optional<Outcome<ScaleLabel>> read = readScaleLabel(digits, shopPatterns());
    if (goods.isEmpty() && refusal.isEmpty()) {
        QVERIFY(!read);
        return;
    }
    QVERIFY(read);
    // Reading is given no goods, so an unknown code can come up no earlier than weighedGoods. A
    // failed reading is carried into the same type, and one comparison then covers both kinds of
    // refusal.
    const Outcome<WeighedGoods> weighed =
        read->ok() ? weighedGoods(scene.goods, read->value(), digits) : Outcome<WeighedGoods>::failure(*read);
    QCOMPARE(weighed.error(), refusal);
    if (!refusal.isEmpty())
        return;
    QCOMPARE(weighed.value().goods.name, goods);
    QCOMPARE(weighed.value().count, Quantity::parse(count).value());
}

void ScaleLabelsTest::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // empty: refused
    // Left out, the decimals become 3 and the check digit is expected; the written form spells
    // both out.
    QTest::newRow("weight, defaults") << "21,5,weight"
                                      << "21,5,weight,3,check";
    // Spaces around the fields and capital letters are accepted and gone from the written form.
    QTest::newRow("price without check") << " 2 , 6 , Price , 0 , nocheck "
                                         << "2,6,price,0,nocheck";
    // Prefix and goods code fill twelve digits, and the check digit takes the thirteenth.
    QTest::newRow("no room for the value") << "21,10,weight" << QString();
    QTest::newRow("weight finer than a gram") << "21,5,weight,4" << QString();
    QTest::newRow("not a field") << "21,5,volume" << QString();
    QTest::newRow("prefix not digits") << "2a,5,weight" << QString();
}

void ScaleLabelsTest::patterns()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const Outcome<ScalePattern> pattern = ScalePattern::parse(text);
    QCOMPARE(pattern.ok(), !written.isEmpty());
    // The refusal quotes the text without its outer spaces, so the expected message trims it as
    // well.
    if (pattern)
        QCOMPARE(pattern.value().written(), written);
    else
        QCOMPARE(pattern.error(), ScaleTexts::BadPattern.arg(text.trimmed()));
}

QTEST_MAIN(ScaleLabelsTest)
#include "tst_scale_labels.moc"
