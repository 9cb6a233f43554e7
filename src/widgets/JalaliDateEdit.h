#pragma once

#include <QDateEdit>
#include <QLineEdit>

class QCalendarWidget;

namespace bazarnova {

// Shows a Solar Hijri month the way a Persian calendar does: Saturday first, Friday
// as the weekend, no week numbers (Qt counts Gregorian weeks), Persian month names.
void setUpSolarHijriCalendar(QCalendarWidget *calendar);

// A date picked from a Solar Hijri calendar, written yyyy/mm/dd with Latin digits.
// The calendar is made when it is first asked for (a click on the arrow, or
// calendarWidget()): a screen with date boxes opens without building calendars that
// are seldom shown.
class JalaliDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit JalaliDateEdit(QWidget *parent = nullptr);

    QString dateText() const;
    // A text that is not a real Solar Hijri date leaves the box unchanged.
    bool setDateText(const QString &text);
    // The Persian calendar of the popup (QDateEdit's own would make a plain one).
    QCalendarWidget *calendarWidget();

    // Persian and Arabic-Indic digits, typed or pasted, are taken as Latin ones.
    QValidator::State validate(QString &input, int &pos) const override;
    // Wide enough for the date and the keyboard layout's badge beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void makeCalendar();
    bool m_calendarMade = false;
};

// The invoice header's date. Masked: the first two year digits are fixed from today's
// year and the rest is typed. Plain: the whole yyyy/mm/dd is typed (digits and "/").
// Either way in Latin digits whatever was typed or pasted.
// dateText() is checked by the caller.
class InvoiceDateEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Entry { Masked, Plain };
    explicit InvoiceDateEdit(const QString &today, QWidget *parent = nullptr, Entry entry = Entry::Masked);

    void setToday(const QString &today);
    // What the box shows, blanks included, with Latin digits: a complete date is ten
    // characters yyyy/mm/dd.
    QString dateText() const;
    void setDateText(const QString &text);

private:
    Entry m_entry;
};

} // namespace bazarnova
