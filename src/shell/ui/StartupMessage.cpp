/*
 * Shows a modal warning box, laid out right to left, and returns once the user has closed it.
 */
#include "shell/ui/StartupMessage.h"

#include <QMessageBox>
#include <QPushButton>

namespace bazarnova {

void showStartupMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("بازارنوا"), text, QMessageBox::Ok);
    box.setLayoutDirection(Qt::RightToLeft);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("تاييد"));
    box.exec();
}

} // namespace bazarnova
