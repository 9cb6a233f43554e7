/*
 * Fixes the working date and year once, at construction, and derives the current year's file path
 * from the database folder. The path is worked out on each call, so a new folder counts at once.
 */
#include "shell/Session.h"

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

// An existing DataBase folder must itself be writable; a missing one needs a writable program
// folder. Otherwise the user's application data folder is named. Nothing is created here.
QString Session::defaultDatabaseFolder(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("DataBase"));
    const QFileInfo besideInfo(beside);
    const bool usable = besideInfo.isDir() ? besideInfo.isWritable() : QFileInfo(programFolder).isWritable();
    if (usable)
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("DataBase"));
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
