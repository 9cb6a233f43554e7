/*
 * Checks and stores expenses, and prints their list. Dialog text becomes an ExpenseEntry through
 * read, and rowOf turns that into the stored row with its date in two matching forms. Each write
 * runs in one Operation together with its audit record, and a payment from a till adds its shift
 * entry there too, so the commit at the end covers them all.
 */
#include "money/Expenses.h"

#include "money/Shifts.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "values/StoredText.h"

#include <QDateTime>

namespace bazarnova {

namespace {

// Counted in QString characters after trimming; the refusal text names the same 255, so the two
// change together.
constexpr int kDescriptionLimit = 255;
// Used for writing and for reading back; its length, 19, is also where dateOfDateTime cuts a
// stored text.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// The checks stop at the first refusal. A bad amount is refused with parseAmount's own outcome, a
// bad date with the general failure text.
Outcome<ExpenseEntry> ExpenseEntry::read(const QString &date, const QString &amountText, const QString &description)
{
    if (amountText.trimmed().isEmpty())
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::AmountMissing);
    const Outcome<qint64> price = parseAmount(amountText);
    if (!price)
        return Outcome<ExpenseEntry>::failure(price);
    if (!isValidDate(date))
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::Failed);
    // Made storable before it is trimmed and measured, so the limit applies to the text that goes
    // into the row.
    const QString trimmed = storableText(description).trimmed();
    if (trimmed.size() > kDescriptionLimit)
        return Outcome<ExpenseEntry>::failure(ExpenseTexts::DescriptionTooLong);
    return Outcome<ExpenseEntry>::success({date, price.value(), trimmed});
}

QString ExpenseStore::dateTimeOf(const QString &date)
{
    // The Solar Hijri text becomes a Gregorian midnight: 1403/01/01 gives "2024-03-20 00:00:00". A
    // text that is no date gives an empty string.
    const std::optional<QDate> day = parseDate(date);
    return day ? QDateTime(*day, QTime(0, 0)).toString(kDateTimeFormat) : QString();
}

std::optional<QString> ExpenseStore::dateOfDateTime(const QString &dateTime)
{
    // The cut drops anything after the seconds, so "2024-03-20 00:00:00.000" still reads.
    const QDateTime value = QDateTime::fromString(dateTime.left(kDateTimeFormat.size()), kDateTimeFormat);
    if (value.isValid())
        return formatDate(value.date());
    // Second try, for a value with a day but no time in that form: the first ten characters alone
    // decide, and nullopt means not even they are a date.
    const QDate day = QDate::fromString(dateTime.left(10), Qt::ISODate);
    return day.isValid() ? std::optional<QString>(formatDate(day)) : std::nullopt;
}

QSqlQuery ExpenseStore::inRange(int fromKey, int toKey) const
{
    return m_rows.listed(fromKey, toKey, {});
}

QSqlQuery ExpenseStore::byDescription(int fromKey, int toKey, const QString &typed) const
{
    return m_rows.listed(fromKey, toKey, typed.trimmed());
}

std::optional<Expense> ExpenseStore::byKey(qint64 key) const
{
    const std::optional<ExpenseRow> row = m_rows.find(key);
    if (!row)
        return std::nullopt;
    // The date the row's DM stands for; a row of an older file without one keeps its DDate.
    const QString date = dateOfDateTime(row->dateTime).value_or(row->date);
    return Expense{key, {date, row->price, row->description}};
}

// The date-time is derived here from the entry's own date, so add and change cannot store two
// dates that disagree.
ExpenseRow ExpenseStore::rowOf(qint64 key, const ExpenseEntry &entry) const
{
    return {key, entry.date, dateTimeOf(entry.date), entry.price, entry.description};
}

QString ExpenseStore::textOf(const ExpenseEntry &entry)
{
    return journalText({entry.date, QString::number(entry.price), entry.description});
}

// The row goes in first, under a placeholder key of 0, because both the audit record and the shift
// entry need the key the database gives it.
Outcome<qint64> ExpenseStore::add(const ExpenseEntry &entry, const std::optional<QString> &fromTill)
{
    Operation operation(m_db, m_writes, ExpenseTexts::Failed);
    if (!operation.begin())
        return operation.failureOf<qint64>();
    const std::optional<qint64> key = m_rows.insert(operation, rowOf(0, entry));
    if (!key || !operation.record(Change::ExpenseAdded, QString::number(*key), {}, textOf(entry)))
        return operation.failureOf<qint64>();
    if (fromTill) {
        Shifts shifts(m_db);
        // Joins the operation already begun, so a refusal by the shift returns before the commit
        // and passes on the shift's own message. The entry carries the present moment, not the
        // expense's date, which may be another day.
        if (Status kept = shifts.record(operation, *fromTill, ShiftEntryRole::Expense, PaymentKind::Cash, entry.price,
                                        std::nullopt, *key, QDateTime::currentDateTime().toString(Qt::ISODate));
            !kept)
            return Outcome<qint64>::failure(kept);
    }
    if (Status committed = operation.commit(); !committed)
        return Outcome<qint64>::failure(committed);
    return Outcome<qint64>::success(*key);
}

Status ExpenseStore::change(qint64 key, const ExpenseEntry &entry)
{
    // A change of a row that is no longer there stored nothing: it is not a success.
    const std::optional<Expense> before = byKey(key);
    Operation operation(m_db, m_writes, ExpenseTexts::Failed);
    if (!operation.begin() || !m_rows.update(operation, rowOf(key, entry))
        || !operation.record(Change::ExpenseChanged, QString::number(key), before ? textOf(before->entry) : QString(),
                             textOf(entry)))
        return operation.failure();
    return operation.commit();
}

// The old text is read before the row goes, since the audit record needs it afterwards. The
// conditions run left to right, so nothing is recorded when the removal fails.
Status ExpenseStore::remove(qint64 key)
{
    const std::optional<Expense> before = byKey(key);
    Operation operation(m_db, m_writes, ExpenseTexts::Failed);
    if (!operation.begin() || !m_rows.remove(operation, key)
        || !operation.record(Change::ExpenseDeleted, QString::number(key), before ? textOf(before->entry) : QString(),
                             {}))
        return operation.failure();
    return operation.commit();
}

ReportTemplate expenseListTemplate()
{
    return listReport({{QStringLiteral("تاريخ"), ExpenseListColumns::Date, 30},
                       {QStringLiteral("شرح"), ExpenseListColumns::Description, 110},
                       {QStringLiteral("مبلغ"), ExpenseListColumns::Amount, 50, ColumnFormat::Amount, true}},
                      QSizeF(210, 280));
}

// The rvalue parameter lets a caller hand over a fresh listing directly. The Memo names have to
// match boxes that listReport puts in the template.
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
