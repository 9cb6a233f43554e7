#pragma once

class QSettings;

namespace bazarnova {

class Books;
class DriveList;
class FileChooser;
class Messages;
class ReportOutput;
class Session;
class YearDatabase;

// What the screens share while the program runs: handed from the login screen to the
// menus and from the menus to every screen they open.
struct AppContext {
    Session &session;
    YearDatabase &database; // the year file itself: opening, backing up, restoring
    const Books &books;     // its stores and lists
    Messages &messages;
    const DriveList &drives;
    QSettings &settings; // the per-user configuration store
    FileChooser &files;
    ReportOutput &reports; // preview and printing of invoices and reports
    int legacyPasswordShift;
};

} // namespace bazarnova
