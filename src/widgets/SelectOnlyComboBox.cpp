/*
 * Narrows a combo box to choosing from its entries by sorting key presses into those the base
 * class handles, those passed on to the parent widget and those swallowed.
 */
#include "widgets/SelectOnlyComboBox.h"

#include <QKeyEvent>

namespace bazarnova {

SelectOnlyComboBox::SelectOnlyComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // An input method delivers text without key presses, which would go past keyPressEvent().
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

SelectOnlyComboBox *SelectOnlyComboBox::withItems(const QString &objectName, const QStringList &entries,
                                                  QWidget *parent)
{
    auto *box = new SelectOnlyComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(entries);
    return box;
}

void SelectOnlyComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
        QComboBox::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore(); // the focus chain moves on
        return;
    case Qt::Key_Escape:
        event->ignore(); // the screen's own: it closes or cancels
        return;
    default:
        // Accepting also keeps the key from reaching the parent widget. Space ends here too, so it
        // does not open the pop-up.
        event->accept(); // typed characters never choose an entry
        return;
    }
}

} // namespace bazarnova
