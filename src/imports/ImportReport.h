// The printed report of an import: every row of the file with what was done with it.
#pragma once

#include "imports/SheetImport.h"
#include "printing/ReportLayout.h"

namespace bazarnova {

QList<ReportPage> importReportPages(const ImportPlan &plan, const QString &shopName, const QString &fileName);

} // namespace bazarnova
