/*
 * Prepares an SQL text on its first run and keeps the query for later runs, tied to the generation
 * of the server line it was made on. Both run overloads go through runWith, which calls prepare,
 * binds by position and executes; prepare goes through prepareOnce, which first retires a query of
 * an older generation. A failed step is tried again only where the line is down and can be
 * restored. m_prepared and m_line together tell whether m_query may still be used.
 */
#include "data/PreparedStatement.h"

#include "data/ProgramLog.h"
#include "data/ServerLine.h"
#include "data/Transaction.h"
#include "data/WriteFailure.h"

#include <QSqlError>

namespace bazarnova {

bool PreparedStatement::run(std::initializer_list<QVariant> values)
{
    return runWith(values);
}

bool PreparedStatement::run(const QVariantList &values)
{
    return runWith(values);
}

PreparedStatement::~PreparedStatement()
{
    // A query of an older line is handed to ServerLine::retire instead of being destroyed with
    // this object.
    if (m_prepared && onOlderLine())
        retireQuery();
}

// Clears the source's m_prepared, so that its destructor does not try to retire the query that has
// moved here.
PreparedStatement::PreparedStatement(PreparedStatement &&other) noexcept
    : m_db(other.m_db)
    , m_sql(std::move(other.m_sql))
    , m_query(std::move(other.m_query))
    , m_prepared(std::exchange(other.m_prepared, false))
    , m_line(other.m_line)
{
}

PreparedStatement &PreparedStatement::operator=(const PreparedStatement &other)
{
    if (this == &other)
        return *this;
    // Assigning over m_query would let go of the old query here, so one of an older line is
    // retired first.
    if (m_prepared && onOlderLine())
        retireQuery();
    m_db = other.m_db;
    m_sql = other.m_sql;
    m_query = other.m_query;
    m_prepared = other.m_prepared;
    m_line = other.m_line;
    return *this;
}

PreparedStatement &PreparedStatement::operator=(PreparedStatement &&other) noexcept
{
    if (this == &other)
        return *this;
    if (m_prepared && onOlderLine())
        retireQuery();
    m_db = other.m_db;
    m_sql = std::move(other.m_sql);
    m_query = std::move(other.m_query);
    m_prepared = std::exchange(other.m_prepared, false);
    m_line = other.m_line;
    return *this;
}

bool PreparedStatement::onOlderLine() const
{
    return m_line != ServerLine::generation(m_db);
}

void PreparedStatement::retireQuery()
{
    ServerLine::retire(m_db, std::move(m_query));
    // The moved-out query is replaced by an empty one, and the cleared flag makes the next
    // prepareOnce prepare the text again.
    m_query = QSqlQuery(m_db);
    m_prepared = false;
}

bool PreparedStatement::prepare()
{
    ServerLine::restore(m_db);
    if (prepareOnce())
        return true;
    // The line broke since the last step: preparing changes nothing, so it is tried on a new one.
    return ServerLine::isDown(m_db) && ServerLine::restore(m_db) && prepareOnce();
}

bool PreparedStatement::prepareOnce()
{
    if (m_prepared && onOlderLine())
        retireQuery();
    if (m_prepared)
        return true;
    m_query = QSqlQuery(m_db);
    // Rows are then read forward only, without a cache of those passed; Qt wants this set before
    // the query is prepared.
    m_query.setForwardOnly(true);
    m_line = ServerLine::generation(m_db);
    if (!m_query.prepare(m_sql)) {
        noteSqlFailure(m_query.lastError());
        qCWarning(sqlLog).noquote() << "statement not prepared:" << m_sql << "|" << m_query.lastError().text();
        return false;
    }
    m_prepared = true;
    return true;
}

template <typename Values>
bool PreparedStatement::runWith(const Values &values)
{
    const auto runOnce = [&] {
        if (!prepare())
            return false;
        int position = 0;
        for (const QVariant &value : values)
            m_query.bindValue(position++, value);
        return m_query.exec();
    };
    if (runOnce())
        return true;
    // A read that met a line broken since the last step runs again on a new one; a write
    // runs inside a change, which the break has undone (restore refuses there).
    if (ServerLine::isDown(m_db) && !transactionHeld(m_db) && ServerLine::isRead(m_sql) && ServerLine::restore(m_db)
        && runOnce())
        return true;
    if (!m_prepared)
        return false; // said so where it was prepared
    noteSqlFailure(m_query.lastError());
    qCWarning(sqlLog).noquote() << "statement failed:" << m_sql << "|" << m_query.lastError().text();
    return false;
}

} // namespace bazarnova
