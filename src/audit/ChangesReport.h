// The printed list of changes and deletions: the trail's entries a filter let through.
#pragma once

#include "books/AuditRows.h"
#include "printing/ReportLayout.h"

#include <QList>
#include <QString>

namespace bazarnova {

namespace ChangesTexts {
inline const QString Title = QStringLiteral("تغييرات و حذف‌ها");
inline const QString AnyUser = QStringLiteral("همه کاربران");
inline const QString AnyChange = QStringLiteral("همه تغييرات");
inline const QString FromDate = QStringLiteral("از تاريخ: ");
inline const QString ToDate = QStringLiteral(" تا تاريخ: ");
} // namespace ChangesTexts

// One line a row for each line of an entry's before and after (a long one broken between
// its fields), on landscape pages.
QList<ReportPage> changesPages(const QList<AuditEntry> &entries, const QString &shopName, const AuditFilter &filter);

} // namespace bazarnova
