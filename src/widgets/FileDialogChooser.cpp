#include "widgets/FileDialogChooser.h"

#include <QFileDialog>

namespace bazarnova {

QString FileDialogChooser::chooseFileToOpen(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
}

QString FileDialogChooser::chooseFolder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(m_parent, title, start);
}

} // namespace bazarnova
