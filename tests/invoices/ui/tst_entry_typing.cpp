// Typing on the invoice entry screen with the program's keyboard layout: the header
// boxes and the grid keep the layout the user last had, digits in number columns are
// written Latin, and pasting works in the grid's cells as in every text box.
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/LineGridView.h"
#include "support/KeyTyping.h"
#include "support/SaleScene.h"
#include "support/YearFileFixtures.h"
#include "widgets/ApplicationLook.h"
#include "widgets/KeyboardLayout.h"
#include "widgets/LayoutIndicator.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// A sale being added with goods names typed by hand, so that every cell of a line takes keys.
struct TypedSale {
    TypedSale()
    {
        ShopSettings settings;
        settings.goodsInsertion = 0;
        scene.session.setSettings(settings);
        screen = std::make_unique<InvoiceEntryScreen>(scene.context, InvoiceKind::Sale, EntryMode::Add);
        grid = screen->findChild<LineGridView *>("grid");
    }
    QLineEdit *box(const char *name) const { return screen->findChild<QLineEdit *>(QLatin1String(name)); }
    QString cell(GridField field) const { return grid->lineModel()->text(0, field); }
    void moveTo(GridField field) const
    {
        grid->setFocus();
        grid->moveTo(0, field);
    }

    SaleScene scene;
    std::unique_ptr<InvoiceEntryScreen> screen;
    LineGridView *grid = nullptr;
};

// The keys s, d, f of a US keyboard (evdev 31, 32, 33): س ی ب in the Persian layout.
void typeSdf(QWidget *target)
{
    pressKey(target, QStringLiteral("s"), Qt::NoModifier, 31);
    pressKey(target, QStringLiteral("d"), Qt::NoModifier, 32);
    pressKey(target, QStringLiteral("f"), Qt::NoModifier, 33);
}

} // namespace

class EntryTypingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyApplicationLook(*qApp); }
    void headerAndGridKeepTheCurrentLayout_data();
    void headerAndGridKeepTheCurrentLayout();
    void halfSpaceInTheNameBoxAndTheGrid_data();
    void halfSpaceInTheNameBoxAndTheGrid();
    void numberColumnsKeepLatinDigits();
    void pasteInAGridCell_data();
    void pasteInAGridCell();
    void badgeOnTheSaleScreen();
    void viewedInvoiceTakesNoKeys();
};

void EntryTypingTest::headerAndGridKeepTheCurrentLayout_data()
{
    // The screen switches nothing itself: its name, family and description boxes and
    // the grid's goods names type in the layout the user came with, or toggled to.
    QTest::addColumn<QString>("layoutBefore");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("typed");
    QTest::newRow("after a Persian field") << "Persian" << false << QStringLiteral("سیب");
    QTest::newRow("after a password") << "Latin" << false << QStringLiteral("sdf");
    QTest::newRow("Persian, toggled by Alt+Shift") << "Persian" << true << QStringLiteral("sdf");
    QTest::newRow("Latin, toggled by Alt+Shift") << "Latin" << true << QStringLiteral("سیب");
}

void EntryTypingTest::headerAndGridKeepTheCurrentLayout()
{
    QFETCH(QString, layoutBefore);
    QFETCH(bool, toggle);
    QFETCH(QString, typed);
    TypedSale sale;
    QVERIFY(showActive(sale.screen.get()));
    KeyboardLayout &layout = *KeyboardLayout::instance();
    layoutBefore == QLatin1String("Persian") ? layout.switchToFarsi() : layout.switchToEnglish();
    QLineEdit *name = sale.box("name");
    name->setFocus();
    if (toggle)
        QTest::keyClick(name, Qt::Key_Alt, Qt::ShiftModifier);
    for (const char *boxName : {"name", "family", "description"}) {
        QLineEdit *box = sale.box(boxName);
        box->setFocus();
        typeSdf(box);
        QCOMPARE(box->text(), typed);
    }
    sale.moveTo(GridField::Name);
    typeSdf(sale.grid);
    QCOMPARE(sale.cell(GridField::Name), typed);
}

void EntryTypingTest::halfSpaceInTheNameBoxAndTheGrid_data()
{
    // «می‌خواهم»: the keys l, d, then the half-space key, then خواهم (o , h i l).
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("evdev");
    QTest::newRow("Shift+Space") << " " << int(Qt::ShiftModifier) << 57;
    QTest::newRow("Ctrl+Shift+2") << "" << int(Qt::ControlModifier | Qt::ShiftModifier) << 3;
}

void EntryTypingTest::halfSpaceInTheNameBoxAndTheGrid()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, evdev);
    TypedSale sale;
    QVERIFY(showActive(sale.screen.get()));
    KeyboardLayout::instance()->switchToFarsi();
    const auto typeWord = [&](QWidget *target) {
        pressKey(target, QStringLiteral("l"), Qt::NoModifier, 38);
        pressKey(target, QStringLiteral("d"), Qt::NoModifier, 32);
        pressKey(target, text, Qt::KeyboardModifiers(modifiers), evdev);
        for (const auto &[latin, code] : {std::pair{"o", 24}, {",", 51}, {"h", 35}, {"i", 23}, {"l", 38}})
            pressKey(target, QLatin1String(latin), Qt::NoModifier, code);
    };
    const QString word = QStringLiteral("می\u200Cخواهم");
    QLineEdit *name = sale.box("name");
    name->setFocus();
    typeWord(name);
    QCOMPARE(name->text(), word);
    sale.moveTo(GridField::Name);
    typeWord(sale.grid);
    QCOMPARE(sale.cell(GridField::Name), word);
}

void EntryTypingTest::numberColumnsKeepLatinDigits()
{
    TypedSale sale;
    QVERIFY(showActive(sale.screen.get()));
    KeyboardLayout::instance()->switchToFarsi();
    sale.moveTo(GridField::Count);
    pressKey(sale.grid, QStringLiteral("1"), Qt::NoModifier, 2);
    pressKey(sale.grid, QStringLiteral("."), Qt::NoModifier, 52);
    pressKey(sale.grid, QStringLiteral("5"), Qt::NoModifier, 6);
    QCOMPARE(sale.cell(GridField::Count), QStringLiteral("1.5"));
    // The invoice number box too.
    auto *number = sale.box("number");
    number->setFocus();
    number->clear();
    pressKey(number, QStringLiteral("7"), Qt::NoModifier, 8);
    QCOMPARE(number->text(), QStringLiteral("7"));
}

void EntryTypingTest::pasteInAGridCell_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");
    for (const char *how : {"Ctrl+V", "Shift+Insert", "menu"}) {
        QTest::addRow("goods name, %s", how)
            << how << "name" << QStringLiteral("سیب 100%") << QStringLiteral("سیب 100%");
        QTest::addRow("count with Persian digits, %s", how) << how << "count" << QStringLiteral("۱۲.۵") << "12.5";
    }
    QTest::newRow("count: letters dropped") << "Ctrl+V"
                                            << "count"
                                            << "3 kg"
                                            << "3";
    QTest::newRow("name: first line only") << "Ctrl+V"
                                           << "name"
                                           << "قلم\tآبی\nمداد" << QStringLiteral("قلمآبی");
}

void EntryTypingTest::pasteInAGridCell()
{
    QFETCH(QString, how);
    QFETCH(QString, column);
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);
    TypedSale sale;
    QVERIFY(showActive(sale.screen.get()));
    const GridField field = column == QLatin1String("name") ? GridField::Name : GridField::Count;
    sale.moveTo(field);
    QApplication::clipboard()->setText(clipboard);
    pasteBy(sale.grid, how);
    QCOMPARE(sale.cell(field), pasted);
    if (how == QLatin1String("Ctrl+V"))
        QVERIFY(sale.grid->hasFocus()); // Ctrl with V is no move back
    QCOMPARE(sale.grid->currentIndex().column(), sale.grid->lineModel()->columnOf(field));
}

void EntryTypingTest::badgeOnTheSaleScreen()
{
    TypedSale sale;
    sale.screen->resize(900, 560);
    QVERIFY(showActive(sale.screen.get()));
    KeyboardLayout::instance()->switchToFarsi();
    sale.moveTo(GridField::Name);
    typeSdf(sale.grid);
    QLabel *badge = LayoutIndicator::shownIn(sale.screen.get());
    QVERIFY(badge);
    QCOMPARE(badge->text(), QStringLiteral("فا"));
    // On the cell under the cursor, and it follows the cursor.
    const auto cellRect = [&](GridField field) {
        const QRect cell =
            sale.grid->visualRect(sale.grid->lineModel()->index(0, sale.grid->lineModel()->columnOf(field)));
        return QRect(sale.grid->viewport()->mapTo(sale.screen.get(), cell.topLeft()), cell.size());
    };
    QVERIFY(cellRect(GridField::Name).contains(badge->geometry()));
    QVERIFY(sale.screen->grab().save(outputPath(QStringLiteral("keyboard-layout-grid.png"))));
    sale.grid->moveTo(0, GridField::Count);
    QVERIFY(cellRect(GridField::Count).contains(badge->geometry()));

    // In the header the badge shows inside the box entered, and no box moves for it.
    const auto header = [&] {
        QApplication::processEvents(); // a layout that would move the boxes has done so
        QList<QRect> placed;
        for (const char *name : {"number", "date", "name", "family", "description"})
            placed << sale.box(name)->geometry();
        return placed;
    };
    const QList<QRect> before = header();
    for (const char *name : {"name", "family", "description"}) {
        QLineEdit *box = sale.box(name);
        box->setFocus();
        QVERIFY(QRect(box->mapTo(sale.screen.get(), QPoint()), box->size()).contains(badge->geometry()));
        QCOMPARE(header(), before);
    }
    sale.box("family")->setFocus();
    QVERIFY(sale.screen->grab().save(outputPath(QStringLiteral("keyboard-layout-sale-header.png"))));
}

void EntryTypingTest::viewedInvoiceTakesNoKeys()
{
    // A viewed invoice's grid takes no keys: no badge, and Alt+Shift toggles nothing there.
    SaleScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}});
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::View, code);
    QVERIFY(showActive(&screen));
    auto *grid = screen.findChild<LineGridView *>("grid");
    grid->setFocus();
    QVERIFY(!LayoutIndicator::shownIn(&screen));
    const InputLanguage before = KeyboardLayout::instance()->current();
    QTest::keyClick(grid, Qt::Key_Shift, Qt::AltModifier);
    QCOMPARE(KeyboardLayout::instance()->current(), before);
    QApplication::clipboard()->setText(QStringLiteral("مداد"));
    pasteBy(grid, QStringLiteral("Ctrl+V"));
    QCOMPARE(grid->lineModel()->text(0, GridField::Name), QStringLiteral("دفتر"));
}

QTEST_MAIN(EntryTypingTest)
#include "tst_entry_typing.moc"
