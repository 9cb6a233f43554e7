#pragma once

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"

#include <QString>

#include <functional>
#include <optional>

namespace bazarnova {

namespace StartupTexts {
inline const QString DefaultAccount = QStringLiteral("مدير");
inline const QString DatabaseInUse = YearFileTexts::InUse;
inline const QString OpenFailed = YearFileTexts::OpenFailed;
// Network mode: the server named in the configuration (%1) did not answer.
inline const QString ServerUnreachable = QStringLiteral("ارتباط با سرور شبکه برقرار نشد:\n%1");
} // namespace StartupTexts

enum class StartupStatus { Opened, InUse, Cancelled, Failed, ServerUnreachable };

struct StartupResult {
    StartupStatus status = StartupStatus::Failed;
    bool createdNew = false;
    std::optional<int> rolledOverFrom;
};

// The start-up OpenDatabase: the year's file is found, made from the nearest other
// year's file, or (a new installation) made afresh with the default account whose
// password initialPassword() gives; then it is opened exclusively.
StartupResult openDatabase(YearDatabase &database, const YearFiles &files, int year,
                           const std::function<std::optional<QString>()> &initialPassword);

// The same in network mode: the year's schema on the server is opened, made from the
// nearest other year's schema, or made afresh when the server holds no year yet.
StartupResult openDatabaseOnServer(YearDatabase &database, const ServerLocation &server, int year,
                                   const std::function<std::optional<QString>()> &initialPassword);

} // namespace bazarnova
