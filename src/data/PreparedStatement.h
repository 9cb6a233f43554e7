#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace bazarnova {

// A statement prepared once, on its first run, and run again and again with its values
// bound by position (?): the hot paths of the stores keep theirs for the store's life.
class PreparedStatement {
public:
    PreparedStatement(QSqlDatabase db, QString sql) : m_db(std::move(db)), m_sql(std::move(sql)) {}

    // Runs it with these values; false (and the SQL error in the log) when it failed.
    bool run(std::initializer_list<QVariant> values);
    // The rows of the last run.
    QSqlQuery &query() { return m_query; }

private:
    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_query{m_db};
    bool m_prepared = false;
};

} // namespace bazarnova
