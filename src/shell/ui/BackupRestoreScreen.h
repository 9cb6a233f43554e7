#pragma once

#include <QDialog>
#include <QPointer>

class QSettings;

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace bazarnova {

namespace BackupScreenTexts {
inline const QString Caption = QStringLiteral("پشتيبانگيري و بازيابي اطلاعات");
inline const QString Progress = QStringLiteral("پيشرفت کار:");
// Any folder the user can write, besides the drives.
inline const QString OtherFolder = QStringLiteral("پوشه دیگر…");
inline const QString ChooseFolder = QStringLiteral("پوشه‌ای برای فایل پشتیبان");
inline const QString HomeFolder = QStringLiteral("پوشه خانه");
inline const QString LastFolder = QStringLiteral("آخرین پوشه");
} // namespace BackupScreenTexts

// Where the last backup or restore went, in the per-user configuration store.
namespace BackupSettings {
inline const QString LastFolder = QStringLiteral("backup/lastFolder");
} // namespace BackupSettings

class DriveList;
class FileChooser;
class FocusChain;
class Messages;
class SelectOnlyComboBox;
class Session;
class YearDatabase;

// Saves the year file, compressed, to the root of a chosen drive or to a chosen folder,
// or puts such a copy back. Drives the user cannot write to are not offered for a backup. The database stays closed
// while the screen is open and opens again when it closes.
class BackupRestoreScreen : public QDialog {
    Q_OBJECT
public:
    // BackupOnly: for a user without the right to restore.
    enum class Choices { BackupAndRestore, RestoreOnly, BackupOnly };

    BackupRestoreScreen(Session &session, YearDatabase &database, Messages &messages, const DriveList &drives,
                        Choices choices = Choices::BackupAndRestore, QWidget *parent = nullptr);

    // Offers any folder besides the drives: the one of the last backup or restore (chosen
    // first when there is one), the home folder, and a button that asks for another one.
    void offerFolders(QSettings &settings, FileChooser &chooser);
    // Whether a backup was restored while the screen was open (the books are others now).
    bool restored() const { return m_restored; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showBackupPath();
    void confirm();
    void setWorking(bool working);
    QString chosenDrive() const;
    void addFolder(const QString &caption, const QString &folder, int at = -1);
    void chooseOtherFolder();

    Session &m_session;
    YearDatabase &m_database;
    Messages &m_messages;
    const DriveList &m_drives;
    QRadioButton *m_backup;
    QRadioButton *m_restore;
    SelectOnlyComboBox *m_driveList;
    QLabel *m_path;
    QProgressBar *m_progress;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    FocusChain *m_chain;
    bool m_backupAllowed = true;
    bool m_working = false;
    bool m_restored = false;
    QSettings *m_settings = nullptr;
    FileChooser *m_chooser = nullptr;
    QPushButton *m_otherFolder;
    QPointer<QWidget> m_focusBeforeWork;
};

} // namespace bazarnova
