#pragma once

#include <QString>

namespace bazarnova {

// A notice shown before any screen of the program exists (the database in use, the
// database that would not open).
void showStartupMessage(const QString &text);

} // namespace bazarnova
