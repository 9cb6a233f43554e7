#include "widgets/KeyboardLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>

namespace bazarnova {

namespace {

const char *const kLanguageProperty = "bazarnovaInputLanguage";

struct KeyCharacters {
    int evdev;
    char16_t usPlain, usShifted, faPlain, faShifted;
};

// Rows of the keyboard from the xkb "ir(pes)" symbols, levels 1 and 2.
constexpr std::array<KeyCharacters, 47> kKeys{{
    {41, u'`', u'~', 0x200D, 0x00F7},
    {2, u'1', u'!', 0x06F1, u'!'},     {3, u'2', u'@', 0x06F2, 0x066C},   {4, u'3', u'#', 0x06F3, 0x066B},
    {5, u'4', u'$', 0x06F4, 0xFDFC},   {6, u'5', u'%', 0x06F5, 0x066A},   {7, u'6', u'^', 0x06F6, 0x00D7},
    {8, u'7', u'&', 0x06F7, 0x060C},   {9, u'8', u'*', 0x06F8, u'*'},     {10, u'9', u'(', 0x06F9, u')'},
    {11, u'0', u')', 0x06F0, u'('},    {12, u'-', u'_', u'-', 0x0640},    {13, u'=', u'+', u'=', u'+'},
    {16, u'q', u'Q', 0x0636, 0x0652},  {17, u'w', u'W', 0x0635, 0x064C},  {18, u'e', u'E', 0x062B, 0x064D},
    {19, u'r', u'R', 0x0642, 0x064B},  {20, u't', u'T', 0x0641, 0x064F},  {21, u'y', u'Y', 0x063A, 0x0650},
    {22, u'u', u'U', 0x0639, 0x064E},  {23, u'i', u'I', 0x0647, 0x0651},  {24, u'o', u'O', 0x062E, u']'},
    {25, u'p', u'P', 0x062D, u'['},    {26, u'[', u'{', 0x062C, u'}'},    {27, u']', u'}', 0x0686, u'{'},
    {30, u'a', u'A', 0x0634, 0x0624},  {31, u's', u'S', 0x0633, 0x0626},  {32, u'd', u'D', 0x06CC, 0x064A},
    {33, u'f', u'F', 0x0628, 0x0625},  {34, u'g', u'G', 0x0644, 0x0623},  {35, u'h', u'H', 0x0627, 0x0622},
    {36, u'j', u'J', 0x062A, 0x0629},  {37, u'k', u'K', 0x0646, 0x00BB},  {38, u'l', u'L', 0x0645, 0x00AB},
    {39, u';', u':', 0x06A9, u':'},    {40, u'\'', u'"', 0x06AF, 0x061B}, {43, u'\\', u'|', u'\\', u'|'},
    {44, u'z', u'Z', 0x0638, 0x0643},  {45, u'x', u'X', 0x0637, 0x0653},  {46, u'c', u'C', 0x0632, 0x0698},
    {47, u'v', u'V', 0x0631, 0x0670},  {48, u'b', u'B', 0x0630, 0x200C},  {49, u'n', u'N', 0x062F, 0x0654},
    {50, u'm', u'M', 0x067E, 0x0621},  {51, u',', u'<', 0x0648, u'>'},    {52, u'.', u'>', u'.', u'<'},
    {53, u'/', u'?', u'/', 0x061F},
}};

} // namespace

namespace PersianKeyMap {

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

std::optional<QChar> persianOf(QChar latin)
{
    for (const KeyCharacters &key : kKeys) {
        if (key.usPlain == latin.unicode())
            return QChar(key.faPlain);
        if (key.usShifted == latin.unicode())
            return QChar(key.faShifted);
    }
    return std::nullopt;
}

std::optional<QChar> latinOf(QChar persian)
{
    // Characters that both layouts share on one key ("=", "\", "/") are their own answer.
    for (const KeyCharacters &key : kKeys) {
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

void KeyboardLayout::attach(QWidget *field, InputLanguage language)
{
    field->setProperty(kLanguageProperty, static_cast<int>(language));
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
}

void KeyboardLayout::switchTo(InputLanguage language)
{
    if (m_active == language)
        return;
    m_active = language;
    emit switched(language);
}

std::optional<QChar> KeyboardLayout::mappedCharacter(const QKeyEvent &event, InputLanguage language)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isPrint())
        return std::nullopt;

    std::optional<QChar> wanted;
    if (const quint32 scanCode = event.nativeScanCode(); scanCode > 8)
        wanted = PersianKeyMap::characterOfKey(static_cast<int>(scanCode) - 8,
                                               event.modifiers() & Qt::ShiftModifier, language);
    else
        wanted = language == InputLanguage::Farsi ? PersianKeyMap::persianOf(text[0])
                                                  : PersianKeyMap::latinOf(text[0]);
    if (!wanted || *wanted == text[0])
        return std::nullopt;
    return wanted;
}

bool KeyboardLayout::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant property = watched->property(kLanguageProperty);
    if (!property.isValid() || m_forwarding)
        return QObject::eventFilter(watched, event);
    const auto language = static_cast<InputLanguage>(property.toInt());

    if (event->type() == QEvent::FocusIn) {
        language == InputLanguage::Farsi ? switchToFarsi() : switchToEnglish();
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const std::optional<QChar> mapped = mappedCharacter(*key, language)) {
            QKeyEvent rewritten(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                                key->nativeVirtualKey(), key->nativeModifiers(), QString(*mapped),
                                key->isAutoRepeat(), key->count());
            m_forwarding = true;
            QCoreApplication::sendEvent(watched, &rewritten);
            m_forwarding = false;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bazarnova
