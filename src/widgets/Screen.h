#pragma once

// What a screen uses to set itself up: its name, caption and colour, its command
// buttons, and its commands with their keys on the context menu.

#include "widgets/ScreenColours.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QApplication;
class QDialog;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QScrollArea;
class QSettings;
class QWidget;

namespace bazarnova {

// The captions every list and edit screen uses for its commands.
namespace CommandTexts {
inline const QString Add = QStringLiteral("افزودن");
inline const QString Change = QStringLiteral("اصلاح");
inline const QString Delete = QStringLiteral("حذف");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString SaveNew = QStringLiteral("ثبت اطلاعات");
inline const QString SaveChange = QStringLiteral("اصلاح اطلاعات");
} // namespace CommandTexts

// How a window is placed when it opens. Every window opens centred over the window it
// belongs to (a window without one, over the screen) and inside the screen's free area.
enum class Placement {
    // A working screen: over another working screen it is at least that screen's size,
    // so nothing of the screen under it shows at its edges. The default for the
    // program's own dialogs.
    CoversParent,
    // Only centred: message boxes and Qt's own dialogs.
    Centred,
    // The window places itself (the menu bars, on the right of the screen).
    Own,
};
void setPlacement(QWidget *window, Placement placement);
Placement placementOf(const QWidget *window);

// Places every window of the application as it opens, by the rule above. Set up once,
// with the application's look.
void installWindowPlacement(QApplication &app);

// Keeps the size and place of every resizable working screen the user leaves, per user, in
// the per-user configuration store, and opens the screen so again (within the screen's
// free area). No settings: nothing is kept.
void rememberWindowSizes(QApplication &app, QSettings *settings, const QString &user);

// Paints the screen colour behind a screen.
void paintScreenColour(QWidget *screen);

// A modal, right-to-left screen in the screen colour, named for tests and captioned.
void setUpScreen(QDialog *screen, const QString &objectName, const QString &caption);

// A button of an entry screen. Enter reaches buttons through the screen's focus chain,
// so no button is the dialog's default that Enter would press from any box.
QPushButton *screenButton(const QString &caption, const QString &objectName, QWidget *parent);

// The fields of a tall screen on a page that scrolls where the screen is too low for it
// (a laptop at 1.5 scaling); elsewhere it shows whole.
QScrollArea *scrollingPage(QLayout *content, QWidget *parent);

// Widgets side by side in the middle of a row.
QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets);

// A small screen that asks a few choices and then runs something (a report, a chart):
// the form, then the run button and the cancel button; Enter in the last of the fields
// runs, Esc closes.
struct ChoiceScreenLayout {
    QLayout *form;
    QList<QWidget *> fields; // in the order Enter walks them
    QString runCaption;
    QString runName; // the run button's object name
    std::function<void()> run;
    int minimumWidth = 360;
};
void layOutChoiceScreen(QDialog *screen, const ChoiceScreenLayout &layout);

// One command of a screen: its caption, its keys (the first is shown on the context
// menu), what it does, and the object name of its button when it has one. A command
// without keys is only a button, not on the menu.
struct ScreenCommand {
    QString caption;
    QList<QKeySequence> keys;
    std::function<void()> run;
    QString button = {};
};

// The buttons of those of a screen's commands that have one, in the middle of a row. They
// take no focus: the keys of the screen's context menu do the same from the keyboard.
QHBoxLayout *commandButtons(QWidget *screen, const QList<ScreenCommand> &commands);

// One button of a list screen's row, declared apart from its command.
struct CommandButton {
    QString caption;
    QString objectName;
    std::function<void()> run;
};
QHBoxLayout *commandButtons(QWidget *screen, const QList<CommandButton> &buttons);

// An entry of a screen's context menu with its key, which works anywhere on the screen;
// the menu opens on each of the widgets in menuOn (see addCommandsTo).
QAction *addScreenAction(QWidget *screen, const QList<QWidget *> &menuOn, const QString &caption,
                         const QKeySequence &keys, const std::function<void()> &run);
QAction *addScreenAction(QWidget *screen, const QList<QWidget *> &menuOn, const ScreenCommand &command);
// The actions of those of a screen's commands that have keys, in their order.
QList<QAction *> addScreenCommands(QWidget *screen, const QList<QWidget *> &menuOn,
                                   const QList<ScreenCommand> &commands);
// Puts a screen's commands on a widget's context menu. On a text box the menu starts
// with the box's own edit entries (paste among them), and a command key with Ctrl or
// Alt (Ctrl+Insert) runs the command there rather than the box's own use of the key.
void addCommandsTo(QWidget *widget, const QList<QAction *> &commands);

} // namespace bazarnova
