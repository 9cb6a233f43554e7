// The home screen's figures, read through the invoice list, the due cheques and the low stock.
#include "reports/HomeFigures.h"

#include "catalogue/LowStock.h"
#include "invoices/InvoiceList.h"
#include "values/Dates.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace bazarnova {

QList<DaySales> salesByDay(const QString &today, int days, const QList<RecentInvoice> &sales)
{
    QList<DaySales> result;
    // A date that cannot be read gives an empty list, not a row of empty days.
    const std::optional<QDate> last = parseDate(today);
    if (!last)
        return result;
    QHash<QString, qsizetype> dayIndex;
    // Counts down so the oldest day comes first: with days = 3, back runs 2, 1, 0 and today is
    // last. homeFigures relies on that order.
    for (int back = days - 1; back >= 0; --back) {
        DaySales day;
        day.date = formatDate(last->addDays(-back));
        dayIndex.insert(day.date, result.size());
        result << day;
    }
    for (const RecentInvoice &sale : sales) {
        const auto found = dayIndex.constFind(sale.date);
        // Sales outside the window are skipped, as the caller passes the whole year's. Days are
        // matched as text, so sale.date must be written the way formatDate writes it.
        if (found == dayIndex.constEnd())
            continue;
        DaySales &day = result[*found];
        ++day.count;
        day.total += sale.total;
    }
    return result;
}

HomeFigures homeFigures(const QSqlDatabase &db, const QString &today, int chequeDaysAhead)
{
    HomeFigures figures;
    QList<RecentInvoice> sales;
    QSqlQuery query = InvoiceList(db, InvoiceKind::Sale).inRange(DateKey(firstDayOfYear(today)), DateKey(today));
    while (query.next()) {
        if (query.value(InvoiceListColumns::Row).isNull())
            continue; // a register's blank row
        RecentInvoice sale;
        sale.code = query.value(InvoiceListColumns::Code).toLongLong();
        sale.date = query.value(InvoiceListColumns::Date).toString();
        sale.party = (query.value(InvoiceListColumns::Name).toString() + QLatin1Char(' ')
                      + query.value(InvoiceListColumns::Family).toString())
                         .trimmed();
        sale.total = query.value(InvoiceListColumns::Total).toLongLong();
        sale.remainder = query.value(InvoiceListColumns::Remainder).toLongLong();
        sales << sale;
    }
    figures.lastDays = salesByDay(today, HomeSize::ChartDays, sales);
    // The last day of the chart is today, so its count and total are reused without another query.
    if (!figures.lastDays.isEmpty())
        figures.today = figures.lastDays.last();
    // Set separately so the date is there even when the list came back empty.
    figures.today.date = today;
    // The list is in date and code order: the newest are at its end.
    std::sort(sales.begin(), sales.end(), [](const RecentInvoice &a, const RecentInvoice &b) {
        // Dates compare as text, which works because yyyy/mm/dd is zero-padded: "1403/10/01" sorts
        // after "1403/09/30". On the same day the higher code comes first.
        return a.date != b.date ? a.date > b.date : a.code > b.code;
    });
    // With fewer sales than the limit, mid() returns them all.
    figures.lastSales = sales.mid(0, HomeSize::LastSales);
    figures.dueCheques = dueReminder(db, today, chequeDaysAhead > 0 ? chequeDaysAhead : HomeSize::ChequeDaysAhead);
    figures.lowStockCount = LowStock(db).count();
    return figures;
}

ShiftCash shiftCash(const QSqlDatabase &db, const QString &till)
{
    ShiftCash cash;
    cash.till = till;
    const Shifts shifts(db);
    cash.shift = shifts.openShift(till);
    // Without an open shift the expected cash stays 0. It is also 0 when the figures cannot be
    // read, but then the shift is still set.
    if (cash.shift) {
        const Outcome<ShiftFigures> figures = shifts.current(till);
        cash.expectedCash = figures ? figures.value().expectedCash : 0;
    }
    return cash;
}

} // namespace bazarnova
