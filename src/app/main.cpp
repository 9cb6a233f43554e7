// Wiring only: the session, the year database and the main window.
#include "data/Dates.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "shell/DatabaseStartup.h"
#include "shell/InstallSettings.h"
#include "shell/Session.h"
#include "shell/ui/InitialPasswordDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MessageBoxes.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>

using namespace bazarnova;

namespace {

enum ExitCode { Normal = 0, OpenFailed = 1, AlreadyRunning = 2, InstallCancelled = 3 };

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Bazarnova"));
    QApplication::setApplicationName(QStringLiteral("Bazarnova"));
    QApplication::setApplicationDisplayName(QStringLiteral("بازارنوا"));
    applyApplicationLook(app);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Bazarnova: accounting for a small shop"));
    options.addHelpOption();
    const QCommandLineOption databaseFolder(QStringLiteral("database-folder"),
                                            QStringLiteral("Use the year files of this folder."),
                                            QStringLiteral("folder"));
    options.addOption(databaseFolder);
    options.process(app);

    MessageBoxes messages;
    const SystemClock clock;
    const QString programFolder = QApplication::applicationDirPath();
    Session session(programFolder,
                    options.isSet(databaseFolder) ? QDir(options.value(databaseFolder)).absolutePath()
                                                  : Session::defaultDatabaseFolder(programFolder),
                    clock);
    QDir().mkpath(session.databaseFolder());

    YearDatabase database;
    const YearFiles files(session.databaseFolder());
    const StartupResult started = openDatabase(database, files, session.currentYear(), [] {
        if (std::optional<QString> configured = InstallSettings::initialPassword(QSettings()))
            return configured;
        return InitialPasswordDialog::ask();
    });
    switch (started.status) {
    case StartupStatus::Opened:
        break;
    case StartupStatus::InUse:
        messages.showInfo(StartupTexts::DatabaseInUse);
        return AlreadyRunning;
    case StartupStatus::Cancelled:
        return InstallCancelled;
    case StartupStatus::Failed:
        messages.showInfo(StartupTexts::OpenFailed);
        return OpenFailed;
    }
    database.upgradeSchema();

    MainWindow window(session);
    window.show();
    return app.exec();
}
