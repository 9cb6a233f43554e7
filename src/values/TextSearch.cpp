// The search key of a name: the letters typed in more than one way read as one.
#include "values/TextSearch.h"

namespace bazarnova {

QString normalizeForSearch(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x064A: // ARABIC LETTER YEH
        case 0x0649: // ARABIC LETTER ALEF MAKSURA
            result += QChar(0x06CC);
            break;
        case 0x0643: // ARABIC LETTER KAF
            result += QChar(0x06A9);
            break;
        case 0x06C0: // ARABIC LETTER HEH WITH YEH ABOVE (ۀ)
        case 0x0629: // ARABIC LETTER TEH MARBUTA (ة)
            result += QChar(0x0647);
            break;
        case 0x0623: // ARABIC LETTER ALEF WITH HAMZA ABOVE (أ)
        case 0x0625: // ARABIC LETTER ALEF WITH HAMZA BELOW (إ)
            result += QChar(0x0627);
            break;
        case 0x0654: // ARABIC HAMZA ABOVE, as in هٔ
        case 0x200C: // ZERO WIDTH NON-JOINER (the half-space)
        case u' ':
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

} // namespace bazarnova
