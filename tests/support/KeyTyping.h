#pragma once

#include <QString>

class QWidget;

namespace bazarnova::test {

// Types any text (Persian included, which QTest::keyClicks cannot) as key clicks.
void typeText(QWidget *target, const QString &text);

// One key press carrying this text, as a keyboard would send it: with the physical
// key's X11 scan code (evdev code + 8) when evdevCode is given, else without one.
void pressKey(QWidget *target, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int evdevCode = 0);

} // namespace bazarnova::test
