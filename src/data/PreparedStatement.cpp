/*
 * Runs one SQL statement repeatedly with new values. Both run() overloads go to runWith(), which
 * prepares the statement if that is still to do, binds the values in order and executes; a failure
 * is noted and logged without the bound values.
 */
#include "data/PreparedStatement.h"

#include "data/ProgramLog.h"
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

bool PreparedStatement::prepare()
{
    if (m_prepared)
        return true;
    m_query = QSqlQuery(m_db);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(m_sql)) {
        qCWarning(sqlLog).noquote() << "statement not prepared:" << m_sql << "|" << m_query.lastError().text();
        return false;
    }
    // Set only on success, so after a failed prepare the next run tries again.
    m_prepared = true;
    return true;
}

template <typename Values>
bool PreparedStatement::runWith(const Values &values)
{
    if (!prepare())
        return false;
    int position = 0;
    for (const QVariant &value : values)
        m_query.bindValue(position++, value);
    if (m_query.exec())
        return true;
    noteSqlFailure(m_query.lastError());
    qCWarning(sqlLog).noquote() << "statement failed:" << m_sql << "|" << m_query.lastError().text();
    return false;
}

} // namespace bazarnova
