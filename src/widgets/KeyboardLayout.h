#pragma once

#include <QChar>
#include <QObject>

#include <optional>

class QKeyEvent;
class QWidget;

namespace bazarnova {

enum class InputLanguage { Farsi, English };

// The standard Persian layout (ISIRI 9147) against the US layout, key by key.
namespace PersianKeyMap {
// The character a physical key types (evdev key code, as X11 and Wayland report it
// in the native scan code minus 8) in the given language.
std::optional<QChar> characterOfKey(int evdevCode, bool shift, InputLanguage language);
// The Persian character of the key that types this Latin character on a US keyboard.
std::optional<QChar> persianOf(QChar latin);
// The Latin character of the key that types this Persian character.
std::optional<QChar> latinOf(QChar persian);
} // namespace PersianKeyMap

// Farsi fields type Persian and English fields type US Latin whatever layout the
// system has: the typed key is read (by its scan code when the event has one, else by
// its character) and its text rewritten through the key map. Shortcuts with Ctrl, Alt
// or Meta are left alone. The language of the field that last took the focus is the
// active one, which is what the program's switch to Farsi or English amounts to.
class KeyboardLayout : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The field types in this language from now on; input methods are turned off for it.
    void attach(QWidget *field, InputLanguage language);
    InputLanguage activeLanguage() const { return m_active; }
    // What a field does when it takes the focus: its language becomes the active one.
    void switchToFarsi() { switchTo(InputLanguage::Farsi); }
    void switchToEnglish() { switchTo(InputLanguage::English); }

    // The text a key press should type in a field of this language, or nothing when
    // the event is to pass unchanged.
    static std::optional<QChar> mappedCharacter(const QKeyEvent &event, InputLanguage language);

signals:
    void switched(bazarnova::InputLanguage language);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchTo(InputLanguage language);

    InputLanguage m_active = InputLanguage::Farsi;
    bool m_forwarding = false;
};

} // namespace bazarnova
