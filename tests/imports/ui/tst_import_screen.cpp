// The spreadsheet import screen on a laptop (CTest runs it at 1366×768 and 1.5 scaling, as the
// screen tour): the dry run's outcomes get the height, and every setting is reached by keys.
#include "imports/ui/ImportScreen.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A file with a title for every field of the target and this many rows of goods or parties.
QString writeSheet(const QTemporaryDir &dir, ImportTarget target, int rows)
{
    // The sheet has one fixed name, so a second call with the same directory replaces the first
    // sheet. An empty path comes back when the file cannot be opened.
    const QString path = dir.filePath(QStringLiteral("sheet.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QStringList titles;
    for (const ImportField field : importFields(target))
        titles << fieldCaption(field);
    QStringList lines{titles.join(QLatin1Char(','))};
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        // Cells follow the same importFields order as the titles, and a field without a sample
        // value gets an empty cell, so the columns stay under their titles. Names and codes differ
        // from row to row: 40 rows give the codes 100 to 139.
        for (const ImportField field : importFields(target))
            cells << (field == ImportField::Name        ? QStringLiteral("كالاي %1").arg(row + 1)
                      : field == ImportField::Code      ? QString::number(100 + row)
                      : field == ImportField::Group     ? QStringLiteral("نوشت افزار")
                      : field == ImportField::SalePrice ? QStringLiteral("12000")
                      : field == ImportField::Family    ? QStringLiteral("نوري")
                                                        : QString());
        lines << cells.join(QLatin1Char(','));
    }
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return path;
}

// Whether some of the widget shows, its middle inside its window.
bool inSight(const QWidget *widget)
{
    // visibleRegion() is clipped by the parent widgets, so a control scrolled out of its scroll
    // area has an empty one.
    const QRect inWindow(widget->mapTo(widget->window(), QPoint()), widget->size());
    return !widget->visibleRegion().isEmpty() && widget->window()->rect().contains(inWindow.center());
}

} // namespace

// Lets a QVariant hold the target, which addColumn and QFETCH need. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(bazarnova::ImportTarget)

class ImportScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void outcomesGetTheHeightOnALaptop_data();
    void outcomesGetTheHeightOnALaptop();
};

void ImportScreenTest::outcomesGetTheHeightOnALaptop_data()
{
    QTest::addColumn<ImportTarget>("target");
    QTest::newRow("goods: twelve fields") << ImportTarget::Goods;
    QTest::newRow("customers") << ImportTarget::Customers;
}

void ImportScreenTest::outcomesGetTheHeightOnALaptop()
{
    QFETCH(ImportTarget, target);
    SaleScene scene;
    QTemporaryDir dir;
    scene.files.answers.enqueue(writeSheet(dir, target, 40));
    // Faults are gathered rather than verified on the spot: a QVERIFY inside the lambda would
    // leave only the lambda, before the Escape that ends the modal window.
    QStringList faults;
    bool shown = false;
    // Has to be set up before ImportScreen::run, which is called last and shows the window this
    // lambda works on.
    whenModalShown([&](QWidget *modal) {
        shown = true;
        const QSize area = modal->screen()->availableGeometry().size();
        if (modal->frameGeometry().width() > area.width() || modal->frameGeometry().height() > area.height())
            faults << QStringLiteral("the window does not fit the screen");
        QTest::keyClick(modal, Qt::Key_F5);
        auto *outcomes = modal->findChild<QTableWidget *>("outcomes");
        if (outcomes->rowCount() != 40)
            faults << QStringLiteral("%1 outcomes, not 40").arg(outcomes->rowCount());
        // Most of the window's height, and a page of rows to read.
        const int lastSeen = outcomes->rowAt(outcomes->viewport()->height() - 1);
        // rowAt() gives -1 when the rows end above the viewport's bottom, and then the whole list
        // is in view. Otherwise the index of the bottom row equals the number of rows above it, so
        // a row cut off at the edge is not counted: index 9 means 9 rows.
        const int rowsSeen = lastSeen < 0 ? outcomes->rowCount() : lastSeen;
        if (outcomes->height() * 2 < modal->height() || rowsSeen < 8)
            faults << QStringLiteral("outcomes %1 high (%2 rows) in a window %3 high")
                          .arg(outcomes->height())
                          .arg(rowsSeen)
                          .arg(modal->height());
        modal->grab().save(outputPath(QStringLiteral("import-screen-%1.png").arg(int(target))));

        // Tab goes through every setting, each scrolled into sight as it takes the focus, and the outcomes.
        QList<QWidget *> wanted;
        for (QWidget *control : modal->findChildren<QWidget *>())
            if (control->focusPolicy() & Qt::TabFocus && control->isVisibleTo(modal)
                && (qobject_cast<QComboBox *>(control) || control->objectName() == QLatin1String("headerRow")
                    || control->objectName() == QLatin1String("makeGroups") || control == outcomes))
                wanted << control;
        QList<QWidget *> reached;
        // The limit of three key presses per wanted control leaves room for other controls in the
        // Tab order, and ends the loop when one is never reached.
        for (int key = 0; key < 3 * wanted.size() && reached.size() < wanted.size(); ++key) {
            QWidget *focused = QApplication::focusWidget();
            if (wanted.contains(focused) && !reached.contains(focused)) {
                reached << focused;
                if (!inSight(focused))
                    faults << focused->objectName() + QStringLiteral(" has the focus out of sight");
            }
            // Nothing may have the focus yet; the key then goes to the window itself.
            QTest::keyClick(focused ? focused : modal, Qt::Key_Tab);
        }
        modal->grab().save(outputPath(QStringLiteral("import-screen-%1-last-setting.png").arg(int(target))));
        for (QWidget *control : std::as_const(wanted))
            if (!reached.contains(control))
                faults << control->objectName() + QStringLiteral(" is not reached by Tab");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    ImportScreen::run(scene.context, target, nullptr);
    // Without this check a window that never appeared would pass, since the list of faults would
    // be empty.
    QVERIFY(shown);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(ImportScreenTest)
#include "tst_import_screen.moc"
