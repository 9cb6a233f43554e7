#pragma once

#include "books/ExpenseRows.h"
#include "data/Operation.h"
#include "kernel/Messages.h"
#include "printing/ReportLayout.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

namespace ExpenseTexts {
inline const QString Caption = QStringLiteral("هزينه ها");
inline const QString AmountMissing = QStringLiteral("لطفا مبلغ هزينه را وارد نماييد");
inline const QString DescriptionTooLong = QStringLiteral("شرح هزينه بيش از 255 حرف است");
inline const QString AskDelete = MessageTexts::AskDelete;
inline const QString Failed = MessageTexts::OperationFailed;
inline const QString ListTitle = QStringLiteral(" ليست هزينه ها ");
inline const QString FromDate = QStringLiteral("از تاريخ: ");
inline const QString ToDate = QStringLiteral(" تا تاريخ: ");
inline const QString FromTill = QStringLiteral("پرداخت از صندوق %1");
} // namespace ExpenseTexts

// An expense as the dialog saves it: its Solar Hijri date, amount and description.
struct ExpenseEntry {
    QString date;
    qint64 price = 0;
    QString description;

    // The dialog's boxes read as an expense: the description trimmed. Refused: an empty
    // or blank amount, one that is not a whole number or beyond the stored range, a date
    // that is not a real one, a description too long for its column.
    static Outcome<ExpenseEntry> read(const QString &date, const QString &amountText, const QString &description);
};

// A stored expense.
struct Expense {
    qint64 key = 0;
    ExpenseEntry entry;
};

// The shop's expenses. Each keeps its date three ways, written together: the text
// yyyy/mm/dd, its key yyyymmdd and the calendar date-time, stored as the Gregorian text
// "yyyy-MM-dd HH:mm:ss" (SQLite's own form, which sorts as the dates do) at midnight of
// the day.
class ExpenseStore {
public:
    explicit ExpenseStore(QSqlDatabase db) : m_db(std::move(db)), m_rows(m_db) {}

    // The expenses dated from fromKey to toKey (date keys, both included), by date and
    // then in the order they were entered. Columns: DDate, PriceView, Sharh, then R, DD,
    // DM, Price.
    QSqlQuery inRange(int fromKey, int toKey) const;
    // Those of the range whose description begins with the typed text (trimmed; either
    // yeh and kaf), in the same order; an empty text lists the whole range.
    QSqlQuery byDescription(int fromKey, int toKey, const QString &typed) const;
    std::optional<Expense> byKey(qint64 key) const;

    // The new expense's R, given by the database. Paid from a till (its name), the cash is
    // taken from the till's open shift in the same transaction: refused without one, or
    // when the drawer is not expected to hold that much.
    Outcome<qint64> add(const ExpenseEntry &entry, const std::optional<QString> &fromTill = std::nullopt);
    // Date, amount and description of the expense with this R; the R stays.
    Status change(qint64 key, const ExpenseEntry &entry);
    Status remove(qint64 key);

    // DM of a date text, and the date text a stored DM stands for.
    static QString dateTimeOf(const QString &date);
    static std::optional<QString> dateOfDateTime(const QString &dateTime);

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    ExpenseRow rowOf(qint64 key, const ExpenseEntry &entry) const;
    static QString textOf(const ExpenseEntry &entry);

    QSqlDatabase m_db;
    ExpenseRows m_rows;
    WriteCounter m_writes;
};

// The printed list (210 × 280 mm): date, description and amount of each expense listed,
// with the amounts' page totals; the shop's name, the title and the date range above.
ReportTemplate expenseListTemplate();
QList<ReportPage> expenseListPages(QSqlQuery &&listed, const QString &shopName, const QString &fromDate,
                                   const QString &toDate);

} // namespace bazarnova
