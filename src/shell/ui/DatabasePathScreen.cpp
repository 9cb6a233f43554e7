// The database-path screen: another year folder, or moving the year to and from the server.
#include "shell/ui/DatabasePathScreen.h"

#include "books/OpeningBalanceRows.h"
#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FocusChain.h"
#include "widgets/Screen.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// Gives folders one form: "/data" and "/data/" both become "/data/", and the root "/" stays as it
// is.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// Builds the folder tree and the path panel, then takes one of two forms: with a year file, a
// folder is chosen and registered; on a server, showServer() rearranges the same widgets for
// moving the year.
DatabasePathScreen::DatabasePathScreen(Session &session, YearDatabase &database, Messages &messages,
                                       QSettings &settings, QWidget *parent)
    : QDialog(parent), m_session(session), m_database(database), m_messages(messages), m_settings(settings)
{
    setUpScreen(this, QStringLiteral("databasePathScreen"), DatabasePathTexts::Caption);
    resize(520, 460);

    auto *layout = new QVBoxLayout(this);
    m_model = new QFileSystemModel(this);
    // Only folders are listed, so the tree itself does not show whether a year file is there; the
    // register button's state does.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model reads no folders until it is given a root path.
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setModel(m_model);
    m_tree->setLayoutDirection(Qt::LeftToRight); // paths read left to right
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    layout->addWidget(m_tree, 1);

    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setFrameShape(QFrame::Panel);
    m_folder->setFrameShadow(QFrame::Sunken);
    m_folder->setLayoutDirection(Qt::LeftToRight);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_folder);

    m_register = screenButton(QStringLiteral("ثبت"), QStringLiteral("register"), this);
    m_cancel = screenButton(QStringLiteral("انصراف"), QStringLiteral("cancel"), this);
    layout->addLayout(centredRow({m_register, m_cancel}));

    // The panel follows what the user does in the tree (a click, a double-click, a key
    // released), not the tree's own choice of a current row when it takes the focus.
    connect(m_tree, &QTreeView::clicked, this, &DatabasePathScreen::folderChosen);
    connect(m_tree, &QTreeView::doubleClicked, this, &DatabasePathScreen::folderChosen);
    // Both are watched because keys arrive at the tree, while mouse presses and the wheel arrive
    // at its viewport.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &DatabasePathScreen::keepCurrentInView);
    connect(m_model, &QFileSystemModel::layoutChanged, this, &DatabasePathScreen::keepCurrentInView);
    connect(m_register, &QPushButton::clicked, this, &DatabasePathScreen::registerFolder);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_chain = new FocusChain(this);
    m_chain->setOrder({m_tree, m_register, m_cancel});
    m_chain->setEnterHandler(m_tree, [this] { return enterInTree(); });

    // Returns before the remembered folder is read, so network mode neither uses nor changes that
    // setting here.
    if (m_database.isOnServer()) {
        showServer();
        return;
    }
    // The remembered folder is shown and selected; it is used only once it is registered.
    QString remembered = m_settings.value(DatabasePathTexts::SettingKey).toString();
    // With nothing remembered yet, the folder in use is stored at once and shown.
    if (remembered.isEmpty()) {
        remembered = withSeparator(m_session.databaseFolder());
        m_settings.setValue(DatabasePathTexts::SettingKey, remembered);
    }
    m_folder->setText(remembered);
    m_chosenFolder = withSeparator(remembered);
    // Registering is possible only while the folder holds a file for the current year;
    // folderChosen() repeats this test at each choice.
    m_register->setEnabled(QFileInfo::exists(candidateFile(remembered)));
    // A remembered folder that no longer exists is still shown as text, but the tree has nothing
    // to select.
    if (QFileInfo(remembered).isDir())
        selectInTree(remembered);
    m_tree->setFocus();
}

// Called at the end of the constructor, once the tree, the panel, the buttons and the chain exist.
// Setting m_transferFolder here is also what makes folderChosen() write to that label and leave
// the server's text alone.
void DatabasePathScreen::showServer()
{
    m_register->hide();
    // The cast holds because the constructor gave this dialog a QVBoxLayout.
    auto *rows = static_cast<QVBoxLayout *>(layout());
    // The server first; below it the folder a year file moves from or to.
    auto *heading = new QLabel(DatabasePathTexts::OnServer, this);
    heading->setObjectName(QStringLiteral("serverHeading"));
    // The row numbers below depend on this order. Without the panel the rows are tree and buttons;
    // heading, panel and caption go in at 0, 1 and 2, which puts the tree at 3, so the transfer
    // folder is 4, the progress bar 5 and the two move buttons 6, above the cancel row.
    rows->removeWidget(m_folder);
    rows->insertWidget(0, heading);
    rows->insertWidget(1, m_folder);
    m_folder->setText(serverText(m_database.server(), m_database.schema()));
    rows->insertWidget(2, new QLabel(DatabasePathTexts::TransferFolder, this));
    m_transferFolder = new QLabel(this);
    m_transferFolder->setObjectName(QStringLiteral("transferFolder"));
    m_transferFolder->setFrameShape(QFrame::Panel);
    m_transferFolder->setFrameShadow(QFrame::Sunken);
    m_transferFolder->setLayoutDirection(Qt::LeftToRight);
    rows->insertWidget(4, m_transferFolder);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide(); // until a move starts
    rows->insertWidget(5, m_progress);
    m_toServer = screenButton(DatabasePathTexts::ToServer, QStringLiteral("toServer"), this);
    m_toFolder = screenButton(DatabasePathTexts::ToFolder, QStringLiteral("toFolder"), this);
    rows->insertLayout(6, centredRow({m_toServer, m_toFolder}));
    connect(m_toServer, &QPushButton::clicked, this, &DatabasePathScreen::moveToServer);
    connect(m_toFolder, &QPushButton::clicked, this, &DatabasePathScreen::moveToFolder);
    // Replaces the constructor's order, since the register button is hidden now.
    m_chain->setOrder({m_tree, m_toServer, m_toFolder, m_cancel});
    // Unlike enterInTree(), this does not ask for a year file in the folder: an empty folder is a
    // valid target for a move from the server.
    m_chain->setEnterHandler(m_tree, [this] {
        folderChosen();
        m_toServer->setFocus();
        return true;
    });
    m_chosenFolder = withSeparator(m_session.databaseFolder());
    m_transferFolder->setText(m_chosenFolder);
    selectInTree(m_chosenFolder);
    m_tree->setFocus();
}

void DatabasePathScreen::selectInTree(const QString &folder)
{
    // cleanPath drops the closing slash that withSeparator() added.
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void DatabasePathScreen::keepCurrentInView()
{
    // The model reads folders in the background and sorts each one once it is read,
    // which moves the chosen folder out of view while its parents are still coming.
    // Once the user works in the tree, the view is theirs.
    if (m_followCurrent)
        m_tree->scrollTo(m_tree->currentIndex());
}

// Copies the chosen folder's file for the current year to the server; without such a file there is
// nothing to move, and the user is told so.
void DatabasePathScreen::moveToServer()
{
    const int year = m_session.currentYear();
    const QString file = candidateFile(m_chosenFolder);
    if (!QFileInfo::exists(file)) {
        m_messages.showInfo(YearTransferTexts::NoYearFile.arg(year));
        return;
    }
    const ServerLocation server = m_database.server();
    // Whether the server already has the year is found out before transfer() closes the database,
    // and decides if the user is asked. The function captures local copies only, so it uses no
    // member of the screen in the background.
    transfer(YearTransferTexts::ServerHoldsYear.arg(year), YearSchemas(server).exists(YearSchemas::schemaFor(year)),
             [=](YearTransfer::Replace replace, const std::function<void(int)> &progress) {
                 return YearTransfer::fileToServer(file, server, year, replace, progress);
             });
}

// The mirror of moveToServer(): here the file is the target, so its existence leads to a question
// and not to a refusal.
void DatabasePathScreen::moveToFolder()
{
    const int year = m_session.currentYear();
    const QString file = candidateFile(m_chosenFolder);
    const ServerLocation server = m_database.server();
    transfer(YearTransferTexts::FolderHoldsYear.arg(year), QFileInfo::exists(file),
             [=](YearTransfer::Replace replace, const std::function<void(int)> &progress) {
                 return YearTransfer::serverToFile(server, year, file, replace, progress);
             });
}

// The part both moves share: ask if the target is taken, close the database, run the move in the
// background, open the database again and report.
void DatabasePathScreen::transfer(
    const QString &holdsYear, bool targetHoldsYear,
    const std::function<Status(YearTransfer::Replace, const std::function<void(int)> &)> &move)
{
    if (targetHoldsYear && !m_messages.askYesNo(holdsYear + QLatin1Char('\n') + YearTransferTexts::AskReplace))
        return;
    // Yes is passed only after the user has agreed to the replacement.
    const YearTransfer::Replace replace = targetHoldsYear ? YearTransfer::Replace::Yes : YearTransfer::Replace::No;
    // The program's own connection lets go of the year while it is replaced.
    m_database.closeDatabase();
    // From here until it is cleared, done() and Escape have no effect, so the screen cannot go
    // away under the running move.
    m_working = true;
    for (QWidget *control : std::initializer_list<QWidget *>{m_tree, m_toServer, m_toFolder, m_cancel})
        control->setEnabled(false);
    m_progress->setValue(0);
    m_progress->show();
    // move is used by reference, which holds because the call returns the move's own result, after
    // it has ended.
    const Status moved =
        runInBackground([&](const std::function<void(int)> &progress) { return move(replace, progress); }, m_progress);
    for (QWidget *control : std::initializer_list<QWidget *>{m_tree, m_toServer, m_toFolder, m_cancel})
        control->setEnabled(true);
    m_working = false;
    // Opened again after a failure too, and before the message, so the program has its year back
    // while the user reads.
    m_database.upgradeSchema();
    m_messages.showInfo(moved ? YearTransferTexts::Moved : moved.error());
    // The button that started the move lost the keyboard when it was disabled; the focus goes to
    // the way out.
    m_cancel->setFocus();
}

// accept(), reject() and closing the window all come through here, so this one test keeps the
// screen open during a move.
void DatabasePathScreen::done(int result)
{
    if (!m_working)
        QDialog::done(result);
}

void DatabasePathScreen::keyPressEvent(QKeyEvent *event)
{
    if (m_working && event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool DatabasePathScreen::eventFilter(QObject *watched, QEvent *event)
{
    // On release, not on press: by then the tree has handled the key and its current row is the
    // new one.
    if (watched == m_tree && event->type() == QEvent::KeyRelease)
        folderChosen();
    const QEvent::Type type = event->type();
    // The first key, click or wheel turn ends the automatic scrolling for good; nothing here turns
    // it on again. The event itself is passed on, so the tree still acts on it.
    if ((watched == m_tree || watched == m_tree->viewport())
        && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel))
        m_followCurrent = false;
    return QDialog::eventFilter(watched, event);
}

QString DatabasePathScreen::shownFolder() const
{
    return m_folder->text();
}

// Only builds the path of the current year's file in that folder; callers test whether it exists.
QString DatabasePathScreen::candidateFile(const QString &folder) const
{
    return YearFiles(folder).pathFor(m_session.currentYear());
}

QString DatabasePathScreen::chosenFolder() const
{
    return m_chosenFolder;
}

// Takes the tree's current row as the choice and brings the label, m_chosenFolder and the register
// button into line with it. With no current row the earlier choice stays.
void DatabasePathScreen::folderChosen()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    // The model gives "/data/years" without a closing slash; it is stored as "/data/years/".
    m_chosenFolder = withSeparator(m_model->filePath(current));
    (m_transferFolder ? m_transferFolder : m_folder)->setText(m_chosenFolder);
    m_register->setEnabled(QFileInfo::exists(candidateFile(chosenFolder())));
}

// Takes over the current row first, so Enter works on the folder the user sees marked; the focus
// moves on only if the year's file is there.
bool DatabasePathScreen::enterInTree()
{
    folderChosen();
    if (QFileInfo::exists(candidateFile(chosenFolder())))
        m_register->setFocus();
    else
        m_messages.showInfo(DatabasePathTexts::NoDatabaseHere);
    return true;
}

void DatabasePathScreen::registerFolder()
{
    const QString folder = chosenFolder();
    // Tested again because the file may have gone since the button was enabled.
    if (!QFileInfo::exists(candidateFile(folder))) {
        m_messages.showInfo(DatabasePathTexts::NoDatabaseHere);
        return;
    }
    m_settings.setValue(DatabasePathTexts::SettingKey, folder);
    // Must come before the opening below, which takes its folder from the session. The setting
    // keeps the closing slash, the session gets the path without it.
    m_session.setDatabaseFolder(QDir::cleanPath(folder));
    if (!openYearFileShared(m_database, m_session.databaseFolder(), m_session.currentYear(), yearEndSteps())) {
        m_messages.showInfo(YearFileTexts::OpenFailed);
        // Closes the screen with a result code of its own, so the caller can tell a failed opening
        // from an accepted folder.
        done(OpenFailed);
        return;
    }
    accept();
}

} // namespace bazarnova
