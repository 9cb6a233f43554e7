// How a till tells a barcode scanner from a person at the keyboard: the scanner types digits, fast, and Enter.
#pragma once

#include <QString>

#include <optional>

namespace bazarnova {

// The digits of a scanned (or typed) code, Persian and Arabic-Indic digits as Latin ones (a
// scanner on the Persian layout types those); none when the text holds anything else.
std::optional<QString> scannedDigits(const QString &text);

// The keys one box receives, each with the time it came in milliseconds (as key events carry
// it; 0 when unknown, as for keys a program sends itself): whether the digits an Enter ends came
// faster than a person types. The digits since the last pause make up the burst.
class KeyBurst {
public:
    // No person types digit after digit and then Enter this fast; a scanner takes a few milliseconds a key.
    static constexpr quint64 kPersonGap = 35;

    // A key that typed this text (empty for Backspace and the like): true when it begins a burst.
    bool typed(const QString &text, quint64 at);
    // Enter: true when it ends a burst. The next key begins anew either way.
    bool enter(quint64 at);
    void reset();

private:
    quint64 m_last = 0;
    int m_digits = 0; // in the burst so far; 0: none under way
};

} // namespace bazarnova
