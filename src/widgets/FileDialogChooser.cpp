/*
 * Asks through Qt's modal open-file dialog; cancelling it returns a null string.
 */
#include "widgets/FileDialogChooser.h"

#include <QFileDialog>

namespace bazarnova {

QString FileDialogChooser::chooseFileToOpen(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
}

} // namespace bazarnova
