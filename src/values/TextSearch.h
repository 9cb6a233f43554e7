#pragma once

#include <QString>

namespace bazarnova {

// The form in which names are compared when searching: Arabic yeh and alef maksura
// (ي ى) read as Persian yeh (ی), Arabic kaf (ك) as Persian kaf (ک), so that a name
// typed on either keyboard finds the other.
QString normalizeForSearch(const QString &text);

} // namespace bazarnova
