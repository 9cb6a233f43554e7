#pragma once

#include <QString>

namespace bazarnova {

// Asks the user for a file to open or to write, or a folder. The program shows a file
// dialog; tests answer.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString chooseFileToOpen(const QString &title, const QString &filter) = 0;
    // The chosen folder, starting from this one, or an empty text when the user cancelled.
    virtual QString chooseFolder(const QString &title, const QString &start)
    {
        Q_UNUSED(title);
        Q_UNUSED(start);
        return {};
    }
    // The file to write, proposed under suggestedName; an empty text when the user cancelled.
    // The name carries the ending of the filter chosen (.xlsx, .csv).
    virtual QString chooseFileToSave(const QString &title, const QString &suggestedName, const QString &filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(suggestedName);
        Q_UNUSED(filter);
        return {};
    }
};

} // namespace bazarnova
