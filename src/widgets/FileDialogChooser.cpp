/*
 * Answers the FileChooser questions with Qt's stock file dialogs; a cancelled dialog gives an
 * empty string.
 */
#include "widgets/FileDialogChooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace bazarnova {

QString FileDialogChooser::chooseFileToOpen(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
}

QString FileDialogChooser::chooseFolder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(m_parent, title, start);
}

QString FileDialogChooser::chooseFileToSave(const QString &title, const QString &suggestedName, const QString &filter)
{
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(m_parent, title, suggestedName, filter, &chosenFilter);
    // A name typed without an ending takes the chosen filter's ("XLSX (*.xlsx)").
    const QRegularExpressionMatch ending =
        QRegularExpression(QStringLiteral("\\*(\\.[A-Za-z0-9]+)")).match(chosenFilter);
    // With "XLSX (*.xlsx)" chosen, "report" becomes "report.xlsx" and "report.XLSX" stays.
    // "report.csv" stays too, as a typed xlsx or csv ending wins over the filter. The empty path
    // of a cancelled dialog must stay empty, or it would look like a file name.
    if (!path.isEmpty() && ending.hasMatch() && !path.endsWith(ending.captured(1), Qt::CaseInsensitive)
        && !path.contains(QRegularExpression(QStringLiteral("\\.(xlsx|csv)$"),
                                             QRegularExpression::CaseInsensitiveOption)))
        path += ending.captured(1);
    return path;
}

} // namespace bazarnova
