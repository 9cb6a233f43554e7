#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace bazarnova {

namespace BackupScreenTexts {
inline const QString Caption = QStringLiteral("پشتيبانگيري و بازيابي اطلاعات");
inline const QString Progress = QStringLiteral("پيشرفت کار:");
} // namespace BackupScreenTexts

class DriveList;
class FocusChain;
class Messages;
class SelectOnlyComboBox;
class Session;
class YearDatabase;

// Saves the year file, compressed, to the root of a chosen drive, or puts such a copy
// back. The database stays closed while the screen is open and opens again when it closes.
class BackupRestoreScreen : public QDialog {
    Q_OBJECT
public:
    // BackupOnly: for a user without the right to restore.
    enum class Choices { BackupAndRestore, RestoreOnly, BackupOnly };

    BackupRestoreScreen(Session &session, YearDatabase &database, Messages &messages, const DriveList &drives,
                        Choices choices = Choices::BackupAndRestore, QWidget *parent = nullptr);

    void done(int result) override;

    // A restore replaced the books (the audit trail then says so in them).
    bool restored() const { return m_restored; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showBackupPath();
    void confirm();
    void setWorking(bool working);
    QString chosenDrive() const;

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
    QPointer<QWidget> m_focusBeforeWork;
};

} // namespace bazarnova
