// Stored text: the byte-order mark at its start and lone surrogate halves taken out.
#include "values/StoredText.h"

namespace bazarnova {

QString storableText(const QString &text)
{
    constexpr char16_t byteOrderMark = 0xFEFF;
    QString result;
    result.reserve(text.size());
    bool atStart = true; // only blanks (and marks) so far
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(c);
            result.append(text[++i]);
            atStart = false;
            continue;
        }
        if (c.isSurrogate() || (atStart && c.unicode() == byteOrderMark))
            continue;
        result.append(c);
        atStart = atStart && c.isSpace();
    }
    return result;
}

} // namespace bazarnova
