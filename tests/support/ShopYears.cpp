/*
 * Makes and rolls over a shop's years on either backend, holding one connection for the older year
 * and one for the newer. The constructor makes and opens the first year; rollOver and makeFresh
 * then produce the next one and open it. A step that fails ends the test process through qFatal,
 * so callers have no status to check.
 */
#include "support/ShopYears.h"

#include "books/OpeningBalanceRows.h"
#include "data/YearSchemas.h"
#include "support/AppFixture.h"

namespace bazarnova::test {

namespace {
const QString StoredHash = QStringLiteral("not-a-real-hash");
} // namespace

ShopYears::ShopYears(Backend backend, int firstYear) : m_backend(backend)
{
    // The server database is made for this backend only; on year files m_shop stays null, so each
    // later use of it sits behind the same test of the backend.
    if (backend == Backend::Server) {
        m_shop = std::make_unique<ShopServer>();
        if (!YearSchemas(m_shop->location()).createFresh(firstYear, AppFixture::Admin, StoredHash))
            qFatal("the first year's schema not made");
    } else if (!m_folder.files().createFresh(firstYear, AppFixture::Admin, StoredHash)) {
        qFatal("the first year's file not made");
    }
    open(m_last, firstYear);
}

QString ShopYears::sourceOf(int year) const
{
    return m_backend == Backend::Server ? YearSchemas::schemaFor(year) : m_folder.pathFor(year);
}

void ShopYears::rollOver(int year)
{
    // Both connections let go of their years before the rollover works on them, and both are then
    // pointed anew: rollOver(1391) leaves 1390 in m_last and 1391 in m_next.
    m_last.closeDatabase();
    m_next.closeDatabase();
    const Status rolled = m_backend == Backend::Server
                              ? YearSchemas(m_shop->location()).rollOverYear(year, yearEndSteps())
                              : m_folder.files().rollOverYear(year, yearEndSteps());
    if (!rolled)
        qFatal("the year did not roll over");
    open(m_last, year - 1);
    open(m_next, year);
}

void ShopYears::makeFresh(int year)
{
    m_last.closeDatabase();
    if (!(m_backend == Backend::Server
              ? YearSchemas(m_shop->location()).createFresh(year, AppFixture::Admin, StoredHash)
              : m_folder.files().createFresh(year, AppFixture::Admin, StoredHash)))
        qFatal("the new year not made");
    open(m_next, year);
}

void ShopYears::open(YearDatabase &database, int year) const
{
    const YearDatabase::OpenStatus opened =
        m_backend == Backend::Server ? database.openOnServer(m_shop->location(), YearSchemas::schemaFor(year))
                                     : database.open(m_folder.pathFor(year));
    if (opened != YearDatabase::OpenStatus::Opened)
        qFatal("a year did not open");
}

} // namespace bazarnova::test
