// Wiring only: the session, the year database, the message boxes and the login screen.
#include "data/Dates.h"
#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "shell/DatabaseStartup.h"
#include "shell/InstallSettings.h"
#include "shell/Session.h"
#include "shell/ui/AppContext.h"
#include "shell/ui/InitialPasswordDialog.h"
#include "shell/ui/LoginScreen.h"
#include "shell/ui/MessageBoxes.h"
#include "widgets/ApplicationLook.h"
#include "widgets/FileDialogChooser.h"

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
    // The menus replace one another on the screen; the program ends when the login screen closes.
    QApplication::setQuitOnLastWindowClosed(false);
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
    QSettings settings;
    const SystemClock clock;
    const QString programFolder = QApplication::applicationDirPath();
    Session session(programFolder,
                    options.isSet(databaseFolder) ? QDir(options.value(databaseFolder)).absolutePath()
                                                  : Session::defaultDatabaseFolder(programFolder),
                    clock);
    QDir().mkpath(session.databaseFolder());

    YearDatabase database;
    const YearFiles files(session.databaseFolder());
    const StartupResult started = openDatabase(database, files, session.currentYear(), [&settings] {
        if (std::optional<QString> configured = InstallSettings::initialPassword(settings))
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

    const MountedDrives drives;
    FileDialogChooser fileChooser;
    AppContext context{session, database, messages, drives, settings, fileChooser,
                       InstallSettings::legacyPasswordShift(settings)};
    LoginScreen login(context);
    // exit(), not quit(): quit() asks every window to close, and the menus refuse.
    QObject::connect(&login, &LoginScreen::finished, &app, [] { QApplication::exit(0); });
    login.show();
    return app.exec();
}
