#pragma once

#include "books/Books.h"
#include "data/YearDatabase.h"
#include "kernel/AppContext.h"
#include "kernel/FileChooser.h"
#include "kernel/Session.h"
#include "printing/ReportOutput.h"
#include "support/ScreenFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QQueue>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace bazarnova::test {

// Answers file questions from a queue (cancel when it is empty).
class ScriptedFiles : public FileChooser {
public:
    QString chooseFileToOpen(const QString &, const QString &filter) override
    {
        lastFilter = filter;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString chooseFolder(const QString &, const QString &start) override
    {
        lastStart = start;
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    QString chooseFileToSave(const QString &, const QString &suggestedName, const QString &filter) override
    {
        lastFilter = filter;
        lastSuggested = suggestedName;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    QQueue<QString> answers;
    QQueue<QString> saveAnswers;
    QString lastSuggested;
    QString lastFilter;
    QQueue<QString> folders; // answers to chooseFolder
    QString lastStart;
};

// Keeps the pages a screen sends to the preview or the printer.
class RecordedReports : public ReportOutput {
public:
    void preview(const ReportPages &pages, double zoom) override
    {
        previewed = pages.all();
        previewZoom = zoom;
        ++previews;
    }
    void print(const ReportPages &pages) override
    {
        printed = pages.all();
        ++prints;
    }
    QList<ReportPage> previewed;
    QList<ReportPage> printed;
    double previewZoom = 0;
    int previews = 0;
    int prints = 0;
};

// A running program's world for screen tests: this year's file, made as a new
// installation makes it (account "مدير" with the password "1234"), open exclusively,
// with scripted boxes, drives, files and a configuration store of its own. On the
// server backend the year is a schema of its own on the test cluster instead.
struct AppFixture {
    static inline const QString Admin = QStringLiteral("مدير");
    static inline const QString AdminPassword = QStringLiteral("1234");
    static constexpr int kLegacyShift = 5;

    FixedClock clock{testToday()};
    TempYearFolder folder;
    QTemporaryDir program;
    QTemporaryDir config;
    QSettings settings{config.filePath(QStringLiteral("Bazarnova.conf")), QSettings::IniFormat};
    Session session{program.path(), folder.path(), clock};
    std::unique_ptr<ServerYear> serverYear; // outlives the connection to it
    YearDatabase database;
    Books books{database};
    ScriptedMessages messages;
    FolderDrives drives;
    ScriptedFiles files;
    RecordedReports reports;
    AppContext context{session, database, books, messages, drives, settings, files, reports, kLegacyShift};

    // Today is the screen tests' day unless a test needs another.
    explicit AppFixture(QDate today = testToday());
    explicit AppFixture(Backend backend, QDate today = testToday());
    QSqlDatabase db() const { return database.connection(); }
    void exec(const QString &sql) const { execOrFail(db(), sql); }
};

} // namespace bazarnova::test
