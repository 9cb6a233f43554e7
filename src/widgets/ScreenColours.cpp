#include "widgets/ScreenColours.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace bazarnova {

namespace {

void setFieldColour(QWidget *field, const QColor &colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    if (qobject_cast<QComboBox *>(field))
        palette.setColor(QPalette::Button, colour);
    field->setPalette(palette);
}

} // namespace

bool FocusHighlighter::isEntryField(const QWidget *widget)
{
    // A line edit inside a spin box or an editable list is painted through its owner.
    if (qobject_cast<const QLineEdit *>(widget) && widget->parentWidget()
        && (qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())
            || qobject_cast<const QComboBox *>(widget->parentWidget())))
        return false;
    // A page to read (the help) takes no entry.
    if (const auto *text = qobject_cast<const QTextEdit *>(widget); text && text->isReadOnly())
        return false;
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget);
}

bool FocusHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && isEntryField(widget))
            setFieldColour(widget, event->type() == QEvent::FocusIn ? kFocusColour : kFieldColour);
        // Buttons and choices show the style's focus frame, which Qt draws only once Tab
        // has moved the focus; the program moves it with Enter and Ctrl as well.
        else if (widget && event->type() == QEvent::FocusIn)
            widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bazarnova
