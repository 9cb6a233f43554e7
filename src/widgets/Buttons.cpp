/*
 * Builds the buttons and button rows that entry screens share.
 */
#include "widgets/Buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace bazarnova {

QPushButton *screenButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

// Equal stretches at both ends centre the widgets. The row has no parent, so the caller must add
// it to a layout.
QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace bazarnova
