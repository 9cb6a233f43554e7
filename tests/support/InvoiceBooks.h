#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova::test {

// What the profit charts read, written straight into a year file: invoice headers by
// kind, date key, total and cost (any amount the stored range allows), and expenses.
class InvoiceBooks {
public:
    explicit InvoiceBooks(QSqlDatabase db) : m_db(std::move(db)) {}

    void invoice(int type, int dateKey, qint64 total, qint64 cost = 0);
    void sale(int dateKey, qint64 total, qint64 cost) { invoice(3, dateKey, total, cost); }
    void saleReturn(int dateKey, qint64 total, qint64 cost) { invoice(4, dateKey, total, cost); }
    void expense(const QString &date, qint64 price);

private:
    QSqlDatabase m_db;
    QHash<int, int> m_codes;
};

} // namespace bazarnova::test
