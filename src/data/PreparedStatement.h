#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

namespace bazarnova {

// A statement prepared once, on its first run, and run again and again with its values
// bound by position (?): the hot paths of the stores keep theirs for the store's life.
class PreparedStatement {
public:
    PreparedStatement(QSqlDatabase db, QString sql) : m_db(std::move(db)), m_sql(std::move(sql)) {}

    // Prepares it now rather than on its first run (on a server, a round trip that a
    // caller may want made before it takes a lock); false when it could not be.
    bool prepare();
    // Runs it with these values; false (and the SQL error in the log) when it failed.
    bool run(std::initializer_list<QVariant> values);
    bool run(const QVariantList &values);
    // The rows of the last run.
    QSqlQuery &query() { return m_query; }

private:
    template <typename Values>
    bool runWith(const Values &values);

    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_query{m_db};
    bool m_prepared = false;
};

} // namespace bazarnova
