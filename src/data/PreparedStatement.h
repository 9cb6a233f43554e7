#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <utility>

namespace bazarnova {

// A statement prepared once, on its first run, and run again and again with its values
// bound by position (?): the hot paths of the stores keep theirs for the store's life.
// Where the line to the server was opened anew since, it is prepared again on the new one.
class PreparedStatement {
public:
    PreparedStatement(QSqlDatabase db, QString sql) : m_db(std::move(db)), m_sql(std::move(sql)) {}
    ~PreparedStatement();
    // A copy shares the prepared query.
    PreparedStatement(const PreparedStatement &) = default;
    PreparedStatement &operator=(const PreparedStatement &other);
    PreparedStatement(PreparedStatement &&other) noexcept;
    PreparedStatement &operator=(PreparedStatement &&other) noexcept;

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
    bool prepareOnce();
    // Its query was prepared on a line that is gone.
    bool onOlderLine() const;
    void retireQuery();

    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_query{m_db};
    bool m_prepared = false;
    quint64 m_line = 0; // the line it was prepared on
};

} // namespace bazarnova
