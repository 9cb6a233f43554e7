#pragma once

#include <QDateEdit>
#include <QLineEdit>

class QCalendarWidget;

namespace bazarnova {

class Messages;

// Shows a Solar Hijri month the way a Persian calendar does: Saturday first, Friday
// as the weekend, no week numbers (Qt counts Gregorian weeks), Persian month names.
void setUpSolarHijriCalendar(QCalendarWidget *calendar);

// A Solar Hijri date, written yyyy/mm/dd with Latin digits: typed whole (with or without
// the "/", month and day of one or two digits) or picked from the calendar. The typed
// text is taken as it stands on Enter or when the box is left; a date that does not
// exist is refused (refused() names it) and the box goes back to its last date. Qt's
// own section-by-section editing is switched off: it carried a day past the month's end
// into the next month and read a date typed without "/" section by section.
// Up and Down step a day, Page Up and Page Down a month. Alt+Down and F4 open the
// calendar, Esc closes it. The calendar is made when it is first
// asked for: a screen with date boxes opens without building calendars seldom shown.
class JalaliDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit JalaliDateEdit(QWidget *parent = nullptr);

    // The date shown, or the date being typed once it is a real one.
    QString dateText() const;
    // A text that is not a real Solar Hijri date leaves the box unchanged.
    bool setDateText(const QString &text);
    // The Persian calendar of the popup (QDateEdit's own would make a plain one).
    QCalendarWidget *calendarWidget();
    void showCalendar();

    // Takes what was typed: true when it is a real date (or nothing was typed); else
    // refuses it and returns false. Enter does this before an entry screen moves on.
    bool takeTyped();

    // Persian and Arabic-Indic digits, typed or pasted, are taken as Latin ones.
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    // Wide enough for the date and the keyboard layout's badge beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A typed date refused, with the message that names it.
    void refused(const QString &message);

protected:
    QDateTime dateTimeFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void makeCalendar();
    void showDate();
    bool m_calendarMade = false;
    bool m_typing = false;
};

// Shows the refusals of these date boxes in the program's message box.
void tellRefusedDates(const QList<JalaliDateEdit *> &boxes, Messages &messages);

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
    // characters yyyy/mm/dd. A plain box's date typed without "/" (or with one-digit
    // month and day) is given written so.
    QString dateText() const;
    void setDateText(const QString &text);

protected:
    // The fixed century typed as well (the year typed whole) is stepped over, not taken
    // as the year's other digits.
    void keyPressEvent(QKeyEvent *event) override;

private:
    Entry m_entry;
    QString m_century;
    qsizetype m_centuryTyped = 0; // how much of the century was typed from the start
};

} // namespace bazarnova
