// The printed report of an import: every row of the file with what was done with it.
#pragma once

#include "printing/ReportLayout.h"
#include "sheets/SheetImport.h"

namespace bazarnova {

QList<ReportPage> importReportPages(const ImportPlan &plan, const QString &shopName, const QString &fileName);

} // namespace bazarnova
