#pragma once

#include <QSqlDatabase>

namespace bazarnova {

// How many cheques of the register fall due on the day with this date key.
int chequesDueOn(const QSqlDatabase &db, int dateKey);

} // namespace bazarnova
