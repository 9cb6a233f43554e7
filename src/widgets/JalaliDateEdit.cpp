#include "widgets/JalaliDateEdit.h"

#include "values/Dates.h"
#include "values/NumericInput.h"
#include "widgets/LayoutIndicator.h"
#include "widgets/NumericEdit.h"

#include <QCalendarWidget>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>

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
}

void JalaliDateEdit::makeCalendar()
{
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

void JalaliDateEdit::mousePressEvent(QMouseEvent *event)
{
    makeCalendar(); // before the date box opens its popup on a click on the arrow
    QDateEdit::mousePressEvent(event);
}

QValidator::State JalaliDateEdit::validate(QString &input, int &pos) const
{
    input = latinDigits(input);
    return QDateEdit::validate(input, pos);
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
    return formatDate(date());
}

bool JalaliDateEdit::setDateText(const QString &text)
{
    const std::optional<QDate> day = parseDate(text);
    if (!day)
        return false;
    setDate(*day);
    return true;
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
    // The century digits are literal text of the mask (escaped: they could be mask characters).
    QString mask;
    for (const QChar c : today.left(2))
        mask += QLatin1Char('\\') + c;
    setInputMask(mask + QLatin1String("00/99/99; "));
}

QString InvoiceDateEdit::dateText() const
{
    return latinDigits(displayText());
}

void InvoiceDateEdit::setDateText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

} // namespace bazarnova
