/*
 * Settles where the program keeps its folders and fixes the working day and year once, at
 * construction. The default database folder and the backup folder go through one helper, so both
 * follow the same placement rule. The year file's path is built anew at each call, so a later
 * setDatabaseFolder moves it too.
 */
#include "kernel/Session.h"

#include "data/YearFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace bazarnova {

// The members are set in the order the class declares them, so m_today must stay declared before
// m_currentYear, which is taken from it.
Session::Session(QString programFolder, QString databaseFolder, const Clock &clock, DataPlacement placement)
    : m_programFolder(std::move(programFolder))
    , m_placement(placement)
    , m_databaseFolder(std::move(databaseFolder))
    , m_today(TodayDate(clock))
    , m_currentYear(DateYear(m_today))
    , m_till(QSysInfo::machineHostName())
{
}

namespace {

// A folder beside the program when the placement allows it and the program's folder
// lets us write there, else the same name in the user's data folder.
QString besideProgramOrInUserData(const QString &programFolder, DataPlacement placement, const QString &name)
{
    const QString beside = QDir(programFolder).filePath(name);
    const QFileInfo besideInfo(beside);
    // A folder that exists is judged by its own write permission; one still to be made is judged
    // by its parent, where it would be created. Nothing is created here.
    const bool usable = placement == DataPlacement::BesideProgramWhenWritable
                        && (besideInfo.isDir() ? besideInfo.isWritable() : QFileInfo(programFolder).isWritable());
    if (usable)
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}

} // namespace

QString Session::defaultDatabaseFolder(const QString &programFolder, DataPlacement placement)
{
    return besideProgramOrInUserData(programFolder, placement, QStringLiteral("DataBase"));
}

QString Session::backupWorkingFolder() const
{
    return besideProgramOrInUserData(m_programFolder, m_placement, QStringLiteral("BackUp"));
}

void Session::setDatabaseFolder(const QString &folder)
{
    m_databaseFolder = folder;
}

QString Session::yearFilePath() const
{
    return YearFiles(m_databaseFolder).pathFor(m_currentYear);
}

} // namespace bazarnova
