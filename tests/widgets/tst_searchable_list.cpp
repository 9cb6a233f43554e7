// The list with search boxes that the list screens share: when a box searches, what the
// named columns show, how long lists are filled, and the commands of its context menu.
#include "support/KeyTyping.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/SearchableList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace bazarnova;
using bazarnova::test::typeText;

namespace {

// People numbered 1 to `count`, named by their number, in a database of the test's own.
class People {
public:
    explicit People(int count) : m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName()))
    {
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        m_db.open();
        test::execOrFail(m_db, QStringLiteral("CREATE TABLE People (R INTEGER, Code INTEGER, Name TEXT, Family TEXT)"));
        test::execOrFail(
            m_db, QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                 "INSERT INTO People SELECT 1000 + x, x, 'name ' || x, 'family ' || (x % 7) FROM n")
                      .arg(count));
    }
    ~People()
    {
        const QString name = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // Fields in another order than the list's columns, and one the list does not show.
    QSqlQuery rows(const QString &where = QString(), const QVariantList &values = {}) const
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT R, Family, Name, Code FROM People %1 ORDER BY Code").arg(where));
        for (const QVariant &value : values)
            query.addBindValue(value);
        query.exec();
        return query;
    }
    QSqlQuery byCode(const QString &typed) const
    {
        return rows(QStringLiteral("WHERE CAST(Code AS TEXT) LIKE ?"), {typed + QLatin1Char('%')});
    }
    QSqlQuery byNameAndFamily(const QString &name, const QString &family) const
    {
        return rows(QStringLiteral("WHERE Name LIKE ? AND Family LIKE ?"),
                    {name + QLatin1Char('%'), family + QLatin1Char('%')});
    }

private:
    static QString connectionName()
    {
        static int made = 0;
        return QStringLiteral("people-%1").arg(++made);
    }
    QSqlDatabase m_db;
};

const QList<ListColumn> kColumns{{QStringLiteral("كد"), QStringLiteral("Code"), 60, Qt::AlignLeft},
                                 {QStringLiteral("نام"), QStringLiteral("Name")},
                                 {QStringLiteral("فاميلي"), QStringLiteral("Family")}};

// A screen of a list with a code box, and a name and a family box (the family search
// reads both), counting the searches each box runs.
struct ListScreen {
    explicit ListScreen(int people = 30) : people(people)
    {
        screen.setLayoutDirection(Qt::RightToLeft);
        list = new SearchableList(kColumns, &screen);
        (new QVBoxLayout(&screen))->addWidget(list);
        code = list->addCodeBox(list->addGroup(QStringLiteral("جستجو سريع براساس")), QStringLiteral("كد:"),
                                QStringLiteral("codeSearch"));
        QGroupBox *byName = list->addGroup(QStringLiteral("جستجوي سريع براساس"), 2);
        name = list->addNameBox(byName, QStringLiteral("نام:"), QStringLiteral("nameSearch"));
        family = list->addNameBox(byName, QStringLiteral("فاميلي:"), QStringLiteral("familySearch"));
        list->searchOn(code, [this] {
            ++codeSearches;
            return this->people.byCode(code->text());
        });
        list->searchOn(family,
                       [this] {
                           ++familySearches;
                           return this->people.byNameAndFamily(name->text(), family->text());
                       },
                       {name});
        list->show(this->people.rows());
        screen.resize(640, 400);
    }
    bool showActive()
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        return QTest::qWaitForWindowActive(&screen);
    }
    QStringList codesShown() const
    {
        QStringList codes;
        for (int row = 0; row < list->grid()->model()->rowCount(); ++row)
            codes << list->grid()->model()->index(row, 0).data().toString();
        return codes;
    }

    People people;
    QWidget screen;
    SearchableList *list;
    QLineEdit *code;
    QLineEdit *name;
    QLineEdit *family;
    int codeSearches = 0;
    int familySearches = 0;
};

} // namespace

class SearchableListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void searchesWhenTheTextChanges_data();
    void searchesWhenTheTextChanges();
    void aSearchReadsEveryBoxItNames();
    void emptiedBoxesKeepTheList();
    void namedColumnsShowTheirFields();
    void longListsFillInOneGo();
    void commandsOnTheContextMenu();
    void dateRangeStartsOnTheFirstOfTheMonth();
    void looksRightToLeft();
};

void SearchableListTest::searchesWhenTheTextChanges_data()
{
    // The code box holds "1" and has searched with it; then one action.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("searches");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("a digit typed") << "type 2" << 1 << "12";
    QTest::newRow("a letter the box refuses") << "type x" << 0 << "1";
    QTest::newRow("an arrow key") << "key Left" << 0 << "1";
    QTest::newRow("Shift pressed and released") << "key Shift" << 0 << "1";
    QTest::newRow("Home") << "key Home" << 0 << "1";
    QTest::newRow("Backspace") << "key Backspace" << 1 << "";
    QTest::newRow("pasted digits") << "paste 05" << 1 << "105";
    QTest::newRow("text put in, then any key released") << "set 2" << 1 << "2";
    QTest::newRow("the same text put in again") << "set 1" << 0 << "1";
}

void SearchableListTest::searchesWhenTheTextChanges()
{
    QFETCH(QString, action);
    QFETCH(int, searches);
    QFETCH(QString, textAfter);
    ListScreen screen;
    QVERIFY(screen.showActive());
    screen.code->setFocus();
    typeText(screen.code, QStringLiteral("1"));
    QCOMPARE(screen.codeSearches, 1);
    QCOMPARE(screen.codesShown(), (QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}));
    screen.codeSearches = 0;

    const QString argument = action.section(QLatin1Char(' '), 1);
    if (action.startsWith(QLatin1String("type"))) {
        typeText(screen.code, argument);
    } else if (action.startsWith(QLatin1String("key"))) {
        const QHash<QString, Qt::Key> keys{
            {"Left", Qt::Key_Left}, {"Shift", Qt::Key_Shift}, {"Home", Qt::Key_Home}, {"Backspace", Qt::Key_Backspace}};
        QTest::keyClick(screen.code, keys.value(argument));
    } else if (action.startsWith(QLatin1String("paste"))) {
        QApplication::clipboard()->setText(argument);
        QTest::keyClick(screen.code, Qt::Key_V, Qt::ControlModifier);
    } else if (action.startsWith(QLatin1String("set"))) {
        screen.code->setText(argument);
        QTest::keyRelease(screen.code, Qt::Key_End);
    }
    QCOMPARE(screen.code->text(), textAfter);
    QCOMPARE(screen.codeSearches, searches);
    // Whatever ran, the list is that of the box's text.
    QStringList expected;
    for (int code = 1; code <= 30; ++code)
        if (QString::number(code).startsWith(textAfter))
            expected << QString::number(code);
    QCOMPARE(screen.codesShown(), expected);
}

void SearchableListTest::aSearchReadsEveryBoxItNames()
{
    ListScreen screen;
    QVERIFY(screen.showActive());
    screen.family->setFocus();
    screen.family->setText(QStringLiteral("fam")); // pasted: typed keys give Persian letters here
    QTest::keyRelease(screen.family, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(screen.familySearches, 1);
    // The name box changes and a key that types nothing is released in the family box:
    // the family search reads the name too, so it asks again.
    screen.name->setText(QStringLiteral("name 2"));
    QTest::keyClick(screen.family, Qt::Key_Right);
    QCOMPARE(screen.familySearches, 2);
    QCOMPARE(screen.codesShown(), (QStringList{"2", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}));
    QTest::keyClick(screen.family, Qt::Key_Right);
    QCOMPARE(screen.familySearches, 2);
    // The name box has no search of its own: keys there run nothing.
    typeText(screen.name, QStringLiteral("0"));
    QCOMPARE(screen.familySearches, 2);
    QCOMPARE(screen.codeSearches, 0);
}

void SearchableListTest::emptiedBoxesKeepTheList()
{
    ListScreen screen;
    QVERIFY(screen.showActive());
    screen.code->setFocus();
    typeText(screen.code, QStringLiteral("2"));
    screen.name->setText(QStringLiteral("name"));
    const QStringList found = screen.codesShown();
    screen.list->clearSearches();
    QVERIFY(screen.code->text().isEmpty());
    QVERIFY(screen.name->text().isEmpty());
    QCOMPARE(screen.codesShown(), found);
    // Emptied by the list, the boxes count as searched: a key that changes nothing
    // leaves the list, typing searches again.
    screen.codeSearches = 0;
    QTest::keyClick(screen.code, Qt::Key_Shift);
    QTest::keyClick(screen.family, Qt::Key_Shift);
    QCOMPARE(screen.codeSearches + screen.familySearches, 0);
    typeText(screen.code, QStringLiteral("3"));
    QCOMPARE(screen.codeSearches, 1);
    QCOMPARE(screen.codesShown(), (QStringList{"3", "30"}));
}

void SearchableListTest::namedColumnsShowTheirFields()
{
    ListScreen screen(3);
    QVERIFY(screen.showActive());
    ListGrid *grid = screen.list->grid();
    QAbstractItemModel *model = grid->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("كد"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("فاميلي"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("2"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("name 2"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("family 2"));
    QCOMPARE(Qt::Alignment(model->index(1, 0).data(Qt::TextAlignmentRole).toInt()), Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!model->index(1, 1).data(Qt::TextAlignmentRole).isValid());
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 60);
    // A width the user gave a column stays when the list is filled again.
    grid->horizontalHeader()->resizeSection(1, 150);
    screen.list->show(screen.people.rows());
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 60);
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), 150);
    // The field the list does not show is there for the screen.
    QVERIFY(grid->selectRow(2));
    QCOMPARE(grid->currentRecord().value(QStringLiteral("R")).toInt(), 1003);
    QCOMPARE(grid->currentText(1), QStringLiteral("name 3"));
    screen.list->show(screen.people.byCode(QStringLiteral("9")));
    QCOMPARE(grid->rowCountShown(), 0);
    QVERIFY(grid->currentRecord().isEmpty());
}

void SearchableListTest::longListsFillInOneGo()
{
    ListScreen screen(2000);
    QVERIFY(screen.showActive());
    ListGrid *grid = screen.list->grid();
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);

    // As the list scrolls: the first rows; the last row then reads the rest at once.
    screen.list->show(screen.people.rows());
    QVERIFY(grid->rowCountShown() < 2000);
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->selectLastRow());
    QCOMPARE(grid->rowCountShown(), 2000);
    QCOMPARE(grid->currentIndex().row(), 1999);
    QCOMPARE(grid->currentText(0), QStringLiteral("2000"));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserted.size(), 1);

    // All at once: no insertion after the fill.
    resets.clear();
    inserted.clear();
    screen.list->show(screen.people.rows(), ListGrid::Fetch::All);
    QCOMPARE(grid->rowCountShown(), 2000);
    QVERIFY(!grid->model()->canFetchMore({}));
    QVERIFY(grid->selectLastRow());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserted.size(), 0);

    // A row beyond the first ones: read up to it in one insertion (the list, scrolled
    // to its end, may then read a batch more as it does when scrolled by hand).
    screen.list->show(screen.people.rows());
    const int firstRows = grid->rowCountShown();
    inserted.clear();
    QVERIFY(grid->selectRow(999));
    QCOMPARE(grid->currentText(0), QStringLiteral("1000"));
    QVERIFY(!inserted.isEmpty());
    QCOMPARE(inserted.first().at(1).toInt(), firstRows);
    QCOMPARE(inserted.first().at(2).toInt(), 999);
    QVERIFY(!grid->selectRow(2000));
    QCOMPARE(grid->currentIndex().row(), 999);
}

void SearchableListTest::commandsOnTheContextMenu()
{
    ListScreen screen;
    int added = 0;
    int searched = 0;
    screen.list->addCommands(&screen.screen, {{QStringLiteral("جستجو بر اساس كد"), {Qt::Key_F1}, [&] { ++searched; }},
                                              {QStringLiteral("افزودن"), {Qt::Key_Insert}, [&] { ++added; }}});
    // A box added after the commands has them too.
    JalaliDateEdit *date = screen.list->addDateBox(screen.list->addGroup(QStringLiteral("تاريخ")),
                                                   QStringLiteral("تاريخ:"), QStringLiteral("date"));
    QVERIFY(screen.showActive());
    for (QWidget *widget : QList<QWidget *>{screen.list->grid(), screen.code, screen.name, screen.family, date}) {
        QStringList captions;
        for (const QAction *action : widget->actions())
            captions << action->text() + QLatin1Char(' ') + action->shortcut().toString();
        QCOMPARE(captions, (QStringList{QStringLiteral("جستجو بر اساس كد F1"), QStringLiteral("افزودن Ins")}));
        if (widget == screen.list->grid()) {
            QCOMPARE(widget->contextMenuPolicy(), Qt::ActionsContextMenu);
            continue;
        }
        // A box's menu has its own edit entries first (paste among them), then the commands.
        QStringList shown;
        bool pastes = false;
        QVERIFY(test::withContextMenu(widget, [&](QMenu *menu) {
            shown = test::menuCaptions(menu);
            pastes = test::menuEntry(menu, QCoreApplication::translate("QLineEdit", "&Paste"));
        }));
        QVERIFY(pastes);
        QCOMPARE(shown.mid(shown.size() - 2),
                 (QStringList{QStringLiteral("جستجو بر اساس كد"), QStringLiteral("افزودن")}));
    }
    QTest::keyClick(screen.name, Qt::Key_Insert);
    QTest::keyClick(screen.list->grid(), Qt::Key_F1);
    QCOMPARE(added, 1);
    QCOMPARE(searched, 1);
}

void SearchableListTest::dateRangeStartsOnTheFirstOfTheMonth()
{
    ListScreen screen;
    const SearchableList::DateRange range =
        screen.list->addDateRange(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"), QStringLiteral("ازتاريخ:"),
                                  QStringLiteral("تاتاريخ:"), QStringLiteral("1403/12/30"));
    QCOMPARE(range.from->dateText(), QStringLiteral("1403/12/30"));
    QCOMPARE(range.to->dateText(), QStringLiteral("1403/12/30"));
    QSignalSpy moved(range.from, &QDateEdit::dateChanged);
    range.startOnFirstOfMonth(QStringLiteral("1403/12/30"));
    QCOMPARE(range.from->dateText(), QStringLiteral("1403/12/01"));
    QCOMPARE(range.to->dateText(), QStringLiteral("1403/12/30"));
    QVERIFY(moved.isEmpty()); // the screen lists the range itself
}

void SearchableListTest::looksRightToLeft()
{
    ListScreen screen;
    const SearchableList::DateRange range =
        screen.list->addDateRange(QStringLiteral("نمايش اطلاعات يك محدوده تاريخ"), QStringLiteral("ازتاريخ:"),
                                  QStringLiteral("تاتاريخ:"), QStringLiteral("1405/09/24"));
    QVERIFY(screen.showActive());
    QCOMPARE(range.from->dateText(), QStringLiteral("1405/09/24"));
    QCOMPARE(range.to->objectName(), QStringLiteral("toDate"));
    QVERIFY(screen.screen.grab().save(test::outputPath(QStringLiteral("searchable-list.png"))));
    // Groups run from right to left in the order added; the first column is on the right.
    QVERIFY(screen.code->mapTo(&screen.screen, QPoint()).x() > screen.family->mapTo(&screen.screen, QPoint()).x());
    QVERIFY(screen.family->mapTo(&screen.screen, QPoint()).x() > range.from->mapTo(&screen.screen, QPoint()).x());
    QHeaderView *header = screen.list->grid()->horizontalHeader();
    QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(1));
}

QTEST_MAIN(SearchableListTest)
#include "tst_searchable_list.moc"
