// The VAT report: by month or season, VAT on sales less VAT on purchases, returns taken off each.
#pragma once

#include "books/TaxRows.h"
#include "printing/ReportLayout.h"

#include <QList>
#include <QString>

namespace bazarnova {

namespace VatReportTexts {
inline const QString Title = QStringLiteral("گزارش ماليات بر ارزش افزوده");
inline const QString Year = QStringLiteral("سال ");
inline const QString Months[] = {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                 QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                 QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                 QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
inline const QString Seasons[] = {QStringLiteral("بهار"), QStringLiteral("تابستان"), QStringLiteral("پاييز"),
                                  QStringLiteral("زمستان")};
} // namespace VatReportTexts

// One period: the sales' and purchases' amounts without tax and their tax, each net of its
// returns, and what is owed (sales' tax − purchases' tax; below 0 a credit).
struct VatPeriod {
    QString name;
    qint64 sales = 0;
    qint64 salesVat = 0;
    qint64 purchases = 0;
    qint64 purchasesVat = 0;
    qint64 owed() const { return salesVat - purchasesVat; }
};

// The 12 months (or 4 seasons) of a year from the kinds' monthly sums.
QList<VatPeriod> vatPeriods(const QList<MonthVatRow> &months, bool seasons);

// The pages of the report: a row a period, totals at the foot.
QList<ReportPage> vatReportPages(const QList<VatPeriod> &periods, const QString &shopName, int year);

} // namespace bazarnova
