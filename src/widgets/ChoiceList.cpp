/*
 * Turns keys and double-clicks into chosen and cancelled signals, leaving the receiver to read the
 * current row.
 */
#include "widgets/ChoiceList.h"

#include <QKeyEvent>

namespace bazarnova {

ChoiceList::ChoiceList(const QString &objectName, const QStringList &choices, QWidget *parent) : QListWidget(parent)
{
    setObjectName(objectName);
    addItems(choices);
    // Three rows of 20 pixels with a frame of 1 give 60 + 2 + 4 = 66.
    setFixedHeight(sizeHintForRow(0) * count() + 2 * frameWidth() + 4);
    connect(this, &QListWidget::itemDoubleClicked, this, &ChoiceList::chosen);
}

void ChoiceList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit chosen();
        return;
    case Qt::Key_Escape:
        emit cancelled();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QListWidget::keyPressEvent(event);
        return;
    default:
        // Skipping the base class here prevents its search by typed letters.
        event->accept(); // typed keys choose nothing
    }
}

} // namespace bazarnova
