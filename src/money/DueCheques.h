#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

// How many cheques of the register fall due on the day with this date key.
int chequesDueOn(const QSqlDatabase &db, int dateKey);

namespace DueChequeTexts {
inline const QString ReceivedToday = QStringLiteral("چك هاي دريافتي سررسيد امروز:");
// Followed by the number of days and DaysAhead.
inline const QString IssuedAhead = QStringLiteral("چك هاي صادره سررسيد امروز تا ");
inline const QString DaysAhead = QStringLiteral(" روز آينده:");
inline const QString Rials = QStringLiteral(" ريال");
// After the first lines of a long list: how many more there are.
inline const QString AndMore = QStringLiteral("و %1 چك ديگر");
} // namespace DueChequeTexts

// A cheque the login reminds of.
struct DueCheque {
    QString date;
    QString number;
    QString owner;
    qint64 amount = 0;
};

// What the login reminds of, in two lists: the received cheques still in hand that fall
// due today (to take to the bank), and the shop's own cheques not yet paid that fall due
// from today to the given number of days ahead (money to have in the bank).
struct DueReminder {
    QList<DueCheque> receivedToday;
    QList<DueCheque> issuedAhead;
    int daysAhead = 0;

    bool isEmpty() const { return receivedToday.isEmpty() && issuedAhead.isEmpty(); }
    // Whether a cheque of either list falls due today.
    bool anyDueOn(const QString &today) const;
    // The two lists as the reminder shows them (an empty list leaves its heading out).
    QString text() const;
};

DueReminder dueReminder(const QSqlDatabase &db, const QString &today, int daysAhead);

} // namespace bazarnova
