/*
 * Lets the user pick the folder that holds the year files, or shows the server when the database
 * is on one. A choice in the tree is written to the folder label, and the other steps read it back
 * from there, so the label holds the current choice. The register button is enabled only while
 * that folder has a file for the session's current year. Registering saves the folder, hands it to
 * the session and opens the year's file.
 */
#include "data/ui/DatabasePathScreen.h"

#include "data/YearDatabase.h"
#include "data/YearFiles.h"
#include "data/YearSchemas.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "widgets/FocusChain.h"
#include "widgets/Screen.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace bazarnova {

namespace {

// "/data" becomes "/data/"; a path that already ends in a separator, such as the root, stays as it
// is.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// Builds the widgets for both cases; on a server it then hands over to showServer() and leaves the
// remembered folder alone.
DatabasePathScreen::DatabasePathScreen(Session &session, YearDatabase &database, Messages &messages,
                                       QSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_session(session)
    , m_database(database)
    , m_messages(messages)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("databasePathScreen"));
    setWindowTitle(DatabasePathTexts::Caption);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    paintScreenColour(this);
    resize(520, 460);

    auto *layout = new QVBoxLayout(this);
    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed, so the tree cannot show whether a year file is present;
    // the register button does.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setModel(m_model);
    m_tree->setLayoutDirection(Qt::LeftToRight); // paths read left to right
    // Column 0 is the name; the others give size, type and date.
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
    // The arrow keys move through the tree without a click, so eventFilter() catches their
    // release.
    m_tree->installEventFilter(this);
    connect(m_register, &QPushButton::clicked, this, &DatabasePathScreen::registerFolder);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_chain = new FocusChain(this);
    m_chain->setOrder({m_tree, m_register, m_cancel});
    m_chain->setEnterHandler(m_tree, [this] { return enterInTree(); });

    if (m_database.isOnServer()) {
        showServer();
        return;
    }
    // The remembered folder is shown and selected; it is used only once it is registered.
    QString remembered = m_settings.value(DatabasePathTexts::SettingKey).toString();
    // On first use the session's folder is taken and stored, so the setting is filled from then
    // on.
    if (remembered.isEmpty()) {
        remembered = withSeparator(m_session.databaseFolder());
        m_settings.setValue(DatabasePathTexts::SettingKey, remembered);
    }
    // Label and button are set by hand, since selecting an index below raises no click and so does
    // not reach folderChosen().
    m_folder->setText(remembered);
    m_register->setEnabled(QFileInfo::exists(candidateFile(remembered)));
    // A remembered folder that has gone stays readable in the label, but nothing is selected in
    // the tree.
    if (QFileInfo(remembered).isDir()) {
        const QModelIndex index = m_model->index(QDir::cleanPath(remembered));
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    m_tree->setFocus();
}

// Turns the finished folder screen into a notice with a cancel button, so it must run after the
// layout, the label and the focus chain exist.
void DatabasePathScreen::showServer()
{
    m_tree->hide();
    m_register->hide();
    auto *heading = new QLabel(DatabasePathTexts::OnServer, this);
    heading->setObjectName(QStringLiteral("serverHeading"));
    auto *rows = static_cast<QVBoxLayout *>(layout());
    rows->insertWidget(0, heading);
    // With the heading at 0, the hidden tree is at 1 and the label at 2, so the stretch goes to 3
    // and pushes the button row to 4.
    rows->insertStretch(3, 1); // heading, server, then the button below them
    resize(width(), 170);
    m_folder->setText(serverText(m_database.server(), m_database.schema()));
    m_chain->setOrder({m_cancel});
    m_cancel->setFocus();
}

// Acts on the release because the tree has moved its current row by then. The event is passed on,
// so the tree still gets it.
bool DatabasePathScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyRelease)
        folderChosen();
    return QDialog::eventFilter(watched, event);
}

QString DatabasePathScreen::shownFolder() const
{
    return m_folder->text();
}

// Only builds the path; the callers check that the file exists.
QString DatabasePathScreen::candidateFile(const QString &folder) const
{
    return YearFiles(folder).pathFor(m_session.currentYear());
}

QString DatabasePathScreen::chosenFolder() const
{
    return withSeparator(m_folder->text());
}

// Without a current row the folder shown before stays, and so does the state of the button.
void DatabasePathScreen::folderChosen()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    m_folder->setText(withSeparator(m_model->filePath(current)));
    m_register->setEnabled(QFileInfo::exists(candidateFile(chosenFolder())));
}

bool DatabasePathScreen::enterInTree()
{
    // Enter arrives on the press, before the release that would update the label, so the choice is
    // brought up to date first.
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
    // Checked again, since the file may have gone after the button was enabled.
    if (!QFileInfo::exists(candidateFile(folder))) {
        m_messages.showInfo(DatabasePathTexts::NoDatabaseHere);
        return;
    }
    // The setting keeps the closing separator, while the session gets the cleaned path: "/data/"
    // here, "/data" there.
    m_settings.setValue(DatabasePathTexts::SettingKey, folder);
    m_session.setDatabaseFolder(QDir::cleanPath(folder));
    if (!openYearFileShared(m_database, m_session.databaseFolder(), m_session.currentYear())) {
        m_messages.showInfo(YearFileTexts::OpenFailed);
        // A result of its own lets the caller tell a failed opening from a cancel. The setting and
        // the session's folder stay changed.
        done(OpenFailed);
        return;
    }
    accept();
}

} // namespace bazarnova
