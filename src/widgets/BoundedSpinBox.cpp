// The number spinner that refuses a typed number beyond its limits.
#include "widgets/BoundedSpinBox.h"

#include "values/NumericInput.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace bazarnova {

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

BoundedSpinBox::BoundedSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setKeyboardTracking(false); // the typed number is read when it is taken
}

QValidator::State BoundedSpinBox::validate(QString &input, int &pos) const
{
    input = latinDigits(input);
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (!allDigits(input) || input.size() > 9)
        return QValidator::Invalid;
    // Beyond the limits is kept to be refused when it is taken, not dropped as it is typed.
    const int typed = input.toInt();
    if (typed < minimum() || typed > maximum())
        return QValidator::Intermediate;
    return QSpinBox::validate(input, pos);
}

std::optional<QString> BoundedSpinBox::beyondLimits() const
{
    const QString typed = latinDigits(lineEdit()->text()).trimmed();
    if (!allDigits(typed))
        return std::nullopt;
    const qint64 value = typed.toLongLong();
    if (value >= minimum() && value <= maximum())
        return std::nullopt;
    return typed;
}

bool BoundedSpinBox::takeTyped()
{
    const std::optional<QString> typed = beyondLimits();
    if (!typed) {
        interpretText();
        return true;
    }
    setValue(value()); // shows the value again
    lineEdit()->setText(textFromValue(value()));
    lineEdit()->selectAll();
    emit refused(*typed);
    return false;
}

void BoundedSpinBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !takeTyped())
        return;
    QSpinBox::keyPressEvent(event);
}

void BoundedSpinBox::focusOutEvent(QFocusEvent *event)
{
    // Another window coming up (a message, another program) is no leaving.
    const bool left = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (const std::optional<QString> typed = beyondLimits(); typed && left) {
        // Told once the focus has settled (not when the screen closed), and the box takes
        // it back to be corrected.
        QTimer::singleShot(0, this, [this, typed] {
            if (!isVisible())
                return;
            emit refused(*typed);
            setFocus(Qt::OtherFocusReason);
        });
    }
    QSpinBox::focusOutEvent(event); // goes back to the value
}

} // namespace bazarnova
