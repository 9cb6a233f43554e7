#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace bazarnova::test {

// Types any text (Persian included, which QTest::keyClicks cannot) as key clicks.
void typeText(QWidget *target, const QString &text);

// One key press carrying this text, as a keyboard would send it: with the physical
// key's X11 scan code (evdev code + 8) when evdevCode is given, else without one.
void pressKey(QWidget *target, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int evdevCode = 0);

// Pastes the clipboard into the focused widget the way the user asked: "Ctrl+V" as a
// keyboard sends it (Ctrl goes down first, alone, and up last), "Shift+Insert", or
// "menu" (the paste entry of the widget's context menu).
void pasteBy(QWidget *target, const QString &how);

// Opens a widget's context menu as the menu key would, acts on it while it is open
// (whether the menu runs its own event loop or not) and closes it. False when no menu
// opened.
bool withContextMenu(QWidget *widget, const std::function<void(QMenu *menu)> &action);
// The entry of a menu whose caption starts with this text (its & marks ignored).
QAction *menuEntry(const QMenu *menu, const QString &caption);
// The captions of a menu's entries without their & marks and keys, separators left out.
QStringList menuCaptions(const QMenu *menu);

} // namespace bazarnova::test
