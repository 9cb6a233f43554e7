// Where the lists' sheets go in the running program: the file dialog, the shop's name from
// the settings, the program's message box.
#pragma once

#include "kernel/AppContext.h"
#include "widgets/ListExport.h"

namespace bazarnova {

class ContextSheetDestination : public SheetDestination {
public:
    explicit ContextSheetDestination(AppContext &context) : m_context(context) {}
    QString chooseSheetFile(const QString &suggestedName) override;
    QString shopName() const override;
    void tell(const QString &message) override;

private:
    AppContext &m_context;
};

} // namespace bazarnova
