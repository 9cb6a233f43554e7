#pragma once

#include <QChar>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class QApplication;
class QKeyEvent;
class QWidget;

namespace bazarnova {

enum class InputLanguage { Farsi, English };

// The standard Persian layout (ISIRI 9147) against the US layout, key by key.
namespace PersianKeyMap {
// The character a physical key types (evdev key code, as X11 and Wayland report it
// in the native scan code minus 8) in the given language.
std::optional<QChar> characterOfKey(int evdevCode, bool shift, InputLanguage language);
// The Persian character of the key that types this Latin character on a US keyboard
// (space with Shift is the half-space, ZWNJ).
std::optional<QChar> persianOf(QChar latin, bool shift = false);
// The Latin character of the key that types this Persian character.
std::optional<QChar> latinOf(QChar persian);
} // namespace PersianKeyMap

// The program's own keyboard layout, which takes the place of the system's as a layout
// switcher would: one current layout, Persian or Latin, for every text box of the
// program. A typed key is read (by its scan code when the event has one, else by its
// character) and its text rewritten through the key map into the current layout, so the
// system's own layout does not matter. Fields that hold Persian or Latin text switch the
// layout when the user enters them; every other box types in the layout as it stands.
// Alt+Shift (either key first) toggles it from any text box. In Persian, Shift+Space and
// Ctrl+Shift+2 type the half-space (ZWNJ) as Persian typists expect. Number boxes keep Latin
// digits whatever the layout, password boxes Latin letters and digits. Shortcuts with
// Ctrl, Alt or Meta pass unchanged.
class KeyboardLayout : public QObject {
    Q_OBJECT
public:
    // The application's one layout, set up on the first call; it starts Persian.
    static KeyboardLayout *install(QApplication &app);
    // The installed layout, or none before install().
    static KeyboardLayout *instance();

    // The field switches the layout to this language when the user enters it. Coming
    // back to it from another window (a message box, another program) does not.
    static void switchOnEntry(QWidget *field, InputLanguage language);
    // A widget that takes typed text itself rather than through a Qt text box (a grid
    // typed into cell by cell), while it does: its keys are mapped as a text box's are.
    static void setTakesText(QWidget *widget, bool takesText);
    // A widget the user types text into: line edits, text edits, spin and date boxes,
    // editable lists and the widgets added above; not read-only ones.
    static bool isTextBox(const QObject *object);

    InputLanguage current() const { return m_current; }
    // What this box types: a password box Latin whatever the layout (a password typed
    // after Alt+Shift in Persian letters would be stored so, and the Latin one refused at
    // the next login); every other box the current layout.
    InputLanguage languageIn(const QWidget *box) const;
    static bool typesLatinOnly(const QWidget *box);
    void switchToFarsi() { switchTo(InputLanguage::Farsi); }
    void switchToEnglish() { switchTo(InputLanguage::English); }
    void toggle();

    // The character a key press types in this layout, or nothing when it types none
    // (a shortcut, a control key, a key with no character).
    static std::optional<QChar> typedCharacter(const QKeyEvent &event, InputLanguage language);
    // Alt+Shift, pressed in either order.
    static bool isLayoutSwitch(const QKeyEvent &event);
    // Ctrl+Shift+2, the other common key of the half-space (Shift+Space is the layout's).
    static bool isHalfSpaceChord(const QKeyEvent &event);
    // A character a key types into a text: a printable one or the half-space (ZWNJ),
    // which Unicode counts as a format control.
    static bool isTypedCharacter(QChar c);

signals:
    void switched(bazarnova::InputLanguage language);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardLayout(QObject *parent);
    void switchTo(InputLanguage language);
    void entered(QWidget *field);
    bool rewriteKey(QWidget *box, QKeyEvent *event);

    InputLanguage m_current = InputLanguage::Farsi;
    bool m_forwarding = false;
    // The widget of each window that last had the focus: the focus coming back to it
    // with its window is no entry.
    QHash<const QObject *, QPointer<QWidget>> m_lastFocusOf;
};

} // namespace bazarnova
