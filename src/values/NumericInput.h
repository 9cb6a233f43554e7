#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace bazarnova {

// Persian (۰–۹) and Arabic-Indic (٠–٩) digits as their Latin digit; any other character unchanged.
QChar latinDigit(QChar c);
QString latinDigits(const QString &text);
// Whether the text holds Latin digits only (an empty text does).
bool onlyLatinDigits(const QString &text);

// What a number box keeps of one typed character: a digit (Persian and Arabic-Indic
// digits become Latin), ".", Backspace or Enter; anything else is dropped.
std::optional<QChar> NumericKeyFilter(QChar c);

} // namespace bazarnova
