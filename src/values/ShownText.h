// Texts as the screen and the paper show them: Persian digits and standard letter forms, when the display settings ask.
#pragma once

#include <QString>

namespace bazarnova::ShownText {

// Latin digits as Persian ones (۰–۹), except in a Latin word or a key's name ("F2",
// "Ctrl+Shift+2", "EAN13"): there a Persian digit would read as a mistake.
QString persianDigits(const QString &text);

// Standard Persian letter forms and half-spaces: Arabic ي/ى and ك as Persian ی and ک, the
// prefixes «می»/«نمی» and the plural «ها» joined to their word by a half-space
// («مي خواهيد» → «می‌خواهید», «فاكتور ها» → «فاکتور‌ها»).
QString standardLetters(const QString &text);

// What the display settings ask, process-wide (both off by default): set at start and when
// the settings are stored, read while painting (a printout may be made on another thread).
struct Options {
    bool persianDigits = false;
    bool standardLetters = false;
};
void setOptions(const Options &options);
Options options();

// A value as shown: an amount, a count, a date, a cell's text (its digits, when asked).
QString value(const QString &text);
// One of the program's own texts as shown (its letters and its digits, when asked).
QString programText(const QString &text);

} // namespace bazarnova::ShownText
