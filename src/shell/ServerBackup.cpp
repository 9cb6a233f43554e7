// Backup and restore of a year kept on the server, through a year file of its own.
#include "shell/ServerBackup.h"

#include "data/YearFiles.h"
#include "data/YearTransfer.h"

#include <QDir>

namespace bazarnova::Backup {

namespace {

// The year file a server's year passes through, removed with its journals when done.
class ScratchYearFile {
public:
    // The path depends only on the folder and the year, so two of these for the same year must not
    // live at once: each would delete the other's file. What an interrupted run left behind is
    // cleared first.
    ScratchYearFile(const QString &folder, int year)
        : m_path(QDir(folder).filePath(QStringLiteral("server-%1.sqlite").arg(year)))
    {
        QDir().mkpath(folder);
        removeWithCompanions(m_path);
        removeWithCompanions(restoringPathOf(m_path));
    }
    // Runs on every way out, so a failed step leaves no copy of the year either.
    ~ScratchYearFile()
    {
        removeWithCompanions(m_path);
        removeWithCompanions(restoringPathOf(m_path));
    }
    // A copy's destructor would remove the file while the first object still works with it.
    ScratchYearFile(const ScratchYearFile &) = delete;
    ScratchYearFile &operator=(const ScratchYearFile &) = delete;
    QString path() const { return m_path; }

private:
    QString m_path;
};

// progress(from .. to) for a step that reports 0 .. 100 itself.
Progress scaled(const Progress &progress, int from, int to)
{
    // An empty callback stays empty; wrapped, it would look callable and throw when called.
    if (!progress)
        return {};
    // With 40 to 100, a reported 50 becomes 40 + 60 * 50 / 100 = 70.
    return [progress, from, to](int percent) { progress(from + (to - from) * percent / 100); };
}

} // namespace

Outcome<QString> backUpServerYear(const ServerLocation &server, const BackupRequest &request,
                                  const QString &scratchFolder, const Progress &progress)
{
    const ScratchYearFile scratch(scratchFolder, request.year);
    const Status written =
        YearTransfer::serverToFile(server, request.year, scratch.path(), YearTransfer::Replace::Yes, progress, 0, 40);
    if (!written)
        return Outcome<QString>::failure(BackupTexts::Failed, Problem::Failed);
    BackupRequest ofFile = request;
    ofFile.yearFile = scratch.path();
    return backUp(ofFile, scaled(progress, 40, 100));
}

Status restoreServerYear(const ServerLocation &server, const RestoreRequest &request, const QString &scratchFolder,
                         const Progress &progress)
{
    const ScratchYearFile scratch(scratchFolder, request.year);
    RestoreRequest toFile = request;
    toFile.yearFile = scratch.path();
    // The server is first written to after this has succeeded, so a bad backup leaves its year as
    // it was.
    if (Status restored = restore(toFile, scaled(progress, 0, 60)); !restored)
        return restored;
    const Status moved =
        YearTransfer::fileToServer(scratch.path(), server, request.year, YearTransfer::Replace::Yes, progress, 60, 100);
    return moved ? succeeded() : failed(BackupTexts::Failed, Problem::Failed);
}

} // namespace bazarnova::Backup
