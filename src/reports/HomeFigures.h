// The figures of the home screen: today's sales, the last days' sales, the last invoices,
// the cheques falling due and the goods running low.
#pragma once

#include "money/DueCheques.h"
#include "money/Shifts.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bazarnova {

struct DaySales {
    QString date; // yyyy/mm/dd
    int count = 0;
    qint64 total = 0;
};

struct RecentInvoice {
    qint64 code = 0;
    QString date;
    QString party; // name and family
    qint64 total = 0;
    qint64 remainder = 0;
};

struct HomeFigures {
    DaySales today;
    // The days of the chart, oldest first, each day there even without a sale (days of
    // last year read as empty: they are in last year's books).
    QList<DaySales> lastDays;
    // The year's last sales, newest first.
    QList<RecentInvoice> lastSales;
    DueReminder dueCheques;
    int lowStockCount = 0;
};

namespace HomeSize {
constexpr int ChartDays = 30;
constexpr int LastSales = 10;
// The shop's own cheques are shown this many days ahead when the settings ask for none.
constexpr int ChequeDaysAhead = 7;
} // namespace HomeSize

// The home figures of the day whose date is today; chequeDaysAhead as the settings set
// the reminder of the shop's own cheques (0: HomeSize::ChequeDaysAhead).
HomeFigures homeFigures(const QSqlDatabase &db, const QString &today, int chequeDaysAhead);

// The days of a chart of `days` days ending on today, oldest first, with their sales
// added from the given ones (a pure function: the figures' arithmetic without the books).
QList<DaySales> salesByDay(const QString &today, int days, const QList<RecentInvoice> &sales);

// The cash in this till's open shift, as the X report counts it (money/Shifts).
struct ShiftCash {
    QString till;
    std::optional<ShiftRow> shift; // nothing: the till has no open shift
    qint64 expectedCash = 0;
};
ShiftCash shiftCash(const QSqlDatabase &db, const QString &till);

} // namespace bazarnova
