// The display settings' hooks on the screen: digits and letter forms converted where texts are painted.
#pragma once

#include "values/ShownText.h"

class QApplication;
class QObject;
class QSettings;

namespace bazarnova {

// The two display settings of this computer (group "Display"), both off unless set.
namespace DisplaySettings {
inline constexpr auto PersianDigitsKey = "Display/PersianDigits";
inline constexpr auto StandardLettersKey = "Display/StandardLetters";
ShownText::Options load(const QSettings &settings);
// Stores them and makes them the ones shown from now on.
void save(QSettings &settings, const ShownText::Options &options);
} // namespace DisplaySettings

// Puts the conversions where the screens paint their texts: a cell's text (digits only: it
// is stored data), the captions of buttons, menus, headers, tabs and groups (letters and
// digits), a label's digits; a label's letters and a window's title when they are first
// shown; a read-only box's digits. What a user types and what is stored is never changed.
// Needs the application's style set first; harmless while both settings are off.
void installDisplayTexts(QApplication &app);

// A label that shows stored text (a name, a description) keeps its letters as stored.
void markAsStoredText(QObject *label);

} // namespace bazarnova
