/*
 * Inserts invoices and expenses directly into a year's database so that tests can choose their
 * amounts and dates. Invoice headers go in through plain SQL with a code counted per type, while
 * expenses go through ExpenseStore. A failed write throws std::runtime_error.
 */
#include "support/InvoiceBooks.h"

#include "money/Expenses.h"
#include "support/YearFileFixtures.h"

#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace bazarnova::test {

void InvoiceBooks::invoice(int type, int dateKey, qint64 total, qint64 cost)
{
    QSqlQuery insert(m_db);
    insert.prepare(QStringLiteral("INSERT INTO Data_FactKh1 (R, Code, Type, DS, DateS, SumP, MainSum) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // An unseen type starts at 0 in the hash, so its first invoice gets code 1.
    const int code = ++m_codes[type];
    // Cuts the key by decimal digits: 14050924 gives 1405, 9 and 24, padded to 1405/09/24.
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(dateKey / 10000)
                             .arg(dateKey / 100 % 100, 2, 10, QLatin1Char('0'))
                             .arg(dateKey % 100, 2, 10, QLatin1Char('0'));
    for (const QVariant &value : {QVariant(code), QVariant(code), QVariant(type), QVariant(dateKey), QVariant(date),
                                  QVariant(total), QVariant(cost)})
        insert.addBindValue(value);
    if (!insert.exec())
        throw std::runtime_error("invoice header not written");
}

void InvoiceBooks::expense(const QString &date, qint64 price)
{
    if (!ExpenseStore(m_db).add({date, price, QStringLiteral("هزينه")}).ok())
        throw std::runtime_error("expense not written");
}

} // namespace bazarnova::test
