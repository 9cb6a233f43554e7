/*
 * Works entry screens as a user would, by keys sent to whatever has the focus, and reads back
 * their grid, boxes and cursor. Pickers are modal, so their handlers are registered before the
 * Enter that opens them.
 */
#include "support/EntryKeys.h"

#include "support/KeyTyping.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixtures.h"
#include "widgets/ListGrid.h"
#include "widgets/NumericEdit.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace bazarnova::test {

LineGridView *gridOf(QDialog &screen)
{
    return screen.findChild<LineGridView *>("grid");
}

QString cell(QDialog &screen, int row, GridField field)
{
    return gridOf(screen)->lineModel()->text(row, field);
}

std::pair<int, GridField> cursor(QDialog &screen)
{
    LineGridView *grid = gridOf(screen);
    // The column number is turned into a field by the model, so tests don't depend on column
    // positions.
    return {grid->currentIndex().row(), grid->lineModel()->field(grid->currentIndex().column())};
}

QString box(QDialog &screen, const char *name)
{
    return screen.findChild<QLineEdit *>(name)->text();
}

void press(QDialog &screen, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Looked up anew for each key, since the key before may have moved the focus.
    QWidget *target = screen.focusWidget() ? screen.focusWidget() : &screen;
    QTest::keyClick(target, key, modifiers);
}

void type(QDialog &screen, const QString &text)
{
    typeText(screen.focusWidget(), text);
}

QString focusName(QDialog &screen)
{
    return screen.focusWidget() ? screen.focusWidget()->objectName() : QString();
}

namespace {

// In a list screen: the row found by its code and picked with Enter.
void pickByCode(QWidget *list, const QString &code)
{
    auto *search = list->findChild<NumericEdit *>("codeSearch");
    typeText(search, code);
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(list->findChild<ListGrid *>("grid"), Qt::Key_Return);
}

} // namespace

void pickGoodsWhenAsked(const QString &code)
{
    whenModalShown([code](QWidget *groups) {
        // Two dialogs follow each other: the list's handler is set inside the groups' handler,
        // just before Enter there opens the list.
        whenModalShown([code](QWidget *list) { pickByCode(list, code); });
        QTest::keyClick(groups->findChild<ListGrid *>("grid"), Qt::Key_Return);
    });
}

void pickPartyWhenAsked(const QString &code)
{
    whenModalShown([code](QWidget *parties) { pickByCode(parties, code); });
}

bool goToDiscount(QDialog &screen)
{
    if (!showActive(&screen))
        return false;
    QTest::keyClick(screen.focusWidget(), Qt::Key_F2);
    return true;
}

bool storeByKeys(QDialog &screen)
{
    if (!goToDiscount(screen))
        return false;
    press(screen, Qt::Key_Return);
    press(screen, Qt::Key_Return);
    return true;
}

void typeLine(QDialog &screen, const QString &goodsCode, const QStringList &cells)
{
    pickGoodsWhenAsked(goodsCode);
    press(screen, Qt::Key_Return);
    for (const QString &cell : cells) {
        // With cells "3", "", "10", three Enters are pressed but only 3 and 10 are typed.
        if (!cell.isEmpty())
            type(screen, cell);
        press(screen, Qt::Key_Return);
    }
}

} // namespace bazarnova::test
