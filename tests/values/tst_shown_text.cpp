// The display settings' conversions: Persian digits and standard letter forms, and when they apply.
#include "values/NumericInput.h"
#include "values/ShownText.h"

#include <QTest>

using namespace bazarnova;

// The first two tests call the converters directly, whatever the options are; the third sets the
// options and goes through value() and programText(), which obey them.
class ShownTextTest : public QObject {
    Q_OBJECT
private slots:
    // The options are shared by the whole process. Qt Test calls this after each data row, so one
    // row's settings do not leak into the next.
    void cleanup() { ShownText::setOptions({}); }
    void persianDigits_data();
    void persianDigits();
    void standardLetters_data();
    void standardLetters();
    void settingsChooseWhatIsConverted_data();
    void settingsChooseWhatIsConverted();
};

void ShownTextTest::persianDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount") << "1,250,000"
                            << "۱,۲۵۰,۰۰۰";
    // Sign, comma and point keep their Latin forms; only the digits change.
    QTest::newRow("negative amount") << "-7,500"
                                     << "-۷,۵۰۰";
    QTest::newRow("quantity") << "2.5"
                              << "۲.۵";
    QTest::newRow("date") << "1405/09/30"
                          << "۱۴۰۵/۰۹/۳۰";
    QTest::newRow("count in a sentence") << "12 فاکتور"
                                         << "۱۲ فاکتور";
    QTest::newRow("already Persian") << "۱۲۳"
                                     << "۱۲۳";
    // The digit touches a Latin letter and so belongs to a name that must match the keyboard. The
    // two blanks before it stay as well.
    QTest::newRow("a key's name") << "فروش امروز  (F2)"
                                  << "فروش امروز  (F2)";
    // The 2 touches only the plus sign, yet it stays Latin, because the chord counts as one Latin
    // run.
    QTest::newRow("a chord") << "Ctrl+Shift+2"
                             << "Ctrl+Shift+2";
    QTest::newRow("a Latin word") << "EAN13 x64"
                                  << "EAN13 x64";
    // A blank ends the Latin run, so this 5 is converted, unlike the 13 in EAN13.
    QTest::newRow("beside Latin, apart") << "A 5"
                                         << "A ۵";
    QTest::newRow("empty") << ""
                           << "";
}

// The second comparison puts the original through latinDigits() too, because the "already Persian"
// row starts out with Persian digits.
void ShownTextTest::persianDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownText::persianDigits(text), shown);
    // What is shown reads back as the number it shows.
    QCOMPARE(latinDigits(ShownText::persianDigits(text)), latinDigits(text));
}

void ShownTextTest::standardLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The zero-width non-joiner, U+200C, cannot be seen in a source line, so the expected texts
    // are put together with it by name.
    const QString zwnj(QChar(0x200C));
    QTest::newRow("yeh and kaf") << "تنظيمات چك"
                                 << "تنظیمات چک";
    QTest::newRow("alef maksura") << "موسى"
                                  << "موسی";
    // The blank after the prefix مي becomes a non-joiner, which keeps the verb in one piece
    // without joining the letters. The other blanks in the sentence stay.
    QTest::newRow("mi prefix") << "آيا مي خواهيد خارج شويد؟" << QString("آیا می" + zwnj + "خواهید خارج شوید؟");
    QTest::newRow("nami prefix") << "پذيرفته نمي شود" << QString("پذیرفته نمی" + zwnj + "شود");
    QTest::newRow("prefix at the start") << "مي توانيد" << QString("می" + zwnj + "توانید");
    // A plural ending is tied to the word before it, so here it is the blank in front of the
    // ending that is replaced.
    QTest::newRow("plural") << "فاكتور ها" << QString("فاکتور" + zwnj + "ها");
    QTest::newRow("plural with ezafe") << "چك هاي صادره" << QString("چک" + zwnj + "های صادره");
    QTest::newRow("plural hayi") << "كالا هايي" << QString("کالا" + zwnj + "هایی");
    // هادي begins with the same two letters as the plural ending but goes on as a word of its own,
    // so its blank must stay.
    QTest::newRow("a word starting with ha") << "علي هادي"
                                             << "علی هادی";
    // Here مي is followed directly by more letters, so it is no prefix, and the blank after ميلي
    // is left alone.
    QTest::newRow("a word starting with mi") << "58 ميلي متر"
                                             << "58 میلی متر";
    QTest::newRow("already standard") << QString("می" + zwnj + "خواهید") << QString("می" + zwnj + "خواهید");
    QTest::newRow("Latin") << "Shift+F1"
                           << "Shift+F1";
}

void ShownTextTest::standardLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownText::standardLetters(text), shown);
    QCOMPARE(ShownText::standardLetters(shown), shown); // converting twice changes nothing more
}

void ShownTextTest::settingsChooseWhatIsConverted_data()
{
    QTest::addColumn<bool>("digits");
    QTest::addColumn<bool>("letters");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("programText");
    const QString zwnj(QChar(0x200C));
    // A value is a stored text: only its digits may change. A program's text changes both.
    QTest::newRow("both off: exactly as written") << false << false << "علي 1,500"
                                                  << "نمي شود 3";
    // Without the letters setting the blank after نمي stays a blank too: joining the prefix is
    // part of the letter conversion.
    QTest::newRow("digits") << true << false << "علي ۱,۵۰۰"
                            << "نمي شود ۳";
    QTest::newRow("letters") << false << true << "علي 1,500" << QString("نمی" + zwnj + "شود 3");
    QTest::newRow("both") << true << true << "علي ۱,۵۰۰" << QString("نمی" + zwnj + "شود ۳");
}

void ShownTextTest::settingsChooseWhatIsConverted()
{
    QFETCH(bool, digits);
    QFETCH(bool, letters);
    QFETCH(QString, value);
    QFETCH(QString, programText);
    // The braces fill the options in the order digits, letters. Both are bool, so an exchange
    // would compile; the rows with just one of them on would show it.
    ShownText::setOptions({digits, letters});
    // Both inputs are the same in each row, so any difference in the results comes from the
    // options.
    QCOMPARE(ShownText::value(QStringLiteral("علي 1,500")), value);
    QCOMPARE(ShownText::programText(QStringLiteral("نمي شود 3")), programText);
}

// The conversions work on strings alone, so no GUI application is started and no display is
// needed.
QTEST_GUILESS_MAIN(ShownTextTest)
#include "tst_shown_text.moc"
