#pragma once

#include "kernel/ShopSettings.h"
#include "values/Dates.h"
#include "values/Rights.h"

#include <QString>

namespace bazarnova {

// Where the program keeps its folders when it is not told: beside itself when it may
// write there (a copy run from its own folder), or always in the user's data folder (a
// program installed for the whole system, which must not write beside /usr/bin even
// when root could).
enum class DataPlacement { BesideProgramWhenWritable, UserDataFolder };

// The values the whole program shares while it runs: where it lives, where its
// year file is, and which day and year it works in. Made once in main and handed
// to the screens that need it.
class Session {
public:
    Session(QString programFolder, QString databaseFolder, const Clock &clock,
            DataPlacement placement = DataPlacement::BesideProgramWhenWritable);

    // "DataBase" beside the program when the placement allows it and that folder can be
    // written, else a "DataBase" folder in the user's data folder.
    static QString defaultDatabaseFolder(const QString &programFolder, DataPlacement placement);
    // "BackUp" for the compressed working copy, found the same way.
    QString backupWorkingFolder() const;

    QString programFolder() const { return m_programFolder; }
    QString databaseFolder() const { return m_databaseFolder; }
    void setDatabaseFolder(const QString &folder);

    QString today() const { return m_today; }
    int currentYear() const { return m_currentYear; }
    // Day of today minus 1: screens that list from the first of this month subtract it.
    int daysIntoMonth() const { return DateDay(m_today) - 1; }
    QString yearFilePath() const;

    QString currentUser() const { return m_currentUser; }
    void setCurrentUser(const QString &user) { m_currentUser = user; }
    // What the logged-in user may do; every right until a login says otherwise.
    RightSet rights() const { return m_rights; }
    void setRights(RightSet rights) { m_rights = rights; }
    // Who the trail names for what is done now: the user, or the supervisor who allowed
    // one action on the spot while it runs.
    QString actingUser() const { return m_supervisor.isEmpty() ? m_currentUser : m_supervisor; }
    void setSupervisor(const QString &supervisor) { m_supervisor = supervisor; }
    // The computer this copy runs on, as the trail names it.
    QString till() const { return m_till; }

    // The settings cache: loaded when the login screen shows, reloaded when settings are saved.
    const ShopSettings &settings() const { return m_settings; }
    void setSettings(const ShopSettings &settings) { m_settings = settings; }

    // Set once the user confirmed leaving; the main window closes only then.
    bool exitPermitted() const { return m_exitPermitted; }
    void setExitPermitted(bool permitted) { m_exitPermitted = permitted; }

private:
    QString m_programFolder;
    DataPlacement m_placement;
    QString m_databaseFolder;
    QString m_today;
    int m_currentYear = 0;
    QString m_currentUser;
    RightSet m_rights = RightSet::every();
    QString m_supervisor;
    QString m_till;
    ShopSettings m_settings;
    bool m_exitPermitted = false;
};

} // namespace bazarnova
