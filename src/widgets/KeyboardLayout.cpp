/*
 * Rewrites key presses on their way to text boxes so that they type in the program's own layout.
 * An event filter on the application sees focus and key events first: focus entering a widget may
 * switch the current language through a property set on it, and a key press in a text box either
 * toggles the layout or is turned into the character wanted there. When that character differs
 * from the event's own text, a new event carrying it is sent to the box and the original stops.
 * Nothing is mapped until install() has put the filter in place.
 */
#include "widgets/KeyboardLayout.h"

#include "values/NumericInput.h"
#include "widgets/LayoutIndicator.h"
#include "widgets/NumericEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <array>

namespace bazarnova {

namespace {

// Both marks are dynamic properties on the widget itself, so they go away with it and need no
// table here.
const char *const kLanguageProperty = "bazarnovaInputLanguage";
const char *const kTextBoxProperty = "bazarnovaTextBox";

constexpr char16_t kZwnj = 0x200C;
// Ctrl+Shift+2 types the half-space as on Windows' Persian layout; the key is "2" (evdev 3).
constexpr int kHalfSpaceChordKey = 3;

// One physical key: its evdev code and the four characters it gives, US and Persian, without and
// with Shift.
struct KeyCharacters {
    int evdev;
    char16_t usPlain, usShifted, faPlain, faShifted;
};

// Rows of the keyboard from the xkb "ir(pes)" symbols, levels 1 and 2.
constexpr std::array<KeyCharacters, 48> kKeys{{
    {41, u'`', u'~', 0x200D, 0x00F7}, {2, u'1', u'!', 0x06F1, u'!'},    {3, u'2', u'@', 0x06F2, 0x066C},
    {4, u'3', u'#', 0x06F3, 0x066B},  {5, u'4', u'$', 0x06F4, 0xFDFC},  {6, u'5', u'%', 0x06F5, 0x066A},
    {7, u'6', u'^', 0x06F6, 0x00D7},  {8, u'7', u'&', 0x06F7, 0x060C},  {9, u'8', u'*', 0x06F8, u'*'},
    {10, u'9', u'(', 0x06F9, u')'},   {11, u'0', u')', 0x06F0, u'('},   {12, u'-', u'_', u'-', 0x0640},
    {13, u'=', u'+', u'=', u'+'},     {16, u'q', u'Q', 0x0636, 0x0652}, {17, u'w', u'W', 0x0635, 0x064C},
    {18, u'e', u'E', 0x062B, 0x064D}, {19, u'r', u'R', 0x0642, 0x064B}, {20, u't', u'T', 0x0641, 0x064F},
    {21, u'y', u'Y', 0x063A, 0x0650}, {22, u'u', u'U', 0x0639, 0x064E}, {23, u'i', u'I', 0x0647, 0x0651},
    {24, u'o', u'O', 0x062E, u']'},   {25, u'p', u'P', 0x062D, u'['},   {26, u'[', u'{', 0x062C, u'}'},
    {27, u']', u'}', 0x0686, u'{'},   {30, u'a', u'A', 0x0634, 0x0624}, {31, u's', u'S', 0x0633, 0x0626},
    {32, u'd', u'D', 0x06CC, 0x064A}, {33, u'f', u'F', 0x0628, 0x0625}, {34, u'g', u'G', 0x0644, 0x0623},
    {35, u'h', u'H', 0x0627, 0x0622}, {36, u'j', u'J', 0x062A, 0x0629}, {37, u'k', u'K', 0x0646, 0x00BB},
    {38, u'l', u'L', 0x0645, 0x00AB}, {39, u';', u':', 0x06A9, u':'},   {40, u'\'', u'"', 0x06AF, 0x061B},
    {43, u'\\', u'|', u'\\', u'|'},   {44, u'z', u'Z', 0x0638, 0x0643}, {45, u'x', u'X', 0x0637, 0x0653},
    {46, u'c', u'C', 0x0632, 0x0698}, {47, u'v', u'V', 0x0631, 0x0670}, {48, u'b', u'B', 0x0630, 0x200C},
    {49, u'n', u'N', 0x062F, 0x0654}, {50, u'm', u'M', 0x067E, 0x0621}, {51, u',', u'<', 0x0648, u'>'},
    {52, u'.', u'>', u'.', u'<'},     {53, u'/', u'?', u'/', 0x061F},   {57, u' ', u' ', u' ', kZwnj},
}};

} // namespace

namespace PersianKeyMap {

// Searches the table by key code: code 30 gives "a" in English and U+0634 in Farsi. A code with no
// row gives nothing, and typedCharacter() then keeps the event's own text.
std::optional<QChar> characterOfKey(int evdevCode, bool shift, InputLanguage language)
{
    for (const KeyCharacters &key : kKeys) {
        if (key.evdev != evdevCode)
            continue;
        if (language == InputLanguage::Farsi)
            return QChar(shift ? key.faShifted : key.faPlain);
        return QChar(shift ? key.usShifted : key.usPlain);
    }
    return std::nullopt;
}

std::optional<QChar> persianOf(QChar latin, bool shift)
{
    for (const KeyCharacters &key : kKeys) {
        // Space is itself with Shift or without: Shift decides its Persian character.
        if (key.usPlain == latin.unicode() && key.usShifted == latin.unicode())
            return QChar(shift ? key.faShifted : key.faPlain);
        // From here the Latin character itself tells whether Shift was used, so the shift argument
        // plays no part: "a" gives U+0634 and "A" gives U+0624.
        if (key.usPlain == latin.unicode())
            return QChar(key.faPlain);
        if (key.usShifted == latin.unicode())
            return QChar(key.faShifted);
    }
    return std::nullopt;
}

std::optional<QChar> latinOf(QChar persian)
{
    // The half-space stands in two rows, Shift+B and Shift+Space. Answered here it becomes a
    // space; the search below would reach the B row first and give "B".
    if (persian.unicode() == kZwnj)
        return QChar(u' ');
    // Characters that both layouts share on one key ("=", "\", "/") are their own answer.
    for (const KeyCharacters &key : kKeys) {
        // This pass covers the whole table before any Persian column is read, since a shared
        // character may sit on different keys. "(" is Shift+9 in the US layout but Shift+0 in the
        // Persian one; without this pass it would turn into ")".
        if (key.usPlain == persian.unicode() || key.usShifted == persian.unicode())
            return std::nullopt;
    }
    for (const KeyCharacters &key : kKeys) {
        if (key.faPlain == persian.unicode())
            return QChar(key.usPlain);
        if (key.faShifted == persian.unicode())
            return QChar(key.usShifted);
    }
    return std::nullopt;
}

} // namespace PersianKeyMap

namespace {

// Clears itself when the layout is destroyed along with the application that owns it, so
// instance() then gives null.
QPointer<KeyboardLayout> g_installed;

} // namespace

KeyboardLayout::KeyboardLayout(QObject *parent) : QObject(parent) {}

KeyboardLayout *KeyboardLayout::install(QApplication &app)
{
    if (!g_installed) {
        g_installed = new KeyboardLayout(&app);
        // A filter on the application object sees the events of its widgets before they do, so no
        // text box has to register.
        app.installEventFilter(g_installed);
        new LayoutIndicator(*g_installed);
    }
    return g_installed;
}

KeyboardLayout *KeyboardLayout::instance()
{
    return g_installed;
}

void KeyboardLayout::switchOnEntry(QWidget *field, InputLanguage language)
{
    field->setProperty(kLanguageProperty, static_cast<int>(language));
}

void KeyboardLayout::setTakesText(QWidget *widget, bool takesText)
{
    widget->setProperty(kTextBoxProperty, takesText);
}

bool KeyboardLayout::isTextBox(const QObject *object)
{
    if (!object || !object->isWidgetType())
        return false;
    // A true mark wins over the class checks, but a false one merely falls through to them: an
    // editable line edit stays a text box even after setTakesText(false).
    if (object->property(kTextBoxProperty).toBool())
        return true;
    if (const auto *edit = qobject_cast<const QLineEdit *>(object))
        return !edit->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(object))
        return !spin->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(object))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(object))
        return !rich->isReadOnly();
    if (const auto *list = qobject_cast<const QComboBox *>(object))
        return list->isEditable();
    return false;
}

bool KeyboardLayout::typesLatinOnly(const QWidget *box)
{
    const auto *edit = qobject_cast<const QLineEdit *>(box);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

InputLanguage KeyboardLayout::languageIn(const QWidget *box) const
{
    return typesLatinOnly(box) ? InputLanguage::English : m_current;
}

void KeyboardLayout::switchTo(InputLanguage language)
{
    // switched() is emitted on a real change and not when a field asks for the language already
    // current.
    if (m_current == language)
        return;
    m_current = language;
    emit switched(language);
}

void KeyboardLayout::toggle()
{
    switchTo(m_current == InputLanguage::Farsi ? InputLanguage::English : InputLanguage::Farsi);
}

std::optional<QChar> KeyboardLayout::typedCharacter(const QKeyEvent &event, InputLanguage language)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event.text();
    // Enter, Backspace and other keys whose text is empty or a control character end here and
    // reach the box unchanged.
    if (text.size() != 1 || !isTypedCharacter(text[0]))
        return std::nullopt;

    const bool shift = event.modifiers() & Qt::ShiftModifier;
    std::optional<QChar> wanted;
    // Native scan codes are the evdev code plus 8: 38 becomes 30, the "a" key. An event without a
    // usable scan code, such as one made by a program with 0, is mapped from its character
    // instead.
    if (const quint32 scanCode = event.nativeScanCode(); scanCode > 8)
        wanted = PersianKeyMap::characterOfKey(static_cast<int>(scanCode) - 8, shift, language);
    else
        wanted = language == InputLanguage::Farsi ? PersianKeyMap::persianOf(text[0], shift)
                                                  : PersianKeyMap::latinOf(text[0]);
    return wanted.value_or(text[0]);
}

bool KeyboardLayout::isTypedCharacter(QChar c)
{
    return c.isPrint() || c.unicode() == kZwnj;
}

bool KeyboardLayout::isHalfSpaceChord(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const Qt::KeyboardModifiers chord = event.modifiers() & ~Qt::KeypadModifier;
    if (chord != (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // With a scan code the physical key decides, whatever the system's layout calls it. Without
    // one, Shift may have made the key "@", so both names count.
    if (const quint32 scanCode = event.nativeScanCode(); scanCode > 8)
        return static_cast<int>(scanCode) - 8 == kHalfSpaceChordKey;
    return event.key() == Qt::Key_2 || event.key() == Qt::Key_At;
}

bool KeyboardLayout::isLayoutSwitch(const QKeyEvent &event)
{
    // Auto-repeat is ignored, or holding the two keys down would flip the layout again and again.
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat() || event.modifiers() & Qt::ControlModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Shift:
        return event.modifiers() & Qt::AltModifier;
    case Qt::Key_Alt:
    case Qt::Key_Meta: // X11 names Alt pressed with Shift held Meta
        return event.modifiers() & Qt::ShiftModifier;
    default:
        return false;
    }
}

void KeyboardLayout::entered(QWidget *field)
{
    const QVariant language = field->property(kLanguageProperty);
    if (language.isValid())
        switchTo(static_cast<InputLanguage>(language.toInt()));
}

bool KeyboardLayout::rewriteKey(QWidget *box, QKeyEvent *event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    std::optional<QChar> typed;
    // The chord is tested first because typedCharacter() gives nothing for a key with Ctrl. In
    // English or in a number box it goes on as an ordinary shortcut.
    if (isHalfSpaceChord(*event) && languageIn(box) == InputLanguage::Farsi && !isNumberBox(box)) {
        typed = QChar(kZwnj);
        modifiers &= ~(Qt::ControlModifier | Qt::ShiftModifier); // typed text, not a command
    } else {
        typed = typedCharacter(*event, languageIn(box));
    }
    if (!typed)
        return false;
    // In Persian the "1" key maps to U+06F1, which a number box gets back as "1".
    const QChar wanted = isNumberBox(box) ? latinDigit(*typed) : *typed;
    if (event->text() == QString(wanted))
        return false;
    QKeyEvent rewritten(QEvent::KeyPress, event->key(), modifiers, event->nativeScanCode(), event->nativeVirtualKey(),
                        event->nativeModifiers(), QString(wanted), event->isAutoRepeat(), event->count());
    rewritten.setTimestamp(event->timestamp()); // when it came tells a scanner from a person
    // The event sent below passes through this same filter. Without the flag a half-space from
    // Ctrl+Shift+2, now stripped of its modifiers but still with the scan code of "2", would be
    // mapped again into a Persian 2.
    m_forwarding = true;
    QCoreApplication::sendEvent(box, &rewritten);
    m_forwarding = false;
    // The rewritten key has gone its whole way (to the box's parents too, when ignored).
    event->accept();
    return true;
}

bool KeyboardLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (!watched->isWidgetType())
            break;
        auto *widget = static_cast<QWidget *>(watched);
        const QWidget *window = widget->window();
        // Must come before the lookup below, which inserts the entry: the connection is thus made
        // once per entry. Removing the entry with its window keeps a later window at the same
        // address from inheriting it.
        if (!m_lastFocusOf.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { m_lastFocusOf.remove(window); });
        QPointer<QWidget> &last = m_lastFocusOf[window];
        // Focus returning to the same widget leaves the layout as the user last set it. If that
        // widget has been deleted the pointer is null, and the next focus counts as an entry.
        if (last != widget) {
            last = widget;
            entered(widget);
        }
        // The system's input methods would type past the key map.
        if (isTextBox(widget))
            widget->setAttribute(Qt::WA_InputMethodEnabled, false);
        break;
    }
    case QEvent::KeyPress: {
        if (m_forwarding || !isTextBox(watched))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // Checked before the mapping, and swallowed so that the box does not see the key that
        // completed the switch.
        if (isLayoutSwitch(*key)) {
            toggle();
            return true;
        }
        return rewriteKey(static_cast<QWidget *>(watched), key);
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bazarnova
