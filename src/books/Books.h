#pragma once

#include <QSqlDatabase>

#include <utility>

namespace bazarnova {

class YearDatabase;

// The books of the open year, as the screens reach them: every store and list a screen
// uses is made here over the year's connection, so no screen holds the connection itself.
// A store made here works on whatever the year database has open at that moment; screens
// make theirs when they open, after any reopening or restore.
class Books {
public:
    explicit Books(YearDatabase &year) : m_year(year) {}
    Books(const Books &) = delete;
    Books &operator=(const Books &) = delete;

    // A store (or list, or reader) of the books, made with the arguments that follow the
    // connection in its constructor: books.make<Parties>(PartyKind::Customer).
    template <typename Store, typename... Arguments>
    Store make(Arguments &&...arguments) const
    {
        return Store(connection(), std::forward<Arguments>(arguments)...);
    }

    // What a reading function of the books runs over, for the few that are not stores.
    template <typename Result, typename... Parameters, typename... Arguments>
    Result read(Result (*reader)(const QSqlDatabase &, Parameters...), Arguments &&...arguments) const
    {
        return reader(connection(), std::forward<Arguments>(arguments)...);
    }

private:
    QSqlDatabase connection() const;

    YearDatabase &m_year;
};

} // namespace bazarnova
