#pragma once

#include "data/YearTransfer.h"
#include "values/Outcome.h"

#include <QDialog>

#include <functional>

class QFileSystemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QSettings;
class QTreeView;

namespace bazarnova {

class FocusChain;
class Messages;
class Session;
class YearDatabase;

namespace DatabasePathTexts {
inline const QString Caption = QStringLiteral("مسير بانک اطلاعاتي برنامه");
inline const QString NoDatabaseHere = QStringLiteral("در اين مسير بانک اطلاعاتي برنامه وجود ندارد");
// Network mode: the books are on a server, named in the configuration file.
inline const QString OnServer = QStringLiteral("بانک اطلاعاتي روي سرور شبکه است:");
// Network mode: a year file of a folder moved onto the server, or the server's year into a folder.
inline const QString TransferFolder = QStringLiteral("پوشه فايل سال:");
inline const QString ToServer = QStringLiteral("انتقال فايل اين پوشه به سرور");
inline const QString ToFolder = QStringLiteral("انتقال سال سرور به اين پوشه");
// Where the chosen folder is remembered in the per-user configuration store.
inline const QString SettingKey = QStringLiteral("Path_DB");
} // namespace DatabasePathTexts

// Points the program at another folder that holds this year's file. The folder the
// user registers is remembered as Path_DB and its year file opened shared. In network
// mode it shows the server and the year's schema instead (the server is changed in the
// configuration file), and moves this year between a folder's year file and the server,
// replacing what the other side holds only when the user says so.
class DatabasePathScreen : public QDialog {
    Q_OBJECT
public:
    // Registered: the connection now uses the chosen folder. OpenFailed: its year file
    // would not open, and the program has no database any more.
    enum Result { Cancelled = QDialog::Rejected, Registered = QDialog::Accepted, OpenFailed = 2 };

    DatabasePathScreen(Session &session, YearDatabase &database, Messages &messages, QSettings &settings,
                       QWidget *parent = nullptr);

    QString shownFolder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showServer();
    void moveToServer();
    void moveToFolder();
    void transfer(const QString &replaceQuestion, bool targetHoldsYear,
                  const std::function<Status(YearTransfer::Replace, const std::function<void(int)> &)> &move);
    void folderChosen();
    void selectInTree(const QString &folder);
    void keepCurrentInView();
    bool enterInTree();
    void registerFolder();
    QString candidateFile(const QString &folder) const;
    QString chosenFolder() const;

    Session &m_session;
    YearDatabase &m_database;
    Messages &m_messages;
    QSettings &m_settings;
    QFileSystemModel *m_model;
    QTreeView *m_tree;
    bool m_followCurrent = true; // until the user works in the tree
    QLabel *m_folder;
    QLabel *m_transferFolder = nullptr;
    QPushButton *m_toServer = nullptr;
    QPushButton *m_toFolder = nullptr;
    QProgressBar *m_progress = nullptr;
    QString m_chosenFolder;
    bool m_working = false;
    QPushButton *m_register;
    QPushButton *m_cancel;
    FocusChain *m_chain;
};

} // namespace bazarnova
