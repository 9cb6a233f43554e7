/*
 * Answers a list export's need for a file name, the shop's name and a message through services of
 * the one AppContext it refers to, which must outlive it.
 */
#include "shell/ui/SheetDestinations.h"

#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"

namespace bazarnova {

QString ContextSheetDestination::chooseSheetFile(const QString &suggestedName)
{
    return m_context.files.chooseFileToSave(ListExportTexts::ChooseFile, suggestedName, ListExportTexts::Filter);
}

QString ContextSheetDestination::shopName() const
{
    return m_context.session.settings().shopName;
}

void ContextSheetDestination::tell(const QString &message)
{
    m_context.messages.showInfo(message);
}

} // namespace bazarnova
