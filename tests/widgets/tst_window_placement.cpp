// Where windows open: centred over the window they belong to, inside the screen, and a
// working screen at least as large as the working screen under it.
#include "widgets/ApplicationLook.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace bazarnova {

// A working screen of the program, as the placement rule recognises one.
class PlacedScreen : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

} // namespace bazarnova

using namespace bazarnova;

Q_DECLARE_METATYPE(bazarnova::Placement)

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the application-wide setup is in
    // place before any window is shown.
    void initTestCase() { applyApplicationLook(*qApp); }
    void opensOverItsParent_data();
    void opensOverItsParent();
    void windowWithoutParentOpensMidScreen();
    void sizesAreRememberedPerUser_data();
    void sizesAreRememberedPerUser();
};

void WindowPlacementTest::opensOverItsParent_data()
{
    QTest::addColumn<QRect>("parentGeometry");
    QTest::addColumn<bool>("parentIsMenu");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("ours");        // one of the program's own dialogs, not Qt's
    QTest::addColumn<bool>("onlyCentred"); // a message box
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<bool>("atRightEdge"); // pushed back inside the screen, not centred across

    // Covers x 100 to 699 and y 100 to 499; the rows that use it differ only in the window opened
    // over it.
    const QRect list(100, 100, 600, 400);
    QTest::newRow("Qt dialog over a screen: centred, its own size")
        << list << false << QSize(300, 200) << false << false << QSize(300, 200) << false;
    // Counts as one of the program's own, yet keeps 300x150 because it is marked as only centred.
    QTest::newRow("message box over a screen: centred, its own size")
        << list << false << QSize(300, 150) << true << true << QSize(300, 150) << false;
    // Smaller than the list both ways, so both sides grow: 300x200 becomes 600x400.
    QTest::newRow("edit box over a list: covers the list")
        << list << false << QSize(300, 200) << true << false << QSize(600, 400) << false;
    // Width and height are treated separately: the width grows from 200 to 600, while the height
    // of 500 already exceeds 400 and stays.
    QTest::newRow("narrow, tall screen: as wide as the one under it")
        << list << false << QSize(200, 500) << true << false << QSize(600, 500) << false;
    QTest::newRow("larger screen over a smaller one: centred, its own size")
        << QRect(200, 150, 400, 300) << false << QSize(500, 400) << true << false << QSize(500, 400) << false;
    // Centred on the menu, a 300 wide window would span about x 516 to 815. That passes the edge
    // of a screen 800 wide, whose last pixel is 799, so the window is expected to end at the edge
    // instead. The row needs a screen narrow enough for this.
    QTest::newRow("screen over a menu bar at the right: its own size, inside the screen")
        << QRect(600, 100, 132, 400) << true << QSize(300, 200) << true << false << QSize(300, 200) << true;
}

void WindowPlacementTest::opensOverItsParent()
{
    QFETCH(QRect, parentGeometry);
    QFETCH(bool, parentIsMenu);
    QFETCH(QSize, size);
    QFETCH(bool, ours);
    QFETCH(bool, onlyCentred);
    QFETCH(QSize, expectedSize);
    QFETCH(bool, atRightEdge);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The fixed geometries in the rows are laid out for at least 800x600 of free space.
    QVERIFY(area.contains(QRect(0, 0, 800, 600)));

    PlacedScreen parent;
    if (parentIsMenu)
        setPlacement(&parent, Placement::Own);
    parent.setGeometry(parentGeometry);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(parent.geometry(), parentGeometry); // placed by the program: kept

    // Owned by the parent on the stack, which deletes it at the end of each row.
    QDialog *window = ours ? new PlacedScreen(&parent) : new QDialog(&parent);
    if (onlyCentred)
        setPlacement(window, Placement::Centred);
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->frameGeometry();
    const QRect under = parent.frameGeometry();
    // The size is compared without the window frame, whereas the centres below are taken from the
    // frames, title bars included.
    QCOMPARE(window->size(), expectedSize);
    QCOMPARE(frame.center().y(), under.center().y());
    // QRect::right() is the last pixel inside the rectangle, so equality means the frame touches
    // the edge without crossing it. Only the horizontal centring is given up; the vertical check
    // above holds for every row.
    if (atRightEdge)
        QCOMPARE(frame.right(), area.right());
    else
        QCOMPARE(frame.center().x(), under.center().x());
    QVERIFY(area.contains(frame));
    QCOMPARE(parent.geometry(), parentGeometry); // the screen under it stays where it was
}

void WindowPlacementTest::windowWithoutParentOpensMidScreen()
{
    PlacedScreen window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry().center(), window.screen()->availableGeometry().center());
}

void WindowPlacementTest::sizesAreRememberedPerUser_data()
{
    QTest::addColumn<QString>("nextUser");
    QTest::addColumn<bool>("fixedSize");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the same user") << "علی" << false << true;
    QTest::newRow("another user") << "مریم" << false << false;
    QTest::newRow("a screen of a fixed size") << "علی" << true << false;
}

// Opens a dialog, changes its size and place, hides it, then opens a second one under the same
// object name and looks whether it comes back the same way.
void WindowPlacementTest::sizesAreRememberedPerUser()
{
    QFETCH(QString, nextUser);
    QFETCH(bool, fixedSize);
    QFETCH(bool, kept);
    // Declared before the settings, so the settings object is destroyed first and the folder is
    // removed after it.
    QTemporaryDir folder;
    QSettings settings(folder.filePath("bazarnova.conf"), QSettings::IniFormat);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto open = [&](QDialog &screen) {
        screen.setObjectName(QStringLiteral("someScreen"));
        setPlacement(&screen, Placement::CoversParent);
        screen.resize(320, 200);
        if (fixedSize)
            screen.setFixedSize(320, 200);
        screen.show();
    };
    rememberWindowSizes(*qApp, &settings, QStringLiteral("علی"));
    {
        QDialog screen;
        open(screen);
        // Differs from the 320x200 that open() asks for, so finding 400x260 again can only come
        // from what was remembered.
        if (!fixedSize)
            screen.resize(400, 260);
        // For a top-level window move() places the frame's corner, which is why the check below
        // reads frameGeometry().
        screen.move(area.topLeft() + QPoint(30, 20));
        screen.hide();
    }
    // Same settings, possibly another user: only the name decides whether the stored values apply.
    rememberWindowSizes(*qApp, &settings, nextUser);
    QDialog again;
    open(again);
    // Compares the outcome with the expectation, so rows where nothing may be kept fail if the old
    // size does turn up.
    QCOMPARE(again.size() == QSize(400, 260), kept);
    QCOMPARE(again.frameGeometry().topLeft() == area.topLeft() + QPoint(30, 20), kept);
    // The settings object ends with this function, so the application is given a null pointer in
    // its place first.
    rememberWindowSizes(*qApp, nullptr, {});
}

QTEST_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
