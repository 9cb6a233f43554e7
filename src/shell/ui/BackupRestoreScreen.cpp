// The backup and restore screen: the drive list, the work in the background, its messages.
#include "shell/ui/BackupRestoreScreen.h"

#include "data/Drives.h"
#include "data/YearDatabase.h"
#include "kernel/FileChooser.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "shell/Backup.h"
#include "shell/ServerBackup.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FocusChain.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace bazarnova {

// Builds the controls, then closes the database; done() is what opens it again. The order matters
// in places: the drive list is filled before its signal is connected, and the focus chain exists
// before showBackupPath() first runs.
BackupRestoreScreen::BackupRestoreScreen(Session &session, YearDatabase &database, Messages &messages,
                                         const DriveList &drives, Choices choices, QWidget *parent)
    : QDialog(parent), m_session(session), m_database(database), m_messages(messages), m_drives(drives)
{
    setUpScreen(this, QStringLiteral("backupRestoreScreen"), BackupScreenTexts::Caption);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);

    auto *operations = new QHBoxLayout;
    m_backup = new QRadioButton(QStringLiteral("پشتيبانگيري"), frame);
    m_backup->setObjectName(QStringLiteral("backup"));
    m_restore = new QRadioButton(QStringLiteral("بازيابي"), frame);
    m_restore->setObjectName(QStringLiteral("restore"));
    operations->addWidget(m_backup);
    operations->addWidget(m_restore);
    operations->addStretch();
    layout->addLayout(operations);

    auto *location = new QGroupBox(QStringLiteral("مکان فايل پشتيبان"), frame);
    auto *locationLayout = new QVBoxLayout(location);
    m_driveList = new SelectOnlyComboBox(location);
    m_driveList->setObjectName(QStringLiteral("drives"));
    // Each entry carries its root path as data, which chosenDrive() reads back; the caption is for
    // the eye only. The write test also applies when both operations are offered.
    for (const Drive &drive : m_drives.drives()) {
        // A backup cannot go where the user may not write (the root "/" of the system).
        if (choices == Choices::RestoreOnly || QFileInfo(drive.rootPath).isWritable())
            m_driveList->addItem(drive.caption(), drive.rootPath);
    }
    m_otherFolder = screenButton(BackupScreenTexts::OtherFolder, QStringLiteral("otherFolder"), location);
    m_otherFolder->hide(); // until offerFolders()
    m_path = new QLabel(location);
    m_path->setObjectName(QStringLiteral("backupPath"));
    m_path->setLayoutDirection(Qt::LeftToRight);
    auto *choice = new QHBoxLayout;
    choice->addWidget(m_driveList, 1);
    choice->addWidget(m_otherFolder);
    locationLayout->addLayout(choice);
    locationLayout->addWidget(m_path);
    layout->addWidget(location);

    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // How far the backup or the restore has gone: 0 until one starts.
    auto *progressRow = new QHBoxLayout;
    auto *progressLabel = new QLabel(BackupScreenTexts::Progress, frame);
    progressLabel->setBuddy(m_progress);
    progressRow->addWidget(progressLabel);
    progressRow->addWidget(m_progress, 1);
    layout->addLayout(progressRow);

    m_confirm = screenButton(QStringLiteral("تاييد"), QStringLiteral("confirm"), frame);
    m_cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), frame);
    layout->addLayout(centredRow({m_confirm, m_cancel}));
    setMinimumWidth(460);

    // Connected after the list is filled: the first entry added changes the current index, and
    // showBackupPath() would then use m_chain before it is set.
    connect(m_driveList, &QComboBox::currentIndexChanged, this, &BackupRestoreScreen::showBackupPath);
    connect(m_confirm, &QPushButton::clicked, this, &BackupRestoreScreen::confirm);
    connect(m_otherFolder, &QPushButton::clicked, this, &BackupRestoreScreen::chooseOtherFolder);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Enter on either choice goes to the drive list, Enter there to confirm; Ctrl goes back.
    m_chain = new FocusChain(this);
    m_chain->setOrder({m_backup, m_restore, m_driveList, m_confirm, m_cancel});
    m_chain->setNext(m_backup, m_driveList);
    m_chain->setNext(m_restore, m_driveList);
    m_chain->setEnterHandler(m_driveList, [this] {
        showBackupPath();
        m_confirm->setFocus();
        return true;
    });
    m_chain->setPrevious(m_confirm, m_driveList);
    m_chain->setPrevious(m_cancel, m_confirm);
    m_chain->setEnterHandler(m_cancel, [this] {
        reject();
        return true;
    });

    // From here until done() the database is closed, though confirm() still asks it whether it is
    // on a server and which one.
    m_database.closeDatabase();
    // Remembered because setWorking() enables the controls again after the work and must leave
    // this choice disabled for RestoreOnly.
    m_backupAllowed = choices != Choices::RestoreOnly;
    m_restore->setEnabled(choices != Choices::BackupOnly);
    if (!m_backupAllowed) {
        m_backup->setEnabled(false);
        m_restore->setChecked(true);
        m_restore->setFocus();
    } else {
        m_backup->setChecked(true);
        m_backup->setFocus();
    }
    showBackupPath();
}

// Optional, called after construction. Until then both pointers are null, the folder button is
// hidden and confirm() remembers no folder. The settings and the chooser are kept as pointers, so
// they must outlive the screen's use of them.
void BackupRestoreScreen::offerFolders(QSettings &settings, FileChooser &chooser)
{
    m_settings = &settings;
    m_chooser = &chooser;
    m_otherFolder->show();
    // After the removable drives, which come first: the last folder, then the home folder.
    int removable = 0;
    // Counts just the removable drives that made it into the list, as the count is used as a row:
    // with two of them in rows 0 and 1, the last folder goes in at row 2.
    for (const Drive &drive : m_drives.drives())
        if (drive.removable && m_driveList->findData(drive.rootPath) >= 0)
            ++removable;
    const QString last = settings.value(BackupSettings::LastFolder).toString();
    // A folder that has since gone, such as one on an unplugged disk, is not offered.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        addFolder(BackupScreenTexts::LastFolder, last, removable);
    addFolder(BackupScreenTexts::HomeFolder, QDir::homePath());
    // confirm() stores an entry's own data, so the stored text is looked up as it is, be it a
    // drive's root or a folder. If it is not in the list, the current choice stays.
    if (const int remembered = m_driveList->findData(last); !last.isEmpty() && remembered >= 0)
        m_driveList->setCurrentIndex(remembered);
    // Setting the index signals only when it changes, so the path is refreshed here in any case.
    showBackupPath();
}

// Adds a folder unless the list has it already, with or without a closing slash: "/media/usb" is
// skipped when a drive is listed as "/media/usb/". A negative position appends.
void BackupRestoreScreen::addFolder(const QString &caption, const QString &folder, int at)
{
    const QString path = QDir(folder).absolutePath();
    if (m_driveList->findData(path) >= 0 || m_driveList->findData(path + QLatin1Char('/')) >= 0)
        return;
    // The path reads left to right inside the Persian caption (isolated, so "/root" stays so).
    const QString text = QStringLiteral("%1 (\u2066%2\u2069)").arg(caption, QDir::toNativeSeparators(path));
    if (at < 0)
        m_driveList->addItem(text, path);
    else
        m_driveList->insertItem(at, text, path);
}

void BackupRestoreScreen::chooseOtherFolder()
{
    if (!m_chooser)
        return;
    const QString folder = m_chooser->chooseFolder(BackupScreenTexts::ChooseFolder, chosenDrive());
    // An empty answer means no folder was chosen; the list and the choice stay as they are.
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).absolutePath();
    // A folder that is already listed is chosen rather than added twice; the lookup below finds it
    // in both cases.
    if (m_driveList->findData(path) < 0)
        m_driveList->addItem(QDir::toNativeSeparators(path), path);
    m_driveList->setCurrentIndex(m_driveList->findData(path));
    showBackupPath();
    m_confirm->setFocus();
}

QString BackupRestoreScreen::chosenDrive() const
{
    // Empty when the list has no entries; showBackupPath() and confirm() both test for that.
    return m_driveList->currentData().toString();
}

void BackupRestoreScreen::showBackupPath()
{
    m_path->setText(chosenDrive().isEmpty() ? QString() : Backup::backupPath(chosenDrive(), m_session.currentYear()));
    // Ctrl in the drive list goes back to whichever choice is checked.
    m_chain->setPrevious(m_driveList, m_restore->isChecked() ? m_restore : m_backup);
}

// Locks the controls for the length of the work and unlocks them afterwards. m_working is also
// what done(), keyPressEvent() and closeEvent() look at to keep the screen open meanwhile.
void BackupRestoreScreen::setWorking(bool working)
{
    // Disabling the control that has the keyboard sends the focus away; it comes back
    // when the work is done, so that Enter tries again after a failure.
    if (working)
        m_focusBeforeWork = focusWidget();
    m_working = working;
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_restore, m_driveList, m_otherFolder, m_confirm, m_cancel})
        control->setEnabled(!working);
    m_backup->setEnabled(!working && m_backupAllowed);
    // The pointer is a QPointer, so it reads as null if that control was deleted in the meantime.
    if (!working && m_focusBeforeWork)
        m_focusBeforeWork->setFocus();
}

// Asks, runs the backup or the restore in the background, then closes the screen on success. After
// a failure the screen stays open, so another drive can be tried.
void BackupRestoreScreen::confirm()
{
    if (chosenDrive().isEmpty())
        return;
    m_chain->setPrevious(m_driveList, m_restore->isChecked() ? m_restore : m_backup);
    const bool backingUp = m_backup->isChecked();
    if (!m_messages.askYesNo(backingUp ? BackupTexts::AskBackup : BackupTexts::AskRestore))
        return;

    m_database.closeDatabase();
    setWorking(true);
    m_progress->setValue(backingUp ? 0 : 10);
    // Everything the work needs from the widgets and the session is read here, before it starts,
    // so the background function touches neither.
    const QString drive = chosenDrive();
    const int year = m_session.currentYear();
    const QString yearFile = m_session.yearFilePath();
    const DriveList &drives = m_drives;
    const QString workingFolder = m_session.backupWorkingFolder();
    QString doneMessage = backingUp ? BackupTexts::BackupDone : BackupTexts::RestoreDone;
    // In network mode the year passes through a year file in the working folder.
    const std::optional<ServerLocation> server =
        m_database.isOnServer() ? std::optional(m_database.server()) : std::nullopt;
    // The function captures locals by reference, which holds because this call gives back the
    // work's own result and so returns after the work has ended. doneMessage is written inside and
    // read after it.
    const Status result = runInBackground(
        [&](const std::function<void(int)> &progress) {
            if (!backingUp)
                return server ? Backup::restoreServerYear(*server, {yearFile, year, drive}, workingFolder, progress)
                              : Backup::restore({yearFile, year, drive}, progress);
            const Backup::BackupRequest request{yearFile, year, workingFolder, drive,
                                                [&drives](const QString &root) { return drives.bytesAvailable(root); }};
            const Outcome<QString> made = server ? Backup::backUpServerYear(*server, request, workingFolder, progress)
                                                 : Backup::backUp(request, progress);
            if (!made)
                return Status::failure(made);
            // A backup brings its own closing message, which replaces the general one set above; a
            // restore keeps the general one.
            doneMessage = made.value();
            return succeeded();
        },
        m_progress);
    // Must come before accept(): done() ignores every request to close while m_working is set.
    setWorking(false);

    if (!result) {
        m_messages.showInfo(result.error());
        return;
    }
    // Only a place that worked is remembered, and only if offerFolders() supplied the settings.
    if (m_settings)
        m_settings->setValue(BackupSettings::LastFolder, drive);
    // Set before accept(), so that the caller can ask restored() once the screen has closed.
    m_restored = m_restored || !backingUp;
    m_messages.showInfo(doneMessage);
    accept();
}

// accept(), reject() and closing the window all end here, which makes it the one place to open the
// database again. While work is running the request is dropped, since opening the year then would
// get in the way of the copy.
void BackupRestoreScreen::done(int result)
{
    if (m_working)
        return;
    QDialog::done(result);
    m_database.upgradeSchema(); // the database opens again however the screen closes
}

void BackupRestoreScreen::keyPressEvent(QKeyEvent *event)
{
    // During work Escape falls through to QDialog, whose reject() ends in done() and is dropped
    // there.
    if (event->key() == Qt::Key_Escape && !m_working) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackupRestoreScreen::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open. Otherwise QDialog turns the close into reject(),
    // and so into done().
    if (m_working)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace bazarnova
