#pragma once

#include "data/YearDatabase.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace bazarnova {

namespace YearTransferTexts {
inline const QString ServerHoldsYear = QStringLiteral("سرور شبکه سال %1 را دارد");
inline const QString FolderHoldsYear = QStringLiteral("در اين پوشه فايل سال %1 هست");
inline const QString AskReplace = QStringLiteral("آيا ميخواهيد آن را جايگزين نماييد؟");
inline const QString NoYearFile = QStringLiteral("در اين پوشه فايل سال %1 نيست");
inline const QString NoServerYear = QStringLiteral("سرور شبکه سال %1 را ندارد");
inline const QString Failed = QStringLiteral("انتقال بانک اطلاعاتي ممکن نشد");
inline const QString Moved = QStringLiteral("انتقال بانک اطلاعاتي به درستي انجام گرفت");
} // namespace YearTransferTexts

// A year carried between a year file and a year's schema on a server, whole: every
// table's rows as they are (keys kept), into tables made as a new year makes them.
// Where the target already holds the year it is replaced only when the caller says so;
// either way the target changes in one transaction (the server) or one rename (the file),
// so a failure leaves it as it was. progress(percent) is called from the working thread.
namespace YearTransfer {

using Progress = std::function<void(int percent)>;
enum class Replace { No, Yes };

// Every row of the year's tables on one connection written into the same tables on the
// other, reported from `from` to `to` percent. The target's keys are taken as they are;
// the server's key counters move past them.
bool copyRows(const QSqlDatabase &source, const QSqlDatabase &target, const Progress &progress = {}, int from = 0,
              int to = 100);

// The year file (brought up to the current tables first) becomes the server's year.
Status fileToServer(const QString &yearFile, const ServerLocation &server, int year, Replace replace,
                    const Progress &progress = {}, int from = 0, int to = 100);
// The server's year written out as a year file at yearFile.
Status serverToFile(const ServerLocation &server, int year, const QString &yearFile, Replace replace,
                    const Progress &progress = {}, int from = 0, int to = 100);

} // namespace YearTransfer
} // namespace bazarnova
