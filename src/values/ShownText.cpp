// Texts as shown: the digit and letter conversions of the display settings.
#include "values/ShownText.h"

#include <QRegularExpression>

#include <atomic>

namespace bazarnova::ShownText {

namespace {

// Holds the two display switches and applies the conversions they turn on. Values have only their
// digits converted, while the program's own texts first get standard letters and then pass through
// the same digit step. The switches are atomic because painting may read them on one thread while
// another sets them. The two conversion functions ignore the switches and always convert.
std::atomic<bool> g_persianDigits = false;
std::atomic<bool> g_standardLetters = false;

bool isLatinLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString persianDigits(const QString &text)
{
    QString result = text;
    qsizetype i = 0;
    while (i < result.size()) {
        // isDigit is true for the digits of every script, so the second test passes over those
        // that are not Latin, such as Persian ones already in place.
        if (!result[i].isDigit() || result[i].unicode() > u'9') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < result.size() && result[end] >= u'0' && result[end] <= u'9')
            ++end;
        // The run is judged as a whole by its neighbours: the 13 in EAN13 and the 12 in 12kg stay
        // Latin, as does a number right after a plus sign.
        const bool inLatinWord = (i > 0 && (isLatinLetter(result[i - 1]) || result[i - 1] == u'+'))
                                 || (end < result.size() && isLatinLetter(result[end]));
        if (!inLatinWord)
            for (qsizetype d = i; d < end; ++d)
                result[d] = QChar(char16_t(0x06F0 + (result[d].unicode() - u'0')));
        i = end;
    }
    return result;
}

QString standardLetters(const QString &text)
{
    QString result = text;
    // The letters must be replaced first, since the patterns below are written with the Persian
    // yeh and would miss the Arabic one.
    result.replace(QChar(0x064A), QChar(0x06CC))
        .replace(QChar(0x0649), QChar(0x06CC))
        .replace(QChar(0x0643), QChar(0x06A9));
    // The prefix must stand at the start or after a non-letter, so a longer word that merely ends
    // in the same letters is not joined to the next.
    static const QRegularExpression prefix(QStringLiteral("(^|[^\\p{L}])(ن?می) (?=\\p{L})"));
    result.replace(prefix, QStringLiteral("\\1\\2") + QChar(0x200C));
    // «ها», «های» and «هایی» after a word; not a word of its own that starts with ها (هادی).
    static const QRegularExpression plural(QStringLiteral("(?<=\\p{L}) (ها(?:یی|ی)?)(?![\\p{L}\\p{M}])"));
    result.replace(plural, QString(QChar(0x200C)) + QStringLiteral("\\1"));
    return result;
}

void setOptions(const Options &options)
{
    g_persianDigits = options.persianDigits;
    g_standardLetters = options.standardLetters;
}

Options options()
{
    return {g_persianDigits, g_standardLetters};
}

QString value(const QString &text)
{
    return g_persianDigits ? persianDigits(text) : text;
}

QString programText(const QString &text)
{
    return value(g_standardLetters ? standardLetters(text) : text);
}

} // namespace bazarnova::ShownText
