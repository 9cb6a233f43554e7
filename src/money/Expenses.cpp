#include "money/Expenses.h"

#include "data/WriteFailure.h"
#include "values/Amount.h"
#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "data/SqlDialect.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

#include <QSqlError>

namespace bazarnova {

namespace {

constexpr int kDescriptionLimit = 255;
const QString kColumns = QStringLiteral("SELECT DDate, PriceView, Sharh, R, DD, DM, Price FROM Hazeneh");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QSqlQuery listed(const QSqlDatabase &db, int fromKey, int toKey, const QString &description)
{
    BoundStatement statement(kColumns);
    const QString from = statement.bind(fromKey);
    const QString to = statement.bind(toKey);
    statement.where(QStringLiteral("DD >= %1 AND DD <= %2").arg(from, to));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Sharh"), description));
    // DD before DM: the same order as DM for every row written with its date, and by
    // date still for a row of an older file that has no DM.
    statement.append(QStringLiteral("ORDER BY DD, DM, R"));
    return statement.run(db);
}

Status outcomeOf(const QSqlQuery &query)
{
    return query.lastError().isValid() ? writeFailed(ExpenseTexts::Failed) : succeeded();
}

} // namespace

Outcome<ExpenseEntry> ExpenseEntry::read(const QString &date, const QString &amountText, const QString &description)
{
    if (amountText.trimmed().isEmpty())
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::AmountMissing);
    const Outcome<qint64> price = parseAmount(amountText);
    if (!price)
        return Outcome<ExpenseEntry>::failure(price);
    if (!isValidDate(date))
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::Failed);
    const QString trimmed = description.trimmed();
    if (trimmed.size() > kDescriptionLimit)
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::DescriptionTooLong);
    return Outcome<ExpenseEntry>::success({date, price.value(), trimmed});
}

QString ExpenseStore::dateTimeOf(const QString &date)
{
    const std::optional<QDate> day = parseDate(date);
    return day ? QDateTime(*day, QTime(0, 0)).toString(kDateTimeFormat) : QString();
}

std::optional<QString> ExpenseStore::dateOfDateTime(const QString &dateTime)
{
    const QDateTime value = QDateTime::fromString(dateTime.left(kDateTimeFormat.size()), kDateTimeFormat);
    if (value.isValid())
        return formatDate(value.date());
    const QDate day = QDate::fromString(dateTime.left(10), Qt::ISODate);
    return day.isValid() ? std::optional<QString>(formatDate(day)) : std::nullopt;
}

QSqlQuery ExpenseStore::inRange(int fromKey, int toKey) const
{
    return listed(m_db, fromKey, toKey, {});
}

QSqlQuery ExpenseStore::byDescription(int fromKey, int toKey, const QString &typed) const
{
    return listed(m_db, fromKey, toKey, typed.trimmed());
}

std::optional<Expense> ExpenseStore::byR(qint64 r) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    // The date the row's DM stands for; a row of an older file without one keeps its DDate.
    const QString date = dateOfDateTime(query.value(5).toString()).value_or(query.value(0).toString());
    return Expense{r, {date, query.value(6).toLongLong(), query.value(2).toString()}};
}

Outcome<qint64> ExpenseStore::add(const ExpenseEntry &entry)
{
    BoundStatement statement(QStringLiteral("INSERT INTO Hazeneh (DDate, DD, DM, Price, PriceView, Sharh) VALUES ("));
    const QStringList values{statement.bind(entry.date),        statement.bind(DateKey(entry.date)),
                             statement.bind(dateTimeOf(entry.date)), statement.bind(entry.price),
                             statement.bind(amountText(entry.price)), statement.bind(entry.description)};
    statement.append(values.join(QLatin1String(", ")) + QLatin1Char(')'));
    const QSqlQuery query = statement.run(m_db);
    if (!outcomeOf(query))
        return writeFailure<qint64>(ExpenseTexts::Failed);
    return Outcome<qint64>::success(SqlDialect::of(m_db).lastInsertId(m_db, query).toLongLong());
}

Status ExpenseStore::change(qint64 r, const ExpenseEntry &entry)
{
    BoundStatement statement(QStringLiteral("UPDATE Hazeneh SET"));
    const QStringList values{statement.bind(entry.date),        statement.bind(DateKey(entry.date)),
                             statement.bind(dateTimeOf(entry.date)), statement.bind(entry.price),
                             statement.bind(amountText(entry.price)), statement.bind(entry.description)};
    statement.append(QStringLiteral("DDate = %1, DD = %2, DM = %3, Price = %4, PriceView = %5, Sharh = %6")
                         .arg(values[0], values[1], values[2], values[3], values[4], values[5]));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    const QSqlQuery query = statement.run(m_db);
    // A change of a row that is no longer there stored nothing: it is not a success.
    if (query.lastError().isValid() || query.numRowsAffected() != 1)
        return writeFailed(ExpenseTexts::Failed);
    return succeeded();
}

Status ExpenseStore::remove(qint64 r)
{
    BoundStatement statement(QStringLiteral("DELETE FROM Hazeneh"));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    return outcomeOf(statement.run(m_db));
}

ReportTemplate expenseListTemplate()
{
    return listReport({{QStringLiteral("تاريخ"), QStringLiteral("DDate"), 30},
                       {QStringLiteral("شرح"), QStringLiteral("Sharh"), 110},
                       {QStringLiteral("مبلغ"), QStringLiteral("Price"), 50, ColumnFormat::Amount, true}},
                      QSizeF(210, 280));
}

QList<ReportPage> expenseListPages(QSqlQuery &&listed, const QString &shopName, const QString &fromDate,
                                   const QString &toDate)
{
    ReportLayout layout(expenseListTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), ExpenseTexts::ListTitle);
    layout.setText(QStringLiteral("Memo4"), ExpenseTexts::FromDate + fromDate + ExpenseTexts::ToDate + toDate);
    return layout.pages();
}

} // namespace bazarnova
