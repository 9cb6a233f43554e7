/*
 * Drives the entry boxes, the select-only list and the focus chain with key presses and clicks,
 * and checks their text, value, signals and focus. Tests that need the focus put their widgets in
 * a Form, make its window active and only then set the focus, since a widget in an inactive window
 * does not have it. The date tests work in the Persian calendar, where leap years and the lengths
 * of months decide which typed dates are taken. Effects that may arrive through the event loop are
 * waited for with the QTRY checks.
 */
#include "support/KeyTyping.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/ApplicationLook.h"
#include "widgets/FocusChain.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/NumericEdit.h"
#include "widgets/ScreenColours.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

using namespace bazarnova;
using bazarnova::test::typeText;

namespace {

// A shown, active window holding the widgets under test, so that they take the focus.
class Form : public QWidget {
public:
    Form() { new QVBoxLayout(this); }
    // Makes the widget with the given arguments followed by the form as its parent, so W needs a
    // constructor that takes the parent last. The form owns the widget, which is why the tests
    // hold plain pointers and delete nothing.
    template <typename W, typename... Args>
    W *add(Args &&...args)
    {
        auto *widget = new W(std::forward<Args>(args)..., this);
        layout()->addWidget(widget);
        return widget;
    }
    // Activation comes from the window system and may take a moment. The result is false if it
    // does not come in time, so callers check it before they set the focus.
    bool showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        return QTest::qWaitForWindowActive(this);
    }
};

} // namespace

class EntryWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void amountBoxRegroupsWhileTyping();
    void numberBoxesRefuseOtherCharacters_data();
    void numberBoxesRefuseOtherCharacters();
    void amountBoxReportsTheLimit();
    void numberBoxesHoldTheirNumberAtTheRight_data();
    void numberBoxesHoldTheirNumberAtTheRight();
    void selectOnlyListIgnoresTyping();
    void focusChainMovesByEnterAndCtrl();
    void focusColourFollowsTheFocus();
    void buttonReachedByEnterShowsItHasTheFocus();
    void invoiceDateBoxFixesTheCentury();
    void jalaliDateBox();
    void jalaliDateBoxCalendarOnAClick();
    void jalaliDateBoxTakesTheDateTyped_data();
    void jalaliDateBoxTakesTheDateTyped();
    void jalaliDateBoxTakesTheDateWhenLeft();
    void jalaliDateBoxStepsByKeys_data();
    void jalaliDateBoxStepsByKeys();
    void invoiceDateBoxTakesTheDateTyped_data();
    void invoiceDateBoxTakesTheDateTyped();
    void jalaliDateBoxCalendarFromTheKeyboard_data();
    void jalaliDateBoxCalendarFromTheKeyboard();
};

void EntryWidgetsTest::initTestCase()
{
    applyApplicationLook(*qApp);
}

void EntryWidgetsTest::numberBoxesHoldTheirNumberAtTheRight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("code box") << "whole"
                              << "12";
    QTest::newRow("decimal box") << "decimal"
                                 << "2.5";
    QTest::newRow("read-only stock box") << "read-only"
                                         << "0";
    QTest::newRow("amount box") << "amount"
                                << "1,250,000";
    QTest::newRow("count with arrows") << "spin"
                                       << "20";
}

void EntryWidgetsTest::numberBoxesHoldTheirNumberAtTheRight()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // A right-to-left screen, as every screen of the program is.
    QWidget screen;
    screen.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&screen);
    QLineEdit *box = nullptr;
    // The spin box is a plain Qt one and gets its alignment from alignAsNumber; the other boxes
    // are expected to align themselves.
    if (kind == QLatin1String("spin")) {
        auto *spin = new QSpinBox(&screen);
        spin->setRange(0, 100);
        alignAsNumber(spin);
        spin->setValue(text.toInt());
        layout->addWidget(spin);
        // The number is drawn by the line edit inside the spin box, so that is the box to measure.
        box = spin->findChild<QLineEdit *>();
    } else {
        // The decimal and read-only rows both end in the last branch, and differ only in the flag
        // set below.
        box = kind == QLatin1String("amount")  ? new AmountEdit(&screen)
              : kind == QLatin1String("whole") ? new NumericEdit(NumericEdit::Kind::WholeNumber, &screen)
                                               : new NumericEdit(NumericEdit::Kind::Decimal, &screen);
        box->setReadOnly(kind == QLatin1String("read-only"));
        box->setText(text);
        layout->addWidget(box);
    }
    QVERIFY(box);
    // Wide enough that a short number such as 12 held at the left would have both its ends left of
    // the middle.
    box->setMinimumWidth(240);
    screen.show();
    // The layout gives the box its final width on showing, so the middle is worked out only after
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // Both ends of the number lie in the right half of the box.
    const int middle = box->width() / 2;
    // The cursor's rectangle tells where the text is drawn: position 0 is one end of the number,
    // its length the other.
    box->setCursorPosition(0);
    QVERIFY2(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > middle, qPrintable(kind));
    box->setCursorPosition(int(box->text().size()));
    QVERIFY2(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > middle, qPrintable(kind));
}

void EntryWidgetsTest::amountBoxReportsTheLimit()
{
    Form form;
    auto *amount = form.add<AmountEdit>();
    // One more than the largest signed 32-bit number. The box still shows and groups it, but
    // amount() comes back empty, so a caller has to test the result before using it.
    amount->setText("2147483648");
    QCOMPARE(amount->text(), QStringLiteral("2,147,483,648"));
    QVERIFY(!amount->amount());
    // The largest signed 32-bit number is itself still an amount.
    amount->setAmount(2147483647);
    QCOMPARE(amount->text(), QStringLiteral("2,147,483,647"));
    QCOMPARE(amount->amount().value(), 2147483647LL);
}

void EntryWidgetsTest::amountBoxRegroupsWhileTyping()
{
    Form form;
    auto *amount = form.add<AmountEdit>();
    QVERIFY(form.showActive());
    amount->setFocus();
    // What the box shows after each key. The fourth digit turns 123 into 1,234, and the cursor has
    // to land at 5, behind the added comma, or the next digit would go into the middle.
    const QStringList shown{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"};
    const QString digits = "1234567";
    for (int i = 0; i < digits.size(); ++i) {
        QTest::keyClick(amount, digits[i].toLatin1());
        QCOMPARE(amount->text(), shown[i]);
        QCOMPARE(amount->cursorPosition(), int(shown[i].size()));
    }
    QCOMPARE(amount->amount().value(), 1234567LL);
    // Taking the 7 off 1,234,567 leaves 123456, which has to be grouped anew as 123,456.
    QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(amount->text(), QStringLiteral("123,456"));
}

void EntryWidgetsTest::numberBoxesRefuseOtherCharacters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("code: letters, % and ' dropped") << "code"
                                                    << "1a%'2"
                                                    << "12";
    // A refused character is dropped and typing goes on, so 1.5 becomes 15 in a box for whole
    // numbers.
    QTest::newRow("code: no point") << "code"
                                    << "1.5"
                                    << "15";
    QTest::newRow("code: Persian digits") << "code" << QStringLiteral("۱۲۳") << "123";
    QTest::newRow("code: Arabic-Indic digits") << "code" << QStringLiteral("٤٥") << "45";
    // The first point stays and the second is dropped, with the digits after it kept: 2.5.1
    // becomes 2.51.
    QTest::newRow("count: one point") << "count"
                                      << "2.5.1"
                                      << "2.51";
    QTest::newRow("count: Persian letters dropped") << "count" << QStringLiteral("۲ب.۵") << "2.5";
    // What is left after the dropping is 12345, which is then grouped.
    QTest::newRow("amount: letters dropped") << "amount"
                                             << "12x34%'5"
                                             << "12,345";
    QTest::newRow("amount: Persian digits") << "amount" << QStringLiteral("۱۰۰۰") << "1,000";
    QTest::newRow("amount: no point") << "amount"
                                      << "10.5"
                                      << "105";
}

void EntryWidgetsTest::numberBoxesRefuseOtherCharacters()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form form;
    QLineEdit *edit = box == "code"    ? static_cast<QLineEdit *>(form.add<NumericEdit>(NumericEdit::Kind::WholeNumber))
                      : box == "count" ? form.add<NumericEdit>(NumericEdit::Kind::Decimal)
                                       : form.add<AmountEdit>();
    QVERIFY(form.showActive());
    edit->setFocus();
    // QTest::keyClicks narrows each character to Latin-1, which has no Persian digits, so typeText
    // sends the keys.
    typeText(edit, typed);
    QCOMPARE(edit->text(), shown);

    // Pasted text goes through the same rule: a text with a letter is refused whole.
    edit->clear();
    // 42 is short enough to need no comma, so the same check holds for all three boxes.
    edit->insert(QStringLiteral("۴۲"));
    QCOMPARE(edit->text(), QStringLiteral("42"));
    // Dropping only the letter would give 429; the box has to stay at 42.
    edit->insert(QStringLiteral("9z"));
    QCOMPARE(edit->text(), QStringLiteral("42"));
}

void EntryWidgetsTest::selectOnlyListIgnoresTyping()
{
    Form form;
    auto *list = form.add<SelectOnlyComboBox>();
    list->addItems({QStringLiteral("درصد"), QStringLiteral("مبلغ")});
    auto *next = form.add<QLineEdit>();
    FocusChain chain;
    chain.setOrder({list, next});
    QVERIFY(form.showActive());
    list->setFocus();
    // These letters begin the second entry, and a plain combo box would jump to it.
    typeText(list, QStringLiteral("مب"));
    // Space opens the list of a plain combo box; here the letter and the space must both do
    // nothing.
    QTest::keyClicks(list, "m ");
    QCOMPARE(list->currentIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex(), 1);
    // Enter takes the focus on along the chain and leaves the choice made with the arrow key.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(next->hasFocus());
    QCOMPARE(list->currentIndex(), 1);
}

void EntryWidgetsTest::focusChainMovesByEnterAndCtrl()
{
    Form form;
    auto *name = form.add<QLineEdit>();
    auto *skipped = form.add<QLineEdit>();
    auto *code = form.add<NumericEdit>();
    auto *price = form.add<AmountEdit>();
    skipped->setEnabled(false);
    FocusChain chain;
    chain.setOrder({name, skipped, code, price});
    int saved = 0;
    int cancelled = 0;
    chain.setOnLastEnter([&] { ++saved; });
    chain.setOnEscape([&] { ++cancelled; });
    QVERIFY(form.showActive());

    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(code->hasFocus()); // the disabled field is passed over
    // Enter on the number pad is a key of its own in Qt, apart from Return, and has to move the
    // focus too.
    QTest::keyClick(code, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(price->hasFocus());
    QCOMPARE(saved, 0);
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(saved, 1); // Enter in the last field saves
    QVERIFY(price->hasFocus());

    // A click is a press and a release with nothing between them, which counts as Ctrl alone.
    QTest::keyClick(price, Qt::Key_Control);
    QVERIFY(code->hasFocus());
    QTest::keyPress(code, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(code->hasFocus()); // Ctrl moves back when it is let go alone
    // Going back passes over the disabled field as well, from code straight to name.
    QTest::keyRelease(code, Qt::Key_Control);
    QVERIFY(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Control);
    QVERIFY(name->hasFocus()); // nothing before the first field
    // Ctrl as part of a shortcut (Ctrl+Insert, Ctrl+Enter) leaves the focus where it is.
    price->setFocus();
    QTest::keyPress(price, Qt::Key_Control, Qt::ControlModifier);
    // Another key between the press and the release of Ctrl makes it a shortcut, so the release
    // must not move the focus back to code.
    QTest::keyClick(price, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyRelease(price, Qt::Key_Control);
    QVERIFY(price->hasFocus());

    // The key is sent to name although price has the focus; Escape counts from whichever field of
    // the chain receives it.
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(cancelled, 1);

    // A screen's own rule for Enter in one field runs instead of moving on.
    chain.setEnterHandler(name, [&] {
        // Without this handler Enter in name would lead to code, so price having the focus tells
        // the two outcomes apart.
        price->setFocus();
        return true;
    });
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(price->hasFocus());
}

void EntryWidgetsTest::focusColourFollowsTheFocus()
{
    Form form;
    auto *first = form.add<QLineEdit>();
    auto *second = form.add<AmountEdit>();
    auto *list = form.add<SelectOnlyComboBox>();
    QVERIFY(form.showActive());
    first->setFocus();
    // The colour may change a little after the focus does, so it is waited for.
    QTRY_COMPARE(first->palette().color(QPalette::Base), kFocusColour);
    second->setFocus();
    QTRY_COMPARE(second->palette().color(QPalette::Base), kFocusColour);
    // Checked without waiting: once the new box has its colour, the one just left must already
    // have its own back.
    QCOMPARE(first->palette().color(QPalette::Base), kFieldColour);
    list->setFocus();
    QTRY_COMPARE(list->palette().color(QPalette::Base), kFocusColour);
    QCOMPARE(second->palette().color(QPalette::Base), kFieldColour);
}

void EntryWidgetsTest::buttonReachedByEnterShowsItHasTheFocus()
{
    // The focus chain moves the focus as the program does, not as Tab does: the button
    // must still look focused, or Enter seems to do nothing where it only moved on.
    Form form;
    auto *edit = form.add<QLineEdit>();
    auto *button = form.add<QPushButton>(QStringLiteral("تاييد"));
    button->setAutoDefault(false);
    FocusChain chain;
    chain.setOrder({edit, button});
    QVERIFY(form.showActive());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Taken while the edit box has the focus, as the picture to compare with once the button has
    // it.
    const QImage unfocused = button->grab().toImage();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(button->hasFocus());
    QVERIFY(button->grab().toImage() != unfocused);
}

void EntryWidgetsTest::invoiceDateBoxFixesTheCentury()
{
    Form form;
    auto *date = form.add<InvoiceDateEdit>(QStringLiteral("1405/09/24"));
    QVERIFY(form.showActive());
    date->setFocus();
    // Typing starts at the front, where the fixed 14 stands, so the keys 05 complete the year to
    // 1405.
    date->setCursorPosition(0);
    QTest::keyClicks(date, "05/09/24");
    QCOMPARE(date->dateText(), QStringLiteral("1405/09/24"));

    // The date given to the constructor does not tie the box to its year: a date of 1404 can be
    // set.
    date->setDateText(QStringLiteral("1404/12/01"));
    QCOMPARE(date->dateText(), QStringLiteral("1404/12/01"));

    // An incomplete date is ten characters with blanks, which the date check refuses.
    date->clear();
    date->setCursorPosition(0);
    // The box then holds 1405/1, a blank, a slash and two blanks, which makes ten characters. A
    // check of the length alone would take that for a whole date.
    QTest::keyClicks(date, "05/1");
    QCOMPARE(date->dateText().size(), 10);
    QVERIFY(date->dateText().startsWith(QStringLiteral("1405/1")));
    QVERIFY(date->dateText().contains(' '));

    // Letters never enter a date.
    date->clear();
    date->setCursorPosition(0);
    // The refused letters use up no place, so the 05 behind them still lands in the year.
    QTest::keyClicks(date, "ab05");
    QVERIFY(date->dateText().startsWith(QStringLiteral("1405")));
}

void EntryWidgetsTest::jalaliDateBox()
{
    Form form;
    auto *date = form.add<JalaliDateEdit>();
    // 1403 is a leap year and its last month has 30 days; 1404 is not, so the same day is refused
    // below and the box keeps the date it had.
    QVERIFY(date->setDateText(QStringLiteral("1403/12/30")));
    QCOMPARE(date->dateText(), QStringLiteral("1403/12/30"));
    QCOMPARE(date->text(), QStringLiteral("1403/12/30")); // Latin digits, year first
    QVERIFY(!date->setDateText(QStringLiteral("1404/12/30")));
    QCOMPARE(date->dateText(), QStringLiteral("1403/12/30"));

    QCalendarWidget *calendar = date->calendarWidget();
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Saturday);
    QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    QCOMPARE(calendar->weekdayTextFormat(Qt::Friday).foreground().color(), QColor(Qt::red));
    // Qt colours Saturday and Sunday red by itself, so both are checked to have lost it, not only
    // Friday to have gained it.
    QVERIFY(calendar->weekdayTextFormat(Qt::Saturday).foreground().color() != QColor(Qt::red));
    QVERIFY(calendar->weekdayTextFormat(Qt::Sunday).foreground().color() != QColor(Qt::red));
    QCOMPARE(calendar->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
}

void EntryWidgetsTest::jalaliDateBoxCalendarOnAClick()
{
    Form form;
    auto *date = form.add<JalaliDateEdit>();
    QVERIFY(date->setDateText(QStringLiteral("1405/09/24")));
    QVERIFY(form.showActive());
    // This has to come before any call of calendarWidget(), which would make the calendar.
    QVERIFY(!date->findChild<QCalendarWidget *>()); // made when first asked for

    // A click on the arrow opens the Persian calendar at the box's date.
    QStyleOptionComboBox option;
    // The option is filled by hand to ask the style where the arrow lies. A date box with a
    // calendar popup is drawn as a combo box, hence the combo box control.
    option.initFrom(date);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
    QTest::mouseClick(date, Qt::LeftButton, {}, arrow.center());
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *calendar = QApplication::activePopupWidget()->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Saturday);
    QCOMPARE(calendar->weekdayTextFormat(Qt::Friday).foreground().color(), QColor(Qt::red));
    QCOMPARE(calendar->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    QCOMPARE(calendar->selectedDate(), date->date());
    // Compared only after the click, to show that the calendar opened is the one the box hands
    // out.
    QCOMPARE(date->calendarWidget(), calendar);
    // An open popup takes the keys and clicks of the whole program, so it is not left for the next
    // test.
    QApplication::activePopupWidget()->close();
}

void EntryWidgetsTest::jalaliDateBoxTakesTheDateTyped_data()
{
    // Typed over the box's 1405/09/24, then Enter. 1403 is a leap year, 1405 a common one.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");    // what the box holds afterwards
    QTest::addColumn<QString>("refusal"); // the message, or none
    const QString kept = QStringLiteral("1405/09/24");
    QTest::newRow("last day of Azar") << "1405/09/30"
                                      << "1405/09/30"
                                      << "";
    QTest::newRow("a day of Bahman") << "1405/11/05"
                                     << "1405/11/05"
                                     << "";
    // Eight digits are split as four, two and two, which gives 1405/11/05.
    QTest::newRow("without slashes") << "14051105"
                                     << "1405/11/05"
                                     << "";
    QTest::newRow("Esfand 30 of a leap year") << "14031230"
                                              << "1403/12/30"
                                              << "";
    QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵/۰۹/۳۰") << "1405/09/30"
                                    << "";
    QTest::newRow("letters have no effect") << "1405a/09/3x0"
                                            << "1405/09/30"
                                            << "";
    // Eight digits make a whole date even if it does not exist, so the message names it with
    // slashes. Anything not whole, such as 140511 in the last row, is named as it was typed.
    QTest::newRow("Esfand 30 of a common year") << "14051230" << kept << DateTexts::doesNotExist("1405/12/30");
    QTest::newRow("same, with slashes") << "1405/12/30" << kept << DateTexts::doesNotExist("1405/12/30");
    // Months 1 to 6 have 31 days and months 7 to 11 have 30, so Mehr, the seventh, has no day 31.
    QTest::newRow("31 Mehr") << "1405/07/31" << kept << DateTexts::doesNotExist("1405/07/31");
    QTest::newRow("month 13") << "1405/13/01" << kept << DateTexts::doesNotExist("1405/13/01");
    QTest::newRow("day 0") << "1405/09/00" << kept << DateTexts::doesNotExist("1405/09/00");
    // One-digit months and days are not filled up with zeros; the text counts as incomplete and
    // the old date stays.
    QTest::newRow("one-digit month and day") << "1405/1/5" << kept << DateTexts::notWhole("1405/1/5");
    QTest::newRow("incomplete") << "1405/09" << kept << DateTexts::notWhole("1405/09");
    QTest::newRow("too few digits") << "140511" << kept << DateTexts::notWhole("140511");
}

void EntryWidgetsTest::jalaliDateBoxTakesTheDateTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    Form form;
    auto *box = form.add<JalaliDateEdit>();
    auto *after = form.add<QLineEdit>();
    FocusChain chain;
    chain.setOrder({box, after});
    QVERIFY(box->setDateText(QStringLiteral("1405/09/24")));
    // The spies start after the first date is set, so that setting it is not counted among the
    // changes.
    QSignalSpy refusals(box, &JalaliDateEdit::refused);
    QSignalSpy changes(box, &QDateEdit::dateChanged);
    QVERIFY(form.showActive());
    // The keys that follow replace the whole date, so the box is not cleared first.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    typeText(box, typed); // key clicks, Persian digits included
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->dateText(), date);
    QCOMPARE(box->text(), date);
    if (refusal.isEmpty()) {
        QVERIFY(refusals.isEmpty());
        // One change for the whole entry: the date must not change with each key on the way to it.
        QCOMPARE(changes.size(), 1);
        QVERIFY(after->hasFocus()); // the entry screen moves on
    } else {
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().first().toString(), refusal);
        QVERIFY(changes.isEmpty());
        QVERIFY(box->hasFocus()); // to be typed again
        // The old date is back and selected, so typing again replaces it.
        QCOMPARE(box->findChild<QLineEdit *>()->selectedText(), date);
    }
}

void EntryWidgetsTest::jalaliDateBoxTakesTheDateWhenLeft()
{
    Form form;
    auto *box = form.add<JalaliDateEdit>();
    auto *after = form.add<QLineEdit>();
    QVERIFY(box->setDateText(QStringLiteral("1405/09/24")));
    QSignalSpy refusals(box, &JalaliDateEdit::refused);
    QVERIFY(form.showActive());
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());

    QTest::keyClicks(box, "14051105");
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QCOMPARE(box->dateText(), QStringLiteral("1405/11/05"));

    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "1405/07/31");
    // The box is left with a date that does not exist, this time without Enter or Tab. The refusal
    // and the return of the focus may both come later, so they are waited for.
    after->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(refusals.size(), 1);
    QCOMPARE(refusals.first().first().toString(), DateTexts::doesNotExist(QStringLiteral("1405/07/31")));
    // The date kept is the last one taken, 1405/11/05, not the one the test began with.
    QCOMPARE(box->dateText(), QStringLiteral("1405/11/05"));
    QTRY_VERIFY(box->hasFocus()); // back in the box to be corrected

    // A screen closed while a date is half typed says nothing of it.
    QTest::keyClicks(box, "1405/0");
    form.hide();
    // Gives a refusal that arrives late the time to show up; the count must still be the 1 from
    // before.
    QTest::qWait(20);
    QCOMPARE(refusals.size(), 1);
    QCOMPARE(box->dateText(), QStringLiteral("1405/11/05"));
}

void EntryWidgetsTest::jalaliDateBoxStepsByKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("date");
    QTest::newRow("Up, into the next month") << "1405/09/30" << int(Qt::Key_Up) << "1405/10/01";
    // 1404 is a common year, so the day before 1405/01/01 is Esfand 29.
    QTest::newRow("Down, into the last year") << "1405/01/01" << int(Qt::Key_Down) << "1404/12/29";
    // The seventh month has no day 31, so the day is cut to its last, the 30th.
    QTest::newRow("Page Up, to a month of 30 days") << "1405/06/31" << int(Qt::Key_PageUp) << "1405/07/30";
    // Esfand of 1403 has 30 days, so the day can stay as it is; in a common year it would have to
    // drop to 29.
    QTest::newRow("Page Down, to Esfand of a leap year") << "1404/01/30" << int(Qt::Key_PageDown) << "1403/12/30";
}

void EntryWidgetsTest::jalaliDateBoxStepsByKeys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, date);
    Form form;
    auto *box = form.add<JalaliDateEdit>();
    QVERIFY(box->setDateText(from));
    QVERIFY(form.showActive());
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->dateText(), date);
    QCOMPARE(box->text(), date);
    // Typed and then stepped: from the typed date.
    QTest::keyClicks(box, from.left(4) + from.mid(5, 2) + from.right(2));
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->dateText(), date);
}

void EntryWidgetsTest::invoiceDateBoxTakesTheDateTyped_data()
{
    // Typed into an empty box; the masked box has the century 14 fixed.
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");
    QTest::newRow("masked, with slashes") << false << "05/09/30"
                                          << "1405/09/30";
    QTest::newRow("masked, without slashes") << false << "051105"
                                             << "1405/11/05";
    // The typed 14 repeats the fixed century and must not be taken for the year, or the box would
    // start with 1414.
    QTest::newRow("masked, the year typed whole") << false << "1405/09/30"
                                                  << "1405/09/30";
    QTest::newRow("masked, the year typed whole without slashes") << false << "14051105"
                                                                  << "1405/11/05";
    QTest::newRow("masked, a year of the 1410s") << false << "10/01/01"
                                                 << "1410/01/01";
    // The counterpart of the whole year above: a slash right after the 14 makes it the year 1414.
    // What follows the 14 decides, so both rows have to hold together.
    QTest::newRow("masked, the year 1414") << false << "14/01/01"
                                           << "1414/01/01";
    QTest::newRow("plain, with slashes") << true << "1405/09/30"
                                         << "1405/09/30";
    QTest::newRow("plain, without slashes") << true << "14051105"
                                            << "1405/11/05";
    // The plain box does not fill up or refuse a short date; it hands over the text as it stands.
    QTest::newRow("plain, one-digit month left as typed") << true << "1405/1/5"
                                                          << "1405/1/5";
    // Written whole so that the check names it; it is no date of 1405.
    QTest::newRow("plain, Esfand 30 of a common year") << true << "14051230"
                                                       << "1405/12/30";
}

void EntryWidgetsTest::invoiceDateBoxTakesTheDateTyped()
{
    QFETCH(bool, plain);
    QFETCH(QString, typed);
    QFETCH(QString, date);
    Form form;
    // Made directly because the kind of entry comes after the parent here, while Form::add passes
    // the parent last.
    auto *box = new InvoiceDateEdit(QStringLiteral("1405/09/24"), &form,
                                    plain ? InvoiceDateEdit::Entry::Plain : InvoiceDateEdit::Entry::Masked);
    form.layout()->addWidget(box);
    QVERIFY(form.showActive());
    box->setFocus();
    // The box starts with the date from its constructor, which would otherwise mix with the typed
    // keys.
    box->clear();
    box->setCursorPosition(0);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->dateText(), date);
}

void EntryWidgetsTest::jalaliDateBoxCalendarFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

void EntryWidgetsTest::jalaliDateBoxCalendarFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Form form;
    auto *date = form.add<JalaliDateEdit>();
    QVERIFY(date->setDateText(QStringLiteral("1405/09/24")));
    QVERIFY(form.showActive());
    date->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(date->hasFocus());
    QTest::keyClick(date, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *calendar = QApplication::activePopupWidget()->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    QCOMPARE(calendar->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Saturday);
    QCOMPARE(calendar->selectedDate(), date->date());

    // Esc closes it, back to the box, its date unchanged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(date->dateText(), QStringLiteral("1405/09/24"));

    // A day picked in it with the keyboard is the box's date.
    QTest::keyClick(date, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *inCalendar = QApplication::focusWidget();
    // Sending a key to a null widget is not allowed, so a calendar that took no focus fails here.
    QVERIFY(inCalendar);
    QTest::keyClick(inCalendar, Qt::Key_Down); // a week on
    QTest::keyClick(inCalendar, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Seven days after Azar 24 would be day 31; Azar has 30, so the date runs over to the first of
    // the next month.
    QCOMPARE(date->dateText(), QStringLiteral("1405/10/01"));
    QTRY_VERIFY(date->hasFocus());
}

// The class with Q_OBJECT stands in this source file, so its moc output has to be included after
// it for the test to link.
QTEST_MAIN(EntryWidgetsTest)
#include "tst_entry_widgets.moc"
