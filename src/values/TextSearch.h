#pragma once

#include <QString>

namespace bazarnova {

// The form in which names are compared when searching, so that a name typed on either
// keyboard or in either habit finds the other: Arabic yeh and alef maksura (ي ى) read as
// Persian yeh (ی), Arabic kaf (ك) as Persian kaf (ک), ۀ, هٔ and ة as ه, أ and إ as ا; a
// half-space (ZWNJ), a blank and nothing between two letters are alike (both go).
// Schema::searchKey is the same folding in SQL.
QString normalizeForSearch(const QString &text);

} // namespace bazarnova
