// The changes and deletions screen: the trail filtered, shown before and after, printed and checked.
#include "audit/AuditTrail.h"
#include "audit/ChangesReport.h"
#include "audit/ui/ChangesScreen.h"
#include "support/PrintedPages.h"
#include "support/SaleScene.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A sale stored, changed and deleted, and an expense, each in the trail.
struct ChangesScene : SaleScene {
    ChangesScene()
    {
        // Attached before the sale is stored, so the storing, the change and the deletion each get
        // an entry: three in all.
        attached = attachTo(db(), &journal);
        const qint64 code =
            storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1", "10,000"}});
        LoadedInvoice loaded = store.load(InvoiceKind::Sale, code, 0).value();
        // The count goes from 2 to 3, which is what the screen and the print must show as before
        // and after. The line's total is computed again so that it fits the new count.
        loaded.grid.row(0).count = Quantity::fromWhole(3);
        loaded.grid.computeLineTotal(0);
        store.storeChange(loaded.header, loaded.grid, loaded);
        // Loaded anew, because the invoice in the books is no longer the one loaded before the
        // change.
        store.deleteLoaded(store.load(InvoiceKind::Sale, code, 0).value());
    }
    // 15 December 2026 at 9:30, which is 1405/09/24 09:30:00 in the message checked at the end.
    AuditJournal journal{session, [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); }};
    std::unique_ptr<AttachedJournal> attached;
};

int rowsShown(const ChangesScreen &screen)
{
    // The widgets are found by their object names. Renaming one in the screen makes findChild
    // return null, and the test crashes instead of failing.
    return screen.findChild<QTableWidget *>("changes")->rowCount();
}

} // namespace

class ChangesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void filtersNarrowTheList();
    void printsBeforeAndAfter();
    void checkSaysWhetherTheChainIsWhole();
};

void ChangesScreenTest::filtersNarrowTheList()
{
    ChangesScene scene;
    ChangesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    screen.grab().save(outputPath("changes-screen.png"));
    QCOMPARE(rowsShown(screen), 3);
    auto *table = screen.findChild<QTableWidget *>("changes");
    // Rows come oldest first, so row 1 is the change. Column 3 names the kind of change, 5 holds
    // the text before it and 6 the text after.
    QCOMPARE(table->item(1, 3)->text(), AuditTexts::nameOf(Change::InvoiceChanged));
    QVERIFY(table->item(1, 5)->text().contains("دفتر · 2"));
    QVERIFY(table->item(1, 6)->text().contains("دفتر · 3"));
    auto *change = screen.findChild<QComboBox *>("change");
    // The filter's items carry the number of the change as their data, so the choice does not
    // depend on their order or wording.
    change->setCurrentIndex(change->findData(int(Change::InvoiceDeleted)));
    QCOMPARE(rowsShown(screen), 1);
    // Index 0 takes the filter off again. Without that the last count could not be 3.
    change->setCurrentIndex(0);
    screen.findChild<QLineEdit *>("subject")->setText("999");
    QCOMPARE(rowsShown(screen), 0);
    screen.findChild<QLineEdit *>("subject")->clear();
    auto *user = screen.findChild<QComboBox *>("user");
    // The three entries were made by this user, so choosing the name keeps the full list.
    user->setCurrentIndex(user->findData(AppFixture::Admin));
    QCOMPARE(rowsShown(screen), 3);
}

void ChangesScreenTest::printsBeforeAndAfter()
{
    ChangesScene scene;
    ChangesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    QTest::keyClick(&screen, Qt::Key_F9);
    QCOMPARE(scene.reports.previews, 1);
    const QList<ReportPage> &pages = scene.reports.previewed;
    QCOMPARE(pages.size(), 1);
    QVERIFY(writePdfToLookAt(pages, "changes-report"));
    QCOMPARE(onlyText(pages[0], "Memo3"), ChangesTexts::Title);
    QStringList texts;
    for (const PlacedText &text : pages[0].texts)
        texts << text.text;
    const QString all = texts.join('\n');
    // Every line of the changed invoice, before and after, is on the page.
    const AuditEntry changed = AuditRows(scene.db()).find({})[1];
    // Only the first 20 characters of a line are looked for, so a long line that is broken or cut
    // on the page still counts as printed.
    for (const QString &line : (changed.before + '\n' + changed.after).split('\n'))
        QVERIFY2(all.contains(line.left(20)), qPrintable(line));
}

void ChangesScreenTest::checkSaysWhetherTheChainIsWhole()
{
    ChangesScene scene;
    ChangesScreen screen(scene.context);
    QVERIFY(showActive(&screen));
    QTest::keyClick(&screen, Qt::Key_F6);
    QCOMPARE(scene.messages.lastText(), AuditTexts::Intact.arg(3));
    // Entry 2 has already passed the first check. The second must find it altered, so the key has
    // to start a check of the whole chain, not of the new entries only.
    scene.exec("UPDATE AuditEntries SET UserName = 'x' WHERE R = 2");
    QTest::keyClick(&screen, Qt::Key_F6);
    QCOMPARE(scene.messages.lastText(), AuditTexts::Altered.arg(2).arg("1405/09/24 09:30:00"));
}

QTEST_MAIN(ChangesScreenTest)
#include "tst_changes_screen.moc"
