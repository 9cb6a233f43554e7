/*
 * Turns two date-range queries on the cheque register into the text the login shows. dueReminder
 * fills a plain value, so anyDueOn and text work from its lists without going back to the
 * database. Both ranges start from one day text, which anyDueOn also compares with the cheques'
 * own date text.
 */
#include "money/DueCheques.h"

#include "books/ChequeRows.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QStringList>

namespace bazarnova {

namespace {

// A reminder stays readable: a long list shows its first cheques and how many more.
constexpr int kLinesShown = 12;

QList<DueCheque> dueCheques(const QSqlDatabase &db, bool issued, int fromKey, int toKey)
{
    QList<DueCheque> cheques;
    for (const Cheque &cheque : ChequeRows(db).openDue(issued, fromKey, toKey))
        cheques.append({cheque.date, cheque.number.trimmed(), cheque.owner.trimmed(), cheque.amount});
    return cheques;
}

QString section(const QString &heading, const QList<DueCheque> &cheques, bool withDate)
{
    QStringList lines{heading};
    for (const DueCheque &cheque : cheques.mid(0, kLinesShown)) {
        QStringList parts;
        if (withDate)
            parts << cheque.date;
        parts << cheque.number << cheque.owner << amountText(cheque.amount) + DueChequeTexts::Rials;
        lines << parts.join(QStringLiteral(" - "));
    }
    // With 15 cheques, 12 are listed and the last line says 3 more.
    if (cheques.size() > kLinesShown)
        lines << DueChequeTexts::AndMore.arg(cheques.size() - kLinesShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int chequesDueOn(const QSqlDatabase &db, int dateKey)
{
    return ChequeRows(db).dueOn(dateKey);
}

bool DueReminder::anyDueOn(const QString &today) const
{
    const auto onDay = [&](const DueCheque &cheque) { return cheque.date == today; };
    // Received cheques were fetched for today alone, so one is enough; the issued list runs on
    // into later days and has to be searched.
    return !receivedToday.isEmpty() || std::any_of(issuedAhead.begin(), issuedAhead.end(), onDay);
}

QString DueReminder::text() const
{
    QStringList sections;
    if (!receivedToday.isEmpty())
        sections << section(DueChequeTexts::ReceivedToday, receivedToday, false);
    if (!issuedAhead.isEmpty())
        sections << section(DueChequeTexts::IssuedAhead + QString::number(daysAhead) + DueChequeTexts::DaysAhead,
                            issuedAhead, true);
    return sections.join(QStringLiteral("\n\n"));
}

DueReminder dueReminder(const QSqlDatabase &db, const QString &today, int daysAhead)
{
    DueReminder reminder;
    // A negative count becomes 0, so the range cannot end before it starts.
    reminder.daysAhead = std::max(0, daysAhead);
    const std::optional<QDate> day = parseDate(today);
    if (!day)
        return reminder;
    const int todayKey = DateKey(today);
    reminder.receivedToday = dueCheques(db, false, todayKey, todayKey);
    // The days are added to the calendar date, not to the key: three days after 1403/01/30 is
    // 1403/02/02, while 14030130 + 3 would stop short of the new month.
    reminder.issuedAhead = dueCheques(db, true, todayKey, DateKey(formatDate(day->addDays(reminder.daysAhead))));
    return reminder;
}

} // namespace bazarnova
