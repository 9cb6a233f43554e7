#include "widgets/JalaliDateEdit.h"

#include "kernel/Messages.h"
#include "values/Dates.h"
#include "values/NumericInput.h"
#include "widgets/LayoutIndicator.h"
#include "widgets/NumericEdit.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCharFormat>
#include <QTimer>

namespace bazarnova {

void setUpSolarHijriCalendar(QCalendarWidget *calendar)
{
    calendar->setCalendar(QCalendar(QCalendar::System::Jalali));
    calendar->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setFirstDayOfWeek(Qt::Saturday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(true);
    QTextCharFormat workday;
    workday.setForeground(calendar->palette().color(QPalette::Text));
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    // QCalendarWidget by itself paints Saturday and Sunday red, so every weekday is set: those two
    // get the workday colour and Friday the red.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), day == Qt::Friday ? weekend : workday);
}

JalaliDateEdit::JalaliDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendar(QCalendar(QCalendar::System::Jalali));
    // Latin digits in yyyy/mm/dd order: a right-to-left date box would reverse the sections.
    setLocale(QLocale::c());
    setLayoutDirection(Qt::LeftToRight);
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
    // The typed text is read whole when it is taken, not while it is typed.
    setKeyboardTracking(false);
    // Qt moves the caret to the nearest section of the shown date and reads the text
    // section by section as it moves: a typed date would be cut into the old one.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typing = true; });
    connect(this, &QDateEdit::dateChanged, this, [this] { m_typing = false; });
}

void JalaliDateEdit::makeCalendar()
{
    // A second calendar would replace one that a caller may already hold from calendarWidget().
    if (m_calendarMade)
        return;
    m_calendarMade = true;
    auto *calendar = new QCalendarWidget(this);
    setUpSolarHijriCalendar(calendar);
    setCalendarWidget(calendar);
}

QCalendarWidget *JalaliDateEdit::calendarWidget()
{
    makeCalendar();
    return QDateEdit::calendarWidget();
}

void JalaliDateEdit::showCalendar()
{
    if (!isEnabled() || isReadOnly() || !takeTyped())
        return;
    makeCalendar();
    // QDateEdit opens its popup only for a press on its arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void JalaliDateEdit::mousePressEvent(QMouseEvent *event)
{
    makeCalendar(); // before the date box opens its popup on a click on the arrow
    QDateEdit::mousePressEvent(event);
}

void JalaliDateEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_F4 && modifiers == Qt::NoModifier) || (key == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        showCalendar();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!takeTyped())
            return;
        QDateEdit::keyPressEvent(event);
        lineEdit()->selectAll();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A day (a month with the page keys) on or back, from the date shown; Qt's own
        // stepping goes by the section under the caret, which typing leaves behind.
        if (modifiers == Qt::NoModifier && takeTyped()) {
            const int step = key == Qt::Key_Up || key == Qt::Key_PageUp ? 1 : -1;
            const bool byMonth = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
            setDate(byMonth ? date().addMonths(step, calendar()) : date().addDays(step));
            showDate();
        }
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!(modifiers & ~Qt::ShiftModifier)) {
            lineEdit()->event(event); // plain editing of the text, not Qt's moves between sections
            return;
        }
        break;
    default:
        if (!(modifiers & ~Qt::ShiftModifier) && event->text().size() == 1 && event->text().at(0).isPrint()) {
            lineEdit()->event(event);
            return;
        }
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void JalaliDateEdit::focusInEvent(QFocusEvent *event)
{
    // Qt's date box would select one section; the whole date is typed over.
    QAbstractSpinBox::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        lineEdit()->selectAll();
}

void JalaliDateEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing) {
        const QString typed = spelledDate(latinDigits(lineEdit()->text()).trimmed());
        // Another window coming up (a message, the calendar, another program) is no leaving.
        const bool left = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
        if (const std::optional<QDate> day = parseDate(typed)) {
            setDate(*day);
        } else if (!typed.isEmpty() && left) {
            // Told once the focus has settled (not when the screen closed), and the box
            // takes it back to be corrected.
            QTimer::singleShot(0, this, [this, typed] {
                if (!isVisible())
                    return;
                emit refused(DateTexts::refusalOf(typed));
                setFocus(Qt::OtherFocusReason);
            });
        }
        showDate();
    }
    QDateEdit::focusOutEvent(event);
}

bool JalaliDateEdit::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next); // Tab leaves the box rather than moving between sections
}

bool JalaliDateEdit::takeTyped()
{
    if (!m_typing)
        return true;
    const QString typed = spelledDate(latinDigits(lineEdit()->text()).trimmed());
    const std::optional<QDate> day = parseDate(typed);
    if (day)
        setDate(*day);
    showDate();
    if (day || typed.isEmpty())
        return true;
    emit refused(DateTexts::refusalOf(typed));
    return false;
}

void JalaliDateEdit::showDate()
{
    m_typing = false;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(formatDate(date()));
    if (hasFocus())
        lineEdit()->selectAll();
}

QValidator::State JalaliDateEdit::validate(QString &input, int &) const
{
    input = latinDigits(input);
    static const QRegularExpression typeable(QStringLiteral("^[0-9/]{0,10}$"));
    if (!typeable.match(input).hasMatch())
        return QValidator::Invalid;
    return isValidDate(spelledDate(input)) ? QValidator::Acceptable : QValidator::Intermediate;
}

void JalaliDateEdit::fixup(QString &input) const
{
    input = spelledDate(latinDigits(input).trimmed());
}

QDateTime JalaliDateEdit::dateTimeFromText(const QString &text) const
{
    QDateTime value = dateTime();
    if (const std::optional<QDate> day = parseDate(spelledDate(latinDigits(text).trimmed())))
        value.setDate(*day);
    return value;
}

QSize JalaliDateEdit::sizeHint() const
{
    return QDateEdit::sizeHint() + QSize(LayoutIndicator::roomFor(this), 0);
}

QSize JalaliDateEdit::minimumSizeHint() const
{
    return QDateEdit::minimumSizeHint() + QSize(LayoutIndicator::roomFor(this), 0);
}

QString JalaliDateEdit::dateText() const
{
    if (m_typing) {
        if (const QString typed = spelledDate(latinDigits(lineEdit()->text()).trimmed()); isValidDate(typed))
            return typed;
    }
    return formatDate(date());
}

bool JalaliDateEdit::setDateText(const QString &text)
{
    const std::optional<QDate> day = parseDate(text);
    if (!day)
        return false;
    setDate(*day);
    showDate();
    return true;
}

void tellRefusedDates(const QList<JalaliDateEdit *> &boxes, Messages &messages)
{
    for (JalaliDateEdit *box : boxes)
        QObject::connect(box, &JalaliDateEdit::refused, box,
                         [&messages](const QString &message) { messages.showInfo(message); });
}

InvoiceDateEdit::InvoiceDateEdit(const QString &today, QWidget *parent, Entry entry) : QLineEdit(parent), m_entry(entry)
{
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    markAsNumberBox(this);
    if (entry == Entry::Plain) {
        setMaxLength(10);
        // Persian and Arabic-Indic digits too: dateText() gives them as Latin ones.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9۰-۹٠-٩/]*")), this));
    }
    setToday(today);
    // The mask takes any digit; a pasted Persian one is written as its Latin digit.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const QString latin = latinDigits(text); latin != text) {
            const int caret = cursorPosition();
            setText(latin);
            setCursorPosition(caret);
        }
    });
}

void InvoiceDateEdit::setToday(const QString &today)
{
    if (m_entry == Entry::Plain)
        return;
    m_century = latinDigits(today.left(2));
    // The century digits are literal text of the mask (escaped: they could be mask characters).
    QString mask;
    for (const QChar c : today.left(2))
        mask += QLatin1Char('\\') + c;
    setInputMask(mask + QLatin1String("00/99/99; "));
}

void InvoiceDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Qt puts a digit typed over the fixed century in the first blank after it: 1405 typed
    // would read 1440. The century typed from the box's start is stepped over instead.
    const QString typed = latinDigits(event->text());
    const bool plainKey = typed.size() == 1 && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (m_entry == Entry::Masked && plainKey) {
        if (at == 0 && !m_century.isEmpty() && typed[0] == m_century[0]) {
            if (hasSelectedText())
                del();
            m_centuryTyped = 1;
            setCursorPosition(int(m_century.size()));
            return;
        }
        if (m_centuryTyped > 0 && m_centuryTyped < m_century.size() && typed[0] == m_century[m_centuryTyped]
            && at == m_century.size()) {
            ++m_centuryTyped;
            return;
        }
        // Not the century after all (10/01/01 for 1410, 14/01/01 for 1414): what was
        // stepped over was the year's own digits.
        const bool yearAfterAll = m_centuryTyped > 0 && at == m_century.size()
                                  && (m_centuryTyped < m_century.size() || typed[0] == QLatin1Char('/'));
        if (yearAfterAll)
            insert(m_century.left(m_centuryTyped));
    }
    m_centuryTyped = 0;
    QLineEdit::keyPressEvent(event);
}

QString InvoiceDateEdit::dateText() const
{
    const QString shown = latinDigits(displayText());
    // Typed whole, the date may come without its "/" or with one-digit month and day.
    return m_entry == Entry::Plain ? spelledDate(shown.trimmed()) : shown;
}

void InvoiceDateEdit::setDateText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

} // namespace bazarnova
