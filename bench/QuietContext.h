// The program's context for benchmarks that open real screens: nothing asked, shown or printed.
#pragma once

#include "books/Books.h"
#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "kernel/AppContext.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"

#include <QCalendar>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace bazarnova::bench {

struct SilentMessages : Messages {
    bool askYesNo(const QString &, Variant) override { return false; }
    void showInfo(const QString &) override {}
};
struct NoDrives : DriveList {
    QList<Drive> drives() const override { return {}; }
    qint64 bytesAvailable(const QString &) const override { return 0; }
};
struct NoFiles : FileChooser {
    QString chooseFileToOpen(const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};
struct NoReports : ReportOutput {
    void preview(const ReportPages &, double) override {}
    void print(const ReportPages &) override {}
};

// A year file opened for screens, on Azar 30th of 1405, with its own program and
// configuration folders. Made once and never destroyed (its screens would outlive the
// application).
struct QuietContext {
    QTemporaryDir program;
    QTemporaryDir config;
    FixedClock clock{QDate(1405, 9, 30, QCalendar(QCalendar::System::Jalali))};
    std::unique_ptr<Session> session;
    YearDatabase database;
    Books books{database};
    SilentMessages messages;
    NoDrives drives;
    QSettings settings{config.filePath(QStringLiteral("Bazarnova.conf")), QSettings::IniFormat};
    NoFiles files;
    NoReports reports;
    std::unique_ptr<AppContext> context;

    QuietContext(const QString &connectionName, const QString &yearFile) : database(connectionName)
    {
        session = std::make_unique<Session>(program.path(), QFileInfo(yearFile).absolutePath(), clock);
        if (database.open(yearFile) != YearDatabase::OpenStatus::Opened)
            throw std::runtime_error("year file did not open");
        context.reset(new AppContext{*session, database, books, messages, drives, settings, files, reports, 5});
    }
};

} // namespace bazarnova::bench
