/*
 * Declares the FileChooser that asks the user through dialogs, each opened over the widget given
 * at construction.
 */
#pragma once

#include "kernel/FileChooser.h"

class QWidget;

namespace bazarnova {

class FileDialogChooser : public FileChooser {
public:
    explicit FileDialogChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    QString chooseFileToOpen(const QString &title, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &start) override;
    QString chooseFileToSave(const QString &title, const QString &suggestedName, const QString &filter) override;

private:
    // Not owned; null gives dialogs without a parent.
    QWidget *m_parent;
};

} // namespace bazarnova
