// The form in which typed or pasted text is stored: without the invisible code units that would change it there.
#pragma once

#include <QString>

namespace bazarnova {

// The text with a byte-order mark (U+FEFF) at its start, before or among the blanks there,
// and every lone half of a UTF-16 surrogate pair removed. Text pasted from a file may bring
// the mark, and text cut in the middle of a character a lone half: neither is seen, the
// mark would make a name differ from the same name typed, and a lone half is no character
// the books can hold (it would be stored as another). Blanks stay for the caller to trim
// or keep.
QString storableText(const QString &text);

} // namespace bazarnova
