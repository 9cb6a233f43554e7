// The open year's books: stores made over the year database's connection.
#include "books/Books.h"

#include "data/YearDatabase.h"

namespace bazarnova {

QSqlDatabase Books::connection() const
{
    return m_year.connection();
}

} // namespace bazarnova
