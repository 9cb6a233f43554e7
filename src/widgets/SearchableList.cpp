/*
 * Holds a list under its search boxes and runs a box's search when the texts it reads have
 * changed. The add functions put boxes into groups and remember them twice: for the context menu
 * and, for code and name boxes, for emptying. A registered box reports its edits and key releases
 * to searchIfChanged(), which compares the texts now with those of the last run and, if they
 * differ, lets the stored function refill the grid. Boxes and commands may be added in either
 * order.
 */
#include "widgets/SearchableList.h"

#include "widgets/JalaliDateEdit.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/ListExport.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace bazarnova {

SearchableList::SearchableList(const QList<ListColumn> &columns, QWidget *parent)
    : QWidget(parent), m_grid(new ListGrid(columns, this)), m_groups(new QHBoxLayout)
{
    m_grid->setObjectName(QStringLiteral("grid"));
    // The list joins the menu targets first; addBox() adds the boxes behind it.
    m_menuOn << m_grid;
    // The list's export key works from the boxes above it too.
    m_grid->exportKeyWorksIn(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_groups);
    layout->addWidget(m_grid, 1);
}

QGroupBox *SearchableList::addGroup(const QString &caption, int stretch)
{
    auto *group = new QGroupBox(caption, this);
    new QHBoxLayout(group);
    m_groups->addWidget(group, stretch);
    return group;
}

QGroupBox *SearchableList::addGroupBelow(const QString &caption, int stretch)
{
    // The second row is made on first use, so a screen without it gets no empty layout. Index 1
    // lies between the first row (0) and the list, which moves to 2.
    if (!m_groupsBelow) {
        m_groupsBelow = new QHBoxLayout;
        static_cast<QVBoxLayout *>(layout())->insertLayout(1, m_groupsBelow);
    }
    auto *group = new QGroupBox(caption, this);
    new QHBoxLayout(group);
    m_groupsBelow->addWidget(group, stretch);
    return group;
}

void SearchableList::addField(QGroupBox *group, const QString &label, QWidget *field)
{
    auto *form = new QFormLayout;
    form->addRow(label, field);
    static_cast<QHBoxLayout *>(group->layout())->addLayout(form);
}

void SearchableList::addBox(QGroupBox *group, const QString &label, QWidget *box)
{
    addField(group, label, box);
    m_menuOn << box;
    // Commands given before this box existed are added to it now; those given later reach it
    // through m_menuOn.
    if (!m_commands.isEmpty())
        addCommandsTo(box, m_commands);
}

NumericEdit *SearchableList::addCodeBox(QGroupBox *group, const QString &label, const QString &objectName,
                                        NumericEdit::Kind kind)
{
    auto *box = new NumericEdit(kind, this);
    box->setObjectName(objectName);
    addBox(group, label, box);
    // Membership here decides what clearSearches() empties. Date boxes are not entered, so a range
    // keeps its days when the searches are cleared.
    m_textBoxes << box;
    return box;
}

QLineEdit *SearchableList::addNameBox(QGroupBox *group, const QString &label, const QString &objectName)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    KeyboardLayout::switchOnEntry(box, InputLanguage::Farsi);
    addBox(group, label, box);
    m_textBoxes << box;
    return box;
}

JalaliDateEdit *SearchableList::addDateBox(QGroupBox *group, const QString &label, const QString &objectName)
{
    auto *box = new JalaliDateEdit(this);
    box->setObjectName(objectName);
    addBox(group, label, box);
    return box;
}

SearchableList::DateRange SearchableList::addDateRange(const QString &caption, const QString &fromLabel,
                                                       const QString &toLabel, const QString &today, int stretch)
{
    QGroupBox *group = addGroup(caption, stretch);
    DateRange range{addDateBox(group, fromLabel, QStringLiteral("fromDate")),
                    addDateBox(group, toLabel, QStringLiteral("toDate"))};
    range.from->setDateText(today);
    range.to->setDateText(today);
    // The lambda keeps the two box pointers and reads the dates when it is called, so the period
    // follows what the user has set since, not today.
    m_grid->setPeriod([range] { return ListExportTexts::Period.arg(range.from->dateText(), range.to->dateText()); });
    return range;
}

void SearchableList::DateRange::startOnFirstOfMonth(const QString &today) const
{
    // With the signals of the box blocked, moving the date starts nothing that listens to it. The
    // first 8 characters are kept: "1405/09/20" gives "1405/09/" and then "1405/09/01".
    const QSignalBlocker quiet(from);
    from->setDateText(today.left(8) + QStringLiteral("01")); // yyyy/mm/01
}

QStringList SearchableList::textsOf(const QList<QLineEdit *> &boxes)
{
    QStringList texts;
    for (const QLineEdit *box : boxes)
        texts << box->text();
    return texts;
}

void SearchableList::addSearch(QLineEdit *box, const QList<QLineEdit *> &alsoReads, std::function<void()> run)
{
    const QList<QLineEdit *> reads = QList<QLineEdit *>{box} + alsoReads;
    // The present texts count as already searched, so a first key that changes nothing runs
    // nothing. Registering the same box again replaces its earlier search.
    m_searches.insert(box, Search{reads, std::move(run), textsOf(reads)});
    box->installEventFilter(this);
    // textEdited covers edits without a key, such as a paste with the mouse. The key release
    // covers a change in one of the other boxes read, noticed at the next key here. When both come
    // for one letter, the second finds equal texts and stops.
    connect(box, &QLineEdit::textEdited, this, [this, box] { searchIfChanged(box); });
}

void SearchableList::searchOn(QLineEdit *box, std::function<QSqlQuery()> rows, const QList<QLineEdit *> &alsoReads)
{
    addSearch(box, alsoReads, [this, rows = std::move(rows)] { m_grid->show(rows()); });
}

void SearchableList::searchTextsOn(QLineEdit *box, std::function<QStringList()> texts,
                                   const QList<QLineEdit *> &alsoReads)
{
    addSearch(box, alsoReads, [this, texts = std::move(texts)] { m_grid->showTexts(texts()); });
}

void SearchableList::searchIfChanged(const QObject *box)
{
    const auto search = m_searches.find(box);
    if (search == m_searches.end())
        return;
    QStringList texts = textsOf(search->reads);
    if (texts == search->lastTexts)
        return;
    // The texts are recorded before the run, so a call that comes back here during it with the
    // same texts ends at the comparison.
    search->lastTexts = std::move(texts);
    search->run();
}

bool SearchableList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        searchIfChanged(watched);
    return QWidget::eventFilter(watched, event);
}

void SearchableList::show(QSqlQuery &&rows, ListGrid::Fetch fetch)
{
    m_grid->show(std::move(rows), fetch);
}

std::function<void()> SearchableList::searchAnewIn(QWidget *box)
{
    return [this, box] {
        clearSearches();
        box->setFocus();
    };
}

void SearchableList::clearSearches()
{
    // clear() emits no textEdited, so emptying starts no search. The texts are then recorded again
    // for all searches; otherwise the next arrow key would see a difference and search with empty
    // boxes.
    for (QLineEdit *box : std::as_const(m_textBoxes))
        box->clear();
    for (Search &search : m_searches)
        search.lastTexts = textsOf(search.reads);
}

void SearchableList::addCommands(QWidget *screen, const QList<ScreenCommand> &commands)
{
    // The actions are kept for the boxes that addBox() adds afterwards.
    m_commands << addScreenCommands(screen, m_menuOn, commands);
}

} // namespace bazarnova
