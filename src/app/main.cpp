// Wiring only: the session, the year database, the message boxes and the login screen.
#include "books/Books.h"
#include "data/Drives.h"
#include "data/ProgramLog.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "demo/DemoYear.h"
#include "help/ui/HelpWindow.h"
#include "imports/ui/ImportScreen.h"
#include "kernel/AppContext.h"
#include "kernel/InstallSettings.h"
#include "kernel/Session.h"
#include "money/Shifts.h"
#include "printing/ui/ReportPreview.h"
#include "shell/DatabaseStartup.h"
#include "shell/ui/InitialPasswordDialog.h"
#include "shell/ui/LoginScreen.h"
#include "shell/ui/MessageBoxes.h"
#include "shell/ui/SheetDestinations.h"
#include "shell/ui/StartupRestore.h"
#include "values/Dates.h"
#include "widgets/ApplicationLook.h"
#include "widgets/FileDialogChooser.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace bazarnova;

namespace {

// What the process reports to whatever launched it. OpenFailed also covers an unreachable server
// and a demo year that could not be filled, not just a database that would not open.
enum ExitCode { Normal = 0, OpenFailed = 1, AlreadyRunning = 2, InstallCancelled = 3 };

// A build installed for the whole system (the package) keeps the user's data in the
// user's data folder; a build run from its own folder keeps it beside itself.
#ifdef BAZARNOVA_SYSTEM_INSTALL
constexpr DataPlacement kDataPlacement = DataPlacement::UserDataFolder;
#else
constexpr DataPlacement kDataPlacement = DataPlacement::BesideProgramWhenWritable;
#endif

// The name of the desktop entry, the icon and the software centre's entry.
const QString kApplicationId = QStringLiteral("ir.bazarnova.Bazarnova");

// Fills the new demo year file, with a progress box while it works.
bool makeDemoYear(YearDatabase &database, int year, const QString &today)
{
    QProgressDialog progress(QStringLiteral("ساختن يک سال نمونه از فروشگاه…"), QString(), 0, 100);
    progress.setLayoutDirection(Qt::RightToLeft);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    database.setDurableWrites(false); // made-up data: speed first
    DemoYearSize size;
    size.lastDay = today; // a year of business up to today, not beyond
    const Status filled = fillDemoYear(database.connection(), year, size, [&](int percent) {
        progress.setValue(percent);
        QCoreApplication::processEvents();
    });
    database.setDurableWrites(true);
    return filled.ok();
}

// What --help prints: the options in Persian, the option names as they are typed.
const char16_t *const kHelpText =
    u"بازارنوا: حسابداری فروشگاه کوچک\n"
    u"\n"
    u"به کار بردن: bazarnova [گزینه‌ها]\n"
    u"\n"
    u"  --database-folder <پوشه>   پرونده‌های سال این پوشه را به کار می‌گیرد\n"
    u"  --demo                     با یک سال ساختگی از یک فروشگاه، در پوشه‌ای "
    u"موقت، "
    u"آغاز "
    u"می‌کند\n"
    u"  -h, --help                 همین راهنما را نشان می‌دهد\n"
    u"  -v, --version              نسخهٔ برنامه را نشان می‌دهد\n";

// --help and --version are answered before the program asks for a display, so that they
// work on a console or over ssh. The answer goes to standard output; nothing else runs.
std::optional<int> answerWithoutDisplay(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray option(argv[i]);
        if (option == "--") // what follows is no option
            break;
        if (option == "--version" || option == "-v") {
            std::fputs("Bazarnova " BAZARNOVA_VERSION "\n", stdout);
            return Normal;
        }
        if (option == "--help" || option == "-h" || option == "-?" || option == "--help-all") {
            std::fputs(QString::fromUtf16(kHelpText).toUtf8().constData(), stdout);
            return Normal;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerWithoutDisplay(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Bazarnova"));
    QApplication::setApplicationName(QStringLiteral("Bazarnova"));
    QApplication::setApplicationDisplayName(QStringLiteral("بازارنوا"));
    QApplication::setApplicationVersion(QStringLiteral(BAZARNOVA_VERSION));
    QApplication::setDesktopFileName(kApplicationId);
    QApplication::setWindowIcon(QIcon::fromTheme(kApplicationId));
    // The menus replace one another on the screen; the program ends when the login screen closes.
    QApplication::setQuitOnLastWindowClosed(false);
    applyApplicationLook(app);
    installHelpKey(app);
    loadQtTranslations(app);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Bazarnova: accounting for a small shop"));
    const QCommandLineOption databaseFolder(QStringLiteral("database-folder"),
                                            QStringLiteral("Use the year files of this folder."),
                                            QStringLiteral("folder"));
    options.addOption(databaseFolder);
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start on a made-up year of a shop, in a temporary folder."));
    options.addOption(demo);
    options.process(app);

    MessageBoxes messages;
    QSettings settings;
    const SystemClock clock;
    const QString programFolder = QApplication::applicationDirPath();
    QTemporaryDir demoFolder; // removed when the program ends
    const QString folder = options.isSet(demo) ? demoFolder.path()
                           : options.isSet(databaseFolder)
                               ? QDir(options.value(databaseFolder)).absolutePath()
                               : Session::defaultDatabaseFolder(programFolder, kDataPlacement);
    Session session(programFolder, folder, clock, kDataPlacement);
    QDir().mkpath(session.databaseFolder());
    installProgramLog(QDir(session.databaseFolder()).filePath(QStringLiteral("bazarnova.log")));

    YearDatabase database;
    const MountedDrives drives;
    const YearFiles files(session.databaseFolder());
    const auto ask = [] { return InitialPasswordDialog::ask(); };
    // The made-up year leaves the installer's password for the real first year.
    const FirstPassword initialPassword = options.isSet(demo) ? FirstPassword(ask) : FirstPassword(settings, ask);
    const std::optional<ServerLocation> server = options.isSet(demo) ? std::nullopt : InstallSettings::server(settings);
    const StartupResult started = server
                                      ? openDatabaseOnServer(database, *server, session.currentYear(), initialPassword)
                                      : openDatabase(database, files, session.currentYear(), initialPassword);
    switch (started.status) {
    case StartupStatus::Opened:
        break;
    case StartupStatus::InUse:
        messages.showInfo(StartupTexts::DatabaseInUse);
        return AlreadyRunning;
    case StartupStatus::Cancelled:
        return InstallCancelled;
    case StartupStatus::ServerUnreachable:
        messages.showInfo(
            StartupTexts::ServerUnreachable.arg(serverText(*server, YearSchemas::schemaFor(session.currentYear()))));
        return OpenFailed;
    case StartupStatus::Failed:
        messages.showInfo(openFailedText(started));
        return OpenFailed;
    case StartupStatus::NotAYearFile:
        if (!offerRestoreAtStart(started, session, database, messages, drives))
            return OpenFailed;
        break;
    }

    // A new shop counts its drawer in shifts from the first day.
    if (started.createdNew && !options.isSet(demo))
        ShiftSettings::keepForNewShop(settings);
    if (options.isSet(demo) && started.createdNew && !makeDemoYear(database, session.currentYear(), session.today())) {
        messages.showInfo(StartupTexts::OpenFailed);
        return OpenFailed;
    }

    FileDialogChooser fileChooser;
    ReportPreview reports;
    const Books books(database);
    AppContext context{session,     database, books,
                       messages,    drives,   settings,
                       fileChooser, reports,  InstallSettings::legacyPasswordShift(settings)};
    ContextSheetDestination sheets(context);
    SheetDestination::install(&sheets);
    installSheetImport(&ImportScreen::run);
    LoginScreen login(context);
    // exit(), not quit(): quit() asks every window to close, and the menus refuse.
    QObject::connect(&login, &LoginScreen::finished, &app, [] { QApplication::exit(0); });
    login.show();
    return app.exec();
}
