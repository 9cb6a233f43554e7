#pragma once

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"

#include <QSettings>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

namespace bazarnova {

namespace StartupTexts {
inline const QString DefaultAccount = QStringLiteral("مدير");
inline const QString DatabaseInUse = YearFileTexts::InUse;
inline const QString OpenFailed = YearFileTexts::OpenFailed;
// Network mode: the server named in the configuration (%1) did not answer.
inline const QString ServerUnreachable = QStringLiteral("ارتباط با سرور شبکه برقرار نشد:\n%1");
} // namespace StartupTexts

// NotAYearFile: a file that is not a year file (damaged, or another program's) lies in
// the year file's place; the start offers to restore this year's backup over it.
enum class StartupStatus { Opened, InUse, Cancelled, Failed, NotAYearFile, ServerUnreachable };

struct StartupResult {
    StartupStatus status = StartupStatus::Failed;
    bool createdNew = false;
    std::optional<int> rolledOverFrom;
    // What stood in the way when the year could not be made or opened (the folder, the
    // file's permissions, its content, a full disk); empty when nothing could be named.
    QString cause;
};

// What the start says when the year did not open: the heading, then the cause.
QString openFailedText(const StartupResult &result);

// The first account's password of a new installation: the installer's, from the
// configuration file, or else the person installing is asked. The installer's leaves the
// file once the year made with it is there, so that it is not kept readable beside it.
class FirstPassword {
public:
    using Ask = std::function<std::optional<QString>()>;
    // Asked only, whatever the configuration says.
    template <class F>
    requires std::is_invocable_r_v<std::optional<QString>, F &> FirstPassword(F ask) : m_ask(std::move(ask)) {}
    FirstPassword(QSettings &configuration, Ask ask) : m_ask(std::move(ask)), m_configuration(&configuration) {}

    std::optional<QString> get() const;
    // The year holds the password now (hashed).
    void used() const;

private:
    Ask m_ask;
    QSettings *m_configuration = nullptr;
    mutable bool m_configured = false;
};

// The start-up OpenDatabase: the year's file is found, made from the nearest other
// year's file, or (a new installation) made afresh with the default account whose
// password initialPassword gives; then it is opened exclusively.
StartupResult openDatabase(YearDatabase &database, const YearFiles &files, int year,
                           const FirstPassword &initialPassword);

// The same in network mode: the year's schema on the server is opened, made from the
// nearest other year's schema, or made afresh when the server holds no year yet.
StartupResult openDatabaseOnServer(YearDatabase &database, const ServerLocation &server, int year,
                                   const FirstPassword &initialPassword);

} // namespace bazarnova
