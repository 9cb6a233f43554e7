/*
 * Checks the value types behind the till's figures and texts: grouped amounts, quantities in
 * thousandths, rounding, key filtering, search keys and storable text. Most tests are fed by the
 * _data function of the same name, one row for each rule or edge. Amounts have a fixed limit, and
 * an operation that would pass it returns an error instead of a wrapped number. Refusals are part
 * of what is tested, so rows often carry a flag that decides whether the value or the error is
 * compared. No test leaves state behind for another.
 */
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "values/Quantity.h"
#include "values/StoredText.h"
#include "values/TextSearch.h"

#include <QTest>

using namespace bazarnova;

class ValuesTest : public QObject {
    Q_OBJECT
private slots:
    void insertThousands_data();
    void insertThousands();
    void stripThousands_data();
    void stripThousands();
    void parseAmount_data();
    void parseAmount();
    void sumsStopAtTheLimit();
    void quantityText_data();
    void quantityText();
    void quantityArithmeticIsExact();
    void lineTotalRoundsHalfToEven_data();
    void lineTotalRoundsHalfToEven();
    void percentDiscount_data();
    void percentDiscount();
    void numericKeyFilter_data();
    void numericKeyFilter();
    void searchNormalisation_data();
    void searchNormalisation();
    void storableText_data();
    void storableText();
};

void ValuesTest::insertThousands_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Just the whole part is grouped: the digits after a point or an exponent sign stay as they
    // are, and a sign does not count as a digit, so -123456 becomes -123,456 with no comma after
    // the minus. Commas already there are dropped first, which turns 12,34 into 1,234.
    const QList<std::pair<const char *, const char *>> cases{
        {"", ""},
        {"0", "0"},
        {"12", "12"},
        {"123", "123"},
        {"1234", "1,234"},
        {"1,234,567", "1,234,567"},
        {"1234567", "1,234,567"},
        {"-1234", "-1,234"},
        {"+5", "+5"},
        {"-123456", "-123,456"},
        {"1234567.25", "1,234,567.25"},
        {"2500E3", "2,500E3"},
        {"2500e3", "2,500e3"},
        {"12,34", "1,234"},
        {"2147483647", "2,147,483,647"},
    };
    // The input doubles as the name of its row, and the empty one gets a readable name instead.
    for (const auto &[input, expected] : cases)
        QTest::newRow(*input ? input : "empty") << QString::fromUtf8(input) << QString::fromUtf8(expected);
}

void ValuesTest::insertThousands()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(InsertThousands(input), expected);
    QCOMPARE(InsertThousands(InsertThousands(input)), expected); // regrouping is stable
}

void ValuesTest::stripThousands_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << "1,234,567"
                             << "1234567";
    QTest::newRow("empty") << ""
                           << "";
    // Commas go and all else stays, blanks and letters included, so the result still has to be
    // parsed before it can count as a number.
    QTest::newRow("no trimming, no check") << " 1,2a "
                                           << " 12a ";
}

void ValuesTest::stripThousands()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(StripThousands(input), expected);
}

void ValuesTest::parseAmount_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("error");
    QTest::newRow("grouped") << "1,234,567" << true << qint64(1234567) << QString();
    // An empty field counts as zero, while a sign alone, in the last row, is an error.
    QTest::newRow("empty is zero") << "" << true << qint64(0) << QString();
    QTest::newRow("Persian digits") << QStringLiteral("۱۲۳") << true << qint64(123) << QString();
    // The limit itself is allowed: 2,147,483,647, the largest signed 32-bit number. The next row
    // is one more.
    QTest::newRow("the limit") << "2,147,483,647" << true << kAmountLimit << QString();
    QTest::newRow("one past the limit") << "2147483648" << false << qint64(0) << AmountTexts::BeyondLimit;
    // This number does not even fit in a qint64, yet it must be reported as too large and not as
    // "not a number".
    QTest::newRow("far past the limit") << "99999999999999999999999" << false << qint64(0) << AmountTexts::BeyondLimit;
    QTest::newRow("negative") << "-1,000" << true << qint64(-1000) << QString();
    // A fraction is refused, not rounded: amounts are whole.
    QTest::newRow("fraction") << "12.5" << false << qint64(0) << AmountTexts::NotANumber;
    QTest::newRow("letters") << "12a" << false << qint64(0) << AmountTexts::NotANumber;
    QTest::newRow("sign alone") << "-" << false << qint64(0) << AmountTexts::NotANumber;
}

void ValuesTest::parseAmount()
{
    QFETCH(QString, input);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    QFETCH(QString, error);
    // The test slot has the same name and hides the function inside the class, so the namespace
    // has to be spelt out.
    const Outcome<qint64> parsed = bazarnova::parseAmount(input);
    QCOMPARE(parsed.ok(), ok);
    // An Outcome holds either a value or an error, so each row reads the side that its flag
    // promises.
    if (ok)
        QCOMPARE(parsed.value(), value);
    else
        QCOMPARE(parsed.error(), error);
}

void ValuesTest::sumsStopAtTheLimit()
{
    // The limit can be reached exactly; one more, in the next line, fails.
    QCOMPARE(addAmounts(kAmountLimit - 1, 1).value(), kAmountLimit);
    QVERIFY(!addAmounts(kAmountLimit, 1));
    QCOMPARE(addAmounts(kAmountLimit, 1).error(), AmountTexts::BeyondLimit);
    // The lower end is guarded in the same way: one below the floor is an error and does not wrap
    // round.
    QVERIFY(!subtractAmounts(kAmountFloor, 1));
    QCOMPARE(amountText(kAmountLimit), QStringLiteral("2,147,483,647"));
}

void ValuesTest::quantityText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("shortest");
    QTest::newRow("whole") << "3" << true << "3";
    QTest::newRow("half") << "2.5" << true << "2.5";
    QTest::newRow("trailing zeros") << "2.500" << true << "2.5";
    QTest::newRow("point zero") << "3.0" << true << "3";
    QTest::newRow("leading point") << ".25" << true << "0.25";
    QTest::newRow("thousandth") << "0.001" << true << "0.001";
    QTest::newRow("Persian digits") << QStringLiteral("۲.۵") << true << "2.5";
    // Quantities are held in thousandths, and a fourth decimal is refused instead of being rounded
    // away to 0.
    QTest::newRow("four decimals") << "0.0001" << false << "";
    QTest::newRow("two points") << "1.2.3" << false << "";
    QTest::newRow("letters") << "2kg" << false << "";
    QTest::newRow("point alone") << "." << false << "";
    // Unlike an amount, an empty quantity is not zero but invalid.
    QTest::newRow("empty") << "" << false << "";
    // A sign cannot be typed, although a subtraction may well give a negative quantity, as the
    // arithmetic test below shows.
    QTest::newRow("sign") << "-1" << false << "";
}

void ValuesTest::quantityText()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(QString, shortest);
    const std::optional<Quantity> parsed = Quantity::parse(input);
    QCOMPARE(parsed.has_value(), valid);
    // parsed is dereferenced in here alone, as a refused text leaves it empty.
    if (valid) {
        QCOMPARE(parsed->toText(), shortest);
        QCOMPARE(Quantity::fromStored(parsed->toStored()), *parsed); // survives the REAL column
    }
}

void ValuesTest::quantityArithmeticIsExact()
{
    // 0.1 has no exact binary form. With doubles, 0.1 + 0.2 would miss 0.3 slightly.
    const Quantity tenth = *Quantity::parse("0.1");
    QCOMPARE((tenth + *Quantity::parse("0.2")).toText(), QStringLiteral("0.3"));
    Quantity stock = Quantity::fromWhole(3);
    // Ten tenths taken from 3 must leave exactly 2. Repeated subtraction would let the error of a
    // floating-point type build up.
    for (int i = 0; i < 10; ++i)
        stock -= tenth;
    QCOMPARE(stock.toText(), QStringLiteral("2"));
    // Going below zero is allowed and not clamped: 1 − 1.5 gives -0.5.
    QCOMPARE((Quantity::fromWhole(1) - *Quantity::parse("1.5")).toText(), QStringLiteral("-0.5"));
    // A REAL written by an older program reads as the nearest thousandth.
    QCOMPARE(Quantity::fromStored(2.9999999).toText(), QStringLiteral("3"));
}

void ValuesTest::lineTotalRoundsHalfToEven_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("price");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("total");
    // 1.5 × 3333 = 4999.5 lies halfway between 4999 and 5000, and the even one is taken.
    QTest::newRow("4999.5 goes up to even") << "1.5" << qint64(3333) << true << qint64(5000);
    // 2.5 × 1001 = 2502.5. Rounding halves up would give 2503, so this row tells the two rules
    // apart.
    QTest::newRow("2502.5 goes down to even") << "2.5" << qint64(1001) << true << qint64(2502);
    QTest::newRow("0.5 goes to 0") << "0.5" << qint64(1) << true << qint64(0);
    QTest::newRow("1.5 goes to 2") << "1.5" << qint64(1) << true << qint64(2);
    QTest::newRow("below half") << "0.333" << qint64(1000) << true << qint64(333);
    QTest::newRow("whole") << "3" << qint64(40000) << true << qint64(120000);
    QTest::newRow("at the limit") << "1" << kAmountLimit << true << kAmountLimit;
    // 2 × 1,500,000,000 = 3,000,000,000 is past the limit and must come back as an error, not as a
    // wrapped 32-bit number.
    QTest::newRow("beyond the limit") << "2" << qint64(1500000000) << false << qint64(0);
}

void ValuesTest::lineTotalRoundsHalfToEven()
{
    QFETCH(QString, count);
    QFETCH(qint64, price);
    QFETCH(bool, ok);
    QFETCH(qint64, total);
    // The count is dereferenced without a check, so a new row needs a text that Quantity::parse()
    // accepts.
    const Outcome<qint64> result = lineTotal(*Quantity::parse(count), price);
    QCOMPARE(result.ok(), ok);
    if (ok)
        QCOMPARE(result.value(), total);
    else
        QCOMPARE(result.error(), AmountTexts::BeyondLimit);
}

void ValuesTest::percentDiscount_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("percent");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("net");
    // 1005 × 90 / 100 = 904.5, rounded to 904. The net is rounded, not the discount: a discount of
    // 100.5 rounded to 100 would leave 905.
    QTest::newRow("904.5 to the even 904") << qint64(1005) << qint64(10) << true << qint64(904);
    QTest::newRow("exact") << qint64(120000) << qint64(10) << true << qint64(108000);
    QTest::newRow("none") << qint64(50000) << qint64(0) << true << qint64(50000);
    QTest::newRow("all") << qint64(50000) << qint64(100) << true << qint64(0);
    // 1015 × 90 / 100 = 913.5 goes up to 914, while rounding the discount of 101.5 to 102 would
    // leave 913.
    QTest::newRow("913.5 to the even 914") << qint64(1015) << qint64(10) << true << qint64(914);
    // Only the result has to fit: the product percent × total may pass the limit.
    QTest::newRow("10 % off two billion") << qint64(2000000000) << qint64(10) << true << qint64(1800000000);
    // 1 % of 2,147,483,647 is 21,474,836.47. The product with 99 is far above 32 bits, so it needs
    // the wider type.
    QTest::newRow("99 % off the limit") << kAmountLimit << qint64(99) << true << qint64(21474836);
    // A negative percentage adds to the total: 110 % of two billion is 2,200,000,000, past the
    // limit.
    QTest::newRow("a result past the limit") << qint64(2000000000) << qint64(-10) << false << qint64(0);
}

void ValuesTest::percentDiscount()
{
    QFETCH(qint64, total);
    QFETCH(qint64, percent);
    QFETCH(bool, ok);
    QFETCH(qint64, net);
    const Outcome<qint64> result = netAfterPercent(total, percent);
    QCOMPARE(result.ok(), ok);
    if (ok)
        QCOMPARE(result.value(), net);
}

// An empty "kept" stands for a key that is swallowed.
void ValuesTest::numericKeyFilter_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digit") << QChar('7') << "7";
    QTest::newRow("point") << QChar('.') << ".";
    // Backspace and Enter arrive as characters too. If they were filtered out, the user could
    // neither correct the field nor leave it with Enter.
    QTest::newRow("backspace") << QChar('\b') << "\b";
    QTest::newRow("enter") << QChar('\r') << "\r";
    // Persian and Arabic-Indic digits are separate ranges in Unicode, and both come out as Latin
    // digits.
    QTest::newRow("Persian five") << QChar(0x06F5) << "5";
    QTest::newRow("Arabic-Indic nine") << QChar(0x0669) << "9";
    QTest::newRow("letter") << QChar('a') << "";
    QTest::newRow("percent") << QChar('%') << "";
    QTest::newRow("apostrophe") << QChar('\'') << "";
    QTest::newRow("Persian letter") << QChar(0x0628) << "";
    // A comma cannot be typed, even though grouped amounts show one.
    QTest::newRow("comma") << QChar(',') << "";
}

void ValuesTest::numericKeyFilter()
{
    QFETCH(QChar, typed);
    QFETCH(QString, kept);
    const std::optional<QChar> result = NumericKeyFilter(typed);
    // A missing result becomes an empty string, which equals the empty "kept" of the rejected
    // keys.
    QCOMPARE(result ? QString(*result) : QString(), kept);
}

void ValuesTest::searchNormalisation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    const QString zwnj(QChar(0x200C));
    // علي with Arabic yeh and کيک with Arabic kaf and yeh find the Persian spellings.
    QTest::newRow("Arabic yeh") << "علي"
                                << "علی";
    QTest::newRow("Arabic kaf and yeh") << "كيك"
                                        << "کیک";
    QTest::newRow("alef maksura") << "موسى"
                                  << "موسی";
    QTest::newRow("Persian letters stay") << "کیک"
                                          << "کیک";
    // The half-space and, in the next row, the blank both vanish, so a word is found whether it
    // was typed joined, half-spaced or apart.
    QTest::newRow("half-space goes") << "می" + zwnj + "خواهم"
                                     << "میخواهم";
    QTest::newRow("blank goes") << "می خواهم"
                                << "میخواهم";
    QTest::newRow("ۀ is ه") << "خانۀ"
                            << "خانه";
    // Here the hamza is a combining mark of its own, U+0654, after the letter. The row above has
    // the same sign as one character, and both must give the same key.
    QTest::newRow("هٔ is ه") << QStringLiteral("خانه\u0654") << "خانه";
    QTest::newRow("ة is ه") << "شركة"
                            << "شرکه";
    QTest::newRow("أ and إ are ا") << "أإا"
                                   << "ااا";
    // The madda is kept, unlike the hamza on an alef in the row above.
    QTest::newRow("آ stays") << "آب"
                             << "آب";
    // Blanks go from Latin text as well, but the apostrophe and the capitals stay, so any matching
    // without regard to case has to happen elsewhere.
    QTest::newRow("Latin keeps its case") << "O'Neil Pat"
                                          << "O'NeilPat";
    QTest::newRow("empty") << ""
                           << "";
}

void ValuesTest::searchNormalisation()
{
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(normalizeForSearch(typed), key);
}

void ValuesTest::storableText_data()
{
    // Written as UTF-16 code units: D83D DE00 is one character (U+1F600), each half alone none.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Takes UTF-16 literals because a lone half can be written in them. A hex escape swallows all
    // hex digits that follow it, so the next character in a row must not be one; Persian letters
    // and x are fine.
    const auto units = [](const char16_t *text) { return QStringView(text).toString(); };
    QTest::newRow("a plain name") << units(u"دفتر") << units(u"دفتر");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("a mark before it") << units(u"\xFEFFدفتر") << units(u"دفتر");
    // The marks are taken out from between the leading blanks, but both blanks stay: this is not a
    // trim.
    QTest::newRow("marks among the blanks before it") << units(u" \xFEFF \xFEFFقلم") << units(u"  قلم");
    QTest::newRow("only a mark") << units(u"\xFEFF") << QString();
    // Past the first visible character a mark counts as part of the text.
    QTest::newRow("a mark inside stays") << units(u"قلم\xFEFFسبز") << units(u"قلم\xFEFFسبز");
    QTest::newRow("a lone first half at the end") << units(u"دفتر\xD83D") << units(u"دفتر");
    QTest::newRow("a lone second half inside") << units(u"دف\xDE00تر") << units(u"دفتر");
    QTest::newRow("a whole pair stays") << units(u"مداد \xD83D\xDE00") << units(u"مداد \xD83D\xDE00");
    // Second half before first half makes no pair, so both are dropped.
    QTest::newRow("halves the wrong way round") << units(u"\xDE00\xD83Dx") << units(u"x");
    // The first D83D has no partner and goes; the second one pairs with DE00 and must not be lost
    // with it.
    QTest::newRow("a first half before a pair") << units(u"\xD83D\xD83D\xDE00") << units(u"\xD83D\xDE00");
    // Once the lone half is gone, the mark stands at the start and must go too. Looking for
    // leading marks before removing the halves would leave it in.
    QTest::newRow("a mark after a lone half at the start") << units(u"\xDE00\xFEFFعلي") << units(u"علي");
}

void ValuesTest::storableText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Qualified for the same reason as in parseAmount(): the slot hides the function.
    QCOMPARE(bazarnova::storableText(typed), stored);
}

QTEST_GUILESS_MAIN(ValuesTest)
#include "tst_values.moc"
