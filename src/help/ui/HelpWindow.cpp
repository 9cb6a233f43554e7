/*
 * Shows the help's HTML pages from the program's resources in a dialog, and opens it on Shift+F1.
 * An object name becomes a page name in helpPageFor, through the table of shared pages and with
 * "index" as the fallback; the dialog then loads that page, and the browser's sourceChanged signal
 * keeps m_page and the title in step as links are followed. A search reads each page as plain text
 * and shows the hits as a page of links. The resources must be registered before a page is looked
 * up, so both helpPages and the dialog's constructor see to it.
 */
#include "help/ui/HelpWindow.h"

#include "values/TextSearch.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

// The pages are compiled into this static library; the linker keeps them only when asked.
static void loadHelpPages()
{
    // The static's initialiser runs once, however often the function is called. Q_INIT_RESOURCE
    // cannot be used inside a namespace, so this function has to stay outside bazarnova.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace bazarnova {

namespace {

const QString kRoot = QStringLiteral(":/help/");

// Screens that share a page with another one.
const QHash<QString, QString> kSharedPages{
    {QStringLiteral("homeScreen"), QStringLiteral("mainMenu")},
    {QStringLiteral("goodsListScreen"), QStringLiteral("groupsScreen")},
    {QStringLiteral("goodsEditDialog"), QStringLiteral("groupsScreen")},
    {QStringLiteral("sellersScreen"), QStringLiteral("customersScreen")},
    {QStringLiteral("partyEditDialog"), QStringLiteral("customersScreen")},
    {QStringLiteral("chequeFilter"), QStringLiteral("chequeRegister")},
    {QStringLiteral("chequeStepDialog"), QStringLiteral("chequeRegister")},
    {QStringLiteral("chequeDialog"), QStringLiteral("settlementScreen")},
    {QStringLiteral("cashDialog"), QStringLiteral("settlementScreen")},
    {QStringLiteral("paymentChooser"), QStringLiteral("settlementScreen")},
    {QStringLiteral("expenseDialog"), QStringLiteral("expensesScreen")},
    {QStringLiteral("purchaseListScreen"), QStringLiteral("stockScreen")},
    {QStringLiteral("monthlyChartScreen"), QStringLiteral("charts")},
    {QStringLiteral("yearlyChartScreen"), QStringLiteral("charts")},
    {QStringLiteral("invoiceListFilter"), QStringLiteral("reports")},
    {QStringLiteral("invoiceLinesFilter"), QStringLiteral("reports")},
    {QStringLiteral("invoiceLinesScreen"), QStringLiteral("reports")},
    {QStringLiteral("purchasesStatementFilter"), QStringLiteral("reports")},
    {QStringLiteral("customersStatementFilter"), QStringLiteral("reports")},
    {QStringLiteral("userEditDialog"), QStringLiteral("usersScreen")},
    {QStringLiteral("backupRestoreScreen"), QStringLiteral("backup")},
    {QStringLiteral("databasePathScreen"), QStringLiteral("network")},
};

// Reads the page through a QTextDocument, so a search matches the words a reader sees and not tags
// or attributes. A page that cannot be opened gives an empty text.
QString pageText(const QString &page)
{
    QFile file(kRoot + page + QStringLiteral(".html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

// The first line of the plain text is the title, so a page has to open with its heading to be
// listed well among search results.
QString pageTitle(const QString &page)
{
    return pageText(page).section(QLatin1Char('\n'), 0, 0).trimmed();
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of objects that are not widgets
        // too; the cast below needs the isWidgetType test.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out before comparing, and Shift must be the only other
        // modifier: Ctrl+Shift+F1 passes through.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        // Inside the help itself the key is swallowed, so help windows do not pile up.
        if (qobject_cast<HelpWindow *>(window))
            return true;
        // A message box over a screen: the screen's page.
        QString page = helpPageFor(window->objectName());
        // Climbs the parents while the answer is still the index. A box without a page over
        // chequeDialog ends at that dialog's shared page, settlementScreen.
        for (QWidget *under = window->parentWidget(); page == QLatin1String("index") && under;
             under = under->parentWidget())
            page = helpPageFor(under->window()->objectName());
        HelpWindow help(page, window);
        // Blocks in its own event loop until the help is closed, so the dialog can live on the
        // stack.
        help.exec();
        return true;
    }
};

} // namespace

QStringList helpPages()
{
    loadHelpPages();
    QStringList pages;
    // chopped(5) takes off ".html": "backup.html" becomes "backup".
    for (const QString &file : QDir(kRoot).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages << file.chopped(5);
    return pages;
}

// The name is first exchanged for its shared page, if it has one, and the result is then checked
// against the real files, so a table entry whose page does not exist also leads to the index.
QString helpPageFor(const QString &screenName)
{
    const QString page = kSharedPages.value(screenName, screenName);
    return helpPages().contains(page) ? page : QStringLiteral("index");
}

HelpWindow::HelpWindow(const QString &page, QWidget *parent) : QDialog(parent)
{
    loadHelpPages();
    setUpScreen(this, QStringLiteral("helpWindow"), HelpTexts::Title);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpPage"));
    m_browser->setOpenLinks(true);
    m_browser->setSearchPaths({kRoot});
    // Room from the frame, and headings that leave a laptop's screen at 1.5 scaling for the text.
    // Qt lays a table's columns out left to right even on a right-to-left page, so the pages
    // write a row's cells from the left one (the key) to the right one (what it does).
    m_browser->document()->setDocumentMargin(10);
    // The default style sheet applies only to HTML set after it, so it has to come before
    // setSource.
    m_browser->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: x-large; } h2 { font-size: large; } th { background: #eeeeee; }"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(HelpTexts::Search, this));
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_browser, 1);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(m_search->text()); });
    // Connected before setSource below, so that the first page also sets m_page and the window
    // title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &source) {
        m_page = source.fileName().chopped(5);
        setWindowTitle(HelpTexts::Title + QStringLiteral(" - ") + m_browser->documentTitle());
    });
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(helpPageFor(page))));
    // As large as it was designed, within most of a small screen.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 720, 560);
    // Nine tenths of the free area at most: 768 by 512 gives 691 by 460, while a large screen
    // gives the full 720 by 560.
    resize(std::min(720, area.width() * 9 / 10), std::min(560, area.height() * 9 / 10));
    m_browser->setFocus();
}

QString HelpWindow::currentPage() const
{
    return m_page;
}

// Folds the wanted text and the page text alike before comparing. A blank search leaves the shown
// page as it is.
void HelpWindow::search(const QString &text)
{
    const QString wanted = normalizeForSearch(text.trimmed());
    if (wanted.isEmpty())
        return;
    QStringList links;
    for (const QString &page : helpPages()) {
        if (normalizeForSearch(pageText(page)).contains(wanted, Qt::CaseInsensitive))
            links << QStringLiteral("<li><a href=\"qrc:/help/%1.html\">%2</a></li>")
                         .arg(page, pageTitle(page).toHtmlEscaped());
    }
    // The typed text goes into HTML here and in the title, so it is escaped: a "<" must show as
    // itself.
    const QString heading =
        (links.isEmpty() ? HelpTexts::NothingFound : HelpTexts::Found).arg(text.trimmed().toHtmlEscaped());
    // setHtml loads no source and so does not set m_page through sourceChanged; the name is given
    // by hand.
    m_page = QStringLiteral("search");
    m_browser->setHtml(
        QStringLiteral("<html dir=\"rtl\"><head><title>%1</title></head><body><h2>%2</h2><ul>%3</ul></body></html>")
            .arg(text.trimmed().toHtmlEscaped(), heading, links.join(QString())));
}

// The property on the application makes a second call do nothing, as two filters would both handle
// the key. The filter is a child of the application and is deleted with it.
void installHelpKey(QApplication &app)
{
    static const char *const installed = "bazarnovaHelpKey";
    if (app.property(installed).toBool())
        return;
    app.setProperty(installed, true);
    app.installEventFilter(new HelpKey(&app));
}

} // namespace bazarnova
