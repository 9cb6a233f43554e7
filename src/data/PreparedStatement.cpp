#include "data/PreparedStatement.h"

#include "data/ProgramLog.h"
#include "data/WriteFailure.h"

#include <QSqlError>

namespace bazarnova {

bool PreparedStatement::run(std::initializer_list<QVariant> values)
{
    if (!m_prepared) {
        m_query = QSqlQuery(m_db);
        m_query.setForwardOnly(true);
        if (!m_query.prepare(m_sql)) {
            qCWarning(sqlLog).noquote() << "statement not prepared:" << m_sql << "|" << m_query.lastError().text();
            return false;
        }
        m_prepared = true;
    }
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
