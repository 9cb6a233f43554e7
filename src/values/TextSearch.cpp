// The search key of a name: Arabic and Persian yeh and kaf read as one letter.
#include "values/TextSearch.h"

namespace bazarnova {

QString normalizeForSearch(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        switch (c.unicode()) {
        case 0x064A: // ARABIC LETTER YEH
        case 0x0649: // ARABIC LETTER ALEF MAKSURA
            c = QChar(0x06CC);
            break;
        case 0x0643: // ARABIC LETTER KAF
            c = QChar(0x06A9);
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace bazarnova
