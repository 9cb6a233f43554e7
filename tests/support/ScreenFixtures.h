#pragma once

#include "kernel/Session.h"
#include "support/CoreFixtures.h"
#include "values/Outcome.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace bazarnova::test {

// Shows a screen as the active window so that it takes the keyboard focus.
bool showActive(QWidget *screen);

// The texts of a column of a screen's list (the ListGrid named "grid"), top to bottom.
QStringList gridColumn(const QWidget *screen, int column = 0);

} // namespace bazarnova::test
