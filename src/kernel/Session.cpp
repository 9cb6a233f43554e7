#include "kernel/Session.h"

#include "data/YearFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace bazarnova {

Session::Session(QString programFolder, QString databaseFolder, const Clock &clock)
    : m_programFolder(std::move(programFolder))
    , m_databaseFolder(std::move(databaseFolder))
    , m_today(TodayDate(clock))
    , m_currentYear(DateYear(m_today))
{
}

namespace {

// A folder beside the program when the program's folder lets us write there (an
// installation under /usr does not), else the same name in the user's data folder.
QString besideProgramOrInUserData(const QString &programFolder, const QString &name)
{
    const QString beside = QDir(programFolder).filePath(name);
    const QFileInfo besideInfo(beside);
    const bool usable = besideInfo.isDir() ? besideInfo.isWritable() : QFileInfo(programFolder).isWritable();
    if (usable)
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}

} // namespace

QString Session::defaultDatabaseFolder(const QString &programFolder)
{
    return besideProgramOrInUserData(programFolder, QStringLiteral("DataBase"));
}

QString Session::backupWorkingFolder() const
{
    return besideProgramOrInUserData(m_programFolder, QStringLiteral("BackUp"));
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
