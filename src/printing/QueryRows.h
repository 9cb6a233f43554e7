#pragma once

#include "printing/ReportTemplate.h"

#include <QSqlQuery>

namespace bazarnova {

// The rows a screen lists, as a report binds them: every field of the query by its name,
// from the first row to the last, in the query's order.
ReportRows reportRowsOf(QSqlQuery &query);

} // namespace bazarnova
