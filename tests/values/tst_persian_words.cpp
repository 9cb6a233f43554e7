// The Persian words an invoice states its total in.
#include "values/PersianWords.h"

#include <QTest>

#include <limits>

using namespace bazarnova;

// Each row compares the whole text exactly. The expected words are spelt with the Arabic yeh and
// kaf (ي and ك), so output in the Persian letter forms would fail.
class PersianWordsTest : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
};

void PersianWordsTest::words_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("words");
    // Zero needs a word of its own: with empty groups left out, nothing would remain to say.
    QTest::newRow("0") << qint64(0) << "صفر";
    QTest::newRow("1") << qint64(1) << "يك";
    QTest::newRow("11") << qint64(11) << "يازده";
    QTest::newRow("19") << qint64(19) << "نوزده";
    QTest::newRow("20") << qint64(20) << "بيست";
    QTest::newRow("99") << qint64(99) << "نود و نه";
    QTest::newRow("100") << qint64(100) << "صد";
    QTest::newRow("105") << qint64(105) << "صد و پنج";
    QTest::newRow("110") << qint64(110) << "صد و ده";
    // A thousand is said with its "one", while 100 above is the bare word for hundred.
    QTest::newRow("1,000") << qint64(1000) << "يك هزار";
    QTest::newRow("1,001") << qint64(1001) << "يك هزار و يك";
    QTest::newRow("108,000") << qint64(108000) << "صد و هشت هزار";
    QTest::newRow("1,000,001: empty groups are left out") << qint64(1'000'001) << "يك ميليون و يك";
    // Split in threes from the right, 2 | 147 | 483 | 647, each group followed by its scale word
    // and joined by و.
    QTest::newRow("2,147,483,647") << qint64(
        2'147'483'647) << "دو ميليارد و صد و چهل و هفت ميليون و چهارصد و هشتاد و سه هزار و ششصد و چهل و هفت";
    QTest::newRow("a loss") << qint64(-2500) << "منفي دو هزار و پانصد";
    // Its positive counterpart does not fit in a qint64, so simply negating the number would
    // overflow. The groups are 9 | 223 | 372 | 036 | 854 | 775 | 808, and 036 is said without
    // hundreds.
    QTest::newRow("the smallest qint64")
        << std::numeric_limits<qint64>::min()
        << "منفي نه كوينتيليون و دويست و بيست و سه كوادريليون و سيصد و هفتاد و دو تريليون و سي و شش ميليارد و هشتصد "
           "و پنجاه و چهار ميليون و هفتصد و هفتاد و پنج هزار و هشتصد و هشت";
}

void PersianWordsTest::words()
{
    QFETCH(qint64, number);
    QFETCH(QString, words);
    QCOMPARE(persianWords(number), words);
}

QTEST_MAIN(PersianWordsTest)
#include "tst_persian_words.moc"
