// The program's keyboard layout: keys typed through the key map in the one current
// layout, the fields that switch it, Alt+Shift, the badge that shows it, Latin digits
// in number boxes, and pasting in text boxes.
#include "support/KeyTyping.h"
#include "support/YearFileFixtures.h"
#include "widgets/AmountEdit.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/LayoutIndicator.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <xkbcommon/xkbcommon.h>

#include <memory>

using namespace bazarnova;
using bazarnova::test::pasteBy;
using bazarnova::test::pressKey;
using bazarnova::test::typeText;

namespace {

// A right-to-left window with a Persian name box, a password box, an unmarked box, a
// number box and a button, as the program's screens have them.
class Form : public QWidget {
public:
    // Every widget is made with the form as parent, so the form deletes them and the pointer
    // members stay valid for as long as the form lives. A test makes a fresh Form on its stack, so
    // no text is left over from an earlier row.
    Form()
    {
        setLayoutDirection(Qt::RightToLeft);
        paintScreenColour(this);
        auto *form = new QFormLayout(this);
        name = box<QLineEdit>(form, QStringLiteral("نام:"), "name");
        password = box<QLineEdit>(form, QStringLiteral("کلمه عبور:"), "password");
        password->setEchoMode(QLineEdit::Password);
        other = box<QLineEdit>(form, QStringLiteral("شرح:"), "other");
        code = box<NumericEdit>(form, QStringLiteral("کد:"), "code");
        button = new QPushButton(QStringLiteral("ثبت"), this);
        button->setObjectName(QStringLiteral("button"));
        form->addRow(button);
        // These two boxes are the marked ones: entering "name" asks for Persian, entering
        // "password" for Latin. The boxes "other" and "code" and the button stay unmarked, and the
        // tests rely on that when they need to move the focus without changing the layout.
        KeyboardLayout::switchOnEntry(name, InputLanguage::Farsi);
        KeyboardLayout::switchOnEntry(password, InputLanguage::English);
        resize(360, 200);
    }
    // Builds one labelled row and returns the widget with its real type. The object name matters
    // as much as the label: field() finds the widget by it, and the data rows name boxes in the
    // same way.
    template <typename W>
    W *box(QFormLayout *form, const QString &label, const char *objectName)
    {
        auto *widget = new W(this);
        widget->setObjectName(QLatin1String(objectName));
        form->addRow(label, widget);
        return widget;
    }
    // Focus and key handling depend on the active window, so this asks for activation and then
    // waits for it. It returns false when the wait times out, hence the QVERIFY around the calls.
    // It may be called again on a form that is already visible, to bring it back to the front.
    bool showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        return QTest::qWaitForWindowActive(this);
    }
    // Returns null for a name no child carries, so the "entered" column of a data row must hold
    // one of the object names set in the constructor.
    QWidget *field(const QString &name) const { return findChild<QWidget *>(name); }

    QLineEdit *name;
    QLineEdit *password;
    QLineEdit *other;
    NumericEdit *code;
    QPushButton *button;
};

// The pointer is used unchecked because initTestCase() verifies it first, and Qt Test runs none of
// the test functions when initTestCase() fails.
KeyboardLayout &layout()
{
    return *KeyboardLayout::instance();
}

// Anything other than "Persian" counts as English, so a misspelt layout name in a data row runs as
// a Latin row without a complaint.
InputLanguage languageOf(const QString &name)
{
    return name == QLatin1String("Persian") ? InputLanguage::Farsi : InputLanguage::English;
}

// Sets the layout directly, without any focus change. Call it after setFocus(): entering a marked
// box switches the layout and would undo an earlier call.
void setLayout(InputLanguage language)
{
    language == InputLanguage::Farsi ? layout().switchToFarsi() : layout().switchToEnglish();
}

// The US keys of "O'Brien" and of "سیب 100%" (evdev codes), as a keyboard sends them.
struct Key {
    int evdev;
    // The text the key event carries, whatever layout is current. It goes through fromLatin1(), so
    // it must stay within Latin-1.
    const char *us;
    bool shift;
};

// Sends the keys in order, one pressKey() each. Shift is passed as a modifier of the key and not
// as a key press of its own. As the events carry US text, Persian letters in the box can come only
// from the program's key map.
void typeKeys(QWidget *target, const QList<Key> &keys)
{
    for (const Key &key : keys)
        pressKey(target, QString::fromLatin1(key.us), key.shift ? Qt::ShiftModifier : Qt::NoModifier, key.evdev);
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, and a slot ending in "_data"
// fills the rows for the slot of the same name. The keyboard layout and the clipboard are shared
// by the whole program, so they outlive a single row; the windows do not.
class KeyboardLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each row, not just once for each test function. A row that leaves the layout on
    // English therefore can't affect the next one, and tests that set no layout themselves count
    // on starting in Persian.
    void init() { layout().switchToFarsi(); }
    void keysTypeInTheCurrentLayout_data();
    void keysTypeInTheCurrentLayout();
    void latinAndPersianTextTypedWhole();
    void halfSpaceKeys_data();
    void halfSpaceKeys();
    void keyMapIsTheSystemsPersianLayout_data();
    void keyMapIsTheSystemsPersianLayout();
    void fieldsSwitchTheLayoutOnEntry_data();
    void fieldsSwitchTheLayoutOnEntry();
    void comingBackFromAnotherWindowKeepsTheLayout();
    void altShiftToggles_data();
    void altShiftToggles();
    void badgeShowsTheLayout();
    void badgeMovesNothing();
    void badgeOnEveryKindOfTextBox_data();
    void badgeOnEveryKindOfTextBox();
    void numberBoxesKeepLatinDigits_data();
    void numberBoxesKeepLatinDigits();
    void pastedDatesTakeLatinDigits_data();
    void pastedDatesTakeLatinDigits();
    void pasteInTextBoxes_data();
    void pasteInTextBoxes();
    void textBoxMenuHasEditEntriesAndCommands();
    void ctrlCommandKeyWinsInATextBox_data();
    void ctrlCommandKeyWinsInATextBox();
    void passwordBoxTypesLatin_data();
    void passwordBoxTypesLatin();
};

void KeyboardLayoutTest::initTestCase()
{
    applyApplicationLook(*qApp);
    applyApplicationLook(*qApp); // once is what counts: one layout for the program
    QVERIFY(KeyboardLayout::instance());
}

// A row gives a key event and the character that must arrive in the box. The same key can come in
// several forms: evdev 16 with "q" from a US system and evdev 16 with "ض" from a Persian one must
// both type "ض" in the Persian layout.
void KeyboardLayoutTest::keysTypeInTheCurrentLayout_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("evdev");    // 0: a synthetic event without a scan code
    QTest::addColumn<QString>("text"); // what the system's own layout produced
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian, US system, scan code") << "Persian" << 16 << "q" << 0 << QStringLiteral("ض");
    QTest::newRow("Persian, US system, shift")
        << "Persian" << 46 << "C" << int(Qt::ShiftModifier) << QStringLiteral("ژ");
    QTest::newRow("Persian, Persian system") << "Persian" << 16 << QStringLiteral("ض") << 0 << QStringLiteral("ض");
    // With no scan code the key has to be recognised by its character: "d" stands for the key that
    // types "ی" in the Persian layout.
    QTest::newRow("Persian, no scan code") << "Persian" << 0 << "d" << 0 << QStringLiteral("ی");
    QTest::newRow("Persian, no scan code, digit") << "Persian" << 0 << "3" << 0 << QStringLiteral("۳");
    QTest::newRow("Persian, ' is گ") << "Persian" << 40 << "'" << 0 << QStringLiteral("گ");
    // Evdev 6 is the key of the digit 5; with Shift it carries "%", and the Persian layout must
    // turn that into the Persian percent sign.
    QTest::newRow("Persian, % is ٪") << "Persian" << 6 << "%" << int(Qt::ShiftModifier) << QStringLiteral("٪");
    QTest::newRow("Persian, space passes") << "Persian" << 57 << " " << 0 << " ";
    QTest::newRow("Latin, Persian system, scan code") << "Latin" << 16 << QStringLiteral("ض") << 0 << "q";
    // The way back: the event carries a Persian letter and no scan code, so "ش" itself has to lead
    // to the key that types "a".
    QTest::newRow("Latin, Persian system, no scan code") << "Latin" << 0 << QStringLiteral("ش") << 0 << "a";
    QTest::newRow("Latin, US system") << "Latin" << 30 << "a" << 0 << "a";
    QTest::newRow("Latin, ' types itself") << "Latin" << 40 << "'" << 0 << "'";
    QTest::newRow("Latin, % types itself") << "Latin" << 6 << "%" << int(Qt::ShiftModifier) << "%";
    QTest::newRow("Latin, digit types itself") << "Latin" << 2 << "1" << 0 << "1";
    QTest::newRow("Latin, Persian digit key of a Persian system") << "Latin" << 2 << QStringLiteral("۱") << 0 << "1";
    QTest::newRow("Latin, shared key") << "Latin" << 0 << "/" << 0 << "/";
    // The expected text is empty: with Ctrl held the key is a shortcut, so neither "c" nor the
    // Persian letter of that key may land in the box.
    QTest::newRow("Ctrl shortcut untouched") << "Persian" << 46 << "c" << int(Qt::ControlModifier) << "";
}

// Sends one key to an empty box and compares the whole text, so a character typed twice, once by
// the key map and once by the box itself, would fail too.
void KeyboardLayoutTest::keysTypeInTheCurrentLayout()
{
    QFETCH(QString, current);
    QFETCH(int, evdev);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    Form form;
    QVERIFY(form.showActive());
    form.other->setFocus(); // a box that switches nothing
    setLayout(languageOf(current));
    pressKey(form.other, text, Qt::KeyboardModifiers(modifiers), evdev);
    QCOMPARE(form.other->text(), typed);
}

// Shift+Space and Ctrl+Shift+2 both type the half-space in the Persian layout. The rows cover the
// forms in which a system may send them, and the Latin layout, where the first gives a plain blank
// and the second nothing.
void KeyboardLayoutTest::halfSpaceKeys_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text"); // what the system's own layout produced
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("evdev");
    QTest::addColumn<QString>("typed");
    // U+200C is the zero width non-joiner. It can't be seen in a failure message as text, so two
    // strings that look alike there may still differ by it.
    const QString zwnj(QChar(0x200C));
    const int shift = int(Qt::ShiftModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Shift+Space, US system") << "Persian"
                                            << " " << shift << 57 << zwnj;
    QTest::newRow("Shift+Space, Persian system") << "Persian" << zwnj << shift << 57 << zwnj;
    QTest::newRow("Shift+Space, no scan code") << "Persian"
                                               << " " << shift << 0 << zwnj;
    // The event carries no text here, so evdev 3, the key of the digit 2, is what tells which key
    // was pressed together with the modifiers.
    QTest::newRow("Ctrl+Shift+2") << "Persian"
                                  << "" << ctrlShift << 3 << zwnj;
    // Without a scan code "@" has to identify the key: it is what Shift and 2 give on a US
    // keyboard.
    QTest::newRow("Ctrl+Shift+2, no scan code") << "Persian"
                                                << "@" << ctrlShift << 0 << zwnj;
    QTest::newRow("Space alone") << "Persian"
                                 << " " << 0 << 57 << " ";
    QTest::newRow("Latin: Shift+Space is a blank") << "Latin"
                                                   << " " << shift << 57 << " ";
    // The system has already made a half-space of the key, and the Latin layout must turn it back
    // into a blank and not let it through.
    QTest::newRow("Latin: a Persian system's ZWNJ is a blank") << "Latin" << zwnj << shift << 57 << " ";
    QTest::newRow("Latin: Ctrl+Shift+2 types nothing") << "Latin"
                                                       << "" << ctrlShift << 3 << "";
}

void KeyboardLayoutTest::halfSpaceKeys()
{
    QFETCH(QString, current);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, evdev);
    QFETCH(QString, typed);
    Form form;
    QVERIFY(form.showActive());
    form.name->setFocus();
    // This has to follow the setFocus() above. Entering the name box switches to Persian, so with
    // the two lines swapped the Latin rows would run in the Persian layout.
    setLayout(languageOf(current));
    typeText(form.name, current == QLatin1String("Latin") ? QStringLiteral("a") : QStringLiteral("می"));
    pressKey(form.name, text, Qt::KeyboardModifiers(modifiers), evdev);
    const QString before = current == QLatin1String("Latin") ? QStringLiteral("a") : QStringLiteral("می");
    // The letters typed first are part of the comparison, so the key must add exactly the expected
    // text after them and leave them alone.
    QCOMPARE(form.name->text(), before + typed);
    // A number box keeps its digits: no half-space in a code.
    form.code->setFocus();
    // The code box is unmarked, so the layout chosen above is still current and the same event
    // reaches it under the same conditions.
    pressKey(form.code, text, Qt::KeyboardModifiers(modifiers), evdev);
    QVERIFY(!form.code->text().contains(QChar(0x200C)));
}

void KeyboardLayoutTest::keyMapIsTheSystemsPersianLayout_data()
{
    // The map against the system's own layouts, read from Debian's xkb data by libxkbcommon
    // as a desktop reads them: Persian "ir" and US "us", every key of the main block, plain
    // and with Shift.
    QTest::addColumn<QString>("xkbLayout");
    QTest::addColumn<int>("language");
    QTest::newRow("ir") << "ir" << int(InputLanguage::Farsi);
    QTest::newRow("us") << "us" << int(InputLanguage::English);
}

// Asks both libxkbcommon and PersianKeyMap for the character of each key at both levels, and
// collects all differences before failing, so that one run shows the complete list and not just
// the first mismatch.
void KeyboardLayoutTest::keyMapIsTheSystemsPersianLayout()
{
    QFETCH(QString, xkbLayout);
    QFETCH(int, language);
    // Objects of libxkbcommon are reference counted, so the unref functions serve as deleters. The
    // keymap is declared after the context and is therefore released before it, also when a
    // QVERIFY returns early.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       xkb_context_unref);
    QVERIFY(context);
    // The names structure below holds plain pointers. The converted layout name needs a variable
    // of its own that lives until the keymap is built; a temporary would leave a dangling pointer.
    const QByteArray layoutName = xkbLayout.toLatin1();
    const xkb_rule_names names{"evdev", "pc105", layoutName.constData(), "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
    QVERIFY2(keymap, "no xkb keymap: is xkb-data installed?");
    QStringList differences;
    int compared = 0;
    // Evdev 2 (the digit 1) to 57 (space): the rows of characters, the keypad's "*" (55) aside.
    for (int evdev = 2; evdev <= 57; ++evdev) {
        if (evdev == 55)
            continue;
        // XKB key codes are the evdev codes plus 8, so the digit 1, evdev 2, is asked for as 10.
        const auto keycode = xkb_keycode_t(evdev + 8);
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap.get(), keycode, 0);
        for (const int level : {0, 1}) {
            // A key of one level types it with Shift too.
            const xkb_level_index_t typed = xkb_level_index_t(level) < levels ? xkb_level_index_t(level) : 0;
            const xkb_keysym_t *symbols = nullptr;
            // The symbols stay the property of the keymap and must not be freed. They can be read
            // for as long as the keymap lives.
            const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), keycode, 0, typed, &symbols);
            // A key with no symbol, or with several at this level, counts as 0 and so as typing no
            // text. A symbol without a Unicode character gives 0 as well.
            const char32_t system = count == 1 ? xkb_keysym_to_utf32(symbols[0]) : 0;
            // Leaves out control characters, which the range of codes does include: Backspace,
            // evdev 14, gives U+0008, and the limit of 0x20 drops it. Space is 0x20 itself and
            // stays in.
            const bool typesText = system >= 0x20 && system != 0x7F;
            const std::optional<QChar> ours = PersianKeyMap::characterOfKey(evdev, level == 1, InputLanguage(language));
            // Skips a key when both sides agree that it types nothing, such as Ctrl or Shift. When
            // just one side has a character, the key goes on to be counted and reported.
            if (!typesText && !ours)
                continue;
            ++compared;
            // The first two conditions catch a character that exists on one side only. The order
            // matters: "ours" may be read only after it is known to hold a value. A missing
            // character shows up as U+0000 in the message.
            if (!typesText || !ours || char32_t(ours->unicode()) != system)
                differences << QStringLiteral("key %1%2: system U+%3, ours U+%4")
                                   .arg(evdev)
                                   .arg(level ? QStringLiteral(" with Shift") : QString())
                                   .arg(uint(system), 4, 16, QLatin1Char('0'))
                                   .arg(ours ? uint(ours->unicode()) : 0u, 4, 16, QLatin1Char('0'));
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // Without this count the test would also pass if nothing had been compared, for instance if
    // both sides returned no text for the keys.
    QCOMPARE(compared, 96); // 47 keys and space, each plain and shifted
}

// Whole words show what single keys can't: that the layout holds from key to key, and that a
// toggle between two keys changes the later ones and leaves the text already typed as it is.
void KeyboardLayoutTest::latinAndPersianTextTypedWhole()
{
    // What the shop types: a Latin name with an apostrophe, and a Persian goods name
    // with Latin digits and "%" after a toggle in the middle.
    Form form;
    QVERIFY(form.showActive());
    form.other->setFocus();
    layout().switchToEnglish();
    typeKeys(form.other, {{24, "O", true},
                          {40, "'", false},
                          {48, "B", true},
                          {19, "r", false},
                          {23, "i", false},
                          {18, "e", false},
                          {49, "n", false}});
    QCOMPARE(form.other->text(), QStringLiteral("O'Brien"));

    form.name->setFocus(); // Persian
    // The keys s, d and f type "س", "ی" and "ب" here, and the space passes unchanged, which gives
    // the word and the blank before the number.
    typeKeys(form.name, {{31, "s", false}, {32, "d", false}, {33, "f", false}, {57, " ", false}});
    // A click of Shift with Alt held is the toggle. The focus stays in the box, so nothing
    // switches back to Persian before the digits.
    QTest::keyClick(form.name, Qt::Key_Shift, Qt::AltModifier);
    // Evdev 2 is the key of 1, evdev 11 that of 0, and evdev 6 with Shift is "%". In the Persian
    // layout the same four keys would give Persian digits and the Persian percent sign.
    typeKeys(form.name, {{2, "1", false}, {11, "0", false}, {11, "0", false}, {6, "%", true}});
    QCOMPARE(form.name->text(), QStringLiteral("سیب 100%"));
}

void KeyboardLayoutTest::fieldsSwitchTheLayoutOnEntry_data()
{
    // The field entered first, then the key "d" typed in the unmarked box.
    QTest::addColumn<QString>("layoutBefore");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("layoutAfter");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian field, then another box types Persian") << "Latin"
                                                                   << "name"
                                                                   << "Persian" << QStringLiteral("ی");
    QTest::newRow("password field, then another box types Latin") << "Persian"
                                                                  << "password"
                                                                  << "Latin"
                                                                  << "d";
    QTest::newRow("number box switches nothing (Latin)") << "Latin"
                                                         << "code"
                                                         << "Latin"
                                                         << "d";
    QTest::newRow("number box switches nothing (Persian)") << "Persian"
                                                           << "code"
                                                           << "Persian" << QStringLiteral("ی");
    QTest::newRow("unmarked box switches nothing") << "Latin"
                                                   << "other"
                                                   << "Latin"
                                                   << "d";
    QTest::newRow("a button switches nothing") << "Latin"
                                               << "button"
                                               << "Latin"
                                               << "d";
}

void KeyboardLayoutTest::fieldsSwitchTheLayoutOnEntry()
{
    QFETCH(QString, layoutBefore);
    QFETCH(QString, entered);
    QFETCH(QString, layoutAfter);
    QFETCH(QString, typed);
    Form form;
    QVERIFY(form.showActive());
    // Starting from the button makes entering a box a real change of focus. A box that already had
    // the focus when the window opened would get no focus event from setFocus(), and the layout
    // set next would never be put to the test.
    form.button->setFocus();
    setLayout(languageOf(layoutBefore));
    form.field(entered)->setFocus();
    QCOMPARE(layout().current(), languageOf(layoutAfter));
    form.other->setFocus(); // leaving a field never switches back
    QCOMPARE(layout().current(), languageOf(layoutAfter));
    // Evdev 32 is the d key. It shows that the layout is really in use and not just reported by
    // current(): the unmarked box gets "ی" in Persian and "d" in Latin.
    pressKey(form.other, QStringLiteral("d"), Qt::NoModifier, 32);
    QCOMPARE(form.other->text(), typed);
    QVERIFY(!form.other->testAttribute(Qt::WA_InputMethodEnabled)); // the key map, not an input method
}

// Tells two kinds of focus gain apart. Getting the focus back together with the window must keep
// the layout the user chose, while coming from another field of the same window must apply the
// field's own language again.
void KeyboardLayoutTest::comingBackFromAnotherWindowKeepsTheLayout()
{
    Form form;
    QVERIFY(form.showActive());
    form.name->setFocus();
    QCOMPARE(layout().current(), InputLanguage::Farsi);
    QTest::keyClick(form.name, Qt::Key_Shift, Qt::AltModifier); // the user wants Latin here
    QCOMPARE(layout().current(), InputLanguage::English);

    // A message box comes and goes (another window); the name box gets the focus back.
    QWidget message;
    message.setWindowTitle(QStringLiteral("اخطار"));
    message.show();
    QApplication::setActiveWindow(&message);
    QVERIFY(QTest::qWaitForWindowActive(&message));
    message.close();
    QVERIFY(form.showActive());
    // The focus may come back a little after the window has become active, so this polls and does
    // not check just once.
    QTRY_VERIFY(form.name->hasFocus());
    QCOMPARE(layout().current(), InputLanguage::English);

    // Entering it again from another field is an entry.
    form.other->setFocus();
    form.name->setFocus();
    QCOMPARE(layout().current(), InputLanguage::Farsi);
}

void KeyboardLayoutTest::altShiftToggles_data()
{
    // The key pressed last, with the modifier already down.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("Alt, then Shift") << int(Qt::Key_Shift) << int(Qt::AltModifier) << true;
    QTest::newRow("Shift, then Alt") << int(Qt::Key_Alt) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Shift, then Alt as X11 names it (Meta)") << int(Qt::Key_Meta) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Shift does not (Ctrl moves back)") << int(Qt::Key_Shift) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Alt+Shift does not")
        << int(Qt::Key_Shift) << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("Shift alone does not") << int(Qt::Key_Shift) << 0 << false;
}

// Goes through marked and unmarked boxes alike. Each has to toggle once for each key combination
// and send one signal, or do neither for the combinations that must not toggle.
void KeyboardLayoutTest::altShiftToggles()
{
    QFETCH(int, key);
    QFETCH(int, held);
    QFETCH(bool, toggles);
    Form form;
    QVERIFY(form.showActive());
    QSignalSpy switched(&layout(), &KeyboardLayout::switched);
    for (QWidget *box : QList<QWidget *>{form.name, form.other, form.code, form.password}) {
        box->setFocus();
        // Read after setFocus(), since entering the name box or the password box may itself switch
        // the layout.
        const InputLanguage before = layout().current();
        // Drops the signal that entering the box may have sent, so that the count below belongs to
        // the key combination alone.
        switched.clear();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(held));
        QCOMPARE(layout().current() != before, toggles);
        QCOMPARE(switched.size(), toggles ? 1 : 0);
        if (!toggles)
            continue;
        // Twice is back where it was; a Persian field, toggled, types Latin until left.
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(held));
        QCOMPARE(layout().current(), before);
    }
    if (!toggles)
        return;
    // The loop ended in the password box with the layout on English. Entering the name box
    // switches to Persian and the toggle goes back to English, so the d key types "d". The
    // comparison also shows that the toggles in the loop left no character in this box.
    form.name->setFocus();
    QTest::keyClick(form.name, Qt::Key(key), Qt::KeyboardModifiers(held));
    pressKey(form.name, QStringLiteral("d"), Qt::NoModifier, 32);
    QCOMPARE(form.name->text(), QStringLiteral("d"));
    // Not from a button: the keys toggle from text boxes only.
    form.button->setFocus();
    const InputLanguage before = layout().current();
    QTest::keyClick(form.button, Qt::Key(key), Qt::KeyboardModifiers(held));
    QCOMPARE(layout().current(), before);
}

// Follows one badge through the form: absent on the button, present in a text box, changing with
// the toggle, moving along with the focus, and gone again at the end. shownIn() returns null when
// no badge is shown, so the pointer is verified before it is used.
void KeyboardLayoutTest::badgeShowsTheLayout()
{
    Form form;
    QVERIFY(form.showActive());
    form.button->setFocus();
    QVERIFY(!LayoutIndicator::shownIn(&form));
    form.name->setFocus();
    QLabel *badge = LayoutIndicator::shownIn(&form);
    QVERIFY(badge);
    QCOMPARE(badge->text(), QStringLiteral("فا"));
    // Inside the box, at its left end (the Persian text starts at the right), and the
    // text stops before it.
    const QRect box(form.name->mapTo(&form, QPoint()), form.name->size());
    // The rectangle of the box is in the form's coordinates, while geometry() is relative to the
    // badge's parent. The comparison therefore counts on the badge being a child of the form and
    // not of the box.
    QVERIFY2(box.contains(badge->geometry()), qPrintable(QStringLiteral("%1 %2").arg(badge->x()).arg(box.x())));
    QVERIFY(badge->geometry().center().x() < box.center().x());
    // The left text margin has to be at least as wide as the badge, or a long name would run
    // underneath it.
    QVERIFY(form.name->textMargins().left() >= badge->width());
    QVERIFY(form.grab().save(test::outputPath(QStringLiteral("keyboard-layout-persian.png"))));

    QTest::keyClick(form.name, Qt::Key_Shift, Qt::AltModifier);
    QCOMPARE(badge->text(), QStringLiteral("EN"));
    form.other->setFocus();
    // The same label moves to the next box. The pointer taken earlier stays good, and there is no
    // second badge left in the box just left.
    QCOMPARE(LayoutIndicator::shownIn(&form), badge);
    // This box is unmarked, so the English chosen by the toggle in the name box has to be carried
    // over.
    QCOMPARE(badge->text(), QStringLiteral("EN"));
    form.password->setFocus();
    form.password->setText(QStringLiteral("secret"));
    QVERIFY(form.grab().save(test::outputPath(QStringLiteral("keyboard-layout-latin.png"))));

    form.button->setFocus();
    QVERIFY(!LayoutIndicator::shownIn(&form));
}

void KeyboardLayoutTest::badgeMovesNothing()
{
    // Boxes in a row at the width they ask for, as in the invoice header: the room the
    // badge takes inside a box must not make the box, or those beside it, move.
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *row = new QGridLayout(&window);
    auto *name = new QLineEdit(&window);
    auto *family = new QLineEdit(&window);
    int column = 0;
    // Labels and boxes take turns: the first label is in column 0 and its box in 1, the second
    // label in 2 and its box in 3.
    for (QLineEdit *box : {name, family}) {
        row->addWidget(new QLabel(QStringLiteral("نام:"), &window), 0, column++);
        row->addWidget(box, 0, column++);
    }
    // After the loop the column is 4, an empty one. It takes the spare width of the 600 pixels, so
    // the boxes keep the width of their size hint and any change of that hint would show as a
    // move.
    row->setColumnStretch(column, 1);
    window.resize(600, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto geometries = [&] {
        QApplication::processEvents(); // a layout that would move the boxes has done so
        return QList<QRect>{name->geometry(), family->geometry()};
    };
    const QList<QRect> before = geometries();
    for (QLineEdit *box : {name, family}) {
        box->setFocus();
        QVERIFY(LayoutIndicator::shownIn(&window));
        QCOMPARE(geometries(), before);
    }
    // Moves the focus to the window itself, which has no text box of its own, so that the geometry
    // is also checked once the badge has left both boxes.
    window.setFocus();
    QCOMPARE(geometries(), before);
    QCOMPARE(name->sizeHint(), family->sizeHint()); // each has its size as before
}

void KeyboardLayoutTest::badgeOnEveryKindOfTextBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atLeft"); // the end where the text does not start
    QTest::newRow("number box") << "number" << true;
    QTest::newRow("spin box") << "spin" << true;
    // The date box runs from left to right even in a right-to-left window. Its text starts at the
    // left, so the badge belongs at the right end.
    QTest::newRow("date box (left to right)") << "date" << false;
    QTest::newRow("editable list") << "combo" << true;
    QTest::newRow("text of many lines") << "lines" << true;
}

void KeyboardLayoutTest::badgeOnEveryKindOfTextBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, atLeft);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layoutBox = new QVBoxLayout(&window);
    QWidget *box = nullptr;
    if (kind == QLatin1String("number")) {
        box = new NumericEdit(&window);
    } else if (kind == QLatin1String("spin")) {
        auto *spin = new QSpinBox(&window);
        alignAsNumber(spin);
        box = spin;
    } else if (kind == QLatin1String("date")) {
        box = new JalaliDateEdit(&window);
    } else if (kind == QLatin1String("combo")) {
        auto *list = new QComboBox(&window);
        list->setEditable(true);
        box = list;
    } else {
        box = new QPlainTextEdit(&window);
    }
    // Gives the boxes enough width for the two halves to be told apart clearly. The date box keeps
    // the width it sets for itself.
    if (kind != QLatin1String("date"))
        box->setMinimumWidth(200);
    // The alignment keeps the layout from stretching the box across the window, so that the area
    // measured below is that of a box at its own width.
    layoutBox->addWidget(box, 0, Qt::AlignLeft);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QLabel *badge = LayoutIndicator::shownIn(&window);
    QVERIFY(badge);
    // None of these boxes is marked with a language, so the badge shows the Persian layout that
    // init() has set.
    QCOMPARE(badge->text(), QStringLiteral("فا"));
    const QRect area(box->mapTo(&window, QPoint()), box->size());
    QVERIFY(area.contains(badge->geometry()));
    // Comparing the centres tells the two ends apart without fixing a distance from the edge,
    // which may differ between kinds of box.
    QCOMPARE(badge->geometry().center().x() < area.center().x(), atLeft);
    QVERIFY(window.grab().save(test::outputPath(QStringLiteral("keyboard-layout-%1.png").arg(kind))));
}

void KeyboardLayoutTest::numberBoxesKeepLatinDigits_data()
{
    // The digits 1, 2, 5 typed in the Persian layout: on a US system (scan codes and
    // Latin text), and as a Persian system sends them (Persian digits, no scan codes).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("persianSystem");
    QTest::addColumn<QString>("stored");
    for (const bool persianSystem : {false, true}) {
        const char *system = persianSystem ? ", Persian system" : ", US system";
        QTest::addRow("code box%s", system) << "code" << persianSystem << "125";
        QTest::addRow("count%s", system) << "count" << persianSystem << "125";
        QTest::addRow("price%s", system) << "price" << persianSystem << "125";
        QTest::addRow("code search%s", system) << "codeSearch" << persianSystem << "125";
        QTest::addRow("spin box%s", system) << "spin" << persianSystem << "125";
        // The cursor starts after "14" in "1405/09/24". The keys 1 and 2 replace "05" and the 5
        // lands after the slash, so the first six characters are "1412/5".
        QTest::addRow("invoice date%s", system) << "invoiceDate" << persianSystem << "1412/5";
        // The counterpart to the other rows: in a plain text box the same keys must keep giving
        // Persian digits, so the rule for Latin digits may not spread to all boxes.
        QTest::addRow("name box stays Persian%s", system) << "name" << persianSystem << QStringLiteral("۱۲۵");
    }
}

void KeyboardLayoutTest::numberBoxesKeepLatinDigits()
{
    QFETCH(QString, kind);
    QFETCH(bool, persianSystem);
    QFETCH(QString, stored);
    QWidget window;
    auto *form = new QVBoxLayout(&window);
    SearchableList *list = nullptr;
    QWidget *box = nullptr;
    // Reads the text of whichever box the row made. It captures by reference because the box is
    // created further down. The date box is itself a QLineEdit, so it has to be asked for first,
    // or it would be read as a plain line edit. What is left after both casts is the spin box.
    const auto text = [&]() -> QString {
        if (auto *date = qobject_cast<InvoiceDateEdit *>(box))
            return date->dateText().left(6);
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            return edit->text();
        return static_cast<QSpinBox *>(box)->cleanText();
    };
    if (kind == QLatin1String("code"))
        box = new NumericEdit(&window);
    else if (kind == QLatin1String("count"))
        box = new NumericEdit(NumericEdit::Kind::Decimal, &window);
    else if (kind == QLatin1String("price"))
        box = new AmountEdit(&window);
    else if (kind == QLatin1String("spin")) {
        auto *spin = new QSpinBox(&window);
        // The C locale makes the spin box show and read Latin digits whatever the locale of the
        // system. The range up to 1000 leaves room for 125.
        spin->setLocale(QLocale::c());
        spin->setRange(0, 1000);
        // Removes the 0 the spin box starts with, so that its text consists of the typed digits
        // alone.
        spin->clear();
        box = spin;
    } else if (kind == QLatin1String("invoiceDate")) {
        box = new InvoiceDateEdit(QStringLiteral("1405/09/24"), &window);
    } else if (kind == QLatin1String("codeSearch")) {
        list = new SearchableList({{QStringLiteral("كد"), QStringLiteral("Code")}}, &window);
        box = list->addCodeBox(list->addGroup(QStringLiteral("جستجو سريع براساس")), QStringLiteral("كد:"),
                               QStringLiteral("codeSearch"));
    } else {
        box = new QLineEdit(&window);
    }
    // The search box lives inside the list, so it is the list that goes into the layout; adding
    // the box itself would take it out of its list.
    form->addWidget(list ? static_cast<QWidget *>(list) : box);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    if (auto *date = qobject_cast<InvoiceDateEdit *>(box))
        date->setCursorPosition(2); // after the fixed century
    // Comes after the focus, so that the digits are typed in the Persian layout whatever entering
    // the box did to it.
    layout().switchToFarsi();
    const QList<std::pair<int, QChar>> keys{{2, u'1'}, {3, u'2'}, {6, u'5'}};
    for (const auto &[evdev, latin] : keys) {
        // The Persian digits follow each other from U+06F0, so "5" becomes U+06F5. This branch
        // passes no scan code, which leaves the character as the one clue to the key.
        if (persianSystem)
            pressKey(box, QString(QChar(0x06F0 + (latin.unicode() - u'0'))));
        else
            pressKey(box, QString(latin), Qt::NoModifier, evdev);
    }
    QCOMPARE(text(), stored);
}

void KeyboardLayoutTest::pastedDatesTakeLatinDigits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("date");
    QTest::newRow("date box, Persian digits") << "date" << QStringLiteral("۱۴۰۳/۱۲/۳۰") << "1403/12/30";
    // These digits come from the Arabic block at U+0660, not from the Persian one at U+06F0. Some
    // of them look the same as the Persian ones, but both sets have to be converted.
    QTest::newRow("date box, Arabic-Indic digits") << "date" << QStringLiteral("١٤٠٣/١٢/٠١") << "1403/12/01";
    // The pasted year has two digits. The box keeps its fixed century "14", so "05/09/24" in
    // Persian digits ends up as 1405/09/24.
    QTest::newRow("invoice date, Persian digits") << "invoiceDate" << QStringLiteral("۰۵/۰۹/۲۴") << "1405/09/24";
}

void KeyboardLayoutTest::pastedDatesTakeLatinDigits()
{
    QFETCH(QString, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, date);
    QWidget window;
    auto *form = new QVBoxLayout(&window);
    JalaliDateEdit *picker = nullptr;
    InvoiceDateEdit *typed = nullptr;
    QWidget *box = nullptr;
    if (kind == QLatin1String("date"))
        box = picker = new JalaliDateEdit(&window);
    else
        box = typed = new InvoiceDateEdit(QStringLiteral("1405/01/01"), &window);
    form->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // The invoice date box is itself a line edit, while the other date box contains one, which has
    // to be looked up among its children.
    auto *edit = typed ? static_cast<QLineEdit *>(typed) : box->findChild<QLineEdit *>();
    if (typed) {
        // Pasting starts at the beginning of an emptied box. The start date, 1405/01/01, differs
        // from the expected one, so a paste that does nothing can't pass.
        typed->clear();
        typed->setCursorPosition(0);
    } else {
        // With everything selected the paste replaces the date the picker shows at the start and
        // isn't inserted into it.
        edit->selectAll();
    }
    QApplication::clipboard()->setText(pasted);
    pasteBy(box, QStringLiteral("Ctrl+V"));
    QCOMPARE(typed ? typed->dateText() : picker->dateText(), date);
}

void KeyboardLayoutTest::pasteInTextBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how");
    for (const char *how : {"Ctrl+V", "Shift+Insert", "menu"}) {
        QTest::addRow("name box, %s", how) << "name" << how;
        QTest::addRow("search box, %s", how) << "search" << how;
    }
}

void KeyboardLayoutTest::pasteInTextBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, how);
    // A list screen with its commands, the way the program's are built.
    QWidget screen;
    screen.setLayoutDirection(Qt::RightToLeft);
    auto *list = new SearchableList({{QStringLiteral("نام"), QStringLiteral("Name")}}, &screen);
    QLineEdit *search = list->addNameBox(list->addGroup(QStringLiteral("جستجوي سريع براساس")), QStringLiteral("نام:"),
                                         QStringLiteral("nameSearch"));
    QStringList searched;
    // The callback notes each text it is asked to search for, so the test can tell how often a
    // search ran and with what.
    list->searchTextsOn(search, [&] {
        searched << search->text();
        return QStringList{search->text()};
    });
    auto *name = new QLineEdit(&screen);
    KeyboardLayout::switchOnEntry(name, InputLanguage::Farsi);
    auto *layoutBox = new QVBoxLayout(&screen);
    layoutBox->addWidget(name);
    layoutBox->addWidget(list);
    int added = 0;
    // A command on the bare Insert key is there on purpose: Shift+Insert must paste and must not
    // set it off. This command and the F3 one raise the same counter, which has to stay at 0.
    list->addCommands(&screen, {{QStringLiteral("افزودن"), {Qt::Key_Insert}, [&] { ++added; }}});
    addScreenAction(&screen, {name}, QStringLiteral("افزودن"), Qt::Key_F3, [&] { ++added; });
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    QLineEdit *target = box == QLatin1String("name") ? name : search;
    target->setFocus();
    // Latin text pasted while the Persian layout is current. Pasted text isn't typed, so it must
    // arrive as it is and not pass through the key map letter by letter.
    QApplication::clipboard()->setText(QStringLiteral("O'Brien"));
    pasteBy(target, how);
    QCOMPARE(target->text(), QStringLiteral("O'Brien"));
    QCOMPARE(target->hasFocus(), true); // Ctrl went down and up around the V: no move back
    QCOMPARE(added, 0);                 // Shift+Insert is no Insert
    if (target == search)
        QCOMPARE(searched, QStringList{QStringLiteral("O'Brien")});
}

void KeyboardLayoutTest::textBoxMenuHasEditEntriesAndCommands()
{
    QWidget screen;
    auto *box = new QLineEdit(&screen);
    auto *spin = new QSpinBox(&screen);
    auto *layoutBox = new QVBoxLayout(&screen);
    layoutBox->addWidget(box);
    layoutBox->addWidget(spin);
    // The handlers are empty because the test looks at the captions in the menu and runs no
    // command.
    addScreenAction(&screen, {box, spin}, QStringLiteral("حذف"), Qt::Key_Delete, [] {});
    addScreenAction(&screen, {box, spin}, QStringLiteral("انصراف"), Qt::Key_Escape, [] {});
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    for (QWidget *widget : QList<QWidget *>{box, spin}) {
        widget->setFocus();
        QStringList captions;
        QVERIFY(test::withContextMenu(widget, [&](QMenu *menu) { captions = test::menuCaptions(menu); }));
        // Takes Qt's own caption in whatever translation is installed and drops the "&" that marks
        // the access key, so the check holds with Persian captions as well as with the English
        // ones.
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste").remove(QLatin1Char('&'));
        QVERIFY2(captions.contains(paste), qPrintable(captions.join(QLatin1Char('|'))));
        // The screen's commands after the edit entries, and one "حذف" only: the screen's.
        QCOMPARE(captions.mid(captions.size() - 2), (QStringList{QStringLiteral("حذف"), QStringLiteral("انصراف")}));
        QCOMPARE(captions.count(QStringLiteral("حذف")), 1);
    }
}

void KeyboardLayoutTest::ctrlCommandKeyWinsInATextBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text box") << "text";
    QTest::newRow("Persian name box, right to left") << "name";
    QTest::newRow("number box") << "number";
}

// Three parties want the same keys here: the screen's commands, the box's own editing and the copy
// shortcut. The test runs them one after another on one text and checks who got each key.
void KeyboardLayoutTest::ctrlCommandKeyWinsInATextBox()
{
    // Ctrl+Insert is the screen's "change" even in a box where Qt would copy with it;
    // Delete stays the box's (it deletes a character), and Ctrl+C still copies.
    QFETCH(QString, kind);
    QWidget screen;
    screen.setLayoutDirection(kind == QLatin1String("name") ? Qt::RightToLeft : Qt::LeftToRight);
    QLineEdit *box = kind == QLatin1String("number") ? new NumericEdit(&screen) : new QLineEdit(&screen);
    if (kind == QLatin1String("name"))
        KeyboardLayout::switchOnEntry(box, InputLanguage::Farsi);
    (new QVBoxLayout(&screen))->addWidget(box);
    int changed = 0;
    int deleted = 0;
    addScreenAction(&screen, {box}, QStringLiteral("اصلاح"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                    [&] { ++changed; });
    addScreenAction(&screen, {box}, QStringLiteral("حذف"), Qt::Key_Delete, [&] { ++deleted; });
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    box->setFocus();
    // Digits, so that the number box accepts the same text as the other two.
    box->setText(QStringLiteral("12"));
    // With the cursor before the "1", Delete has a character to remove and "2" is left.
    box->setCursorPosition(0);
    // Ctrl is pressed and released as a key of its own, as on a real keyboard, so the box also
    // sees the Ctrl events on both sides of Insert.
    QTest::keyPress(box, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control);
    QCOMPARE(changed, 1);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(deleted, 0);
    QCOMPARE(box->text(), QStringLiteral("2"));
    box->selectAll();
    // Emptied first, so that the "2" found afterwards can only have come from this Ctrl+C and not
    // from an earlier copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2"));
}

void KeyboardLayoutTest::passwordBoxTypesLatin_data()
{
    // The keys a, b, 1 typed into the password box after Alt+Shift there (or not), on a US
    // system (scan codes and Latin text) and as a Persian system sends them.
    QTest::addColumn<bool>("toggled");
    QTest::addColumn<bool>("persianSystem");
    QTest::addColumn<QString>("echo");
    for (const bool persianSystem : {false, true}) {
        const char *system = persianSystem ? "Persian system" : "US system";
        QTest::addRow("after Alt+Shift, %s", system) << true << persianSystem << "password";
        QTest::addRow("without a toggle, %s", system) << false << persianSystem << "password";
        // In this echo mode the characters can be read while they are typed, and even then the box
        // must take Latin ones.
        QTest::addRow("shown while typed, after Alt+Shift, %s", system) << true << persianSystem << "onEdit";
    }
}

// The password box types Latin in either layout. The toggle still works there and changes the
// layout of the program, but its effect shows only in the boxes entered afterwards.
void KeyboardLayoutTest::passwordBoxTypesLatin()
{
    QFETCH(bool, toggled);
    QFETCH(bool, persianSystem);
    QFETCH(QString, echo);
    Form form;
    if (echo == QLatin1String("onEdit"))
        form.password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    QVERIFY(form.showActive());
    form.password->setFocus();
    if (toggled)
        QTest::keyClick(form.password, Qt::Key_Shift, Qt::AltModifier);
    // Entering the box switched to English, so one toggle leads to Persian. It is this state,
    // Persian as the current layout inside a password box, that the rest of the test is about.
    QCOMPARE(layout().current(), toggled ? InputLanguage::Farsi : InputLanguage::English);
    QLabel *badge = LayoutIndicator::shownIn(&form);
    QVERIFY(badge);
    QCOMPARE(badge->text(), QStringLiteral("EN")); // what the box types
    if (persianSystem) {
        // The characters a Persian system sends for the keys a, b and 1. They come without scan
        // codes, so each must be led back to its key by the character.
        for (const QString &persian : {QStringLiteral("ش"), QStringLiteral("ذ"), QStringLiteral("۱")})
            pressKey(form.password, persian);
    } else {
        typeKeys(form.password, {{30, "a", false}, {48, "b", false}, {2, "1", false}});
    }
    // text() returns the real characters whatever the echo mode, so the dots on the screen don't
    // matter here.
    QCOMPARE(form.password->text(), QStringLiteral("ab1"));
    // The other boxes type in the layout as the toggle left it.
    form.other->setFocus();
    // The unmarked box changes nothing on entry, so the d key tells which layout the password box
    // left behind: "ی" after the toggle, "d" without it.
    pressKey(form.other, QStringLiteral("d"), Qt::NoModifier, 32);
    QCOMPARE(form.other->text(), toggled ? QStringLiteral("ی") : QStringLiteral("d"));
}

QTEST_MAIN(KeyboardLayoutTest)
#include "tst_keyboard_layout.moc"
