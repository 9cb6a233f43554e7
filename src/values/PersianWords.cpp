// Persian words of whole numbers: groups of three digits, each with its scale, joined by "و".
#include "values/PersianWords.h"

#include <QStringList>

namespace bazarnova {

namespace {

// Cuts a number into groups of three digits from the right, words each group with the tables below
// and puts the groups together with the highest first. The tables are indexed by digit or by group
// position, so their order and their empty places must stay. Zero and the sign are handled outside
// the groups.
const QStringList kOnes{{}, "يك", "دو", "سه", "چهار", "پنج", "شش", "هفت", "هشت", "نه"};
const QStringList kTeens{"ده", "يازده", "دوازده", "سيزده", "چهارده", "پانزده", "شانزده", "هفده", "هجده", "نوزده"};
const QStringList kTens{{}, {}, "بيست", "سي", "چهل", "پنجاه", "شصت", "هفتاد", "هشتاد", "نود"};
const QStringList kHundreds{{}, "صد", "دويست", "سيصد", "چهارصد", "پانصد", "ششصد", "هفتصد", "هشتصد", "نهصد"};
const QStringList kScales{{}, "هزار", "ميليون", "ميليارد", "تريليون", "كوادريليون", "كوينتيليون"};
const QString kAnd = QStringLiteral(" و ");

// 1 … 999 in words.
QString belowThousand(int number)
{
    QStringList parts;
    if (number >= 100)
        parts << kHundreds[number / 100];
    const int rest = number % 100;
    // 10 to 19 are single words, so they take the place of both the tens and the ones: 115 is 100
    // and kTeens[5].
    if (rest >= 10 && rest < 20) {
        parts << kTeens[rest - 10];
    } else {
        if (rest >= 20)
            parts << kTens[rest / 10];
        if (rest % 10 > 0)
            parts << kOnes[rest % 10];
    }
    return parts.join(kAnd);
}

} // namespace

QString persianWords(qint64 number)
{
    if (number == 0)
        return QStringLiteral("صفر");
    // The magnitude unsigned, so that the smallest qint64 has one too.
    quint64 magnitude = number < 0 ? quint64(0) - quint64(number) : quint64(number);
    QStringList groups;
    // The largest magnitude of a qint64 has seven groups, which is exactly what kScales covers.
    for (int scale = 0; magnitude > 0; ++scale, magnitude /= 1000) {
        const int group = int(magnitude % 1000);
        // An empty group adds no words, but the scale still advances: 1,000,005 gives the million
        // and the five with no thousand between.
        if (group == 0)
            continue;
        const QString words = belowThousand(group);
        groups.prepend(scale == 0 ? words : words + QLatin1Char(' ') + kScales[scale]);
    }
    const QString words = groups.join(kAnd);
    return number < 0 ? QStringLiteral("منفي ") + words : words;
}

} // namespace bazarnova
