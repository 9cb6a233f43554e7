#include "money/DueCheques.h"

#include "values/Amount.h"
#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "data/ProgramLog.h"
#include "money/ChequeStates.h"
#include "money/Cheques.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

namespace {

// A reminder stays readable: a long list shows its first cheques and how many more.
constexpr int kLinesShown = 12;

QList<DueCheque> dueCheques(const QSqlDatabase &db, bool issued, int fromKey, int toKey)
{
    BoundStatement statement(QStringLiteral("SELECT DateChD, NumCh, NF_Ch, Priced FROM CheckBank"));
    statement.where(QStringLiteral("Dc BETWEEN %1 AND %2").arg(statement.bind(fromKey), statement.bind(toKey)));
    statement.where(QStringLiteral("%1 = %2").arg(ChequeStateSql::state(), statement.bind(int(ChequeState::Open))));
    const QString direction = issued ? QStringLiteral("TypeCh = %1") : QStringLiteral("COALESCE(TypeCh, '') <> %1");
    statement.where(direction.arg(statement.bind(ChequeTexts::Issued)));
    statement.append(QStringLiteral("ORDER BY DateChD, R"));
    QSqlQuery query = statement.run(db);
    QList<DueCheque> cheques;
    while (query.next())
        cheques.append({query.value(0).toString(), query.value(1).toString().trimmed(),
                        query.value(2).toString().trimmed(), query.value(3).toLongLong()});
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
    if (cheques.size() > kLinesShown)
        lines << DueChequeTexts::AndMore.arg(cheques.size() - kLinesShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int chequesDueOn(const QSqlDatabase &db, int dateKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM CheckBank WHERE Dc = :P1"));
    query.bindValue(QStringLiteral(":P1"), dateKey);
    if (!execLogged(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool DueReminder::anyDueOn(const QString &today) const
{
    const auto onDay = [&](const DueCheque &cheque) { return cheque.date == today; };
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
    reminder.daysAhead = std::max(0, daysAhead);
    const std::optional<QDate> day = parseDate(today);
    if (!day)
        return reminder;
    const int todayKey = DateKey(today);
    reminder.receivedToday = dueCheques(db, false, todayKey, todayKey);
    reminder.issuedAhead = dueCheques(db, true, todayKey, DateKey(formatDate(day->addDays(reminder.daysAhead))));
    return reminder;
}

} // namespace bazarnova
