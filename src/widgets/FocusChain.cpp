/*
 * Moves the focus through an entry screen by key: Enter goes on, Ctrl pressed and released alone
 * goes back, Esc calls the screen's handler. The object is an event filter on the fields given to
 * setOrder, so it decides about a key before the field sees it. A move asks step for the target,
 * by a jump or by the order, and focus then selects the target's text.
 */
#include "widgets/FocusChain.h"

#include "widgets/BoundedSpinBox.h"
#include "widgets/JalaliDateEdit.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace bazarnova {

FocusChain::FocusChain(QObject *parent) : QObject(parent) {}

void FocusChain::setOrder(const QList<QWidget *> &fields)
{
    // Fields left out of the new order must stop sending their keys here; destroyed ones have
    // become null. Enter handlers and jumps are kept.
    for (const QPointer<QWidget> &field : std::as_const(m_fields))
        if (field)
            field->removeEventFilter(this);
    m_fields.clear();
    for (QWidget *field : fields) {
        m_fields << field;
        field->installEventFilter(this);
    }
}

// The handler runs before Enter's usual effect: true ends the key there, false lets the button be
// pressed or the focus move on.
void FocusChain::setEnterHandler(QWidget *field, std::function<bool()> handler)
{
    m_enterHandlers.insert(field, std::move(handler));
}

bool FocusChain::canTakeFocus(const QWidget *field)
{
    // Visibility is judged relative to the window, so a field also counts while the window itself
    // is not yet shown.
    return field && field->isEnabled() && field->isVisibleTo(field->window()) && field->focusPolicy() != Qt::NoFocus;
}

void FocusChain::focus(QWidget *field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll(); // typed over, as a line edit is
}

QWidget *FocusChain::step(QWidget *from, int direction) const
{
    // A jump wins over the order, but only while its target can take the focus. In the order,
    // unusable fields are skipped: with the second of three disabled, Enter on the first tries
    // index 1 and stops at 2.
    const QHash<QWidget *, QWidget *> &jumps = direction > 0 ? m_next : m_previous;
    if (QWidget *target = jumps.value(from); canTakeFocus(target))
        return target;
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i] == from)
            index = i;
    if (index < 0)
        return nullptr;
    for (qsizetype i = index + direction; i >= 0 && i < m_fields.size(); i += direction)
        if (canTakeFocus(m_fields[i]))
            return m_fields[i];
    return nullptr;
}

void FocusChain::moveNext(QWidget *from)
{
    if (QWidget *target = step(from, +1))
        focus(target);
    else if (m_onLastEnter)
        m_onLastEnter();
}

void FocusChain::movePrevious(QWidget *from)
{
    if (QWidget *target = step(from, -1))
        focus(target);
}

bool FocusChain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *field = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Control) {
        if (type == QEvent::KeyPress) {
            m_ctrlAloneIn = field;
            return true;
        }
        if (type == QEvent::KeyRelease && m_ctrlAloneIn == field) {
            m_ctrlAloneIn = nullptr;
            movePrevious(field);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    // ShortcutOverride counts as well, because a shortcut such as Ctrl+S may use up the key press
    // that would follow; releasing Ctrl then must not move back.
    if (type != QEvent::KeyRelease)
        m_ctrlAloneIn = nullptr; // another key came while Ctrl was down
    if (type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keypad's Enter carries KeypadModifier and counts as plain Enter; with Shift, Ctrl or
        // Alt the key is left to the field.
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        // A date or number typed into the box is taken (or refused, and the focus stays) first.
        if (auto *date = qobject_cast<JalaliDateEdit *>(field); date && !date->takeTyped())
            return true;
        if (auto *spin = qobject_cast<BoundedSpinBox *>(field); spin && !spin->takeTyped())
            return true;
        if (const auto handler = m_enterHandlers.constFind(field); handler != m_enterHandlers.constEnd()) {
            if ((*handler)())
                return true;
        }
        if (auto *button = qobject_cast<QPushButton *>(field)) {
            button->click(); // Enter on a button presses it
            return true;
        }
        moveNext(field);
        return true;
    case Qt::Key_Escape:
        if (m_onEscape) {
            m_onEscape();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bazarnova
