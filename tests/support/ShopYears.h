// A shop's books over two years, on year files or a server's year schemas: the first made
// fresh, the next as the rollover or a new installation makes it.
#pragma once

#include "data/YearDatabase.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QSqlDatabase>

#include <memory>

namespace bazarnova::test {

class ShopYears {
public:
    ShopYears(Backend backend, int firstYear);

    // The older year open, and the newer one once made.
    QSqlDatabase last() const { return m_last.connection(); }
    QSqlDatabase next() const { return m_next.connection(); }
    Backend backend() const { return m_backend; }
    // Where a year's books are: its file, or its schema on the server.
    QString sourceOf(int year) const;
    QString fileOf(int year) const { return m_folder.pathFor(year); }

    // The year before `year` rolled over into it with the start's steps; last() is then the
    // year before it and next() the year itself.
    void rollOver(int year);
    // `year` made fresh, as a new installation's, with last() closed; next() is then that year.
    void makeFresh(int year);

private:
    void open(YearDatabase &database, int year) const;

    Backend m_backend;
    TempYearFolder m_folder;
    std::unique_ptr<ShopServer> m_shop;
    YearDatabase m_last{QStringLiteral("lastYear")};
    YearDatabase m_next{QStringLiteral("newYear")};
};

} // namespace bazarnova::test
